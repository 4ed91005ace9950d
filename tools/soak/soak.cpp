// The save's proof at scale, for a maintainer (outside the quick test suite):
//   clockout_soak kills [--kills N] [--jobs J] [--binary PATH] [--dir DIR] [--seed S]
//     (without --dir, in a new folder under the temporary directory, named on the first line)
//     plays the game with the bot in separate processes, one save folder per job, and kills each
//     with SIGKILL at a random moment, restarting on the same save; after every kill the save
//     must open intact with our schema, every group whole, and no progress moved backwards.
//   clockout_soak sweep [--seconds N] [--seed S]
//     plays a long bot run in this process (three sittings with an absence between, so offline
//     earnings, timers and the next day's roulette come into play) and, before every disk write,
//     checks the files as a kill at that instant would leave them.
// Both print their figures and exit 1 on any failure.
#include <fmt/format.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "platform/save_backups.h"
#include "platform/save_store.h"
#include "scenes/scenes.h"
#include "tests/fault_vfs.h"
#include "tests/save_invariants.h"

namespace fs = std::filesystem;
using namespace clockout;
using namespace clockout::testing;

extern char** environ;

namespace {

using WallClock = std::chrono::steady_clock;

double Since(WallClock::time_point t) { return std::chrono::duration<double>(WallClock::now() - t).count(); }

// The rules come from the game's own scene, built once on a throwaway in-memory store.
SaveRules LoadRules() {
  pf::headless::World world;
  RegisterScenes(world.engine(), GameOptions{"en", false});
  world.engine().LoadSceneNow("Play_01");
  return SaveRules::From(world.scene(), world.engine().resources());
}

void CopySave(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  for (const char* name : {"save.db", "save.db-wal", "save.db-journal"}) {
    fs::remove(to / name, ec);
    if (fs::exists(from / name, ec)) fs::copy_file(from / name, to / name, ec);
  }
}

std::string Tail(const fs::path& file, size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  std::string all{std::istreambuf_iterator<char>(in), {}};
  return all.size() > bytes ? all.substr(all.size() - bytes) : all;
}

// ---- kills ----

struct KillOptions {
  int kills = 1000;
  int jobs = 14;
  std::string binary;
  fs::path dir;
  uint64_t seed = 20261223;
};

struct KillTally {
  std::atomic<int> next{0}, rounds{0};
  std::atomic<int> kills{0}, cleanExits{0}, failures{0};
  std::mutex m;
  std::vector<std::string> reports;
  void Fail(std::string what) {
    ++failures;
    std::lock_guard<std::mutex> lock(m);
    std::fprintf(stderr, "FAIL %s\n", pf::EscapeControl(what).c_str());
    reports.push_back(std::move(what));
  }
};

// One job: its own save folder, state and log folders, and wall clock that moves forward from
// run to run by the run's length, the replayed clock jumps and a random absence.
void KillJob(int job, const KillOptions& o, const SaveRules& rules, KillTally& tally, SaveState* finalState) {
  const fs::path home = o.dir / fmt::format("job{:02}", job);
  const fs::path save = home / "save", check = home / "check";
  std::error_code ec;
  fs::remove_all(home, ec);
  fs::create_directories(save);
  fs::create_directories(home / "state");
  std::mt19937_64 rng(o.seed * 1000 + static_cast<uint64_t>(job));
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  pf::TimePoint now = *pf::ParseDateTime("2026-12-23 09:00:00") + std::chrono::hours(24 * job);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("XDG_STATE_HOME=") && !std::string_view(*e).starts_with("XDG_DATA_HOME=") &&
        !std::string_view(*e).starts_with("SDL_"))
      env.push_back(*e);
  env.push_back("XDG_STATE_HOME=" + (home / "state").string());
  env.push_back("XDG_DATA_HOME=" + (home / "state").string());
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  SaveState before;
  // A slot per kill wanted; a run that ended on its own before its kill gives its slot back.
  for (;;) {
    if (tally.next++ >= o.kills) {
      --tally.next;
      break;
    }
    const int round = tally.rounds++;
    // The run: a length in game seconds, a few clock jumps inside it (minutes, hours, a day).
    const double seconds = std::floor(uniform(20, 3600));
    std::vector<std::pair<double, double>> jumps;
    for (int k = static_cast<int>(uniform(0, 3)); k > 0; --k) {
      const double kind = uniform(0, 1);
      const double by = std::floor(kind < 0.5 ? uniform(60, 3600) : kind < 0.85 ? uniform(3600, 8 * 3600) : uniform(86400, 100000));
      jumps.push_back({std::floor(uniform(1, seconds * 0.8)), by});
    }
    std::sort(jumps.begin(), jumps.end());
    {
      std::ofstream replay(home / "replay.txt");
      replay << "# absences replayed while the bot plays\n";
      for (auto [at, by] : jumps) replay << at << " clock +" << by << "\n";
    }
    const uint64_t seed = rng();
    std::vector<std::string> args = {o.binary, "--headless", "--bot", "--save-dir", save.string(), "--seed",
                                     std::to_string(seed), "--seconds", fmt::format("{}", seconds), "--start-time",
                                     pf::FormatDateTime(now), "--input", (home / "replay.txt").string(), "--lang",
                                     uniform(0, 1) < 0.5 ? "en" : "ko"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = (home / "out.txt").string();
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, o.binary.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0) {
      tally.Fail(fmt::format("job {} round {}: cannot run {}: {}", job, round, o.binary, std::strerror(spawned)));
      return;
    }
    // Killed at a random moment: the first frames (loading, the story) are as likely as play.
    const auto deadline = WallClock::now() + std::chrono::microseconds(static_cast<int64_t>(uniform(5'000, 1'200'000)));
    int status = 0;
    bool exited = false;
    while (WallClock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++tally.kills;
      else exited = true;  // it ended on its own just before the signal
    }
    const std::string where = fmt::format("job {} round {} (seed {}, {} s, start {})", job, round, seed, seconds,
                                          pf::FormatDateTime(now));
    if (exited) {
      --tally.next;
      ++tally.cleanExits;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        tally.Fail(fmt::format("{}: ended with status {}: {:?}", where, status, Tail(out, 600)));
    }
    // The restart opens the files as the kill left them; the check reads a copy.
    CopySave(save, check);
    SaveState after;
    std::string why;
    if (!ReadSaveState(check, &after, &why)) {
      tally.Fail(fmt::format("{}: the save does not read: {}", where, why));
      CopySave(save, home / fmt::format("failed-{}", round));
      continue;
    }
    std::string bad = rules.Check(after) + rules.Backwards(before, after);
    // A restart that found the save damaged would have moved it aside and restored a backup.
    // Every backup generation is whole: a kill mid-copy leaves only a ".part" file.
    for (const fs::path& g : pf::SaveBackups(save).List())
      if (std::string err; !pf::CheckSaveFile(g, &err)) bad += fmt::format("backup {}; ", err);
    // A half copy is the killed run's own at most: each backup clears what an earlier kill left.
    std::set<std::string> halves;
    for (const auto& e : fs::directory_iterator(save / "backups", ec)) {
      const std::string n = e.path().filename().string();
      if (const size_t at = n.find(".db.part"); at != std::string::npos) halves.insert(n.substr(0, at));
    }
    if (halves.size() > 1) bad += fmt::format("{} half backups left by kills; ", halves.size());
    std::vector<fs::path> damaged;
    for (const auto& e : fs::directory_iterator(save, ec))
      if (e.path().filename().string().starts_with("save.db.damaged")) damaged.push_back(e.path());
    for (const fs::path& d : damaged) {
      bad += fmt::format("the game found the save damaged: {}; ", d.filename().string());
      fs::rename(d, home / d.filename(), ec);  // reported once, kept
    }
    if (!bad.empty()) {
      tally.Fail(fmt::format("{}: {}", where, bad));
      CopySave(save, home / fmt::format("failed-{}", round));
    }
    before = std::move(after);
    double away = 0;
    for (auto [at, by] : jumps) away += by;
    now += std::chrono::seconds(static_cast<int64_t>(seconds + away + uniform(1, 3 * 3600)));
  }
  *finalState = before;
}

int RunKills(const KillOptions& o) {
  const SaveRules rules = LoadRules();
  std::error_code ec;
  fs::create_directories(o.dir, ec);
  fmt::print("{} kills over {} jobs of {} --bot, saves in {}\n", o.kills, o.jobs, o.binary, o.dir.string());
  std::fflush(stdout);
  KillTally tally;
  std::vector<SaveState> finals(static_cast<size_t>(o.jobs));
  const auto start = WallClock::now();
  std::vector<std::thread> threads;
  for (int j = 0; j < o.jobs; ++j)
    threads.emplace_back([&, j] { KillJob(j, o, rules, tally, &finals[static_cast<size_t>(j)]); });
  for (std::thread& t : threads) t.join();
  const double wall = Since(start);
  // What the bot got to across the restarts: the features were in use.
  long long stages = 0, draws = 0, buildings = 0, quests = 0, offline = 0;
  for (const SaveState& s : finals) {
    stages += SaveRules::Int(s, rules.stageKey + "_level", 1);
    draws += SaveRules::Int(s, "PickLevel_WPClockOut_current", 0) + SaveRules::Int(s, "PickLevel_SHClockOut_current", 0);
    for (const auto& b : rules.buildings) buildings += SaveRules::Int(s, b.key + "_level", 0);
    quests += SaveRules::Int(s, "currentQuest_ClockOut", 0);
    offline += s.count("ClockOutOfflineTimerStr");
  }
  fmt::print("reached, summed over the {} saves: stage {}, {} draws, {} building levels, quest {}; "
             "{} saves with an offline stamp\n",
             o.jobs, stages, draws, buildings, quests, offline);
  fmt::print("kills: {}\nclean exits: {}\nfailures: {}\nwall seconds: {:.1f}\n", tally.kills.load(),
             tally.cleanExits.load(), tally.failures.load(), wall);
  return tally.failures == 0 && tally.kills > 0 ? 0 : 1;
}

// ---- sweep ----

int RunSweep(double secondsPerSitting, uint64_t seed) {
  const SaveRules rules = LoadRules();
  std::string tmpl = (fs::temp_directory_path() / "co_sweep_XXXXXX").string();
  const fs::path dir = mkdtemp(tmpl.data());
  const fs::path live = dir / "save", crash = dir / "crash";
  fs::create_directories(live);
  FaultVfs vfs;
  std::string error;
  auto file = pf::SaveStore::Open(live, &error);
  if (!file) {
    fmt::print(stderr, "cannot open the save: {}\n", error);
    return 1;
  }
  RecordingStore store(*file, false);
  long long points = 0, half = 0, backwards = 0, unreadable = 0, unopened = 0;
  std::vector<std::string> reports;
  auto report = [&](std::string what) {
    if (reports.size() < 20) fmt::print(stderr, "FAIL {}\n", pf::EscapeControl(what));
    reports.push_back(std::move(what));
  };
  // Before each write the files are copied as a kill would leave them; the copies are checked
  // once the change under way is recorded as shown, since its own commit writes come first.
  struct Copy {
    long long point;
    std::string db, wal;
  };
  std::vector<Copy> pending;
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  SaveState lastOnDisk;  // progress on disk never moves backwards from one write point to the next
  bool checking = false;  // the checks' own writes (the reopen) are not write points
  // The other files the game writes whole (backups, an export) are checked at each of their own
  // writes: under a final name stands a sound save or nothing.
  pf::SaveBackups backups(live);
  const fs::path exported = dir / "exports" / "exported.db";
  long long wholeFilePoints = 0, halfFiles = 0;
  auto checkWholeFiles = [&] {
    std::vector<fs::path> finals = backups.List();
    std::error_code ec;
    if (fs::exists(exported, ec)) finals.push_back(exported);
    for (const fs::path& f : finals)
      if (std::string why; !pf::CheckSaveFile(f, &why)) {
        ++halfFiles;
        report(fmt::format("write point {}: {}", points, why));
      }
  };
  vfs.beforeWrite = [&](const std::string& path) {
    if (checking) return;
    ++points;
    if (path.find("save.db") == std::string::npos || path.find("/backups/") != std::string::npos) {
      checking = true;  // the checks open the files through this VFS too
      ++wholeFilePoints;
      checkWholeFiles();
      checking = false;
      return;
    }
    pending.push_back({points, read(live / "save.db"), read(live / "save.db-wal")});
  };
  auto checkPending = [&] {
    if (checking) return;
    checking = true;
    for (const Copy& c : pending) {
      std::error_code ec;
      fs::remove_all(crash, ec);
      fs::create_directories(crash);
      std::ofstream(crash / "save.db", std::ios::binary) << c.db;
      if (!c.wal.empty()) std::ofstream(crash / "save.db-wal", std::ios::binary) << c.wal;
      const fs::path again = dir / "again";
      CopySave(crash, again);
      SaveState s;
      std::string why;
      if (!ReadSaveState(crash, &s, &why, "unix")) {
        ++unreadable;
        report(fmt::format("write point {}: {}", c.point, why));
      } else {
        std::string bad = rules.Check(s);
        if (!store.Showed(Serialise(s))) bad += "a state the game never showed reached the disk; ";
        if (!bad.empty()) {
          ++half;
          report(fmt::format("write point {}: {}", c.point, bad));
        }
        if (std::string back = rules.Backwards(lastOnDisk, s); !back.empty()) {
          ++backwards;
          report(fmt::format("write point {}: {}", c.point, back));
        }
        lastOnDisk = std::move(s);
      }
      // The game itself opens the files as the kill left them.
      if (!pf::SaveStore::Open(again, &why)) {
        ++unopened;
        report(fmt::format("write point {}: the game cannot open it: {}", c.point, why));
      }
    }
    pending.clear();
    checking = false;
  };
  store.onRecord = checkPending;
  // Three sittings: a first session, five hours away (offline earnings), then a day later (the
  // roulette's new day, the daily bonus, refilled dice).
  const auto start = WallClock::now();
  pf::TimePoint now = *pf::ParseDateTime("2026-12-23 09:00:00");
  const std::chrono::hours absences[] = {std::chrono::hours(5), std::chrono::hours(26)};
  std::string summaries;
  for (int sitting = 0; sitting < 3; ++sitting) {
    pf::headless::WorldOptions wo;
    wo.store = &store;
    wo.seed = seed + static_cast<uint64_t>(sitting);
    wo.language = sitting == 1 ? "ko" : "en";
    wo.startTime = now;
    pf::headless::World world(wo);
    world.app().saveBackups = &backups;
    RegisterScenes(world.engine(), GameOptions{wo.language, true});
    world.engine().LoadSceneNow("Play_01");
    // Backups on their schedule; half way, an export and its import back (with the backup the
    // import takes), as the options panel does them.
    const int frames = static_cast<int>(secondsPerSitting * 60);
    for (int f = 0; f < frames; ++f) {
      world.Step();
      backups.Tick(store, world.clock().Now());
      if (f == frames / 2) {
        std::error_code ec;
        fs::remove(exported, ec);
        std::string why;
        if (!pf::ExportSave(store, exported, &why)) report("export: " + why);
        else if (!pf::ImportSave(store, backups, exported, world.clock().Now(), &why)) report("import: " + why);
      }
    }
    summaries += fmt::format("sitting {} (from {}):\n{}", sitting + 1, pf::FormatDateTime(now), Summary(world.engine()));
    now = world.clock().Now() + (sitting < 2 ? std::chrono::duration_cast<std::chrono::microseconds>(absences[sitting])
                                            : std::chrono::microseconds(0));
  }
  checkPending();
  vfs.beforeWrite = nullptr;
  store.onRecord = nullptr;
  const double wall = Since(start);
  fs::remove_all(dir);
  fmt::print("{}", summaries);
  fmt::print("states shown: {}\nwrite points: {} ({} of backups and exports)\nhalf groups: {}\n"
             "progress moved backwards: {}\nunreadable: {}\nnot reopened: {}\nhalf files under a final name: {}\n"
             "groups undone: {}\nwall seconds: {:.1f}\n",
             store.shown(), points, wholeFilePoints, half, backwards, unreadable, unopened, halfFiles, store.undone, wall);
  return half == 0 && backwards == 0 && unreadable == 0 && unopened == 0 && halfFiles == 0 && store.undone == 0 &&
                 points > 0 && reports.empty()
             ? 0
             : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: clockout_soak kills [--kills N] [--jobs J] [--binary PATH] [--dir DIR] [--seed S]\n"
               "       clockout_soak sweep [--seconds PER_SITTING] [--seed S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  KillOptions ko;
  ko.binary = (fs::path(argv[0]).parent_path() / "clockout").string();

  double seconds = 600;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[++i];
    try {
      if (a == "--kills") ko.kills = std::stoi(v);
      else if (a == "--jobs") ko.jobs = std::max(1, std::stoi(v));
      else if (a == "--binary") ko.binary = v;
      else if (a == "--dir") ko.dir = v;
      else if (a == "--seed") ko.seed = std::stoull(v);
      else if (a == "--seconds") seconds = std::stod(v);
      else return Usage();
    } catch (const std::exception&) {
      return Usage();
    }
  }
  pf::log::SetVerbose(false);
  if (ko.dir.empty()) {
    // A folder of this run's own: two soaks at once must not share saves.
    std::string tmpl = (fs::temp_directory_path() / "clockout_soak_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::perror("clockout_soak: cannot make a folder for the saves");
      return 1;
    }
    ko.dir = tmpl;
  }
  if (mode == "kills") return RunKills(ko);
  if (mode == "sweep") return RunSweep(seconds, ko.seed);
  return Usage();
}
