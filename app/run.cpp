#include "app/run.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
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

#include "app/balance_report.h"
#include "app/dump.h"
#include "app/replay.h"
#include "app/seed_sweep.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/save_backups.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "platform/time.h"
#include "platform/widgets.h"
#include "presentation/Language_Ctrl.h"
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
  bool dev = false;
  std::string exportTo;
  std::string importFrom;
  std::string reportDir;
  std::string sessions;  // "2x30m": sittings a day and their length, away the rest
  std::string seeds;     // "1-20": a sweep, one run per seed
  int jobs = 0;          // runs of a sweep at once; 0: one per core
  bool force = false;  // --report into a folder that already holds files
  std::shared_ptr<pf::SaveRecovery> recovery = std::make_shared<pf::SaveRecovery>();
  std::string windowSize;  // "WxH"; empty: from the screen or the remembered size
};

// The exit codes, for --help and the README.
constexpr const char* kExitCodes = R"(Exit codes:
  0    the run ended as asked (also --help and --version)
  1    the game could not run: the save store cannot be opened, a scene values file is malformed
       or holds a value out of its range, no window or font, a screenshot or dump not written
  2    a bad input named on the command line: --start-time not a date-time, --input a folder,
       unreadable or with a bad line (its number is given), an unknown --scene; --report
       without --bot, into a folder holding files (without --force) or one that cannot be
       written; --seeds without --report or with --seed, --save-dir or --input
  3    the run ended, but some of its progress could not be saved (a full disk, a read-only
       save folder); what was saved before is intact
  104  a flag given a value it cannot take (--headless=maybe)
  105  an option value out of its range: --seconds not 0 to 1000000 (nan, inf, negative, a
       word), --seed not a whole number 0 to 18446744073709551615 (-1, 23 digits), --lang not ko/en,
       --sessions not NxLEN fitting in a day, --seeds not A-B, --jobs not 1 to 1024, --window not
       WIDTHxHEIGHT from 180x320 to 16384x16384, an empty file or folder name
  108  two options that do not go together: --window with a run without a window (--headless,
       --screenshot, --input, --bot, --report)
  109  an unknown option or a stray argument
  114  an option without its value (--seconds at the end))";

// The shell's settings (scenes/Settings.toml).
struct WindowSettings {
  float heightFraction = 0.85f;
  bool remember = true;
  float maxFps = 60;
  float unfocusedFps = 10;
  float minimisedPollSeconds = 0.5f;
  float smallestTextPx = 12;
};

WindowSettings LoadWindowSettings(pf::Resources& resources) {
  const SceneValues v = SceneValues::Load(resources, "Settings").Table("window");
  WindowSettings w;
  w.heightFraction = v.Float("heightFraction");
  w.remember = v.Bool("remember");
  w.maxFps = v.Float("maxFps");
  w.unfocusedFps = v.Float("unfocusedFps");
  w.minimisedPollSeconds = v.Float("minimisedPollSeconds");
  w.smallestTextPx = v.Float("smallestTextPx");
  auto check = [](bool ok, const char* what) {
    if (!ok) throw SceneValueError(std::string("scenes/Settings.toml: window.") + what);
  };
  check(w.heightFraction >= 0.2f && w.heightFraction <= 1.0f, "heightFraction: expected 0.2 to 1");
  check(w.maxFps >= 1 && w.maxFps <= 1000, "maxFps: expected 1 to 1000");
  check(w.unfocusedFps >= 1 && w.unfocusedFps <= w.maxFps, "unfocusedFps: expected 1 to maxFps");
  check(w.minimisedPollSeconds > 0 && w.minimisedPollSeconds <= 5, "minimisedPollSeconds: expected above 0, up to 5");
  check(w.smallestTextPx >= 1 && w.smallestTextPx <= 64, "smallestTextPx: expected 1 to 64");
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

// Installed, the pictures, sounds, tables and scene values sit at the install's path from the
// binary's folder to the data (../share/clockout, or ../share/games/clockout from /usr/games),
// wherever the tree was installed or copied; built, in the build and source trees.
std::string ResourceRoots() {
  if (const char* dir = std::getenv("CLOCKOUT_DATA_DIR"); dir && *dir) return dir;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path data = (exe.parent_path() / CO_DATA_FROM_BINDIR).lexically_normal();
    if (std::filesystem::is_regular_file(data / "scenes" / "Play_01.toml", ec)) return data.string();
  }
  return CO_RESOURCE_DIRS;
}

