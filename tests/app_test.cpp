// The program as a process: replay files, the scene dump, off-screen screenshots, and a store
// that survives being killed at any moment.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/dump.h"
#include "app/replay.h"
#include "platform/big_number.h"
#include "platform/headless/world.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path TempDir(const std::string& tag) {
  fs::path d = fs::temp_directory_path() / ("clockout-" + tag + "-" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& out) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr) {
  fs::path out = TempDir("out") / "out.txt";
  pid_t pid = Spawn(args, out);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (output) {
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    *output = ss.str();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ReplayTest, ParsesEveryEventKind) {
  std::string err;
  auto r = clockout::ParseReplay(
      "# a comment\n0.5 click BossButton\n1 press Upgrade_0\n1.5 release Upgrade_0\n2 key Escape\n"
      "3 pause\n3 clock +3600.5\n3 resume\n",
      &err);
  ASSERT_TRUE(r) << err;
  ASSERT_EQ(r->size(), 7u);
  EXPECT_EQ((*r)[0].name, "BossButton");
  EXPECT_EQ((*r)[0].line, 2);
  EXPECT_EQ((*r)[5].kind, clockout::ReplayEvent::Kind::Clock);
  EXPECT_DOUBLE_EQ((*r)[5].seconds, 3600.5);
}

TEST(ReplayTest, TrailingCommentsAreSkippedButAHashInsideANameIsNot) {
  std::string err;
  auto r = clockout::ParseReplay(
      "0.5  click DemoButton     # press and release\n"
      "4.0\tpause\t# as minimising\n"
      "4.0  clock +3600 #an hour\n"
      "   # indented comment\n"
      "5 click Slot#2\n",
      &err);
  ASSERT_TRUE(r) << err;
  ASSERT_EQ(r->size(), 4u);
  EXPECT_EQ((*r)[0].name, "DemoButton");
  EXPECT_EQ((*r)[1].kind, clockout::ReplayEvent::Kind::Pause);
  EXPECT_DOUBLE_EQ((*r)[2].seconds, 3600);
  EXPECT_EQ((*r)[3].name, "Slot#2");
  EXPECT_EQ((*r)[3].line, 5);
}

TEST(ReplayTest, BadLinesAreErrorsWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 click A\nsoon click B\n", "line 2:"},  {"1 jump A\n", "line 1: unknown event 'jump'"},
      {"1 click\n", "line 1: click needs"},      {"1 key Space\n", "line 1: unknown key"},
      {"2 click A\n1 click B\n", "line 2: times"}, {"1 clock 5\n", "line 1: clock needs"},
      {"1 pause now\n", "line 1: pause takes"},  {"1 click A B\n", "line 1: unexpected"},
      {"-1 click A\n", "line 1:"},               {"nan click A\n", "line 1:"},
  };
  for (auto& c : cases) {
    std::string err;
    EXPECT_FALSE(clockout::ParseReplay(c.text, &err)) << c.text;
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.text << " gave: " << err;
  }
}

TEST(DumpTest, ListsHiddenObjectsWithPositionsAndLabelText) {
  pf::headless::World w;
  w.engine().RegisterScene("S", [](pf::Scene& s) {
    auto* root = s.CreateObject("Root");
    root->transform.localPosition = {1, 2, 0};
    auto* hidden = s.CreateObject("Hidden \"one\"", root);
    hidden->SetActive(false);
    hidden->AddComponent<pf::Text>()->text = "골드\n5A";
  });
  w.engine().LoadSceneNow("S");
  std::string j = clockout::DumpSceneJson(w.scene());
  EXPECT_NE(j.find("\"name\": \"Root\", \"active\": true"), std::string::npos) << j;
  EXPECT_NE(j.find("\"position\": [1.000, 2.000, 0.000]"), std::string::npos) << j;
  EXPECT_NE(j.find("\"name\": \"Hidden \\\"one\\\"\", \"active\": false"), std::string::npos) << j;
  EXPECT_NE(j.find("\"text\": \"골드\\n5A\""), std::string::npos) << j;
}

