// The player level and the level pass on the real Play_01 scene: experience from real kills, the
// level-up panel and its gem rewards pressed through the pointer, the pass rows opening with the
// level, claims once per track, and everything read back after a restart.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/widgets.h"
#include "progression/level_pass_controller.h"
#include "progression/lv_pass_info.h"
#include "scenes/play_01_level.h"
#include "scenes/scene_values.h"
#include "tests/play_harness.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
namespace {

using pf::BigNumber;
using testing::PlayHarness;

BigNumber Big(const std::string& s) { return *BigNumber::Parse(s); }

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override { Settle(); }
  // Past the loading cover, which takes every press until it lifts.
  void Settle() { h.StepSeconds(2.5f); }

  MyLevelCtrl& lv() { return *MyLevelCtrl::instance; }
  LevelPassController& pass() { return *LevelPassController::instance; }
  std::string Key(const std::string& suffix) { return "MyLevel" + h.Key("") + suffix; }
  std::string PassKey(const std::string& name) { return name + h.Key("") + "_isPurchased"; }
  int Gems() { return h.store().GetInt(h.Key("DiaCount_"), 300); }
  bool Shown(const std::string& name) {
    pf::GameObject* o = h.scene().FindIncludingInactive(name);
    return o && o->activeInHierarchy();
  }
  std::string Label(const std::string& name) {
    return h.scene().FindIncludingInactive(name)->GetComponent<pf::Text>()->text;
  }
  bool Interactable(const std::string& name) {
    return h.scene().FindIncludingInactive(name)->GetComponent<pf::Button>()->interactable;
  }

  // A press on the named widget, handled on the next frame.
  void Click(const std::string& name) {
    ASSERT_TRUE(h.world().Click(name)) << name << " is not on screen";
    h.Step();
  }
  // Restarts the scene on the same store after writing the player level's keys; the need is the
  // one the level gives (a different one is rebuilt from the level anyway), and the experience
  // per kill is set as given.
  void Restart(int level, const std::string& current, const std::string& add) {
    h.store().SetInt(Key("_level"), level);
    h.store().SetString(Key("_current"), current);
    h.store().SetString(Key("_max"), MyLevelCtrl::NeedAt(lv().startMax, level).ToString());
    h.store().SetString(Key("_addcurrent"), add);
    Restart();
    lv().addcurrent = Big(add);  // the experience per kill these tests play with (it follows the stage)
  }
  void Restart() {
    h.Reload();
    Settle();
  }
  // Real kills: every hit is deadly, so a kill takes the walk-in and one swing.
  void Kills(int n) {
    h.warrior().attackButton[0]->currentValueBig = BigNumber(1000000000);
    const int goal = h.warrior().kills() + n;
    for (int i = 0; i < 60 * 10 * n && h.warrior().kills() < goal; ++i) h.Step();
    ASSERT_EQ(h.warrior().kills(), goal);
  }
  // The stored state says the need is met: the next kill levels up.
  void ToLevelUpAt(int level) {
    Restart(level - 1, MyLevelCtrl::NeedAt(lv().startMax, level - 1).ToString(), "100");
  }

  // The values of a row entry, detached from the scene.
  struct Row {
    std::string name;
    int level;
    int rewardCount;
  };
  static Row CopyRow(const LvPassInfo& e) { return {e.name, e.level, e.rewardCount}; }

  PlayHarness h;
};