int Fail(int code, const std::string& msg) {
  // File names, replay lines and stored text may hold control characters meant for a terminal.
  std::fprintf(stderr, "clockout: %s\n", pf::EscapeControl(msg).c_str());
  pf::log::Error("{}", msg);
  return code;
}

// Exit code of a run whose progress could not all be saved (a full disk, a read-only folder).
constexpr int kExitUnsaved = 3;

// A save failure reaches stderr the moment it starts or changes, and again when saving works;
// and the backups are taken on their schedule, by the game's clock.
class SaveReporter {
 public:
  // No backups: a save that is thrown away at the end.
  SaveReporter(pf::SaveStore& store, pf::SaveBackups* backups)
      : store_(store), backups_(backups), seen_(store.status().changes - (store.status().unsaved ? 1 : 0)) {}
  pf::SaveBackups* backups() { return backups_; }
  void UseClock(const pf::Clock& clock) {
    clock_ = &clock;
    if (backups_) backups_->Tick(store_, clock.Now());  // one at every start
  }
  // The run's clock dies with its run, before Finish: while one of these lives, the clock is used.
  struct ClockInUse {
    SaveReporter& saves;
    ~ClockInUse() {
      saves.Check();  // the last scheduled backup, while the clock is still there
      saves.clock_ = nullptr;
    }
  };
  void Check() {
    if (clock_ && backups_) backups_->Tick(store_, clock_->Now());
    const pf::SaveStatus& st = store_.status();
    if (st.changes == seen_) return;
    seen_ = st.changes;
    if (st.recreated != recreated_) {
      recreated_ = st.recreated;
      std::fprintf(stderr, "clockout: the save file was deleted while the game ran; it is written again in full\n");
    }
    if (st.unsaved)
      std::fprintf(stderr, "clockout: progress is not being saved: %s\n", fmt::format("{:?}", st.message).c_str());
    else
      std::fprintf(stderr, "clockout: saving works again; all progress is saved\n");
  }
  // At the end of a run: one last try, then the verdict.
  int Finish(int code) {
    store_.Flush();
    Check();
    if (code == 0 && store_.status().unsaved) return Fail(kExitUnsaved, "progress of this run could not all be saved");
    return code;
  }

 private:
  pf::SaveStore& store_;
  pf::SaveBackups* backups_;
  const pf::Clock* clock_ = nullptr;
  unsigned seen_;
  unsigned recreated_ = 0;
};

// A finite number of game seconds from 0 to the longest run; "" when it is one.
std::string CheckSeconds(const std::string& text) {
  double v = 0;
  const char* b = text.data();
  const char* e = text.data() + text.size();
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc{} || p != e || !std::isfinite(v) || v < 0 || v > kMostGameSeconds)
    return fmt::format("{:?} is not a number of game seconds from 0 to {:.0f}", text, kMostGameSeconds);
  return {};
}

// "WIDTHxHEIGHT" within the window's limits.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
  int w = 0, h = 0;
  char tail;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 180 || h < 320 || w > 16384 || h > 16384)
    return std::nullopt;
  return std::pair{w, h};
}

// A seed is a whole number from 0 to 2^64 - 1, written in decimal digits only: "-1" or a number
// too long for 64 bits would otherwise be taken as 2^64 - 1.
std::optional<uint64_t> ParseSeed(const std::string& text) {
  uint64_t v = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || p != text.data() + text.size()) return std::nullopt;
  return v;
}