TEST(ProgramTest, ReplayClicksTheButtonAndDumpShowsTheLabel) {
  fs::path dir = TempDir("replay");
  std::ofstream(dir / "in.txt") << "0.5 click DemoButton\n1.0 click DemoButton\n";
  std::string out;
  ASSERT_EQ(RunProgram({CO_BINARY, "--headless", "--scene", "Demo", "--seconds", "2", "--save-dir", dir.string(),
                 "--input", (dir / "in.txt").string(), "--dump", (dir / "dump.json").string(), "--seed", "3"},
                &out),
            0)
      << out;
  EXPECT_NE(Slurp(dir / "dump.json").find("\"text\": \"Clicks: 2\""), std::string::npos);
  auto store = pf::SaveStore::Open(dir, nullptr);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("DemoClicksClockOut", 0), 2);
}

TEST(ProgramTest, EachRunLogsOneLineWithVersionAndPidInTheTestsOwnStateDir) {
  const char* state = std::getenv("XDG_STATE_HOME");
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(std::string(state).rfind(fs::temp_directory_path().string(), 0), 0u) << "tests log under " << state;
  const fs::path log = fs::path(state) / "clockout" / "clockout.log";
  auto starts = [&] {
    std::istringstream in(Slurp(log));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
      if (l.find("clockout " CO_VERSION " started, pid ") != std::string::npos) lines.push_back(l);
    return lines;
  };
  const size_t before = starts().size();
  fs::path dir = TempDir("logline");
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(RunProgram({CO_BINARY, "--headless", "--scene", "Demo", "--seconds", "0.1", "--save-dir", dir.string()}), 0);
  const std::vector<std::string> lines = starts();
  ASSERT_EQ(lines.size(), before + 2);
  EXPECT_NE(lines[before], lines[before + 1]) << "two runs, two process ids";
  EXPECT_NE(lines.back().find("headless"), std::string::npos) << lines.back();
}

TEST(ProgramTest, WithoutADisplayTheWindowFailsAtOnceSayingWhatToRun) {
  fs::path dir = TempDir("nodisplay");
  std::vector<std::string> saved;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(var);
    saved.push_back(v ? v : "\x01");
    unsetenv(var);
  }
  std::string out;
  const int code = RunProgram({CO_BINARY, "--save-dir", dir.string()}, &out);  // an invisible game would never return
  int i = 0;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (saved[i] != "\x01") setenv(var, saved[i].c_str(), 1);
    ++i;
  }
  EXPECT_EQ(code, 1) << out;
  for (const char* words : {"no display", "DISPLAY", "xvfb-run -a make play", "--headless"})
    EXPECT_NE(out.find(words), std::string::npos) << words << " missing from: " << out;
}

TEST(ProgramTest, ReplayNamingNoObjectFailsWithItsLine) {
  fs::path dir = TempDir("badname");
  std::ofstream(dir / "in.txt") << "0.1 click DemoButton\n0.2 click NoSuchButton\n";
  std::string out;
  EXPECT_EQ(RunProgram({CO_BINARY, "--headless", "--scene", "Demo", "--seconds", "1", "--save-dir", dir.string(), "--input",
                 (dir / "in.txt").string()},
                &out),
            2);
  EXPECT_NE(out.find("line 2: no active object named 'NoSuchButton'"), std::string::npos) << out;
}

TEST(ProgramTest, UnopenableSaveDirIsAClearErrorAtStart) {
  fs::path dir = TempDir("badsave");
  std::ofstream(dir / "file") << "x";
  std::string out;
  EXPECT_EQ(RunProgram({CO_BINARY, "--headless", "--seconds", "1", "--save-dir", (dir / "file" / "sub").string()}, &out), 1);
  EXPECT_NE(out.find("cannot open the save store"), std::string::npos) << out;
}