TEST_F(LevelTest, TenthKillAtStartValuesLevelsUpAndOpensThePanel) {
  EXPECT_EQ(Label("LevelText"), "1");
  EXPECT_EQ(Label("ExpText"), "0/1000");
  Kills(9);
  EXPECT_EQ(lv().level, 1);
  EXPECT_EQ(lv().slider->value(), 90);
  EXPECT_EQ(Label("ExpText"), "900/1000");
  EXPECT_EQ(h.store().GetString(Key("_current")), "900");
  EXPECT_FALSE(Shown("LevelUpPanel"));

  Kills(1);
  EXPECT_EQ(lv().level, 2);
  EXPECT_EQ(Label("LevelText"), "2");
  EXPECT_EQ(Label("ExpText"), "0/1333");
  EXPECT_EQ(lv().slider->value(), 0);
  EXPECT_EQ(Label("LevelUpText"), "Level 2");
  EXPECT_TRUE(Shown("LevelUpPanel"));
  EXPECT_EQ(h.store().GetInt(Key("_level")), 2);
  EXPECT_EQ(h.store().GetString(Key("_max")), "1333");
  EXPECT_EQ(h.store().GetString(Key("_current")), "0");
  EXPECT_EQ(h.store().GetString(Key("_addcurrent")), "100");

  // The fight goes on under the panel; the level survives a restart.
  Kills(2);
  Restart();
  EXPECT_EQ(lv().level, 2);
  EXPECT_EQ(Label("ExpText"), "200/1333");
  EXPECT_EQ(lv().slider->value(), 15);  // 200 * 100 / 1333, truncated
}

// One kill from a stored state.
struct KillCase {
  const char* what;
  int levelBefore;
  const char* current;
  const char* add;
  int level;  // after the kill
  const char* currentAfter;
  const char* maxAfter;
  // Readable in a failure message instead of the struct's bytes.
  friend void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.what << " (level " << c.levelBefore << ", current " << c.current << ", add " << c.add << ")";
  }
};

// A test name from a case's description: letters and digits, the rest as '_'.
std::string NameOf(std::string text) {
  for (char& ch : text)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return text;
}

