// The program as a process: replay files, the scene dump, off-screen screenshots, and a store
// that survives being killed at any moment.
#include <gtest/gtest.h>
#include <fmt/format.h>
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
#include "platform/resources.h"
#include "platform/save_store.h"
#include "platform/widgets.h"
#include "tables/csv_reader.h"

// POSIX leaves this declaration to the program. Spawn hands it to the child, so what a test sets
// or unsets in its own environment reaches the program it starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The name depends only on the tag and this process's id. Test processes running side by side get
// separate folders, but a second call with the same tag in one process wipes what the first call
// left there.
fs::path TempDir(const std::string& tag) {
  fs::path d = fs::temp_directory_path() / ("clockout-" + tag + "-" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Starts args[0] by its path, without a search of PATH, and returns at once with the process id.
// The caller has to wait for that id, or the ended child stays behind as a zombie.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& out) {
  std::vector<char*> argv;
  // The array points into the strings of args, so those must outlive the spawn call. The cast only
  // fits the C signature, and the closing null marks the end of the list.
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The order counts: descriptor 1 is opened on the file first and 2 is then made a copy of it, so
  // both streams share one file and one write position. The other way round, error output would go
  // to the test's own output.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // posix_spawn returns its error number directly, so rc other than 0 means no child was started
  // and pid holds nothing usable.
  return rc == 0 ? pid : -1;
}

int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr) {
  // Each call wipes the folder of the call before, so the text passed back belongs to this run
  // alone.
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
  // A child ended by a signal gives -1, which no exit status can equal, so a crash does not pass
  // for an expected error code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, so a log not yet written simply counts as
// having no lines.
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
  // The clock limit of 3155760000 seconds is 100 years of 365.25 days (36525 x 86400), and the
  // case just above it is one second more. "2 click A" followed by "1 click B" fails because times
  // may not go back.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 click A\nsoon click B\n", "line 2:"},  {"1 jump A\n", "line 1: unknown event 'jump'"},
      {"1 click\n", "line 1: click needs"},      {"1 key Tab\n", "line 1: unknown key"},
      {"2 click A\n1 click B\n", "line 2: times"}, {"1 clock 5\n", "line 1: clock needs"},
      {"1 pause now\n", "line 1: pause takes"},  {"1 click A B\n", "line 1: unexpected"},
      {"-1 click A\n", "line 1:"},               {"nan click A\n", "line 1:"},
      {"1 clock +1e60\n", "line 1: clock +1e60 is out of range, expected a jump of +0 to +3155760000"},
      {"1 clock +3155760001\n", "line 1: clock +3155760001 is out of range"},
      {"1 clock +inf\n", "line 1: clock needs"},
      {"1e7 click A\n", "line 1: time 1e7 is out of range, expected 0 to 1000000 game seconds"},
  };
  for (auto& c : cases) {
    std::string err;
    EXPECT_FALSE(clockout::ParseReplay(c.text, &err)) << c.text;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the expected text; what follows it is free.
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
  // The object's name holds quotes and its text a line break, so the two checks below also cover
  // the escaping that keeps the dump valid JSON.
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
  // The program has exited by now, so this reads what reached the disk. The label in the dump and
  // the stored count are checked separately, as either could be right without the other.
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("DemoClicksClockOut", 0), 2);
}

TEST(ProgramTest, EachRunLogsOneLineWithVersionAndPidInTheTestsOwnStateDir) {
  const char* state = std::getenv("XDG_STATE_HOME");
  ASSERT_NE(state, nullptr);
  // Stops before a run is started when the log folder is not under the temporary folder, so the
  // test does not write into the log of whoever runs it.
  ASSERT_EQ(std::string(state).rfind(fs::temp_directory_path().string(), 0), 0u) << "tests log under " << state;
  const fs::path log = fs::path(state) / "clockout" / "clockout.log";
  auto starts = [&] {
    std::istringstream in(Slurp(log));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
      if (l.find("clockout " CO_VERSION " started, pid ") != std::string::npos) lines.push_back(l);
    return lines;
  };
  // The log gathers lines from earlier runs too, so the test counts them first and looks only at
  // the two that its own runs add.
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
    // The "\x01" marks a variable that was not set. An empty string could not do that, since a
    // variable may be set and empty, and restoring it would then change the environment for later
    // tests.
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
  // The first click names an existing button, so the reported line has to be that of the failing
  // event and not just the first of the file.
  EXPECT_NE(out.find("line 2: no active object named 'NoSuchButton'"), std::string::npos) << out;
}

