// The developer panels: Korean units, the short-form tester, the inspector records, and that only
// --dev brings them (and the S key) into the game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <cstdint>
#include <limits>
#include <string>

#include "core/big_integer_ctrl_kr.h"
#include "core/test_01.h"
#include "core/test_info_manager.h"
#include "core/test_inspector.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "tests/play_harness.h"

// POSIX leaves this declaration to the program; RunClockout hands it to posix_spawn so the child
// gets the same environment.
extern char** environ;

namespace clockout {
namespace {

using testing::PlayHarness;

pf::BigNumber Big(const char* digits) { return *pf::BigNumber::Parse(digits); }

TEST(ToStringKRTest, FourDigitGroupsWithTheirUnits) {
  struct Case {
    const char* n;
    const char* text;
  };
  // Each unit covers four digits. 원 comes only with a shown ones group, so 10001 ends in 1원 and
  // 10000 in 만 and a blank. Twenty digits still fit; 10^20 gives an empty text, and a negative
  // amount is printed undivided.
  const Case cases[] = {
      {"0", "0원"},
      {"9999", "9999원"},
      {"10000", "1만 "},  // the blank stays before the empty ones group
      {"10001", "1만 1원"},
      {"99999999", "9999만 9999원"},
      {"100000000", "1억  "},  // two blanks: empty 만 and ones groups
      {"100000001", "1억  1원"},
      {"100010000", "1억 1만 "},
      {"999999999999", "9999억 9999만 9999원"},
      // From 조 up a blank comes only with a shown group.
      {"1000000000000", "1조"},
      {"1000000000001", "1조 1원"},
      {"1234567890123456", "1234조 5678억 9012만 3456원"},
      {"10000000000000000", "1경"},
      {"10000000100000000", "1경 1억"},
      {"99999999999999999999", "9999경 9999조 9999억 9999만 9999원"},
      {"100000000000000000000", ""},
      {"123456789012345678901234567890", ""},
      {"-5", "-5원"},
      {"-100000000", "-100000000원"},
  };
  for (const Case& c : cases) EXPECT_EQ(BigIntegerCtrl_kr::ToStringKR(Big(c.n)), c.text) << c.n;
}

TEST(TestInspectorTest, OrdersByPercentWithNaNLowest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float a, b;
    int sign;
  };
  // NaN ranks below any number and equal to itself, which keeps the order consistent enough to
  // sort by.
  const Case cases[] = {{50, 250, -1}, {250, 50, 1}, {12.5f, 12.5f, 0}, {-1, 0, -1}, {nan, -1e30f, -1},
                        {1, nan, 1},   {nan, nan, 0}};
  for (const Case& c : cases) {
    // B is 0 on one side and 7 on the other, so the case of two times 12.5 shows that B does not
    // break a tie.
    Test_Inspector x{c.a, 0}, y{c.b, 7};
    int r = x.CompareTo(y);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
  EXPECT_FLOAT_EQ((Test_Inspector{12.5f, 3}.Percent()), 0.125f);
  // Percent is A / 100, so 12.5 gives 0.125, and the records come out sorted although they go in
  // as 250, 12.5, 50.
  EXPECT_EQ(InspectorLines({{250, 1}, {12.5f, 3}, {50, 2}}), "A 12.5  B 3  -> 0.125\nA 50  B 2  -> 0.5\nA 250  B 1  -> 2.5");
}

class DevPanelTest : public ::testing::Test {
 protected:
  PlayHarness h{{}, GameOptions{"en", false, true}};

