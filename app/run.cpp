#include "app/run.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "app/dump.h"
#include "app/replay.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "platform/time.h"
#include "platform/widgets.h"
#include "scenes/scene_values.h"
#include "scenes/scenes.h"

namespace clockout {
namespace {

struct Options {
  bool headless = false;
  std::optional<double> seconds;
  std::string screenshot;
  std::string dump;
  std::string input;
  std::string startTime;
  std::string lang;
  std::string saveDir;
  std::string scene;
  uint64_t seed = 0;
  bool seedGiven = false;
  bool verbose = false;
  bool bot = false;
  std::string windowSize;  // "WxH"; empty: from the screen or the remembered size
};

// The shell's settings (scenes/Settings.toml).
struct WindowSettings {
  float heightFraction = 0.85f;
  bool remember = true;
  float maxFps = 60;
  float unfocusedFps = 10;
  float minimisedPollSeconds = 0.5f;
};

WindowSettings LoadWindowSettings(pf::Resources& resources) {
  const SceneValues v = SceneValues::Load(resources, "Settings").Table("window");
  WindowSettings w;
  w.heightFraction = v.Float("heightFraction");
  w.remember = v.Bool("remember");
  w.maxFps = v.Float("maxFps");
  w.unfocusedFps = v.Float("unfocusedFps");
  w.minimisedPollSeconds = v.Float("minimisedPollSeconds");
  auto check = [](bool ok, const char* what) {
    if (!ok) throw SceneValueError(std::string("scenes/Settings.toml: window.") + what);
  };
  check(w.heightFraction >= 0.2f && w.heightFraction <= 1.0f, "heightFraction: expected 0.2 to 1");
  check(w.maxFps >= 1 && w.maxFps <= 1000, "maxFps: expected 1 to 1000");
  check(w.unfocusedFps >= 1 && w.unfocusedFps <= w.maxFps, "unfocusedFps: expected 1 to maxFps");
  check(w.minimisedPollSeconds > 0 && w.minimisedPollSeconds <= 5, "minimisedPollSeconds: expected above 0, up to 5");
  return w;
}

// The remembered window: "x,y,width,height,fullscreen" under one key.
std::string GeometryKey(const pf::Application& app) { return "WindowGeometry" + app.productName; }

void RestoreGeometry(pf::SaveStore& store, const pf::Application& app, pf::sdl::WindowOptions& wo) {
  const std::string text = store.GetString(GeometryKey(app), "");
  if (text.empty()) return;
  int x, y, w, h, fs;
  char tail;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d%c", &x, &y, &w, &h, &fs, &tail) != 5 || w < 180 || h < 320 ||
      w > 16384 || h > 16384 || (fs != 0 && fs != 1)) {
    pf::log::Warn("remembered window {:?} is not x,y,width,height,fullscreen; the default is used", text);
    return;
  }
  wo.x = x;
  wo.y = y;
  wo.width = w;
  wo.height = h;
  wo.fullscreen = fs == 1;
}

void RememberGeometry(pf::SaveStore& store, const pf::Application& app, const pf::sdl::SdlWindow& window) {
  const pf::sdl::WindowGeometry g = window.geometry();
  if (g.width <= 0 || g.height <= 0) return;
  store.SetString(GeometryKey(app), fmt::format("{},{},{},{},{}", g.x, g.y, g.width, g.height, g.fullscreen ? 1 : 0));
}

// Installed, the pictures, sounds, tables and scene values sit in ../share/clockout beside the
// binary (wherever the tree was installed or copied); built, in the build and source trees.
std::string ResourceRoots() {
  if (const char* dir = std::getenv("CLOCKOUT_DATA_DIR"); dir && *dir) return dir;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path share = exe.parent_path().parent_path() / CO_INSTALL_DATA_SUBDIR;
    if (std::filesystem::is_regular_file(share / "scenes" / "Play_01.toml", ec)) return share.string();
  }
  return CO_RESOURCE_DIRS;
}