TEST(ProgramTest, UnopenableSaveDirIsAClearErrorAtStart) {
  fs::path dir = TempDir("badsave");
  std::ofstream(dir / "file") << "x";
  std::string out;
  // The path leads through a regular file, so the folder cannot be created whatever rights the
  // user has; a folder without write permission would not stop root.
  EXPECT_EQ(RunProgram({CO_BINARY, "--headless", "--seconds", "1", "--save-dir", (dir / "file" / "sub").string()}, &out), 1);
  EXPECT_NE(out.find("cannot open the save store"), std::string::npos) << out;
}

// Arguments a run cannot take are refused before anything runs, each with its message and the
// exit code --help lists.
TEST(ProgramTest, BadArgumentsAreRefusedWithAClearMessageAndTheirExitCode) {
  const fs::path dir = TempDir("args");
  std::ofstream(dir / "far.txt") << [] {
    std::string lines;
    // Each jump is the largest a single line may hold, so each line passes by itself. Only their
    // sum, 90 x 100 = 9000 years, carries the clock past the year 9999, which shows that the total
    // is checked as well.
    for (int i = 0; i < 90; ++i) lines += "0 clock +3155760000\n";  // 90 centuries from 2026
    return lines;
  }();
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {{"--seconds", "nan"}, 105, "--seconds: \"nan\" is not a number of game seconds from 0 to 1000000"},
      {{"--seconds", "inf"}, 105, "\"inf\" is not a number of game seconds"},
      {{"--seconds", "-1"}, 105, "\"-1\" is not a number of game seconds"},
      {{"--seconds", "1e300"}, 105, "\"1e300\" is not a number of game seconds"},
      {{"--seed", "-1"}, 105, "--seed: \"-1\" is not a whole number from 0 to 2^64 - 1"},
      {{"--seed", "12345678901234567890123"}, 105, "\"12345678901234567890123\" is not a whole number"},
      {{"--seed", "0x10"}, 105, "\"0x10\" is not a whole number"},
      {{"--input", dir.string()}, 2, "--input: " + dir.string() + " is a folder, not a replay file"},
      {{"--input", (dir / "missing.txt").string()}, 2, "--input: cannot read"},
      {{"--input", (dir / "far.txt").string(), "--seconds", "1"}, 2, "would carry the clock past the year 9999"},
      {{"--start-time", "10000-01-01 00:00:00"}, 2, "--start-time: cannot read"},
      {{"--headless=maybe"}, 104, "--headless"},
      {{"--bogus"}, 109, "--bogus"},
      {{"--lang", "\x1b[2Jko"}, 105, "--lang: \\x1b[2Jko not in {ko,en}"},
      {{"--start-time", "\x1b]0;x\x07"}, 2, "--start-time: cannot read '\\x1b]0;x\\x07'"},
      {{"--seconds"}, 114, "--seconds"},
      {{"--window", "100x100"}, 105, "--window: \"100x100\" is not WIDTHxHEIGHT from 180x320 to 16384x16384"},
      {{"--window", "abc"}, 105, "--window: \"abc\" is not WIDTHxHEIGHT"},
      {{"--window", "450x800x2"}, 105, "is not WIDTHxHEIGHT"},
      {{"--window", "450x800"}, 108, "--window"},  // no window in a headless run
      {{"--export", ""}, 105, "--export: a file or folder name is needed"},
      {{"--import", ""}, 105, "--import: a file or folder name is needed"},
      {{"--screenshot", ""}, 105, "--screenshot: a file or folder name is needed"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {CO_BINARY, "--headless", "--scene", "Demo", "--save-dir", dir.string()};
    // The case's arguments follow a full headless command line. That is why "--window 450x800", a
    // valid size, is still refused: it gets 108 for the conflict, while the malformed sizes get
    // 105.
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::string out;
    EXPECT_EQ(RunProgram(argv, &out), c.code) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    // A run that got as far as playing would print its frame count, so its absence shows that the
    // refusal came first.
    EXPECT_EQ(out.find("frames:"), std::string::npos) << "nothing ran";
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "arguments are shown escaped";
  }
  // A seed as large as 64 bits go is one.
  std::string out;
  // This is 2^64 - 1, the upper end of the range named in the refusal of "-1" above.
  EXPECT_EQ(RunProgram({CO_BINARY, "--headless", "--scene", "Demo", "--save-dir", dir.string(), "--seconds", "0.1",
                        "--seed", "18446744073709551615"},
                       &out),
            0)
      << out;
}

