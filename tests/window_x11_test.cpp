// The real window on a virtual X display of its own (Xvfb), on both paths a player gets: GL
// (forced with SDL_RENDER_DRIVER=opengl, drawn by Mesa on the CPU here) and SDL's software
// renderer. What the window shows is read back from the X server.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/sdl/sdl_window.h"
#include "tests/play_harness.h"
#include "tests/scoped_env.h"
#include "tests/temp_dir.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using clockout::testing::ScopedEnv;

// An Xvfb on a display number it picks itself, so tests running side by side never meet.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed test leaves no server behind
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             // No reset when the last client leaves: a window opened right after another closed
             // would find the server regenerating and be refused.
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

long RssKiB() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long v = 0;
  while (in >> key)
    if (key == "VmRSS:" && in >> v) return v;
  return 0;
}

// What the X server holds for the window: 0xRRGGBB per pixel, row by row.
std::vector<uint32_t> Capture(SDL_Window* w, int* width, int* height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  std::vector<uint32_t> px;
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return px;
  Display* d = info.info.x11.display;
  XWindowAttributes a{};
  for (int i = 0; i < 200; ++i) {  // the server maps and sizes it in its own time
    XSync(d, False);
    if (XGetWindowAttributes(d, info.info.x11.window, &a) && a.map_state == IsViewable) break;
    SDL_Delay(10);
  }
  if (a.map_state != IsViewable) return px;
  *width = a.width;
  *height = a.height;
  XImage* img = XGetImage(d, info.info.x11.window, 0, 0, *width, *height, AllPlanes, ZPixmap);
  if (!img) return px;
  px.resize(static_cast<size_t>(*width) * *height);
  for (int y = 0; y < *height; ++y)
    for (int x = 0; x < *width; ++x) px[static_cast<size_t>(y) * *width + x] = XGetPixel(img, x, y) & 0xffffff;
  XDestroyImage(img);
  return px;
}

// A window manager of the test's own: it maps a window from its `mapFrom`-th request on (0:
// never), as one that was starting up when the first came would; `minimise` puts the window
// away as soon as it is mapped. Other requests are passed on as asked.
class TestWindowManager {
 public:
  TestWindowManager(const std::string& display, int mapFrom, bool minimise)
      : d_(XOpenDisplay(display.c_str())), mapFrom_(mapFrom), minimise_(minimise) {
    if (!d_) return;
    XSetErrorHandler([](Display*, XErrorEvent* e) {
      refused_ |= e->error_code == BadAccess;  // another manager has the screen
      return 0;
    });
    refused_ = false;
    XSelectInput(d_, DefaultRootWindow(d_), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d_, False);
  }
  ~TestWindowManager() {
    if (d_) XCloseDisplay(d_);
  }
  bool running() const { return d_ && !refused_; }
  int mapRequests() const { return mapRequests_; }
  bool mapped() const { return mapped_; }

  // Answers what arrives within `ms`.
  void Serve(int ms) {
    pollfd p{ConnectionNumber(d_), POLLIN, 0};
    if (XPending(d_) == 0 && poll(&p, 1, ms) <= 0) return;
    while (XPending(d_) > 0) {
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type == MapRequest && ++mapRequests_ >= mapFrom_ && mapFrom_ > 0) {
        XMapWindow(d_, e.xmaprequest.window);
        mapped_ = true;
        if (minimise_) XUnmapWindow(d_, e.xmaprequest.window);
      } else if (e.type == ConfigureRequest) {
        const XConfigureRequestEvent& r = e.xconfigurerequest;
        XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
        XConfigureWindow(d_, r.window, static_cast<unsigned>(r.value_mask), &c);
      }
    }
    XFlush(d_);
  }

 private:
  Display* d_;
  int mapFrom_;
  bool minimise_;
  int mapRequests_ = 0;
  bool mapped_ = false;
  static inline bool refused_ = false;
};