bool WriteFile(const std::string& path, const std::string& data, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  if (!out || !(out << data)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// "NxLEN": N sittings a day, each LEN long ("30m", "90s", "2h"), spread evenly over the day.
struct Sittings {
  int perDay = 0;
  double seconds = 0;
  double period() const { return 86400.0 / perDay; }
};

std::optional<Sittings> ParseSittings(const std::string& text) {
  Sittings s;
  double length = 0;
  char unit = 0, tail = 0;
  if (std::sscanf(text.c_str(), "%dx%lf%c%c", &s.perDay, &length, &unit, &tail) != 3) return std::nullopt;
  const double scale = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : 0;
  s.seconds = length * scale;
  if (s.perDay < 1 || s.perDay > 1440 || !(s.seconds >= 1) || s.seconds * s.perDay > 86400) return std::nullopt;
  return s;
}

// A report is of bot play, into a folder of its own that can be written: found out before the
// run, not after a week of it.
std::string CheckReportDir(const Options& o) {
  namespace fs = std::filesystem;
  if (!o.bot) return "a balance report is of bot play: add --bot";
  const fs::path dir(o.reportDir);
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return fmt::format("{} is not a folder", o.reportDir);
  if (fs::is_directory(dir, ec) && !fs::is_empty(dir, ec) && !o.force)
    return fmt::format("{} already holds files; give --force to replace them, or an empty folder", o.reportDir);
  fs::create_directories(dir, ec);
  if (ec) return fmt::format("cannot make the folder {}: {}", o.reportDir, ec.message());
  const fs::path probe = dir / ".clockout-write-test";
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out || !(out << "x") || !out.flush()) return fmt::format("cannot write into {}", o.reportDir);
  }
  fs::remove(probe, ec);
  return {};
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
        case K::Key:
        case K::KeyDown:
        case K::KeyUp: {
          const pf::Key k = e.name == "Escape" ? pf::Key::Escape
                            : e.name == "Space" ? pf::Key::Space
                            : e.name == "Shift" ? pf::Key::Shift
                                                : static_cast<pf::Key>(static_cast<int>(pf::Key::Digit1) + (e.name[0] - '1'));
          if (e.kind != K::KeyUp) w.engine().PushKey(k);
          if (e.kind != K::KeyDown) w.engine().PushKeyUp(k);
          break;
        }
        case K::Pause: w.engine().SetPaused(true); break;
        case K::Resume: w.engine().SetPaused(false); break;
        case K::Clock: {
          const auto jump = std::chrono::microseconds(static_cast<int64_t>(e.seconds * 1e6));  // at most 100 years
          if (!pf::DateTimeInRange(w.clock().Now() + jump)) {
            *error = fmt::format("line {}: clock +{} would carry the clock past the year 9999", e.line, e.seconds);
            return false;
          }
          w.clock().Advance(jump);
          break;
        }
      }
    }
    return true;
  }
  bool pending() const { return next_ < events_.size(); }

 private:
  std::vector<ReplayEvent> events_;
  size_t next_ = 0;
};

