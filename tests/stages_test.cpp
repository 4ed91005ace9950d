// Stages and bosses on the real Play_01 scene, played through the buttons a player presses: the
// boss call after a normal kill, the timer and the lost fight, the clear with the stage growth,
// the picture cycle, the review prompt, and the enemy level across restarts.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "combat/boss_timer_slider.h"
#include "core/game_manager.h"
#include "core/test_info_manager.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "scenes/scene_values.h"
#include "tests/play_harness.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
namespace {

using pf::BigNumber;
using testing::PlayHarness;

class StageTest : public ::testing::Test {
 protected:
  // A fresh game on its first frame.
  void SetUp() override {
    h.Step();
    NoLevelUps();
  }
  // The level-up panel would cover the buttons these tests press.
  void NoLevelUps() { MyLevelCtrl::instance->max = *BigNumber::Parse("1000000000000"); }

  EnemyDataController& edc() { return *EnemyDataController::instance; }
  EnemyInfo& boss() { return *edc().BossEnemy->GetComponent<EnemyInfo>(); }
  BossTimerSlider& timer() { return *edc().bossTimerSlider; }
  bool Shown(const std::string& name) {
    pf::GameObject* o = h.scene().FindIncludingInactive(name);
    return o && o->activeInHierarchy();
  }
  std::string Label(const std::string& name) {
    return h.scene().FindIncludingInactive(name)->GetComponent<pf::Text>()->text;
  }
  std::string Picture(pf::GameObject* enemy) {
    auto* r = enemy->GetComponent<EnemyInfo>()->spriteObj->GetComponent<pf::SpriteRenderer>();
    return r->sprite ? r->sprite->path : "";
  }

  // Every hit kills (attack far beyond any HP here), or every hit deals 3 - 1 = 2.
  void Strong() { h.warrior().attackButton[0]->currentValueBig = BigNumber(1000000000); }
  void Weak() { h.warrior().attackButton[0]->currentValueBig = BigNumber(1); }

  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) h.Step();
    return done();
  }
  // A press on the named widget, handled on the next frame.
  void Click(const std::string& name) {
    ASSERT_TRUE(h.world().Click(name)) << name << " has no widget to press";
    h.Step();
  }
  void KillNormal() {
    Strong();
    ASSERT_TRUE(StepUntil([&] { return Shown("BossButton"); }, 15)) << "no normal kill";
  }
  // From the normal fight: a kill, the call, the beaten boss; the clear panel is showing.
  void WinBoss() {
    KillNormal();
    Click("BossButton");
    ASSERT_TRUE(StepUntil([&] { return Shown("BossClearPanel"); }, 4))
        << "the boss was not beaten; showing:" << Showing();
  }

  // What is showing, for the message of a fight that did not end as expected.
  std::string Showing() {
    std::string o;
    for (const char* n : {"BossButton", "BossHpbar", "BossClearPanel", "BossOverPanel", "LevelUpPanel", "ReviewPanel",
                          "LoadingPanel"})
      if (Shown(n)) o += std::string(" ") + n;
    return o + "; boss HP " + boss().current.ToString();
  }
  PlayHarness h;
};

TEST_F(StageTest, BossButtonShowsAfterANormalKillOnlyAndCallsTheBoss) {
  Weak();
  h.StepSeconds(4);  // the first enemy is in and being hit, not yet dead
  ASSERT_NE(h.warrior().target, nullptr);
  EXPECT_FALSE(Shown("BossButton"));

  KillNormal();
  Click("BossButton");
  EXPECT_FALSE(Shown("BossButton"));
  EXPECT_TRUE(Shown("BossHpbar"));
  EXPECT_TRUE(edc().BossEnemy->activeSelf());
  EXPECT_EQ(edc().BossEnemy->layer, BossTimerSlider::kFightLayer);
  EXPECT_EQ(h.ActiveEnemies(), 0) << "the normal enemies leave";
  EXPECT_EQ(boss().current, h.enemyLevel().bossHpValueBig);
  EXPECT_TRUE(timer().canSlider);
  h.Step();
  EXPECT_EQ(h.warrior().target, &boss()) << "the next search finds the boss";
}