class OneKill : public LevelTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(OneKill, RaisesOneLevelAtMost) {
  const KillCase& c = GetParam();
  Restart(c.levelBefore, c.current, c.add);
  Kills(1);
  EXPECT_EQ(lv().level, c.level);
  EXPECT_EQ(h.store().GetInt(Key("_level")), c.level);
  EXPECT_EQ(h.store().GetString(Key("_current")), c.currentAfter);
  EXPECT_EQ(h.store().GetString(Key("_max")), c.maxAfter);
  EXPECT_EQ(Shown("LevelUpPanel"), c.level > c.levelBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Experience, OneKill,
    ::testing::Values(KillCase{"below the need", 1, "0", "100", 1, "100", "1000"},
                      KillCase{"exactly the need", 1, "900", "100", 2, "0", "1333"},
                      KillCase{"far beyond the need", 1, "0", "99999999999999999999", 2, "0", "1333"},
                      KillCase{"stored past the need", 1, "5000", "100", 2, "0", "1333"},
                      KillCase{"need growth truncates", 3, "1777", "100", 4, "0", "2369"}),
    [](const auto& info) { return NameOf(info.param.what); });

// Experience per kill across stage rises: a quarter more each time, truncating.
struct GrowthCase {
  const char* start;
  int rises;
  const char* after;
  friend void PrintTo(const GrowthCase& c, std::ostream* os) {
    *os << "from " << c.start << " after " << c.rises << " stages: " << c.after;
  }
};

class ExpGrowth : public LevelTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(ExpGrowth, AQuarterMorePerStageStoredWithTheNextKill) {
  const GrowthCase& c = GetParam();
  Restart(1, "0", c.start);
  for (int i = 0; i < c.rises; ++i) h.enemyLevel().PurchaseUpgrade();
  EXPECT_EQ(lv().addcurrent, Big(c.after));
  EXPECT_EQ(h.store().GetString(Key("_addcurrent")), c.start);
  Kills(1);
  EXPECT_EQ(h.store().GetString(Key("_addcurrent")), c.after);
  EXPECT_EQ(lv().current, Big(c.after));
}

INSTANTIATE_TEST_SUITE_P(Experience, ExpGrowth,
                         ::testing::Values(GrowthCase{"100", 1, "125"}, GrowthCase{"100", 3, "195"},
                                           GrowthCase{"3", 5, "3"}, GrowthCase{"4", 2, "6"}),
                         [](const auto& info) {
                           return NameOf(std::string("From") + info.param.start + "After" +
                                         std::to_string(info.param.rises));
                         });

TEST_F(LevelTest, UnreadableStoredValuesReadAsAFreshLevelAndStayUntilTheNextKill) {
  h.store().SetInt(Key("_level"), 0);
  h.store().SetString(Key("_max"), "lots");
  h.store().SetString(Key("_current"), "-5");
  h.store().SetString(Key("_addcurrent"), "0x10");
  Restart();
  EXPECT_EQ(lv().level, 1);
  EXPECT_EQ(lv().max, BigNumber(1000));
  EXPECT_EQ(lv().current, BigNumber(0));
  EXPECT_EQ(lv().addcurrent, BigNumber(100));
  EXPECT_EQ(h.store().GetString(Key("_max")), "lots");
  Kills(1);
  EXPECT_EQ(h.store().GetString(Key("_max")), "1000");
  EXPECT_EQ(h.store().GetString(Key("_current")), "100");
}

TEST(LevelNeed, GrowsByATruncatedThirdAndFollowsFromTheLevel) {
  struct Case {
    int startMax, level;
    const char* need;
  };
  const Case cases[] = {{1000, 1, "1000"}, {1000, 2, "1333"}, {1000, 4, "2369"}, {1000, 5, "3158"}, {2, 9, "2"}};
  for (const Case& c : cases) EXPECT_EQ(MyLevelCtrl::NeedAt(c.startMax, c.level).ToString(), c.need) << c.level;
}

TEST_F(LevelTest, StoredNeedIsRebuiltFromTheLevel) {
  for (const char* stored : {"1000", "lots", "3157", "0"}) {
    SCOPED_TRACE(stored);
    h.store().SetInt(Key("_level"), 5);
    h.store().SetString(Key("_current"), "10");
    h.store().SetString(Key("_max"), stored);
    pf::log::ClearHistory();
    Restart();
    EXPECT_EQ(lv().max, BigNumber(3158));
    EXPECT_EQ(Label("ExpText"), "10/3158");
    EXPECT_EQ(pf::log::CountContaining(Key("_max")), 1);
    Kills(1);
    EXPECT_EQ(h.store().GetString(Key("_max")), "3158");
  }
}

// A stage rise raises the experience per kill, stored only with the next kill: a game that ends in
// between reads it back from the stage, not a stage behind for good.
TEST_F(LevelTest, ExperiencePerKillIsRebuiltFromTheStage) {
  EXPECT_EQ(MyLevelCtrl::ExpAt(100, 4), BigNumber(195));
  EXPECT_EQ(MyLevelCtrl::ExpAt(3, 50), BigNumber(3));
  for (int i = 0; i < 3; ++i) h.enemyLevel().PurchaseUpgrade();  // stage 4
  EXPECT_EQ(lv().addcurrent, BigNumber(195));
  EXPECT_EQ(h.store().GetString(Key("_addcurrent"), "none"), "none") << "not stored before the next kill";
  for (const char* stored : {"none", "156", "lots"}) {
    SCOPED_TRACE(stored);
    if (std::string(stored) != "none") h.store().SetString(Key("_addcurrent"), stored);
    pf::log::ClearHistory();
    Restart();
    EXPECT_EQ(lv().addcurrent, BigNumber(195));
    EXPECT_EQ(pf::log::CountContaining(Key("_addcurrent")), std::string(stored) == "none" ? 0 : 1);
  }
}

TEST_F(LevelTest, LevelStopsAtTheLastInsteadOfOverflowing) {
  const int last = lv().maxLevel;
  h.store().SetInt(Key("_level"), std::numeric_limits<int>::max());
  h.store().SetString(Key("_current"), "0");
  Restart();
  EXPECT_EQ(lv().level, last);
  const BigNumber need = lv().max;
  lv().addcurrent = need;  // every kill would level up
  Kills(3);
  EXPECT_EQ(lv().level, last);
  EXPECT_EQ(lv().current, need) << "the bar fills and stays full";
  EXPECT_EQ(h.store().GetInt(Key("_level")), last);
  EXPECT_EQ(lv().slider->value(), 100);
}

// ---- the level-up panel ----

struct RewardCase {
  const char* button;
  int gems;
  friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.button << " pays " << c.gems; }
};