int RunHeadless(const Options& o, pf::SaveStore& store, SaveReporter& saves) {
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
    std::error_code ec;
    if (std::filesystem::is_directory(o.input, ec)) return Fail(2, "--input: " + o.input + " is a folder, not a replay file");
    std::ifstream in(o.input, std::ios::binary);
    if (!in) return Fail(2, "--input: cannot read " + o.input);
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return Fail(2, "--input: cannot read " + o.input);
    std::string err;
    auto parsed = ParseReplay(ss.str(), &err);
    if (!parsed) return Fail(2, o.input + ": " + err);
    events = std::move(*parsed);
  }

  pf::headless::World world(wo);
  world.app().saveBackups = saves.backups();
  saves.UseClock(world.clock());
  SaveReporter::ClockInUse clockInUse{saves};
  auto report = o.reportDir.empty() ? nullptr : std::make_shared<BalanceLog>();
  if (report) {
    report->header.push_back(fmt::format("clockout {}, seed {}{}", CO_VERSION, wo.seed, o.seedGiven ? "" : " (from the clock)"));
    report->header.push_back(fmt::format("{:.0f} game seconds from {}, language {}, {}", o.seconds.value_or(10.0),
                                         pf::FormatDateTime(*wo.startTime), o.lang.empty() ? "from the system" : o.lang,
                                         o.saveDir.empty() ? "a new save in memory" : "the save in " + o.saveDir));
    if (!o.sessions.empty())
      report->header.push_back(fmt::format("sessions {}: sittings spread over each day, away the rest", o.sessions));
  }
  RegisterScenes(world.engine(), GameOptions{o.lang, o.bot, o.dev, o.recovery, report});
  std::string start = o.scene.empty() ? StartScene(world.engine()) : o.scene;
  if (!world.engine().HasScene(start)) return Fail(2, "unknown scene '" + start + "'");
  try {
    world.engine().LoadSceneNow(start);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }

  double seconds = o.seconds.value_or(10.0);
  std::optional<Sittings> sittings;
  if (!o.sessions.empty()) sittings = ParseSittings(o.sessions);
  double sittingStart = 0;
  ReplayRunner replay(std::move(events));
  auto wallStart = std::chrono::steady_clock::now();
  std::string err;
  {
    pf::SaveCommits commits(store, pf::SaveCommits::CoarseEvery(), pf::SaveCommits::CoarseNow);
    while (pf::Time::timeD + 1e-9 < seconds) {
      if (!replay.Apply(world, &err)) return Fail(2, o.input + ": " + err);
      if (world.engine().paused()) {
        if (!replay.pending()) break;  // paused for good: nothing more can happen
        continue;
      }
      world.Step();
      commits.FrameEnd();
      saves.Check();
      if (sittings && pf::Time::timeD + 1e-9 >= sittingStart + sittings->seconds) {
        // The player puts the game away until the next sitting and then starts it again: the
        // wall clock and the report's time run on through the absence, no frame is played.
        commits.Now();  // as the game's own exit would
        const double away = sittings->period() - sittings->seconds;
        world.engine().SetPaused(true);
        if (away > 0) {
          world.clock().Advance(std::chrono::microseconds(static_cast<int64_t>(away * 1e6)));
          pf::Time::timeD += away;
          pf::Time::time = static_cast<float>(pf::Time::timeD);
        }
        sittingStart += sittings->period();
        if (pf::Time::timeD + 1e-9 >= seconds) break;
        try {
          world.engine().LoadSceneNow(start);
        } catch (const std::exception& e) {
          return Fail(1, e.what());
        }
        world.engine().SetPaused(false);
        saves.Check();
      }
    }
    pf::log::Info("save: {} commits in {} frames, and one at the end", commits.commits(), pf::Time::frameCount);
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (!o.screenshot.empty()) {
    std::vector<pf::DrawCmd> cmds;
    pf::BuildDrawList(world.scene(), cmds);
    if (!pf::sdl::RenderToPng(cmds, o.screenshot, &err)) return Fail(1, "screenshot: " + err);
  }
  if (!o.dump.empty() && !WriteFile(o.dump, DumpSceneJson(world.scene()), &err)) return Fail(1, err);
  if (report) {
    if (auto* rec = world.scene().FindObjectOfType<BalanceRecorder>()) rec->Finish();
    const bool korean = Language_Ctrl::instance ? Language_Ctrl::instance->Korean() : o.lang == "ko";
    if (!WriteBalanceReport(o.reportDir, *report, korean, &err)) return Fail(1, "--report: " + err);
  }
  std::printf("%s", Summary(world.engine()).c_str());
  std::printf("wall seconds: %.3f\nframes per wall second: %.0f\n", wall,
              wall > 0 ? static_cast<double>(pf::Time::frameCount) / wall : 0.0);
  return 0;
}