  void SetUp() override {
    h.StepSeconds(2);
    ASSERT_TRUE(h.world().Click("DevButton"));
    h.Step();
    ASSERT_TRUE(h.scene().Find("DevPanel"));
  }
  // One frame follows the click, so its effects are in place for the next read. A failed ASSERT
  // here leaves only this helper, and the test goes on.
  void Click(const std::string& name) {
    ASSERT_TRUE(h.world().Click(name)) << name;
    h.Step();
  }
  // The true makes the search cover inactive objects, so the component is found after
  // DevCloseButton as well.
  BigIntegerCtrl_kr& kr() { return *h.scene().FindObjectOfType<BigIntegerCtrl_kr>(true); }
  std::string KrText() { return kr().MyText->text; }
  std::string ShortText() { return h.scene().FindObjectOfType<TEST_01>(true)->MyText->text; }
  // The fallback tells a missing key from a stored empty text.
  std::string Stored() { return h.store().GetString("SAVE_GET_MONEY", "<absent>"); }
};

TEST_F(DevPanelTest, ButtonsCountByHundredMillionAndStoreTheAmount) {
  EXPECT_EQ(KrText(), "0원");
  EXPECT_EQ(ShortText(), "0");  // nothing stored is no money
  Click("KoreanUnitsPlusButton");
  EXPECT_EQ(KrText(), "1억  ");
  EXPECT_EQ(Stored(), "100000000");
  Click("KoreanUnitsMinusButton");
  Click("KoreanUnitsMinusButton");
  EXPECT_EQ(KrText(), "-100000000원");
  EXPECT_EQ(Stored(), "-100000000");

  // The short-form tester reads the same key; its save writes the text back unchanged.
  Click("KoreanUnitsPlusButton");
  Click("KoreanUnitsPlusButton");
  Click("KoreanUnitsPlusButton");
  // From -100000000 three steps lead to 200000000: groups 200, 000, 000, so 200B.
  Click("ShortFormLoadButton");
  EXPECT_EQ(ShortText(), "200B");
  // Changes the key behind the tester's back, so the save below can only restore 200000000 from
  // the text it loaded.
  h.store().SetString("SAVE_GET_MONEY", "1500");
  Click("ShortFormSaveButton");
  EXPECT_EQ(Stored(), "200000000");
}

TEST_F(DevPanelTest, HoldingSCountsUpEveryFrameWhileTheTesterShows) {
  h.world().Key(pf::Key::S);
  // The key stays down for three frames and each one adds a kStep; a count per press would give
  // one.
  h.Step(3);
  EXPECT_EQ(kr().BigData, 3 * BigIntegerCtrl_kr::kStep);
  h.world().KeyUp(pf::Key::S);
  h.Step(3);
  EXPECT_EQ(kr().BigData, 3 * BigIntegerCtrl_kr::kStep);
  EXPECT_EQ(KrText(), "3억  ");

  Click("DevCloseButton");
  h.world().Key(pf::Key::S);
  h.Step(3);
  h.world().KeyUp(pf::Key::S);
  EXPECT_EQ(kr().BigData, 3 * BigIntegerCtrl_kr::kStep);
}

TEST_F(DevPanelTest, UnreadableStoredAmountKeepsTheCurrentOne) {
  Click("KoreanUnitsPlusButton");
  // In turn: empty, letters, a number with a tail, a leading blank, a value above 64 bits and an
  // exponent form; each must leave the one step made above.
  for (const char* bad : {"", "abc", "12x", " 5", "99999999999999999999", "1e9"}) {
    h.store().SetString("SAVE_GET_MONEY", bad);
    pf::log::ClearHistory();
    Click("KoreanUnitsLoadButton");
    EXPECT_EQ(kr().BigData, BigIntegerCtrl_kr::kStep) << bad;
    EXPECT_EQ(pf::log::CountContaining("is not a 64-bit integer"), 1) << bad;
  }
  // The least 64-bit value is valid, yet its positive counterpart does not fit the type, so code
  // that negates it would overflow.
  h.store().SetString("SAVE_GET_MONEY", "-9223372036854775808");
  Click("KoreanUnitsLoadButton");
  EXPECT_EQ(kr().BigData, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(KrText(), "-9223372036854775808원");
}

TEST_F(DevPanelTest, TheAmountStopsAtTheEndsOfTheSixtyFourBitRange) {
  h.store().SetString("SAVE_GET_MONEY", std::to_string(std::numeric_limits<int64_t>::max() - 5));
  Click("KoreanUnitsLoadButton");
  Click("KoreanUnitsPlusButton");
  // A step that does not fit is not taken at all: the amount stays at the maximum less 5 and does
  // not move to the maximum.
  EXPECT_EQ(kr().BigData, std::numeric_limits<int64_t>::max() - 5);
  EXPECT_EQ(Stored(), std::to_string(std::numeric_limits<int64_t>::max() - 5));
  Click("KoreanUnitsMinusButton");
  EXPECT_EQ(kr().BigData, std::numeric_limits<int64_t>::max() - 5 - BigIntegerCtrl_kr::kStep);
}

TEST_F(DevPanelTest, BalancePanelOpensFromTheTestersAndCloses) {
  TestInfoManager& info = *TestInfoManager::instance;
  EXPECT_FALSE(info.TestInfoPanel->activeSelf());
  Click("DevInfoButton");
  EXPECT_TRUE(info.TestInfoPanel->activeSelf());
  Click("TestInfoLoadButton");
  EXPECT_EQ(info.EnemyText[0]->text, "일반체력: " + h.enemyLevel().norHpValueBig.ToString());
  Click("TestInfoCloseButton");
  EXPECT_FALSE(info.TestInfoPanel->activeSelf());
}

TEST(DevPanelOffTest, WithoutDevThereIsNoWayInAndNoMoneyKey) {
  PlayHarness h;
  h.StepSeconds(2);
  EXPECT_EQ(h.scene().Find("DevButton"), nullptr);
  EXPECT_EQ(h.scene().FindObjectOfType<BigIntegerCtrl_kr>(true), nullptr);
  EXPECT_EQ(h.scene().FindObjectOfType<TEST_01>(true), nullptr);
  // The key that adds money each frame in the dev game must do nothing here, not even create the
  // store entry.
  h.world().Key(pf::Key::S);
  h.Step(5);
  h.world().KeyUp(pf::Key::S);
  EXPECT_FALSE(h.store().HasKey("SAVE_GET_MONEY"));
  // The balance lines are still written by the fight, into the hidden panel.
  ASSERT_NE(TestInfoManager::instance, nullptr);
  EXPECT_FALSE(TestInfoManager::instance->TestInfoPanel->activeSelf());
}

// The DEV button lies on no control of the game, on any screen (shown now or later): a press
// meant for play never opens the panels.
TEST(DevPanelPlaceTest, TheDevButtonCoversNoControlOfPlay) {
  PlayHarness h{{}, GameOptions{"en", false, true}};
  h.StepSeconds(2.5f);
  pf::GameObject* devCanvas = h.scene().Find("DevCanvas");
  pf::GameObject* dev = h.scene().Find("DevButton");
  ASSERT_TRUE(devCanvas && dev);
  const pf::Rect d = dev->GetComponent<pf::Image>()->WorldRect();
  // A control in a scroll view can be anywhere in it: the view itself is checked.
  auto skip = [&](const pf::GameObject* o) {
    if (o == devCanvas) return true;
    // Starts at the parent, so an object that carries the ScrollRect itself is still checked while
    // what lies inside it is skipped.
    for (o = o->parent(); o; o = o->parent())
      if (o == devCanvas || o->GetComponent<pf::ScrollRect>()) return true;
    return false;
  };
  int controls = 0;
  for (pf::Selectable* s : h.scene().FindObjectsOfType<pf::Selectable>(true)) {
    if (skip(s->gameObject) || !s->Target()) continue;
    ++controls;
    const pf::Rect r = s->Target()->WorldRect();
    // Boxes overlap when the centre distance is less than half the summed sizes on both axes.
    // Sizes 2 and 4 at distance 3 give 6 < 6, which is false, so boxes that only touch pass.
    const bool overlaps = std::fabs(r.center.x - d.center.x) * 2 < r.size.x + d.size.x &&
                          std::fabs(r.center.y - d.center.y) * 2 < r.size.y + d.size.y;
    EXPECT_FALSE(overlaps) << s->gameObject->name << " at " << r.center.x << ", " << r.center.y;
  }
  EXPECT_GT(controls, 50);  // every screen's controls were looked at
}

// The program with `args`; its exit code, and stdout and stderr together in *out.
int RunClockout(std::vector<std::string> args, const std::filesystem::path& dir, std::string* out) {
  args.insert(args.begin(), CO_BINARY);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string file = (dir / "out.txt").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Stdout is opened on the file first and stderr then copied from it, so both share one offset
  // and do not overwrite each other. A file, unlike a pipe, cannot fill up and block the child
  // while waitpid waits.
  posix_spawn_file_actions_addopen(&fa, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  // A child ended by a signal gives -1, like one that could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DevProgramTest, TheSwitchOpensThePanelsToReplaysAndTheBot) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("clockout-dev-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string out;
  ASSERT_EQ(RunClockout({"--help"}, dir, &out), 0);
  EXPECT_NE(out.find("--dev"), std::string::npos);

  {
    // A returning player: the story pages would cover the screen of a new game.
    auto store = pf::SaveStore::Open(dir / "a", nullptr);
    ASSERT_TRUE(store);
    // store goes out of scope at the end of this block, before the program opens the same
    // directory.
    store->SetInt("prologueClear_ClockOut", 1);
  }
  std::ofstream(dir / "replay.txt") << "2.5 click DevButton\n2.7 click KoreanUnitsPlusButton\n";
  const std::vector<std::string> replay = {"--headless", "--seconds", "3", "--save-dir", (dir / "a").string(),
                                           "--input", (dir / "replay.txt").string()};
  EXPECT_EQ(RunClockout(replay, dir, &out), 2) << out;  // no DevButton in a player's game
  std::vector<std::string> dev = replay;
  dev.push_back("--dev");
  ASSERT_EQ(RunClockout(dev, dir, &out), 0) << out;
  // The tester's text for 100000000 ends in two blanks; the third belongs to the summary line.
  EXPECT_NE(out.find("developer panels: on, Korean-units tester 1억   (stored \"100000000\")"), std::string::npos)
      << out;

  ASSERT_EQ(RunClockout({"--headless", "--bot", "--dev", "--seconds", "130", "--seed", "5", "--save-dir",
                 (dir / "b").string()},
                dir, &out),
            0)
      << out;
  EXPECT_NE(out.find("bot developer-panel rounds: 3"), std::string::npos) << out;
  EXPECT_NE(out.find("balance: 공격력 최종댐: "), std::string::npos) << out;
  EXPECT_NE(out.find("일반체력: "), std::string::npos) << out;
  auto store = pf::SaveStore::Open(dir / "b", nullptr);
  ASSERT_TRUE(store);
  // Each of the three rounds leaves one step of 100000000 in the save.
  EXPECT_EQ(store->GetString("SAVE_GET_MONEY", ""), "300000000");
  fs::remove_all(dir);
}

// The summary without the lines only --dev writes and the wall-clock figures.
std::string GameLines(const std::string& summary) {
  std::istringstream in(summary);
  std::string out, line;
  while (std::getline(in, line)) {
    // rfind with position 0 can match only at the start of the line, so a prefix in mid-line does
    // not drop it.
    bool devOnly = false;
    // The developer panels open on the panel stack too, so its count of openings differs.
    for (const char* prefix : {"wall seconds", "frames per wall second", "bot developer-panel rounds",
                               "developer panels", "balance:", "panels:"})
      devOnly = devOnly || line.rfind(prefix, 0) == 0;
    if (!devOnly) out += line + "\n";
  }
  return out;
}

// A --dev bot looks through the panels every minute and still plays the very same game.
TEST(DevProgramTest, ADevBotPlaysTheSameGameAsOneWithout) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("clockout-devsame-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string plain, dev;
  const std::vector<std::string> run = {"--headless", "--bot", "--seconds", "1200", "--seed", "3", "--lang", "en"};
  // Each run has its own save directory, so the second does not go on from the first one's save;
  // seed, length and language are the same.
  std::vector<std::string> a = run, b = run;
  a.insert(a.end(), {"--save-dir", (dir / "a").string()});
  b.insert(b.end(), {"--save-dir", (dir / "b").string(), "--dev"});
  ASSERT_EQ(RunClockout(a, dir, &plain), 0) << plain;
  ASSERT_EQ(RunClockout(b, dir, &dev), 0) << dev;
  EXPECT_NE(dev.find("bot developer-panel rounds: 20"), std::string::npos) << dev;
  EXPECT_EQ(GameLines(dev), GameLines(plain));
  // The leading blank matters: without it "10 level-ups" would match too.
  EXPECT_EQ(plain.find(" 0 level-ups"), std::string::npos) << plain;  // it reached the gear screen
  fs::remove_all(dir);
}

}  // namespace
}  // namespace clockout