TEST(ProgramTest, ScreenshotRendersTheSceneWithKoreanText) {
  fs::path dir = TempDir("shot");
  fs::path png = dir / "out.png";
  std::string out;
  ASSERT_EQ(RunProgram({CO_BINARY, "--screenshot", png.string(), "--seconds", "1", "--scene", "Demo", "--save-dir",
                 dir.string()},
                &out),
            0)
      << out;
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  // The Korean label is white text on the row at y = 4.6 units: its band holds near-white pixels.
  int bright = 0;
  int row0 = 640 - 460 - 25, row1 = 640 - 460 + 25;
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = row0; y < row1; ++y)
    for (int x = 0; x < 720; ++x) {
      uint8_t* p = px + y * s->pitch + x * 4;
      if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++bright;
    }
  SDL_FreeSurface(s);
  EXPECT_GT(bright, 500);
}

int IntegrityCheck(const fs::path& db, std::string* result) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) *result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(h);
  return rc;
}

// Runs the program, kills it after `ms` and checks that the store file is intact.
void RunAndKill(const std::vector<std::string>& args, const fs::path& dir, int ms, int round) {
  pid_t pid = Spawn(args, dir / "out.txt");
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string check;
  ASSERT_EQ(IntegrityCheck(dir / "save.db", &check), SQLITE_ROW) << "kill " << round;
  EXPECT_EQ(check, "ok") << "kill " << round;
}

TEST(CrashTest, StoreSurvivesKillsAtRandomMoments) {
  fs::path dir = TempDir("kill");
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> wait(150, 600);
  int lastFrame = 0;
  for (int i = 0; i < 20; ++i) {
    ASSERT_NO_FATAL_FAILURE(RunAndKill(
        {CO_BINARY, "--headless", "--scene", "Demo", "--seconds", "1000000", "--save-dir", dir.string()}, dir,
        wait(rng), i));
    std::string err;
    auto store = pf::SaveStore::Open(dir, &err);
    ASSERT_TRUE(store) << err;
    // Every key reads as what the writer wrote: the frame counter only grows, the text matches it.
    int frame = store->GetInt("DemoFrameClockOut", -1);
    EXPECT_GE(frame, lastFrame) << "kill " << i;
    lastFrame = frame;
    if (frame <= 0) continue;
    // Written after the counter, so it holds this frame's value or the one before.
    std::string text = store->GetString("DemoTextClockOut", "missing");
    EXPECT_TRUE(text == std::to_string(frame * 1000003LL) || text == std::to_string((frame - 1) * 1000003LL))
        << "kill " << i << ": frame " << frame << ", text " << text;
    EXPECT_GE(store->GetFloat("DemoTimeClockOut", -1.0f), 0.0f);
  }
  EXPECT_GT(lastFrame, 0);
}

// The real game, played by the bot, killed at random moments: the store always reopens and the
// wallet and levels read back as the numbers they were.
TEST(CrashTest, GameStoreSurvivesKillsDuringPlay) {
  fs::path dir = TempDir("killgame");
  std::mt19937 rng(1223);
  std::uniform_int_distribution<int> wait(150, 700);
  for (int i = 0; i < 8; ++i) {
    ASSERT_NO_FATAL_FAILURE(RunAndKill(
        {CO_BINARY, "--headless", "--bot", "--seconds", "1000000", "--save-dir", dir.string()}, dir, wait(rng), i));
    auto store = pf::SaveStore::Open(dir, nullptr);
    ASSERT_TRUE(store);
    EXPECT_TRUE(pf::BigNumber::Parse(store->GetString("GoldClockOut", "5000")).has_value()) << "kill " << i;
    EXPECT_GE(store->GetInt("EnemyLevelClockOut_level", 1), 1);
    EXPECT_GE(store->GetInt("AttackButtonClockOut_level", 1), 1);
  }
  auto store = pf::SaveStore::Open(dir, nullptr);
  EXPECT_GT(store->GetInt("AttackButtonClockOut_level", 1), 1);  // the runs did play
}

}  // namespace