TEST(ProgramTest, HelpAndReadmeListEveryExitCode) {
  std::string help;
  ASSERT_EQ(RunProgram({CO_BINARY, "--help"}, &help), 0);
  const std::string readme = pf::Resources(CO_RESOURCE_DIRS).LoadText("README.md");
  // The search text includes the layout around the number: a line starting with two spaces in the
  // help, a table cell in the README. Changing either layout breaks the test even when the codes
  // are all listed.
  for (const char* code : {"0", "1", "2", "104", "105", "108", "109", "114"}) {
    EXPECT_NE(help.find("\n  " + std::string(code) + " "), std::string::npos) << code << " missing in --help";
    EXPECT_NE(readme.find("| " + std::string(code) + " |"), std::string::npos) << code << " missing in README";
  }
}

// Control characters in a save reach neither the summary nor the log on the terminal raw.
// Export then import into a new folder gives every key back; a foreign, damaged or missing file
// changes nothing; an import keeps the replaced save as a backup.
TEST(ProgramTest, ExportAndImportCarryTheWholeSave) {
  const fs::path dir = TempDir("export");
  std::string out;
  // The bot plays two minutes of game time to fill the save with enough keys for a meaningful
  // comparison.
  ASSERT_EQ(RunProgram({CO_BINARY, "--headless", "--bot", "--seconds", "120", "--seed", "2", "--save-dir",
                        (dir / "a").string()}, &out), 0) << out;
  ASSERT_EQ(RunProgram({CO_BINARY, "--export", (dir / "mine.clockout").string(), "--save-dir", (dir / "a").string()}, &out),
            0) << out;
  EXPECT_NE(out.find("progress exported to"), std::string::npos) << out;
  EXPECT_NE(RunProgram({CO_BINARY, "--export", (dir / "mine.clockout").string(), "--save-dir", (dir / "a").string()}, &out),
            0) << "an existing file is not overwritten";

  // The target folder gets a save of its own first; without one the import would have nothing to
  // replace and so nothing to back up.
  ASSERT_EQ(RunProgram({CO_BINARY, "--headless", "--seconds", "1", "--save-dir", (dir / "b").string()}, &out), 0);
  ASSERT_EQ(RunProgram({CO_BINARY, "--import", (dir / "mine.clockout").string(), "--save-dir", (dir / "b").string()}, &out),
            0) << out;
  auto rows = [](const fs::path& save) {
    std::vector<std::string> r;
    sqlite3* db = nullptr;
    sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // quote() writes each value as an SQL literal, so the text '5' and the number 5 stay distinct.
    // Sorting by key makes the comparison independent of the order in which the rows are stored.
    sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      r.push_back(fmt::format("{}|{}|{}", reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
  };
  const auto exported = rows(dir / "mine.clockout");
  // A store that cannot be read yields an empty list, and two empty lists would compare equal
  // below. Asking for more than 20 rows rules that out.
  EXPECT_GT(exported.size(), 20u);
  EXPECT_EQ(rows(dir / "b" / "save.db"), exported);
  EXPECT_FALSE(fs::is_empty(dir / "b" / "backups")) << "the replaced save was backed up first";

  std::ofstream(dir / "junk.clockout") << "not a save";
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "foreign.clockout").c_str(), &db);
    // A valid SQLite file without the prefs table: it opens without trouble, so the import has to
    // look at the contents to refuse it.
    sqlite3_exec(db, "CREATE TABLE notes(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  fs::copy_file(dir / "mine.clockout", dir / "newer.clockout");
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "newer.clockout").c_str(), &db);
    // The copy is a good export in all but its user_version, the integer SQLite keeps in the file
    // header for the application's own use. Its refusal can therefore come only from the version
    // check.
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  for (const char* bad : {"junk.clockout", "foreign.clockout", "missing.clockout", "newer.clockout"}) {
    EXPECT_EQ(RunProgram({CO_BINARY, "--import", (dir / bad).string(), "--save-dir", (dir / "b").string()}, &out), 2)
        << bad;
    EXPECT_NE(out.find("nothing changed"), std::string::npos) << out;
    // Compared after each refused file, so a partial import would show up under the name of the
    // file that caused it.
    EXPECT_EQ(rows(dir / "b" / "save.db"), exported) << bad;
  }
}