// The fight runs on frame time from the stored limit (buildings add to it); a limit of 0 or less
// is over on the first frame.
struct LimitCase {
  const char* name;
  bool stored;
  float value;
  float seconds;  // the limit the fight runs
  friend void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name << " (stored " << (c.stored ? std::to_string(c.value) : "nothing") << ", fight " << c.seconds << " s)";
  }
};

class BossLimitTest : public StageTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(BossLimitTest, TimeOutShowsThePanelAndTheWarriorStopsAtOnce) {
  const LimitCase c = GetParam();
  if (c.stored) edc().BossTimer(c.value);
  KillNormal();
  Weak();
  const BigNumber expBefore = MyLevelCtrl::instance->current;
  Click("BossButton");
  if (c.seconds > 0.1f) {
    h.StepSeconds(c.seconds / 2 - 1.0f / 60);
    EXPECT_NEAR(timer().itemSlider->value(), 0.5f, 0.01f);
    h.StepSeconds(c.seconds / 2 - 0.05f);
    EXPECT_FALSE(Shown("BossOverPanel"));
    EXPECT_EQ(h.warrior().target, &boss());
    EXPECT_LT(boss().current, h.enemyLevel().bossHpValueBig) << "the boss was being hit";
    h.StepSeconds(0.1f);
  } else {
    EXPECT_FALSE(Shown("BossOverPanel")) << "not under the tap that called the boss";
    h.StepSeconds(1.0f);  // [shell] panelCalmSeconds after that tap
  }
  ASSERT_TRUE(Shown("BossOverPanel"));
  EXPECT_EQ(edc().BossEnemy->layer, BossTimerSlider::kOutLayer);
  EXPECT_EQ(h.warrior().target, nullptr);
  EXPECT_FALSE(timer().canSlider);
  EXPECT_EQ(timer().itemSlider->value(), 0.0f);

  // A swing under way and the searches after it leave the boss alone.
  const BigNumber hp = boss().current;
  h.StepSeconds(3);
  EXPECT_EQ(boss().current, hp);
  EXPECT_EQ(h.warrior().target, nullptr);
  EXPECT_TRUE(edc().BossEnemy->activeSelf()) << "the boss waits for the confirmation";

  Click("BossOverOkButton");
  EXPECT_FALSE(Shown("BossOverPanel"));
  EXPECT_FALSE(Shown("BossHpbar"));
  EXPECT_FALSE(edc().BossEnemy->activeSelf());
  EXPECT_EQ(h.ActiveEnemies(), 1) << "a normal enemy of the same stage comes";
  EXPECT_EQ(h.FirstActiveEnemy()->max, h.enemyLevel().norHpValueBig);
  EXPECT_EQ(h.enemyLevel().level, 1);
  EXPECT_EQ(MyLevelCtrl::instance->current, expBefore) << "a lost fight gives no experience";
  EXPECT_FALSE(Shown("BossButton")) << "back after the next normal kill";
  KillNormal();