int Fail(int code, const std::string& msg) {
  std::fprintf(stderr, "clockout: %s\n", msg.c_str());
  pf::log::Error("{}", msg);
  return code;
}

bool WriteFile(const std::string& path, const std::string& data, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  if (!out || !(out << data)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// Applies the replay events that are due; false with *error on an event that cannot be done.
class ReplayRunner {
 public:
  explicit ReplayRunner(std::vector<ReplayEvent> events) : events_(std::move(events)) {}

  bool Apply(pf::headless::World& w, std::string* error) {
    while (next_ < events_.size()) {
      const ReplayEvent& e = events_[next_];
      // While paused no game time passes: the following lines apply at once, in order.
      if (!w.engine().paused() && e.at > pf::Time::timeD + 1e-9) return true;
      ++next_;
      using K = ReplayEvent::Kind;
      switch (e.kind) {
        case K::Click:
        case K::Press:
        case K::Release: {
          pf::GameObject* o = w.scene().Find(e.name);
          if (!o) {
            *error = fmt::format("line {}: no active object named '{}'", e.line, e.name);
            return false;
          }
          auto c = pf::WidgetCentre(*o);
          if (!c) {
            *error = fmt::format("line {}: '{}' is not a widget", e.line, e.name);
            return false;
          }
          if (e.kind != K::Release) w.engine().PushPointer({pf::PointerEvent::Type::Down, *c});
          if (e.kind != K::Press) w.engine().PushPointer({pf::PointerEvent::Type::Up, *c});
          break;
        }
        case K::KeyEscape: w.engine().PushKey(pf::Key::Escape); break;
        case K::Pause: w.engine().SetPaused(true); break;
        case K::Resume: w.engine().SetPaused(false); break;
        case K::Clock:
          w.clock().Advance(std::chrono::microseconds(static_cast<int64_t>(e.seconds * 1e6)));
          break;
      }
    }
    return true;
  }
  bool pending() const { return next_ < events_.size(); }

 private:
  std::vector<ReplayEvent> events_;
  size_t next_ = 0;
};

int RunHeadless(const Options& o, pf::SaveStore& store) {
  pf::headless::WorldOptions wo;
  wo.resourceRoots = ResourceRoots();
  wo.store = &store;
  wo.seed = o.seedGiven ? o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  wo.language = o.lang;
  if (!o.startTime.empty()) {
    auto t = pf::ParseDateTime(o.startTime);
    if (!t) return Fail(2, "--start-time: cannot read '" + o.startTime + "' (use YYYY-MM-DD HH:MM:SS)");
    wo.startTime = *t;
  } else {
    wo.startTime = pf::SystemClock().Now();
  }

  std::vector<ReplayEvent> events;
  if (!o.input.empty()) {
    std::ifstream in(o.input, std::ios::binary);
    if (!in) return Fail(2, "--input: cannot read " + o.input);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    auto parsed = ParseReplay(ss.str(), &err);
    if (!parsed) return Fail(2, o.input + ": " + err);
    events = std::move(*parsed);
  }

  pf::headless::World world(wo);
  RegisterScenes(world.engine(), GameOptions{o.lang, o.bot});
  std::string start = o.scene.empty() ? StartScene(world.engine()) : o.scene;
  if (!world.engine().HasScene(start)) return Fail(2, "unknown scene '" + start + "'");
  try {
    world.engine().LoadSceneNow(start);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }

  double seconds = o.seconds.value_or(10.0);
  ReplayRunner replay(std::move(events));
  auto wallStart = std::chrono::steady_clock::now();
  std::string err;
  while (pf::Time::timeD + 1e-9 < seconds) {
    if (!replay.Apply(world, &err)) return Fail(2, o.input + ": " + err);
    if (world.engine().paused()) {
      if (!replay.pending()) break;  // paused for good: nothing more can happen
      continue;
    }
    world.Step();
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (!o.screenshot.empty()) {
    std::vector<pf::DrawCmd> cmds;
    pf::BuildDrawList(world.scene(), cmds);
    if (!pf::sdl::RenderToPng(cmds, o.screenshot, &err)) return Fail(1, "screenshot: " + err);
  }
  if (!o.dump.empty() && !WriteFile(o.dump, DumpSceneJson(world.scene()), &err)) return Fail(1, err);
  std::printf("%s", Summary(world.engine()).c_str());
  std::printf("wall seconds: %.3f\nframes per wall second: %.0f\n", wall,
              wall > 0 ? static_cast<double>(pf::Time::frameCount) / wall : 0.0);
  return 0;
}

int RunWindow(const Options& o, pf::SaveStore& store) {
  // Before anything else: without a display there is nothing to show, and nothing to wait for.
  if (std::string why = pf::sdl::DisplayProblem(); !why.empty()) return Fail(1, why);
  // Fontconfig takes a while to read its configuration; the window opens meanwhile.
  auto font = std::async(std::launch::async, pf::sdl::FindKoreanFont);
  pf::SystemClock clock;
  pf::SeededRandom random(o.seedGiven ? o.seed
                                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  pf::Resources resources(ResourceRoots());
  pf::Application app;
  if (!o.lang.empty()) app.OverrideLanguage(o.lang);

  WindowSettings settings;
  try {
    settings = LoadWindowSettings(resources);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }
  pf::sdl::WindowOptions wo;
  wo.heightFraction = settings.heightFraction;
  if (settings.remember) RestoreGeometry(store, app, wo);
  if (!o.windowSize.empty()) {
    int w = 0, h = 0;
    char tail;
    if (std::sscanf(o.windowSize.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 180 || h < 320 || w > 16384 ||
        h > 16384)
      return Fail(2, "--window: expected WIDTHxHEIGHT, at least 180x320, not '" + o.windowSize + "'");
    wo.width = w;
    wo.height = h;
    wo.fullscreen = false;
  }
  if (auto icon = resources.Locate("UI/AppIcon", {".png"})) wo.iconFile = icon->string();

  std::string err;
  wo.fontLater = true;
  auto window = pf::sdl::SdlWindow::Open(wo, &err);
  if (!window) return Fail(1, err);
  const pf::sdl::FontLookup found = font.get();
  if (!found.ok()) return Fail(1, found.error);
  window->renderer().SetFontFile(found.file);
  window->Attach(app);
  pf::sdl::SdlAudioDevice audio;  // after the window: with no display there is nothing to play to

  pf::Engine engine(pf::Services{&store, &clock, &random, &audio, &resources, &app});
  RegisterScenes(engine, GameOptions{o.lang, o.bot});
  std::string start = o.scene.empty() ? StartScene(engine) : o.scene;
  if (!engine.HasScene(start)) return Fail(2, "unknown scene '" + start + "'");
  try {
    engine.LoadSceneNow(start);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }

  using Clock = std::chrono::steady_clock;
  auto period = [&](float fps) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  };
  const Clock::duration focusedPeriod = period(settings.maxFps), unfocusedPeriod = period(settings.unfocusedFps);
  const int minimisedPollMs = static_cast<int>(std::lround(settings.minimisedPollSeconds * 1000));

  // Now and then the log tells how much of each frame was drawn again, to see what the fight costs.
  struct FrameStats {
    long frames = 0;
    double redrawn = 0;
    Clock::time_point since = Clock::now();
    void Add(long pixels) {
      ++frames;
      redrawn += static_cast<double>(pixels) / (pf::kCanvasWidth * pf::kCanvasHeight);
      double s = std::chrono::duration<double>(Clock::now() - since).count();
      if (s < (std::getenv("CO_STATS_FAST") ? 5 : 60)) return;
      pf::log::Info("frames: {:.1f} a second, {:.1f} % of the canvas drawn again on average", frames / s,
                    100 * redrawn / static_cast<double>(frames));
      *this = FrameStats{};
    }
  } stats;
  std::vector<pf::DrawCmd> cmds;
  auto last = Clock::now();
  auto nextFrame = last;
  bool quit = false;
  while (!quit) {
    window->PollEvents(engine, quit);
    if (quit) break;
    if (window->minimised()) {
      // Paused as a phone in the background: no frames, no spinning.
      window->WaitWhileMinimised(engine, quit, minimisedPollMs);
      last = nextFrame = Clock::now();
      continue;
    }
    auto now = Clock::now();
    float real = std::chrono::duration<float>(now - last).count();
    last = now;
    float dt = std::min(real, 0.1f);  // a stall does not turn into one huge game step
    engine.Frame(dt, real);
    cmds.clear();
    pf::BuildDrawList(engine.scene(), cmds);
    window->Present(cmds);
    stats.Add(window->redrawnPixels());
    if (o.seconds && pf::Time::timeD >= *o.seconds) break;
    // Our own pacing: vsync may be missing (virtual displays) or broken, and a spinning loop
    // would take a whole core for frames nobody sees.
    nextFrame += window->focused() ? focusedPeriod : unfocusedPeriod;
    now = Clock::now();
    if (nextFrame < now - focusedPeriod) nextFrame = now;  // fell behind: start counting afresh
    if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
  }
  if (settings.remember) RememberGeometry(store, app, *window);
  if (!o.dump.empty() && !WriteFile(o.dump, DumpSceneJson(engine.scene()), &err)) return Fail(1, err);
  window->Detach();
  return 0;
}

}  // namespace

int RunMain(int argc, char** argv) {
  Options o;
  CLI::App cli{"ClockOut: an office worker fights his way home after work."};
  cli.set_version_flag("--version", std::string("clockout ") + CO_VERSION);
  cli.add_flag("--headless", o.headless, "no window, no audio; fixed 1/60 s steps as fast as possible");
  cli.add_option("--seconds", o.seconds, "game seconds to run, then exit cleanly (headless default 10)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", o.screenshot, "render off-screen to this PNG at the end (implies --headless)");
  cli.add_option("--dump", o.dump, "write the scene tree as JSON to this file at exit");
  cli.add_option("--input", o.input, "replay input events from this file (headless)");
  cli.add_option("--start-time", o.startTime, "headless: wall clock start, YYYY-MM-DD HH:MM:SS[.ffffff] local");
  cli.add_option("--lang", o.lang, "text language")->check(CLI::IsMember({"ko", "en"}));
  cli.add_option("--save-dir", o.saveDir, "where save.db lives (default: the XDG data directory)");
  cli.add_option("--scene", o.scene, "start scene (default: the game)");
  cli.add_option("--seed", o.seed, "seed for the random source")->each([&](const std::string&) { o.seedGiven = true; });
  cli.add_flag("--bot", o.bot, "headless: press buttons as an engaged player would");
  cli.add_flag("--verbose", o.verbose, "log to stderr too");
  cli.add_option("--window", o.windowSize, "window size WIDTHxHEIGHT (default: from the screen, then as last left)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (!o.screenshot.empty() || !o.input.empty() || o.bot) o.headless = true;

  pf::log::SetVerbose(o.verbose);
  pf::log::OpenFile(pf::DefaultStateDir() / "clockout.log");
  // One line per run, so the runs in a shared log can be told apart.
  pf::log::Info("clockout {} started, pid {}, {}", CO_VERSION, static_cast<long>(getpid()),
                o.headless ? "headless" : "window");

  std::filesystem::path saveDir = o.saveDir.empty() ? pf::DefaultDataDir() : std::filesystem::path(o.saveDir);
  std::string err;
  auto store = pf::SaveStore::Open(saveDir, &err);
  if (!store) return Fail(1, "cannot open the save store: " + err);

  return o.headless ? RunHeadless(o, *store) : RunWindow(o, *store);
}

}  // namespace clockout