uint32_t Rgb(SDL_Color c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

class X11WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    env_.push_back(std::make_unique<ScopedEnv>("DISPLAY", display_->name().c_str()));
    env_.push_back(std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", "x11"));
    env_.push_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", nullptr));
  }
  void TearDown() override {
    window_.reset();
    env_.clear();
    display_.reset();
  }
  void Open(const char* driver, int w, int h) {
    ScopedEnv render("SDL_RENDER_DRIVER", driver);
    pf::sdl::WindowOptions o;
    o.width = w;
    o.height = h;
    std::string error;
    window_ = pf::sdl::SdlWindow::Open(o, &error);
    ASSERT_TRUE(window_) << error;
    ASSERT_STREQ(window_->rendererName(), driver);
    // The X server hands back only what is on its screen.
    SDL_SetWindowPosition(window_->window(), 0, 0);
    Show({});
  }
  void Pump(int rounds = 5) {
    bool quit = false;
    for (int i = 0; i < rounds; ++i) {
      window_->PollEvents(game_.world().engine(), quit);
      SDL_Delay(5);
    }
  }
  // Presents and waits until the X server has the window at its new size.
  void Show(const std::vector<pf::DrawCmd>& cmds) {
    Pump();
    window_->Present(cmds);
    Pump();
  }
  void Resize(int w, int h) {
    SDL_SetWindowSize(window_->window(), w, h);
    for (int i = 0; i < 400; ++i) {
      Pump(1);
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(SDL_GetRenderer(window_->window()), &ow, &oh);
      if (ow == w && oh == h) return;
    }
    FAIL() << "the window did not become " << w << "×" << h;
  }
  std::vector<pf::DrawCmd> GameFrame() {
    std::vector<pf::DrawCmd> cmds;
    pf::BuildDrawList(game_.scene(), cmds);
    return cmds;
  }

  std::unique_ptr<VirtualDisplay> display_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
  clockout::testing::PlayHarness game_;
  std::unique_ptr<pf::sdl::SdlWindow> window_;
};

// Every pixel of the canvas is the canvas's, every other one the letterbox's: no line of black at
// the canvas's edge, at sizes whose scale rounds either way.
TEST_F(X11WindowTest, GlCanvasReachesItsEdgesAtOddSizes) {
  Open("opengl", 450, 800);
  if (HasFatalFailure()) return;
  const pf::Color white = pf::Color::White();
  pf::DrawCmd all;
  all.center = {0, 0};
  all.size = {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit};
  all.color = white;
  const std::pair<int, int> sizes[] = {{516, 918}, {451, 802}, {453, 805}, {517, 919}, {401, 713}, {601, 1000},
                                       {700, 700}, {333, 777}, {577, 1023}, {389, 691}, {611, 999}, {455, 811}};
  for (auto [w, h] : sizes) {
    Resize(w, h);
    window_->Present({all});
    Pump();
    int cw = 0, ch = 0;
    std::vector<uint32_t> px = Capture(window_->window(), &cw, &ch);
    ASSERT_EQ(px.size(), static_cast<size_t>(w) * h);
    const SDL_Rect canvas = pf::sdl::CanvasView::For(w, h).canvas;
    long wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const SDL_Point p{x, y};
        const uint32_t want = SDL_PointInRect(&p, &canvas) ? 0xffffff : Rgb(pf::sdl::kLetterboxColor);
        wrong += px[static_cast<size_t>(y) * w + x] != want;
      }
    EXPECT_EQ(wrong, 0) << w << "×" << h;
  }
}

// One frame texture for every window size: memory stays where it was after the first sizes.
TEST_F(X11WindowTest, GlMemoryStaysFlatOverManySizes) {
  Open("opengl", 450, 800);
  if (HasFatalFailure()) return;
  const std::vector<pf::DrawCmd> cmds = GameFrame();
  long settled = 0;
  for (int i = 0; i < 200; ++i) {
    Resize(400 + (i * 37) % 500, 700 + (i * 53) % 300);
    window_->Present(cmds);
    if (i == 20) settled = RssKiB();
  }
  const SDL_Point frame = window_->frameTextureSize();
  EXPECT_EQ(frame.x, 1280);  // the display's size: every window here fits in it
  EXPECT_EQ(frame.y, 1024);
  EXPECT_LT(RssKiB() - settled, 40 * 1024) << "KiB grown over 180 window sizes";
}