TEST(ProgramTest, ControlCharactersFromTheSaveAreEscapedInTheSummaryAndTheLog) {
  const fs::path dir = TempDir("escape");
  {
    auto store = pf::SaveStore::Open(dir, nullptr);
    ASSERT_TRUE(store);
    // The bytes c2 9b are the UTF-8 form of U+009B, a control character that some terminals treat
    // like escape and "[". The literals are split because a hex escape takes in all the hex digits
    // that follow: "\x9b1m" would read the 1 as part of the number.
    store->SetString("GoldClockOut", "\x1b[2J\x1b]0;owned\x07" "12\xc2\x9b" "1m");
  }
  std::string out;
  ASSERT_EQ(RunProgram({CO_BINARY, "--headless", "--verbose", "--seconds", "0.1", "--save-dir", dir.string()}, &out), 0)
      << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_EQ(out.find('\x07'), std::string::npos);
  // Both bytes are searched for together, since either could also occur within some other UTF-8
  // character.
  EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos);
  EXPECT_NE(out.find("gold: \\x1b[2J\\x1b]0;owned\\x0712\\u{9b}1m\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[warn] save store: key \"GoldClockOut\" holds"), std::string::npos) << "the log line is there, escaped";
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
  // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, whatever format the
  // PNG was loaded in. The pixel loop below relies on that order and on four bytes per pixel.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  // The Korean label is white text on the row at y = 4.6 units: its band holds near-white pixels.
  int bright = 0;
  // At 100 pixels per unit, 4.6 units are 460 pixels above the middle row 640, which gives row
  // 180. With 25 pixels on either side the band covers rows 155 to 204.
  int row0 = 640 - 460 - 25, row1 = 640 - 460 + 25;
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = row0; y < row1; ++y)
    for (int x = 0; x < 720; ++x) {
      // Rows are stepped by pitch rather than 720 x 4, as a surface may have padding at the end of
      // each row.
      uint8_t* p = px + y * s->pitch + x * 4;
      if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++bright;
    }
  SDL_FreeSurface(s);
  // The band holds 50 x 720 = 36,000 pixels, so 500 is a low bar that allows for thin strokes and
  // blended edges but not for a missing label.
  EXPECT_GT(bright, 500);
}

// Gives the SQLite code of the first step, or -1 when the file does not open, and fills result
// only on SQLITE_ROW. For an intact file the single row reads "ok"; otherwise the first row
// describes a problem.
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
  // SIGKILL cannot be caught, so no shutdown code runs and the disk holds just what was written up
  // to that moment.
  kill(pid, SIGKILL);
  int status = 0;
  // The wait makes sure the process is gone, and its file locks with it, before the store is
  // opened for the check.
  waitpid(pid, &status, 0);
  std::string check;
  ASSERT_EQ(IntegrityCheck(dir / "save.db", &check), SQLITE_ROW) << "kill " << round;
  EXPECT_EQ(check, "ok") << "kill " << round;
}