int RunWindow(const Options& o, pf::SaveStore& store, SaveReporter& saves) {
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
  app.saveBackups = saves.backups();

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
    const auto [w, h] = *ParseWindowSize(o.windowSize);  // checked on the command line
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
  saves.UseClock(clock);
  SaveReporter::ClockInUse clockInUse{saves};
  RegisterScenes(engine, GameOptions{o.lang, o.bot, o.dev, o.recovery});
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
    void Add(double share) {
      ++frames;
      redrawn += share;
      double s = std::chrono::duration<double>(Clock::now() - since).count();
      if (s < (std::getenv("CO_STATS_FAST") ? 5 : 60)) return;
      pf::log::Info("frames: {:.1f} a second, {:.1f} % of the canvas drawn again on average", frames / s,
                    100 * redrawn / static_cast<double>(frames));
      *this = FrameStats{};
    }
  } stats;
  // The window shrinks no further than keeps the scene's smallest text readable; a size asked for
  // on the command line is kept.
  int minimumFor = -1;
  auto keepTextReadable = [&] {
    minimumFor = engine.sceneLoads();
    const int smallest = pf::SmallestTextSize(engine.scene());
    if (smallest <= 0) return;
    const double k = settings.smallestTextPx / smallest;
    int mw = static_cast<int>(std::ceil(pf::kCanvasWidth * k - 1e-3)), mh = static_cast<int>(std::ceil(pf::kCanvasHeight * k - 1e-3));
    if (wo.width > 0 && !o.windowSize.empty()) mw = std::min(mw, wo.width), mh = std::min(mh, wo.height);
    window->SetMinimumSize(std::max(mw, 180), std::max(mh, 320));
  };
  std::vector<pf::DrawCmd> cmds;
  auto last = Clock::now();
  auto nextFrame = last;
  bool quit = false;
  pf::SaveCommits commits(store);
  // No game time passes while minimised; a timed run counts that time too, or a window put away
  // for good would never end it.
  double awaySeconds = 0;
  auto timeUp = [&] { return o.seconds && pf::Time::timeD + awaySeconds >= *o.seconds; };
  while (!quit) {
    window->PollEvents(engine, quit);
    if (quit) break;
    if (window->minimised()) {
      // Paused as a phone in the background: no frames, no spinning.
      const auto from = Clock::now();
      window->WaitWhileMinimised(engine, quit, minimisedPollMs,
                                 o.seconds ? *o.seconds - pf::Time::timeD - awaySeconds : 1e9);
      commits.FrameEnd();
      last = nextFrame = Clock::now();
      awaySeconds += std::chrono::duration<double>(last - from).count();
      if (timeUp()) break;
      continue;
    }
    auto now = Clock::now();
    float real = std::chrono::duration<float>(now - last).count();
    last = now;
    float dt = std::min(real, 0.1f);  // a stall does not turn into one huge game step
    engine.Frame(dt, real);
    if (engine.sceneLoads() != minimumFor) keepTextReadable();
    cmds.clear();
    pf::BuildDrawList(engine.scene(), cmds);
    window->Present(cmds);
    stats.Add(window->redrawnShare());
    commits.FrameEnd();
    saves.Check();
    if (timeUp()) break;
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

// --export writes a checked copy; --import checks the file first, takes a backup of the current
// save, then replaces it. A file that is not a sound ClockOut save changes nothing.
int ExportImport(const Options& o, std::unique_ptr<pf::SaveStore>& store,
                 pf::SaveBackups& backups) {
  namespace fs = std::filesystem;
  std::string err;
  std::error_code ec;
  if (!o.exportTo.empty()) {
    if (!pf::ExportSave(*store, o.exportTo, &err))
      return Fail(fs::exists(o.exportTo, ec) ? 2 : 1, "--export: " + err);
    std::printf("progress exported to %s\n", pf::EscapeControl(fs::absolute(o.exportTo, ec).string()).c_str());
    return 0;
  }
  if (!pf::CheckSaveFile(fs::absolute(o.importFrom, ec), &err)) return Fail(2, "--import: " + err + "; nothing changed");
  fs::path kept;
  if (!pf::ImportSave(*store, backups, o.importFrom, pf::SystemClock().Now(), &err, &kept))
    return Fail(1, "--import: " + err);
  std::printf("progress imported from %s; the previous save is kept as %s\n", pf::EscapeControl(o.importFrom).c_str(),
              pf::EscapeControl(kept.string()).c_str());
  return 0;
}

int RunSweep(const Options& o) {
  SweepPlan plan;
  const auto range = *ParseSeedRange(o.seeds);
  plan.first = range.first;
  plan.last = range.second;
  plan.jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  plan.dir = o.reportDir;
  std::error_code ec;
  plan.program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) return Fail(1, "--seeds: cannot find the clockout program itself: " + ec.message());
  const std::string seconds = fmt::format("{}", o.seconds.value_or(10.0));
  plan.runArgs = {"--bot", "--seconds", seconds};
  if (!o.lang.empty()) plan.runArgs.insert(plan.runArgs.end(), {"--lang", o.lang});
  // One start for all, so that the seeds meet the same days and hours.
  const std::string start = o.startTime.empty() ? pf::FormatDateTime(pf::SystemClock().Now()) : o.startTime;
  plan.runArgs.insert(plan.runArgs.end(), {"--start-time", start});
  if (!o.sessions.empty()) plan.runArgs.insert(plan.runArgs.end(), {"--sessions", o.sessions});
  if (o.dev) plan.runArgs.push_back("--dev");
  plan.header.push_back(fmt::format("clockout {}, seeds {} to {}, {} runs at once", CO_VERSION, plan.first, plan.last,
                                    plan.jobs));
  plan.header.push_back(fmt::format("{} game seconds a run{}{}{}", seconds,
                                    ", from " + start,
                                    o.lang.empty() ? "" : ", language " + o.lang,
                                    o.sessions.empty() ? "" : ", sessions " + o.sessions));
  plan.korean = o.lang == "ko";
  return RunSeedSweep(plan);
}

}  // namespace