class LevelUpReward : public LevelTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(LevelUpReward, PaysItsGemsAndCloses) {
  ToLevelUpAt(3);
  const int before = Gems();
  Kills(1);
  ASSERT_TRUE(Shown("LevelUpPanel"));
  EXPECT_EQ(Label("LevelUpText"), "Level 3");
  Click(GetParam().button);
  EXPECT_EQ(Gems(), before + GetParam().gems);
  EXPECT_FALSE(Shown("LevelUpPanel"));
  EXPECT_FALSE(h.world().Click(GetParam().button));  // gone with its panel
  h.Step();
  EXPECT_EQ(Gems(), before + GetParam().gems);
}

// The ad choice pays its 15 gems after a watched ad (tests/ads_test.cpp).
INSTANTIATE_TEST_SUITE_P(Panel, LevelUpReward,
                         ::testing::Values(RewardCase{"LvUpOkButton", 3}, RewardCase{"LvUpReOkButton", 15}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(LevelTest, EveryLevelUpOpensThePanelAgainAndItTakesThePressesMeantForTheGame) {
  // Each kill is worth far more than any need here, and each raises one level.
  Restart(1, "0", "1000000");
  Kills(1);
  EXPECT_EQ(lv().level, 2);
  ASSERT_TRUE(Shown("LevelUpPanel"));
  // The pass button under the dimmed screen does not open the pass.
  h.world().Click("LevelPassButton");
  h.Step();
  EXPECT_FALSE(Shown("LevelPassPanel"));
  Click("LvUpOkButton");
  EXPECT_FALSE(Shown("LevelUpPanel"));
  Kills(1);
  EXPECT_EQ(lv().level, 3);
  EXPECT_TRUE(Shown("LevelUpPanel"));
  EXPECT_EQ(Label("LevelUpText"), "Level 3");
}

// Level-ups before a claim each pay once, oldest first; what waits is stored with the level, so a
// restart (or a kill of the game) loses no reward and pays none twice.
TEST_F(LevelTest, TwoLevelUpsBeforeAClaimPayTwiceOldestFirstAndSurviveARestart) {
  Restart(1, "0", "1000000");
  const int before = Gems();
  Kills(2);
  EXPECT_EQ(lv().level, 3);
  ASSERT_TRUE(Shown("LevelUpPanel"));
  EXPECT_EQ(Label("LevelUpText"), "Level 2");
  EXPECT_EQ(h.store().GetInt(Key("_rewardsWaiting")), 2);
  Restart();
  ASSERT_TRUE(Shown("LevelUpPanel"));
  EXPECT_EQ(Label("LevelUpText"), "Level 2");
  ASSERT_TRUE(Shown("LevelUpMoreWaiting")) << "the panel says another reward follows";
  EXPECT_EQ(Label("LevelUpMoreWaiting"), "1 more waiting");
  Click("LvUpOkButton");
  EXPECT_TRUE(Shown("LevelUpPanel"));
  EXPECT_EQ(Label("LevelUpText"), "Level 3");
  EXPECT_FALSE(Shown("LevelUpMoreWaiting"));
  EXPECT_EQ(h.store().GetInt(Key("_rewardsWaiting")), 1);
  Click("LvUpReOkButton");
  EXPECT_FALSE(Shown("LevelUpPanel"));
  EXPECT_EQ(Gems(), before + MyLevelCtrl::kOkReward + MyLevelCtrl::kReOkReward);
  EXPECT_EQ(h.store().GetInt(Key("_rewardsWaiting")), 0);
  Restart();
  EXPECT_FALSE(Shown("LevelUpPanel"));
  EXPECT_EQ(Gems(), before + MyLevelCtrl::kOkReward + MyLevelCtrl::kReOkReward);
}

// ---- the level pass ----

TEST_F(LevelTest, FreshGameHasNothingToClaimAndNoMark) {
  EXPECT_TRUE(h.scene().FindIncludingInactive("Passbar")->activeSelf());
  EXPECT_FALSE(Shown("LevelPassMark"));
  ASSERT_FALSE(pass().lvPassInfo.empty());
  for (size_t i = 0; i < pass().lvPassInfo.size(); ++i) {
    EXPECT_FALSE(pass().lvPassInfo[i]->rewardBtn->interactable) << i;
    EXPECT_FALSE(pass().buyLvPassInfo[i]->rewardBtn->interactable) << i;
    EXPECT_FALSE(pass().lvPassInfo[i]->ClearBtn->activeSelf()) << i;
  }
  Click("LevelPassButton");
  EXPECT_TRUE(Shown("LevelPassPanel"));
  EXPECT_EQ(Label("LvPassLevelText_0"), std::to_string(pass().lvPassInfo[0]->level));
  EXPECT_EQ(Label("LvPassFreeButton_0Reward"), std::to_string(pass().lvPassInfo[0]->rewardCount));
  Click("LvPassFreeButton_0");  // locked: the press reaches nothing
  EXPECT_EQ(Gems(), 300);
  Click("LevelPassCloseButton");
  EXPECT_FALSE(Shown("LevelPassPanel"));
}

TEST_F(LevelTest, ReachingARowsLevelShowsTheMarkAndEachTrackClaimsOnceForGood) {
  // Copies: a restart makes the rows anew.
  const Row row = CopyRow(*pass().lvPassInfo[0]);
  const int buyReward = pass().buyLvPassInfo[0]->rewardCount;
  ToLevelUpAt(row.level);
  EXPECT_FALSE(Shown("LevelPassMark"));
  Kills(1);
  ASSERT_EQ(lv().level, row.level);
  EXPECT_TRUE(Shown("LevelPassMark"));
  Click("LvUpOkButton");
  const int gems = Gems();

  Click("LevelPassButton");
  EXPECT_FALSE(Shown("LevelPassMark"));
  EXPECT_FALSE(Interactable("LvPassFreeButton_1"));  // the next row waits for its level
  Click("LvPassFreeButton_0");
  EXPECT_EQ(Gems(), gems + row.rewardCount);
  EXPECT_TRUE(Shown("LvPassFreeButton_0Clear"));
  EXPECT_FALSE(Interactable("LvPassFreeButton_0"));
  Click("LvPassFreeButton_0");
  EXPECT_EQ(Gems(), gems + row.rewardCount);
  EXPECT_EQ(h.store().GetInt(PassKey(row.name)), 1);

  // The other track of the same row is still open.
  EXPECT_TRUE(Interactable("LvPassBuyButton_0"));
  EXPECT_FALSE(Shown("LvPassBuyButton_0Clear"));
  Click("LvPassBuyButton_0");
  EXPECT_EQ(Gems(), gems + row.rewardCount + buyReward);

  Restart();
  EXPECT_FALSE(Shown("LevelPassMark"));
  EXPECT_TRUE(pass().lvPassInfo[0]->isPurchased);
  EXPECT_TRUE(pass().buyLvPassInfo[0]->isPurchased);
  Click("LevelPassButton");
  EXPECT_TRUE(Shown("LvPassFreeButton_0Clear"));
  EXPECT_TRUE(Shown("LvPassBuyButton_0Clear"));
  EXPECT_FALSE(Interactable("LvPassBuyButton_0"));
  EXPECT_EQ(Gems(), gems + row.rewardCount + buyReward);
}

TEST_F(LevelTest, AClaimOnOneTrackLeavesTheOtherClaimableAfterARestart) {
  const Row row = CopyRow(*pass().lvPassInfo[0]);
  h.store().SetInt(PassKey(row.name), 1);
  Restart(row.level, "0", "100");
  EXPECT_TRUE(Shown("LevelPassMark"));  // the second track's reward is waiting
  EXPECT_FALSE(Interactable("LvPassFreeButton_0"));
  EXPECT_TRUE(Interactable("LvPassBuyButton_0"));
}

TEST_F(LevelTest, AStoredValueOtherThanOneIsNotClaimed) {
  const Row row = CopyRow(*pass().lvPassInfo[0]);
  h.store().SetInt(PassKey(row.name), 2);
  h.store().SetString(PassKey(pass().buyLvPassInfo[0]->name), "1");  // a text, not the int 1
  Restart(row.level, "0", "100");
  EXPECT_FALSE(pass().lvPassInfo[0]->isPurchased);
  EXPECT_FALSE(pass().buyLvPassInfo[0]->isPurchased);
  EXPECT_TRUE(Interactable("LvPassFreeButton_0"));
  EXPECT_TRUE(Interactable("LvPassBuyButton_0"));
}

TEST_F(LevelTest, RowsOpenExactlyAtTheirLevel) {
  std::vector<int> levels;
  for (LvPassInfo* e : pass().lvPassInfo) levels.push_back(e->level);
  ASSERT_GE(levels.size(), 3u);
  for (int player : {levels[0] - 1, levels[0], levels[1] - 1, levels[1], levels[2] + 1}) {
    Restart(player, "0", "100");
    EXPECT_EQ(Shown("LevelPassMark"), player >= levels[0]) << "level " << player;
    for (size_t i = 0; i < levels.size(); ++i) {
      const bool open = player >= levels[i];
      EXPECT_EQ(pass().lvPassInfo[i]->rewardBtn->interactable, open) << "level " << player << " row " << i;
      EXPECT_EQ(pass().buyLvPassInfo[i]->rewardBtn->interactable, open) << "level " << player << " row " << i;
    }
  }
}

TEST_F(LevelTest, OpeningThePassBringsTheFirstWaitingRowIntoView) {
  const size_t last = pass().lvPassInfo.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    h.store().SetInt(PassKey(pass().lvPassInfo[i]->name), 1);
    h.store().SetInt(PassKey(pass().buyLvPassInfo[i]->name), 1);
  }
  Restart(pass().lvPassInfo[last]->level, "0", "100");
  Click("LevelPassButton");
  const std::string n = std::to_string(last);
  const int gems = Gems();
  Click("LvPassFreeButton_" + n);
  Click("LvPassBuyButton_" + n);
  EXPECT_EQ(Gems(), gems + pass().lvPassInfo[last]->rewardCount + pass().buyLvPassInfo[last]->rewardCount);
}

TEST_F(LevelTest, TheListScrollsWhenDraggedFromALockedClaimButton) {
  Click("LevelPassButton");
  pf::GameObject* content = h.scene().Find("LevelPassContent");
  ASSERT_NE(content, nullptr);
  const float top = content->transform.localPosition.y;
  ASSERT_FALSE(Interactable("LvPassFreeButton_3"));  // a fresh game has every row locked
  const pf::Vec2 at = *pf::WidgetCentre(*h.scene().Find("LvPassFreeButton_3"));
  using T = pf::PointerEvent::Type;
  h.world().engine().PushPointer({T::Down, at});
  h.world().engine().PushPointer({T::Move, at + pf::Vec2{0, 0.5f}});
  h.world().engine().PushPointer({T::Move, at + pf::Vec2{0, 1.5f}});
  h.world().engine().PushPointer({T::Up, at + pf::Vec2{0, 1.5f}});
  h.Step();
  EXPECT_NEAR(content->transform.localPosition.y, top + 1.5f, 0.01f) << "dragged up by 1.5 units";
}

TEST_F(LevelTest, PassButtonTogglesThePanel) {
  Click("LevelPassButton");
  EXPECT_TRUE(Shown("LevelPassPanel"));
  Click("LevelPassButton");
  EXPECT_FALSE(Shown("LevelPassPanel"));
}

// ---- scene values ----

TEST(LevelScene, ASaveNameUsedTwiceIsRefusedNamingTheRow) {
  pf::headless::World w;
  std::string text = w.resources().LoadText("scenes/Play_01");
  const std::string second = "buyName = \"BuyLvPass_10\"";
  ASSERT_NE(text.find(second), std::string::npos);
  text.replace(text.find(second), second.size(), "buyName = \"LvPass_5\"");
  const SceneValues v(text, "Play_01.toml");
  w.engine().RegisterScene("LevelOnly", [&v](pf::Scene& s) { BuildLevel(s, v); });
  try {
    w.engine().LoadSceneNow("LevelOnly");
    FAIL() << "a shared save name was accepted";
  } catch (const SceneValueError& e) {
    EXPECT_NE(std::string(e.what()).find("rows[1]"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("LvPass_5"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace clockout