// Two soaks at once, neither given a folder: each keeps its saves in a folder of its own, so
// neither sees the other's game ("the save is in use") or its progress going back.
TEST(CrashTest, TwoSoaksAtOnceKeepTheirSavesApart) {
  const fs::path dir = TempDir("soaks");
  const std::string soak = std::string(CO_BUILD_DIR) + "/clockout_soak";
  ASSERT_TRUE(fs::exists(soak)) << soak;
  const std::vector<std::string> args = {soak, "kills", "--kills", "6", "--jobs", "2", "--binary", CO_BINARY};
  // Both are started before either is waited for, so their runs overlap; running them in turn
  // would not show a shared folder.
  const pid_t a = Spawn(args, dir / "a.txt"), b = Spawn(args, dir / "b.txt");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int sa = 0, sb = 0;
  waitpid(a, &sa, 0);
  waitpid(b, &sb, 0);
  const std::string outA = Slurp(dir / "a.txt"), outB = Slurp(dir / "b.txt");
  EXPECT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0) << outA;
  EXPECT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0) << outB;
  auto folder = [](const std::string& out) {
    const size_t at = out.find("saves in ");
    // The 9 is the length of "saves in ", so the result is the rest of that line, without the line
    // break. An output lacking the words gives an empty string.
    return at == std::string::npos ? std::string() : out.substr(at + 9, out.find('\n', at) - at - 9);
  };
  ASSERT_FALSE(folder(outA).empty()) << outA;
  EXPECT_NE(folder(outA), folder(outB));
  for (const std::string& f : {folder(outA), folder(outB)}) fs::remove_all(f);
}

TEST(CrashTest, StoreSurvivesKillsAtRandomMoments) {
  fs::path dir = TempDir("kill");
  // The fixed seed repeats the same waits in each run of the test, though what the program is
  // doing at that moment still depends on the machine.
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> wait(150, 600);
  int lastFrame = -1;  // a kill before the first commit (a start slowed down) leaves no counter yet
  for (int i = 0; i < 20; ++i) {
    // A fatal failure inside a helper function leaves only the helper, so this wrapper is what
    // ends the test. The folder is the same in each round: every start continues from a store that
    // has just been through a kill.
    ASSERT_NO_FATAL_FAILURE(RunAndKill(
        {CO_BINARY, "--headless", "--scene", "Demo", "--seconds", "1000000", "--save-dir", dir.string()}, dir,
        wait(rng), i));
    std::string err;
    auto store = pf::SaveStore::Open(dir, &err);
    ASSERT_TRUE(store) << err;
    // Every key reads as what the writer wrote: the frame counter only grows, the text matches it.
    int frame = store->GetInt("DemoFrameClockOut", -1);
    // Equal is allowed, because a kill may land before the new run has committed anything.
    EXPECT_GE(frame, lastFrame) << "kill " << i;
    lastFrame = frame;
    if (frame <= 0) continue;
    // Written after the counter, so it holds this frame's value or the one before.
    std::string text = store->GetString("DemoTextClockOut", "missing");
    // For frame 7 the text may be 7000021, or 6000018 when the kill fell between the two writes.
    // The LL suffix makes the product 64 bits wide; as an int it would overflow from frame 2148
    // on.
    EXPECT_TRUE(text == std::to_string(frame * 1000003LL) || text == std::to_string((frame - 1) * 1000003LL))
        << "kill " << i << ": frame " << frame << ", text " << text;
    EXPECT_GE(store->GetFloat("DemoTimeClockOut", -1.0f), 0.0f);
  }
  // Rounds without a counter skip the checks above, so this makes sure that at least one of them
  // had something to check.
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
    // The defaults cover a kill that came before the key was first written; a key that is present
    // must parse as a number.
    EXPECT_TRUE(pf::BigNumber::Parse(store->GetString("GoldClockOut", "5000")).has_value()) << "kill " << i;
    EXPECT_GE(store->GetInt("EnemyLevelClockOut_level", 1), 1);
    EXPECT_GE(store->GetInt("AttackButtonClockOut_level", 1), 1);
  }
  auto store = pf::SaveStore::Open(dir, nullptr);
  EXPECT_GT(store->GetInt("AttackButtonClockOut_level", 1), 1);  // the runs did play
}