int RunMain(int argc, char** argv) {
  Options o;
  std::string seedText;
  CLI::App cli{"ClockOut: an office worker fights his way home after work."};
  cli.set_version_flag("--version", std::string("clockout ") + CO_VERSION);
  auto* headless = cli.add_flag("--headless", o.headless, "no window, no audio; fixed 1/60 s steps as fast as possible");
  cli.add_option("--seconds", o.seconds, "game seconds to run, then exit cleanly (headless default 10; at most 1000000); in a window, "
                 "time minimised counts too")
      ->check(CLI::Validator([](std::string& v) { return CheckSeconds(v); }, "SECONDS"));
  // An empty name would silently mean "not given".
  const CLI::Validator named(
      [](std::string& v) { return v.empty() ? std::string("a file or folder name is needed, not \"\"") : std::string(); },
      "PATH");
  auto* screenshot = cli.add_option("--screenshot", o.screenshot, "render off-screen to this PNG at the end (implies --headless)")
                         ->check(named);
  cli.add_option("--dump", o.dump, "write the scene tree as JSON to this file at exit")->check(named);
  auto* input = cli.add_option("--input", o.input, "replay input events from this file (headless)")->check(named);
  cli.add_option("--start-time", o.startTime, "headless: wall clock start, YYYY-MM-DD HH:MM:SS[.ffffff] local");
  cli.add_option("--lang", o.lang, "text language for this run (default: the options' choice, else LANGUAGE, LC_ALL, "
                                   "LC_MESSAGES, LANG)")
      ->check(CLI::IsMember({"ko", "en"}));
  cli.add_option("--save-dir", o.saveDir, "where save.db lives (default: the XDG data directory)")->check(named);
  cli.add_option("--scene", o.scene, "start scene (default: the game)");
  cli.add_option("--seed", seedText, "seed for the random source, 0 to 18446744073709551615")
      ->check(CLI::Validator(
          [](std::string& v) {
            return ParseSeed(v) ? std::string() : fmt::format("{:?} is not a whole number from 0 to 2^64 - 1", v);
          },
          "SEED"));
  auto* report = cli.add_option("--report", o.reportDir,
                                "headless: write a balance report to this folder (timeline.csv, summary.txt, "
                                "report.png); without --save-dir it plays a new save of its own, kept in memory")
                     ->check(named);
  cli.add_option("--sessions", o.sessions,
                 "headless: play in sittings, NxLEN a day (2x30m: two sittings of 30 minutes, away the rest); "
                 "--seconds counts the days through, absences included")
      ->check(CLI::Validator(
          [](std::string& v) {
            return ParseSittings(v) ? std::string()
                                    : fmt::format("{:?} is not NxLEN (2x30m, 3x20m, 1x2h) fitting in a day", v);
          },
          "PATTERN"));
  cli.add_option("--seeds", o.seeds,
                 "with --bot and --report DIR: one run per seed of A-B, each its own process, into DIR/seed-N/, "
                 "and a combined DIR/summary.txt and DIR/report.png")
      ->check(CLI::Validator(
          [](std::string& v) {
            return ParseSeedRange(v) ? std::string() : fmt::format("{:?} is not a range of seeds A-B (at most 10000)", v);
          },
          "A-B"));
  cli.add_option("--jobs", o.jobs, "--seeds: runs at once (default: one per core)")->check(CLI::Range(1, 1024));
  cli.add_flag("--force", o.force, "--report: write into a folder that already holds files (they are replaced)");
  auto* bot = cli.add_flag("--bot", o.bot, "headless: press buttons as an engaged player would");
  cli.add_flag("--dev", o.dev, "developer panels: a DEV button opens the number testers and the balance numbers; "
                               "hold S to count the Korean-units tester up");
  cli.add_flag("--verbose", o.verbose, "log to stderr too");
  cli.add_option("--export", o.exportTo, "write the whole progress to this new file (a ClockOut save), then exit")
      ->check(named);
  cli.add_option("--import", o.importFrom,
                 "replace the progress with this exported file, after a backup of the current one, then exit")
      ->check(named);
  cli.add_option("--window", o.windowSize,
                 "window size WIDTHxHEIGHT, 180x320 to 16384x16384 (default: from the screen, then as last left)")
      ->check(CLI::Validator(
          [](std::string& v) {
            return ParseWindowSize(v) ? std::string()
                                      : fmt::format("{:?} is not WIDTHxHEIGHT from 180x320 to 16384x16384", v);
          },
          "WxH"))
      ->excludes(headless)
      ->excludes(screenshot)
      ->excludes(input)
      ->excludes(bot)
      ->excludes(report);
  cli.footer(kExitCodes);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e);  // --help, --version
    // The message quotes the argument as typed, which may hold terminal control characters.
    std::fprintf(stderr, "%s\nRun with --help for more information.\n", pf::EscapeControl(e.what()).c_str());
    return e.get_exit_code();
  }
  if (!seedText.empty()) {
    o.seed = *ParseSeed(seedText);
    o.seedGiven = true;
  }
  if (!o.screenshot.empty() || !o.input.empty() || o.bot || !o.reportDir.empty()) o.headless = true;
  if (!o.seeds.empty()) {
    if (o.reportDir.empty()) return Fail(2, "--seeds: give --report DIR for the reports");
    if (o.seedGiven || !o.saveDir.empty() || !o.input.empty())
      return Fail(2, "--seeds: each run plays a new save of its own seed; --seed, --save-dir and --input do not apply");
  }
  if (!o.reportDir.empty())
    if (std::string why = CheckReportDir(o); !why.empty()) return Fail(2, "--report: " + why);
  if (!o.seeds.empty()) return RunSweep(o);

  pf::log::SetVerbose(o.verbose);
  pf::log::OpenFile(pf::DefaultStateDir() / "clockout.log");
  // One line per run, so the runs in a shared log can be told apart.
  pf::log::Info("clockout {} started, pid {}, {}", CO_VERSION, static_cast<long>(getpid()),
                o.headless ? "headless" : "window");

  // A balance report without --save-dir plays a new save of its own, in memory: it describes a
  // new game, the player's progress is never touched, and a save thrown away needs no disk.
  if (!o.reportDir.empty() && o.saveDir.empty() && o.exportTo.empty() && o.importFrom.empty()) {
    auto scratch = pf::SaveStore::OpenInMemory();
    SaveReporter saves(*scratch, nullptr);
    return saves.Finish(RunHeadless(o, *scratch, saves));
  }
  std::filesystem::path saveDir = o.saveDir.empty() ? pf::DefaultDataDir() : std::filesystem::path(o.saveDir);
  std::string err;
  auto store = pf::OpenWithRecovery(saveDir, pf::SystemClock().Now(), &err, o.recovery.get());
  if (!store) return Fail(1, "cannot open the save store: " + err);
  if (o.recovery->happened)
    std::fprintf(stderr, "clockout: %s%s; %s\n", pf::EscapeControl(o.recovery->why).c_str(),
                 o.recovery->damagedFile.empty() ? ""
                                                 : ("; it is kept as " + pf::EscapeControl(o.recovery->damagedFile)).c_str(),
                 o.recovery->restoredFrom.empty() ? "no backup could be read: a new game starts"
                                                  : ("restored the backup of " + o.recovery->restoredFrom).c_str());
  pf::SaveBackups backups(saveDir);
  if (!o.exportTo.empty() || !o.importFrom.empty()) return ExportImport(o, store, backups);

  SaveReporter saves(*store, &backups);
  return saves.Finish(o.headless ? RunHeadless(o, *store, saves) : RunWindow(o, *store, saves));
}

}  // namespace clockout