  // The next call brings the boss back within reach (or loses at once again).
  Click("BossButton");
  h.Step();
  if (c.seconds > 0.1f) {
    EXPECT_EQ(h.warrior().target, &boss());
  } else {
    h.StepSeconds(1.0f);
    EXPECT_TRUE(Shown("BossOverPanel"));
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, BossLimitTest,
                         ::testing::Values(LimitCase{"Default", false, 0, 5}, LimitCase{"Building", true, 12.5f, 12.5f},
                                           LimitCase{"Zero", true, 0, 0}, LimitCase{"Negative", true, -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Stage {
  int level;
  int norHp, bossHp, norGold, bossGold, defense;
};

// A fresh game whose enemy level starts from 100 / 200 / 10 / 100 / 2.
class StageGrowthTest : public StageTest {
 protected:
  void SetUp() override {
    EnemyButton& lv = h.enemyLevel();
    lv.startnorHpValue = 100;
    lv.startbossHpValue = 200;
    lv.startnorGetgold = 10;
    lv.startbossGetgold = 100;
    lv.startdefenseValue = 2;
    h.Step();
    NoLevelUps();
  }
};

TEST_F(StageGrowthTest, EachClearRaisesTheStageAndStoresIt) {
  const std::vector<Stage> rises = {
      {2, 150, 302, 10, 180, 2},  // gold 10 and defence 2 are below 100: they never grow
      {3, 200, 455, 10, 260, 2},
      {4, 300, 659, 10, 420, 2},
  };
  EnemyButton& lv = h.enemyLevel();
  const std::string k = lv.btnSaveName + "ClockOut";
  for (const Stage& r : rises) {
    SCOPED_TRACE("to stage " + std::to_string(r.level));
    const BigNumber perKill = MyLevelCtrl::instance->addcurrent;
    WinBoss();
    EXPECT_EQ(lv.level, r.level);
    EXPECT_EQ(lv.norHpValueBig, BigNumber(r.norHp));
    EXPECT_EQ(lv.bossHpValueBig, BigNumber(r.bossHp));
    EXPECT_EQ(lv.norGetgoldBig, BigNumber(r.norGold));
    EXPECT_EQ(lv.bossGetgoldBig, BigNumber(r.bossGold));
    EXPECT_EQ(lv.defenseValueBig, BigNumber(r.defense));
    EXPECT_EQ(edc().ImageCount(), r.level - 1);
    EXPECT_EQ(MyLevelCtrl::instance->addcurrent, perKill + perKill / BigNumber(4));
    EXPECT_EQ(Label("StageLevelText"), "Stage " + std::to_string(r.level));
    EXPECT_FALSE(Shown("BossHpbar"));
    EXPECT_FALSE(timer().canSlider) << "the timer stops";
    // Stored at once, under the enemy level's keys.
    EXPECT_EQ(h.store().GetInt(k + "_level", 0), r.level);
    EXPECT_EQ(h.store().GetString(k + "_norHpValue"), std::to_string(r.norHp));
    EXPECT_EQ(h.store().GetString(k + "_bossHpValue"), std::to_string(r.bossHp));
    EXPECT_EQ(h.store().GetString(k + "_norGetgold"), std::to_string(r.norGold));
    EXPECT_EQ(h.store().GetString(k + "_bossGetgold"), std::to_string(r.bossGold));
    EXPECT_EQ(h.store().GetString(k + "_defenseValue"), std::to_string(r.defense));
    h.Step();
    EXPECT_FALSE(edc().BossEnemy->activeSelf()) << "the warrior removes the boss";
    ASSERT_EQ(h.ActiveEnemies(), 1);
    EXPECT_EQ(h.FirstActiveEnemy()->max, BigNumber(r.norHp)) << "a normal enemy of the new stage";
    Click("BossClearOkButton");
    EXPECT_FALSE(Shown("BossClearPanel"));
    if (Shown("ReviewPanel")) Click("ReviewNoButton");
  }
}

// The stage picture runs 0 … 29 and round again; the boss shows the picture of the stage being
// fought, the normal enemies after the clear that of the new stage.
class PictureTest : public StageTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PictureTest, ClearAdvancesThePictureOfBossesAndEnemies) {
  const auto [before, after] = GetParam();
  edc().ImageCount(before);
  KillNormal();
  Click("BossButton");
  // A number without a picture keeps the last one shown.
  EXPECT_EQ(Picture(edc().BossEnemy), "Boss/Boss_" + std::to_string(before >= 0 && before <= 29 ? before : 0));
  ASSERT_TRUE(StepUntil([&] { return Shown("BossClearPanel"); }, 4));
  EXPECT_EQ(edc().ImageCount(), after);
  h.Step();
  ASSERT_NE(h.FirstActiveEnemy(), nullptr);
  EXPECT_EQ(Picture(h.FirstActiveEnemy()->gameObject), "Enemy/Enemy_" + std::to_string(after));
}

INSTANTIATE_TEST_SUITE_P(Cycle, PictureTest,
                         ::testing::Values(std::pair{0, 1}, std::pair{28, 29}, std::pair{29, 0},
                                           // a foreign count beyond the last picture reads as 0: the boss
                                           // shows picture 0 and its clear moves on to 1
                                           std::pair{35, 1}, std::pair{-7, 1}),
                         [](const auto& info) {
                           auto n = [](int v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); };
                           return "Picture" + n(info.param.first) + "Then" + n(info.param.second);
                         });

TEST_F(StageTest, AKilledBossComesBackInItsRestPose) {
  const pf::Vec3 rest = SceneValues::Load(h.world().resources(), "Play_01").Vec("stages.boss.spritePos");
  WinBoss();  // the killing blow flinches it, and the clear hides it before the flinch ends
  Click("BossClearOkButton");
  EXPECT_EQ(boss().spriteObj->transform.localPosition, rest);
  EXPECT_EQ(boss().transform().localScale, (pf::Vec3{1, 1, 1}));
}

TEST_F(StageTest, NoReviewPromptWithoutAReviewAddress) {
  for (int stage = 2; stage <= 3; ++stage) {
    WinBoss();
    Click("BossClearOkButton");
    EXPECT_FALSE(Shown("ReviewPanel")) << "stage " << stage;
  }
}

TEST_F(StageTest, ReviewPromptOnlyWhenTheClearThatReachedStageThreeIsConfirmed) {
  // Wired as the shell does when the scene values name a review address.
  GameManager::instance->ReviewPanel = h.scene().FindIncludingInactive("ReviewPanel");
  for (int stage = 2; stage <= 4; ++stage) {
    SCOPED_TRACE("cleared to stage " + std::to_string(stage));
    WinBoss();
    ASSERT_EQ(h.enemyLevel().level, stage);
    EXPECT_FALSE(Shown("ReviewPanel")) << "not before the confirmation";
    Click("BossClearOkButton");
    EXPECT_FALSE(Shown("BossClearPanel"));
    EXPECT_EQ(Shown("ReviewPanel"), stage == 3);
    if (stage == 3) Click("ReviewNoButton");
  }
  // A lost fight at a later stage does not ask either.
  KillNormal();
  Weak();
  Click("BossButton");
  ASSERT_TRUE(StepUntil([&] { return Shown("BossOverPanel"); }, 6));
  Click("BossOverOkButton");
  EXPECT_FALSE(Shown("ReviewPanel"));
}

TEST_F(StageTest, EnemyLevelSurvivesARestartAndAnInterruptedFightIsLost) {
  WinBoss();
  Click("BossClearOkButton");
  const BigNumber bossHp = h.enemyLevel().bossHpValueBig;

  // Called again, and the scene is reloaded mid-fight.
  KillNormal();
  Weak();
  Click("BossButton");
  h.StepSeconds(1);
  h.Reload();
  h.Step();
  EXPECT_EQ(h.enemyLevel().level, 2);
  EXPECT_EQ(h.enemyLevel().bossHpValueBig, bossHp);
  EXPECT_EQ(edc().ImageCount(), 1);
  EXPECT_EQ(Label("StageLevelText"), "Stage 2");
  EXPECT_FALSE(Shown("BossOverPanel"));
  EXPECT_FALSE(Shown("BossHpbar"));
  EXPECT_FALSE(edc().BossEnemy->activeSelf());
  EXPECT_FALSE(Shown("BossButton"));
  h.StepSeconds(2);
  ASSERT_EQ(h.ActiveEnemies(), 1) << "normal enemies of stage 2 come";
  EXPECT_EQ(h.FirstActiveEnemy()->max, h.enemyLevel().norHpValueBig);
}

// The boss time and the offline reward are the buildings' to set: stored values are rebuilt from
// the building levels at every start (level 0: the start values).
TEST_F(StageTest, StoredValuesAreRebuiltFromTheBuildingsAtStart) {
  EXPECT_EQ(edc().BossTimer(), edc().startBossTimer);
  EXPECT_EQ(edc().OfflineReward(), edc().startOfflineReward);
  EXPECT_EQ(edc().ImageCount(), 0);
  edc().BossTimer(7.5f);
  edc().OfflineReward(65);
  EXPECT_EQ(h.store().GetFloat("BossTimer_ClockOut", 0), 7.5f);
  EXPECT_EQ(h.store().GetInt("OfflineReward_ClockOut", 0), 65);
  h.Reload();
  h.Step();
  EXPECT_EQ(edc().BossTimer(), edc().startBossTimer);
  EXPECT_EQ(edc().OfflineReward(), edc().startOfflineReward);
}

// A foreign save can hold numbers the game never writes: a negative gold would drain the wallet at
// every kill, an HP of 0 or less gives enemies that die untouched (a boss without the clear).
struct ForeignCase {
  const char* suffix;
  const char* stored;
  friend void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.suffix << " = \"" << c.stored << "\""; }
};

class ForeignEnemyLevelTest : public StageTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignEnemyLevelTest, ReadsTheStartValueSaysWhyAndKeepsTheStoredText) {
  const ForeignCase c = GetParam();
  EnemyButton& lv = h.enemyLevel();
  const std::string k = lv.btnSaveName + "ClockOut" + c.suffix;
  h.store().SetString(k, c.stored);
  if (std::string(c.suffix) == "_level") h.store().SetInt(k, std::stoi(c.stored));
  pf::log::ClearHistory();
  h.Reload();
  h.Step();
  NoLevelUps();
  EnemyButton& fresh = h.enemyLevel();
  EXPECT_EQ(fresh.level, 1);
  EXPECT_EQ(fresh.norHpValueBig, BigNumber(fresh.startnorHpValue));
  EXPECT_EQ(fresh.bossHpValueBig, BigNumber(fresh.startbossHpValue));
  EXPECT_EQ(fresh.norGetgoldBig, BigNumber(fresh.startnorGetgold));
  EXPECT_EQ(fresh.bossGetgoldBig, BigNumber(fresh.startbossGetgold));
  EXPECT_EQ(fresh.defenseValueBig, BigNumber(fresh.startdefenseValue));
  EXPECT_EQ(pf::log::CountContaining(k), 1) << "one message naming the key";
  EXPECT_EQ(Label("StageLevelText"), "Stage 1");
  EXPECT_TRUE(h.store().HasKey(k)) << "left as it is until the next save";