// Draws during kills: a batch is stored whole at its start, so after any kill the items of a kind
// account for exactly the draws its gacha level counted, and those are whole batches (the bought
// ones of 35, the free ones of 10).
TEST(CrashTest, ABatchKilledMidwayIsNeitherLostNorCreditedTwice) {
  fs::path dir = TempDir("killdraw");
  const int startGems = 1'000'000;
  {
    auto store = pf::SaveStore::Open(dir, nullptr);
    ASSERT_TRUE(store);
    // The block around these writes ends the test's use of the store before the program opens the
    // same folder.
    store->SetInt("DiaCount_ClockOut", startGems);  // the bot draws batches of 35 back to back
    store->SetInt("prologueClear_ClockOut", 1);
  }
  pf::Resources resources(CO_RESOURCE_DIRS);
  const auto table = clockout::CSVReader::Parse(resources.LoadText("DataTable/WeaponTableLoad"));
  // The loop below indexes rows 0 to 34, so a shorter table has to end the test here.
  ASSERT_GE(table.rows.size(), 35u);
  std::mt19937 rng(35);
  std::uniform_int_distribution<int> wait(250, 900);
  int lastDraws = 0;
  for (int i = 0; i < 8; ++i) {
    ASSERT_NO_FATAL_FAILURE(RunAndKill(
        {CO_BINARY, "--headless", "--bot", "--seconds", "1000000", "--save-dir", dir.string()}, dir, wait(rng), i));
    auto store = pf::SaveStore::Open(dir, nullptr);
    ASSERT_TRUE(store);
    int draws = 0;
    for (const char* kind : {"Weapon", "Shield"}) {
      const std::string level = std::string("PickLevel_") + (kind[0] == 'W' ? "WP" : "SH") + "ClockOut_current";
      const int counted = std::stoi(store->GetString(level, "0"));
      int copies = -1;  // item 0 came free
      for (int k = 0; k < 35; ++k) {
        const std::string S = std::string(kind) + "Item_" + std::to_string(k) + "ClockOut";
        const int maxcount = std::get<int>(table.rows[k].at("강화개수"));
        // Each level-up uses up maxcount - 1 copies, so the spent ones can be worked out from the
        // level. With a maxcount of 5, level 3 and 2 copies left, the item accounts for 2 + 2 x 4
        // = 10 draws. The start at -1 takes off the copy of item 0 that was not drawn.
        copies += store->GetInt(S + "_count", k == 0 ? 1 : 0) + (store->GetInt(S + "_level", 1) - 1) * (maxcount - 1);
      }
      EXPECT_EQ(copies, counted) << kind << ", kill " << i;
      bool whole = false;
      // Tries each possible number of free batches until the rest divides by 35. For 55 draws the
      // rests are 55, 45 and 35, so two free batches and one bought one fit; for 12 the rests are
      // 12 and 2, and the check fails.
      for (int free = 0; free * 10 <= counted && !whole; ++free) whole = (counted - free * 10) % 35 == 0;
      EXPECT_TRUE(whole) << counted << " " << kind << " draws, kill " << i;
      draws += counted;
    }
    // Each batch was paid once: the gems spent are the batches' price (income only adds).
    const int spent = startGems - store->GetInt("DiaCount_ClockOut", startGems);
    // The division drops a remainder: 80 draws allow two paid batches, 600 gems. This is an upper
    // limit, since free draws can raise the right side and gems earned in play lower the left.
    EXPECT_LE(spent, draws / 35 * 300) << "kill " << i;
    EXPECT_GE(draws, lastDraws) << "kill " << i;
    lastDraws = draws;
  }
  EXPECT_GT(lastDraws, 35);  // the runs did draw
}

}  // namespace