// A size event that ends at the size the window had hands the software renderer a new, black
// window surface: the frame is drawn whole again. And both paths draw the same picture.
TEST_F(X11WindowTest, SameSizeEventRedrawsAndBothPathsDrawTheSamePicture) {
  const std::vector<pf::DrawCmd> cmds = GameFrame();
  Open("opengl", 450, 800);
  if (HasFatalFailure()) return;
  Show(cmds);
  int w = 0, h = 0;
  const std::vector<uint32_t> gl = Capture(window_->window(), &w, &h);
  window_.reset();

  Open("software", 450, 800);
  if (HasFatalFailure()) return;
  Show(cmds);
  Show(cmds);
  const std::vector<uint32_t> before = Capture(window_->window(), &w, &h);
  ASSERT_EQ(before.size(), 450u * 800u);
  SDL_SetWindowSize(window_->window(), 470, 800);
  Pump();
  Resize(450, 800);
  Show(cmds);  // nothing in the list changed
  const std::vector<uint32_t> after = Capture(window_->window(), &w, &h);
  ASSERT_EQ(after.size(), before.size());
  long changed = 0, apart = 0;
  auto far = [](uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)) > 8) return true;
    return false;
  };
  for (size_t i = 0; i < after.size(); ++i) {
    changed += after[i] != before[i];
    apart += far(before[i], gl[i]);
  }
  EXPECT_EQ(changed, 0) << "pixels lost after the size event";
  // Turned copies are smoothed by each path its own way; everything else is copied texel for pixel.
  EXPECT_LT(apart, static_cast<long>(before.size() / 200)) << "pixels where GL and software differ";
}

// On GL too, drawing only the changed areas over the kept frame gives the whole frame's pixels
// while a batch of cards is dealt over the gacha screen and the roulette spins over the fight.
TEST_F(X11WindowTest, GlChangedAreasGiveTheWholeFrameUnderPanels) {
  game_.store().SetInt("DiaCount_ClockOut", 100000);
  game_.Reload();
  game_.StepSeconds(3);
  Open("opengl", 450, 800);
  if (HasFatalFailure()) return;
  const std::vector<std::vector<const char*>> screens{{"BottomPickButton", "Pick35Button_WP"},
                                                      {"RouletteButton", "RouleSpinButton"}};
  for (const auto& presses : screens) {
    if (presses[0] == std::string("RouletteButton")) {
      game_.StepSeconds(3);  // the batch is dealt before its panel may close
      ASSERT_TRUE(game_.world().Click("PickOkBtn"));
      game_.Step(30);
      ASSERT_TRUE(game_.world().Click("PickCloseButton"));
      game_.Step(30);
    }
    for (const char* press : presses) {
      ASSERT_TRUE(game_.world().Click(press)) << press;
      game_.Step(30);
    }
    for (int f = 0; f < 24; ++f) {
      game_.Step();
      const std::vector<pf::DrawCmd> cmds = GameFrame();
      Show(cmds);
      if (f % 8 != 7) continue;
      int w = 0, h = 0;
      const std::vector<uint32_t> kept = Capture(window_->window(), &w, &h);
      SDL_SetWindowSize(window_->window(), 470, 800);  // the next frame is drawn whole
      Pump();
      Resize(450, 800);
      Show(cmds);
      const std::vector<uint32_t> whole = Capture(window_->window(), &w, &h);
      ASSERT_EQ(kept.size(), whole.size());
      long differ = 0;
      for (size_t i = 0; i < kept.size(); ++i) differ += kept[i] != whole[i];
      EXPECT_EQ(differ, 0) << presses[0] << ", frame " << f;
    }
  }
}

// The game asks to be shown at its first frame. A window manager starting at that moment may
// lose the request, never map the window, or map it only to have it minimised: a timed run ends
// all the same, and the window is asked for again until it is shown.
TEST_F(X11WindowTest, ATimedRunEndsWhateverTheWindowManagerDoesWithTheWindow) {
  struct Case {
    const char* what;
    int mapFrom;
    bool minimise;
    const char* seconds;
  };
  const Case cases[] = {
      {"lost the first request, maps the next", 2, false, "2"},
      {"never maps it", 0, false, "1"},
      {"minimises it as soon as it is mapped", 1, true, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindowManager wm(display_->name(), c.mapFrom, c.minimise);
    ASSERT_TRUE(wm.running());
    clockout::testing::TempDir save("latewm");
    std::vector<std::string> args = {CO_BINARY, "--seconds", c.seconds, "--save-dir", save.path.string(), "--lang", "en"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // Not a measure of speed: a game that waits for a map that never comes would never end.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > giveUp) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the game was still running a minute after a run of " << c.seconds << " s";
        break;
      }
      wm.Serve(50);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_GE(wm.mapRequests(), std::max(1, c.mapFrom));
    EXPECT_EQ(wm.mapped(), c.mapFrom > 0);
  }
}

}  // namespace