  // The fight pays as a fresh game does.
  const BigNumber gold = h.StoredGold();
  KillNormal();
  EXPECT_GT(h.StoredGold(), gold);
}

INSTANTIATE_TEST_SUITE_P(Values, ForeignEnemyLevelTest,
                         ::testing::Values(ForeignCase{"_level", "0"}, ForeignCase{"_level", "-4"},
                                           ForeignCase{"_norHpValue", "0"}, ForeignCase{"_bossHpValue", "-300"},
                                           ForeignCase{"_norGetgold", "-500"}, ForeignCase{"_bossGetgold", "-1"},
                                           ForeignCase{"_defenseValue", "-8"}, ForeignCase{"_norHpValue", "12x"}),
                         [](const auto& info) {
                           std::string n = std::string(info.param.suffix).substr(1) + "_" + info.param.stored;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The five growth values follow from the stage: one that is unreadable, or stored a clear behind
// (an action cut short), or edited, is rebuilt from the stage exactly as the clears grew it.
struct RebuildCase {
  const char* suffix;
  const char* stored;
};

class StageRebuildTest : public StageTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(StageRebuildTest, GrowthValuesAreRebuiltFromTheStage) {
  for (int i = 0; i < 6; ++i) h.enemyLevel().PurchaseUpgrade();  // stage 7 the way clears reach it
  const EnemyButton& at7 = h.enemyLevel();
  const std::vector<BigNumber> grown = {at7.norHpValueBig, at7.bossHpValueBig, at7.norGetgoldBig, at7.bossGetgoldBig,
                                        at7.defenseValueBig};
  const std::string k = at7.btnSaveName + "ClockOut" + GetParam().suffix;
  h.store().SetString(k, GetParam().stored);
  pf::log::ClearHistory();
  h.Reload();
  h.Step();
  const EnemyButton& lv = h.enemyLevel();
  EXPECT_EQ(lv.level, 7);
  EXPECT_EQ(lv.norHpValueBig, grown[0]);
  EXPECT_EQ(lv.bossHpValueBig, grown[1]);
  EXPECT_EQ(lv.norGetgoldBig, grown[2]);
  EXPECT_EQ(lv.bossGetgoldBig, grown[3]);
  EXPECT_EQ(lv.defenseValueBig, grown[4]);
  EXPECT_EQ(pf::log::CountContaining(k), 1) << "one message naming the key";
  // The next clear stores the stage and values that agree again.
  h.enemyLevel().PurchaseUpgrade();
  h.Reload();
  h.Step();
  EXPECT_EQ(h.enemyLevel().level, 8);
  EXPECT_EQ(pf::log::CountContaining(k), 1) << "nothing left to rebuild";
}

INSTANTIATE_TEST_SUITE_P(Values, StageRebuildTest,
                         ::testing::Values(RebuildCase{"_norHpValue", "12x"}, RebuildCase{"_bossHpValue", "300"},
                                           RebuildCase{"_norGetgold", "99999999999999"},
                                           RebuildCase{"_bossGetgold", "\x1b[2J"}, RebuildCase{"_defenseValue", "0"}),
                         [](const auto& info) { return std::string(info.param.suffix).substr(1); });

TEST_F(StageTest, StageStopsAtTheLastInsteadOfOverflowing) {
  const std::string k = h.enemyLevel().btnSaveName + "ClockOut_level";
  const int last = h.enemyLevel().maxLevel;
  h.store().SetInt(k, std::numeric_limits<int>::max());
  h.Reload();
  h.Step();
  EXPECT_EQ(h.enemyLevel().level, last) << "a stored stage beyond the last reads the last";
  EXPECT_GT(h.enemyLevel().norHpValueBig.ToString().size(), 1700u) << "rebuilt to the last stage";
  h.enemyLevel().PurchaseUpgrade();  // a clear at the last stage
  EXPECT_EQ(h.enemyLevel().level, last);
  EXPECT_EQ(Label("StageLevelText"), "Stage " + std::to_string(last));
  EXPECT_GT(h.store().GetInt(k, 0), 0) << "never stored negative";
  h.store().SetInt(k, last - 1);
  h.Reload();
  h.Step();
  h.enemyLevel().PurchaseUpgrade();
  EXPECT_EQ(h.store().GetInt(k, 0), last);
  h.enemyLevel().PurchaseUpgrade();
  EXPECT_EQ(h.store().GetInt(k, 0), last);
}

TEST_F(StageTest, InfoPanelButtonWritesTheStageLines) {
  WinBoss();
  Click("BossClearOkButton");
  TestInfoManager& info = *TestInfoManager::instance;
  info.TestInfoPanel->SetActive(true);
  Click("TestInfoLoadButton");
  const EnemyButton& lv = h.enemyLevel();
  EXPECT_EQ(info.CommonText[0]->text, "공통 방어력: " + lv.defenseValueBig.ToString());
  EXPECT_EQ(info.CommonText[1]->text, "경험치획득: " + MyLevelCtrl::instance->addcurrent.ToString());
  EXPECT_EQ(info.EnemyText[0]->text, "일반체력: " + lv.norHpValueBig.ToString());
  EXPECT_EQ(info.BossText[0]->text, "보스체력: " + lv.bossHpValueBig.ToString());
}

}  // namespace
}  // namespace clockout
