// The five upgrade buttons on the real Play_01 scene, pressed through the pointer: prices, the
// chance text, hold to repeat, the gold warning, the lock covers, what is stored, the quest hook
// and the values the warrior fights with.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/big_integer_ctrl_global.h"
#include "core/data_controller.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "presentation/Language_Ctrl.h"
#include "progression/quest_manager.h"
#include "tests/play_harness.h"
#include "upgrades/attack_button.h"
#include "upgrades/bulk_buy.h"
#include "upgrades/image_scaler.h"
#include "upgrades/percent_button.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {
namespace {

using pf::BigNumber;
using testing::PlayHarness;

// Counts the warning strip's appearances: every warning hides it and shows it again.
class ShowCounter : public pf::Component {
 public:
  int shown = 0;
  void OnEnable() override { ++shown; }
};

// The real scene as it is built, before its first frame: scene values of a button may still be
// changed here, since the buttons load their stored state on that frame. One at a time: the
// managers' instances belong to the newest scene.
class UpgradeScene {
 public:
  AttackButton& Attack() { return *h.warrior().attackButton[0]; }
  AttackButton& CriAtk() { return *h.warrior().attackButton[1]; }
  AttackButton& DouAtk() { return *h.warrior().attackButton[2]; }
  PercentButton& CriPer() { return *h.warrior().percentButton[0]; }
  PercentButton& DouPer() { return *h.warrior().percentButton[1]; }

  // The first frame, then on until the loading cover has lifted and takes no more presses.
  void Boot() {
    h.Step();
    for (int i = 0; i < 600 && Shown("LoadingPanel"); ++i) h.Step();
    ASSERT_FALSE(Shown("LoadingPanel"));
  }

  void SetGold(const BigNumber& g) { DataController::Instance()->gold(g); }
  BigNumber Gold() { return DataController::Instance()->gold(); }
  std::string Label(const std::string& object) {
    pf::GameObject* o = h.scene().FindIncludingInactive(object);
    return o ? o->GetComponent<pf::Text>()->text : "<no " + object + ">";
  }
  bool Shown(const std::string& object) {
    pf::GameObject* o = h.scene().FindIncludingInactive(object);
    return o && o->activeInHierarchy();
  }
  // A tap: press and release in one frame.
  void Tap(const std::string& button) {
    ASSERT_TRUE(h.world().Click(button)) << button;
    h.Step();
  }
  ShowCounter& WatchWarnings() {
    EXPECT_NE(Language_Ctrl::instance, nullptr);
    pf::GameObject* bar = h.scene().FindIncludingInactive("Warningbar");
    EXPECT_NE(bar, nullptr);
    return *bar->AddComponent<ShowCounter>();
  }
  static std::string Key(const std::string& saveName, const std::string& suffix) {
    return saveName + "ClockOut" + suffix;
  }

  PlayHarness h;
};

class UpgradeTest : public ::testing::Test, public UpgradeScene {};

// ---- prices ----

struct PriceCase {
  const char* start;
  int percent;
  std::vector<const char*> prices;  // after each of the purchases
  std::vector<const char*> labels;
};

TEST(UpgradePrice, GrowsByTheTruncatedHundredth) {
  const PriceCase cases[] = {
      {"1000", 10, {"1100", "1210", "1330"}, {"1.1A", "1.21A", "1.33A"}},  // 1210 / 100 = 12, not 12.1
      {"99", 50, {"99", "99", "99"}, {"99", "99", "99"}},                  // below 100 nothing grows
      {"5000", 0, {"5000", "5000"}, {"5A", "5A"}},
      {"250", 4, {"258", "266", "274"}, {"258", "266", "274"}},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " at " + std::to_string(c.percent) + " %");
    UpgradeScene u;
    AttackButton& b = u.Attack();
    b.startCurrentCost = c.start;
    b.percent = c.percent;
    u.Boot();
    BigNumber paid = *BigNumber::Parse(c.start);
    u.SetGold(BigNumber(1000000));
    for (size_t i = 0; i < c.prices.size(); ++i) {
      u.Tap("UpgradeAttackBtn");
      EXPECT_EQ(b.level, static_cast<int>(i) + 2);
      EXPECT_EQ(b.currentCostBig.ToString(), c.prices[i]);
      EXPECT_EQ(u.Label("UpgradeAttackCost"), c.labels[i]);
      EXPECT_EQ(u.Gold(), BigNumber(1000000) - paid) << "each purchase takes its price";
      paid = paid + b.currentCostBig;
    }
  }
}

TEST_F(UpgradeTest, FreshButtonsShowLevelOneStartValuesAndStartPrices) {
  Boot();
  EXPECT_EQ(Label("UpgradeAttackLevel"), "Lv 1");
  EXPECT_EQ(Label("UpgradeAttackValue"), "1");
  EXPECT_EQ(Label("UpgradeAttackCost"), BigIntegerCtrl_global::bigInteger->ChangeMoney(Attack().startCurrentCost));
  EXPECT_EQ(Label("UpgradeCriPerValue"), "0.00%");
  EXPECT_EQ(Label("UpgradeCriPerLevel"), "Lv 1");
  EXPECT_EQ(Label("UpgradeDouPerValue"), "0.00%");
  EXPECT_EQ(Label("UpgradeDouAtkCost"), BigIntegerCtrl_global::bigInteger->ChangeMoney(DouAtk().startCurrentCost));
}

TEST_F(UpgradeTest, ChanceIsASumOfHundredthsShownWithTwoDecimals) {
  CriPer().startCurrentCost = "1";
  CriPer().percent = 0;
  Boot();
  SetGold(BigNumber(1000));
  Tap("UpgradeCriPerBtn");
  EXPECT_EQ(Label("UpgradeCriPerValue"), "0.01%");
  EXPECT_EQ(Label("UpgradeCriPerLevel"), "Lv 2");
  float sum = 0.01f;
  // Bounded: a tap that stops buying must fail the test, not loop for ever.
  for (int taps = 0; CriPer().level < 500 && taps < 600; ++taps) {
    Tap("UpgradeCriPerBtn");
    sum += 0.01f;
  }
  ASSERT_EQ(CriPer().level, 500);
  EXPECT_EQ(Label("UpgradeCriPerValue"), "4.99%");  // level 500 after 499 purchases
  EXPECT_EQ(CriPer().currentValuefloat, sum) << "summed in single precision, not level x 0.01";
  Tap("UpgradeCriPerBtn");
  EXPECT_EQ(Label("UpgradeCriPerValue"), "5.00%");
  EXPECT_EQ(Label("UpgradeCriPerLevel"), "Lv 501");
}

TEST_F(UpgradeTest, TintAndInteractableFollowTheGoldWithinHalfASecond) {
  Boot();
  pf::Button* buy = Attack().upgradeBtn;
  SetGold(BigNumber(0));
  h.StepSeconds(0.55f);
  EXPECT_FALSE(buy->interactable);
  EXPECT_EQ(buy->targetGraphic->color, Attack().btnColorList[1]);
  SetGold(BigNumber(1000000));
  h.StepSeconds(0.55f);
  EXPECT_TRUE(buy->interactable);
  EXPECT_EQ(buy->targetGraphic->color, Attack().btnColorList[0]);
}

// ---- hold to repeat ----

TEST_F(UpgradeTest, TapShorterThanHalfASecondBuysOnce) {
  Boot();
  SetGold(BigNumber(1000000));
  h.world().Press("UpgradeAttackBtn");
  h.Step(29);  // 0.48 s held
  EXPECT_EQ(Attack().level, 1) << "no repeat before 0.5 s";
  h.world().Release("UpgradeAttackBtn");
  h.Step();
  EXPECT_EQ(Attack().level, 2) << "the click on release";
  h.Step(60);
  EXPECT_EQ(Attack().level, 2);
}

TEST_F(UpgradeTest, HoldBuysOnceEveryFrameAfterHalfASecondUntilRelease) {
  Boot();
  SetGold(BigNumber(1000000));
  h.world().Press("UpgradeCriPerBtn");
  h.Step(29);
  EXPECT_EQ(CriPer().level, 1);
  h.Step(3);  // past 0.5 s
  const int started = CriPer().level;
  EXPECT_GE(started, 2);
  for (int frame = 1; frame <= 20; ++frame) {
    h.Step();
    ASSERT_EQ(CriPer().level, started + frame) << "one purchase per frame";
  }
  h.world().Release("UpgradeCriPerBtn");
  h.Step();
  const int released = CriPer().level;
  EXPECT_EQ(released, started + 21) << "the release still clicks once";
  h.Step(30);
  EXPECT_EQ(CriPer().level, released);
}

TEST_F(UpgradeTest, HoldThatRunsOutOfGoldWarnsOnEveryFrameAndBuysNothingMore) {
  Attack().startCurrentCost = "100";
  Attack().percent = 0;
  Boot();
  ShowCounter& warnings = WatchWarnings();
  SetGold(BigNumber(350));  // three purchases
  h.world().Press("UpgradeAttackBtn");
  h.Step(40);
  EXPECT_EQ(Attack().level, 4);
  EXPECT_EQ(Gold(), BigNumber(50));
  const int before = warnings.shown;
  EXPECT_GT(before, 0);
  h.Step(10);
  EXPECT_EQ(warnings.shown, before + 10) << "the warning starts over on every frame";
  EXPECT_EQ(Language_Ctrl::instance->WarningTexts[0], Label("WarningbarText"));
  EXPECT_EQ(Attack().level, 4);
  EXPECT_EQ(Gold(), BigNumber(50));
  h.world().Release("UpgradeAttackBtn");
  h.Step();
  const int afterRelease = warnings.shown;
  h.Step(10);
  EXPECT_EQ(warnings.shown, afterRelease) << "no warnings once released";
}

TEST_F(UpgradeTest, PressOnAButtonThatIsNotInteractableStartsNoHold) {
  Boot();
  ShowCounter& warnings = WatchWarnings();
  SetGold(BigNumber(0));
  h.StepSeconds(0.55f);
  ASSERT_FALSE(Attack().upgradeBtn->interactable);
  SetGold(BigNumber(1000000));  // affordable again, but the face has not caught up
  h.world().Press("UpgradeAttackBtn");
  h.Step();
  EXPECT_FALSE(Attack().isDownbool);
  Attack().PointerDown();  // the press handler itself, however the press arrives
  EXPECT_FALSE(Attack().isDownbool);
  h.StepSeconds(1.0f);
  EXPECT_EQ(Attack().level, 1) << "nothing bought while the press lasts";
  EXPECT_EQ(warnings.shown, 0);
  h.world().Release("UpgradeAttackBtn");
  h.Step();
  EXPECT_EQ(Attack().level, 1);
}

// ---- failures and the last level ----

TEST_F(UpgradeTest, LastLevelShowsTheFinishedMarkerAndTakesNoGold) {
  Attack().maxlevel = 3;
  Attack().startCurrentCost = "100";
  Boot();
  EXPECT_FALSE(Shown("UpgradeAttackClear"));
  SetGold(BigNumber(1000));
  Tap("UpgradeAttackBtn");
  Tap("UpgradeAttackBtn");
  EXPECT_EQ(Attack().level, 3);
  EXPECT_TRUE(Shown("UpgradeAttackClear"));
  const BigNumber gold = Gold();
  ShowCounter& warnings = WatchWarnings();
  Tap("UpgradeAttackBtn");
  EXPECT_EQ(Attack().level, 3);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(warnings.shown, 0) << "no warning at the last level with gold enough";
  // The gold is tested first: at the last level without enough gold the warning shows.
  SetGold(BigNumber(0));
  Attack().PurchaseUpgrade();
  EXPECT_EQ(warnings.shown, 1);
  EXPECT_TRUE(Shown("UpgradeAttackClear"));
}

// ---- lock covers ----

TEST_F(UpgradeTest, FreshGameCoversThreeButtonsAndTheCoverTakesThePress) {
  Boot();
  EXPECT_FALSE(Attack().Lock);
  EXPECT_FALSE(CriPer().Lock);
  EXPECT_TRUE(Shown("UpgradeCriAtkLock"));
  EXPECT_TRUE(Shown("UpgradeDouAtkLock"));
  EXPECT_TRUE(Shown("UpgradeDouPerLock"));
  SetGold(BigNumber(1000000000));
  h.StepSeconds(0.55f);
  for (const char* b : {"UpgradeCriAtkBtn", "UpgradeDouAtkBtn", "UpgradeDouPerBtn"}) Tap(b);
  EXPECT_EQ(CriAtk().level, 1);
  EXPECT_EQ(DouAtk().level, 1);
  EXPECT_EQ(DouPer().level, 1);
}

TEST_F(UpgradeTest, SavedCriticalChanceLevel2000OpensTwoCoversAtStart) {
  h.store().SetInt(Key(CriPer().btnSaveName, "_level"), 2000);
  h.Reload();
  Boot();
  EXPECT_FALSE(Shown("UpgradeCriAtkLock"));
  EXPECT_FALSE(Shown("UpgradeDouPerLock"));
  EXPECT_TRUE(Shown("UpgradeDouAtkLock"));
  SetGold(BigNumber(1000000000));
  h.StepSeconds(0.55f);
  Tap("UpgradeCriAtkBtn");
  Tap("UpgradeDouPerBtn");
  EXPECT_EQ(CriAtk().level, 2);
  EXPECT_EQ(DouPer().level, 2);
}

TEST_F(UpgradeTest, DoubleChanceLevel500OpensDoubleCriticalDamageOnThePurchaseThatReachesIt) {
  h.store().SetInt(Key(CriPer().btnSaveName, "_level"), 2000);  // the double chance cover is open
  h.store().SetInt(Key(DouPer().btnSaveName, "_level"), 499);
  h.Reload();
  Boot();
  EXPECT_TRUE(Shown("UpgradeDouAtkLock")) << "double critical chance at 499";
  SetGold(BigNumber(1000000000));
  h.StepSeconds(0.55f);
  Tap("UpgradeDouPerBtn");
  EXPECT_EQ(DouPer().level, 500);
  EXPECT_FALSE(Shown("UpgradeDouAtkLock"));
}

TEST_F(UpgradeTest, CriticalChanceLevel500OpensCriticalDamageOnly) {
  h.store().SetInt(Key(CriPer().btnSaveName, "_level"), 499);
  h.Reload();
  Boot();
  SetGold(BigNumber(1000000000));
  h.StepSeconds(0.55f);
  EXPECT_TRUE(Shown("UpgradeCriAtkLock"));
  Tap("UpgradeCriPerBtn");
  EXPECT_EQ(CriPer().level, 500);
  EXPECT_FALSE(Shown("UpgradeCriAtkLock"));
  EXPECT_TRUE(Shown("UpgradeDouPerLock"));
  EXPECT_TRUE(Shown("UpgradeDouAtkLock"));
}

// ---- stored state ----

TEST_F(UpgradeTest, PurchasesAreStoredAtOnceAndSurviveARestart) {
  Boot();
  SetGold(BigNumber(1000000));
  for (int i = 0; i < 3; ++i) Tap("UpgradeAttackBtn");
  for (int i = 0; i < 2; ++i) Tap("UpgradeCriPerBtn");
  const std::string atk = Attack().btnSaveName, cri = CriPer().btnSaveName;
  EXPECT_EQ(h.store().GetInt(Key(atk, "_level"), 0), 4);
  EXPECT_EQ(h.store().GetString(Key(atk, "_value"), ""), "4");
  EXPECT_EQ(h.store().GetString(Key(atk, "_cost"), ""), Attack().currentCostBig.ToString());
  EXPECT_EQ(h.store().GetInt(Key(cri, "_level"), 0), 3);
  EXPECT_EQ(h.store().GetFloat(Key(cri, "_value"), -1), 0.01f + 0.01f);
  const std::string atkCost = Attack().currentCostBig.ToString();
  const std::string criCost = CriPer().currentCostBig.ToString();
  const BigNumber gold = Gold();

  h.Reload();
  Boot();
  EXPECT_EQ(Attack().level, 4);
  EXPECT_EQ(Attack().currentValueBig, BigNumber(4));
  EXPECT_EQ(Attack().currentCostBig.ToString(), atkCost);
  EXPECT_EQ(Label("UpgradeAttackLevel"), "Lv 4");
  EXPECT_EQ(Label("UpgradeAttackValue"), "4");
  EXPECT_EQ(CriPer().level, 3);
  EXPECT_EQ(Label("UpgradeCriPerValue"), "0.02%");
  EXPECT_EQ(CriPer().currentCostBig.ToString(), criCost);
  EXPECT_EQ(CriAtk().level, 1);
  EXPECT_EQ(Gold(), gold);
}

struct CorruptCase {
  const char* suffix;
  bool percentButton;
  const char* text;  // stored as text unless it is a number for an int or float key
  int intValue;
  float floatValue;
};

TEST(UpgradeStore, UnreadableStoredValuesReadAsFreshValuesAndStayStoredUntilTheNextPurchase) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const CorruptCase cases[] = {
      {"_cost", false, "12x4", 0, 0}, {"_value", false, "", 0, 0}, {"_cost", false, "-500", 0, 0},
      {"_level", false, nullptr, -3, 0}, {"_cost", true, "1e9", 0, 0}, {"_value", true, nullptr, 0, nan},
      {"_value", true, nullptr, 0, -2.0f},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(std::string(c.percentButton ? "chance " : "attack ") + c.suffix);
    UpgradeScene u;
    PlayHarness& fresh = u.h;
    const std::string k =
        UpgradeScene::Key(c.percentButton ? u.CriPer().btnSaveName : u.Attack().btnSaveName, c.suffix);
    if (c.text) fresh.store().SetString(k, c.text);
    else if (std::string(c.suffix) == "_level") fresh.store().SetInt(k, c.intValue);
    else fresh.store().SetFloat(k, c.floatValue);
    fresh.Reload();
    u.Boot();
    if (c.percentButton) {
      PercentButton& b = u.CriPer();
      EXPECT_EQ(b.level, 1);
      EXPECT_EQ(b.currentValuefloat, 0.0f);
      EXPECT_EQ(b.currentCostBig.ToString(), b.startCurrentCost);
    } else {
      AttackButton& b = u.Attack();
      EXPECT_EQ(b.level, 1);
      EXPECT_EQ(b.currentValueBig, BigNumber(b.startCurrentValue));
      EXPECT_EQ(b.currentCostBig.ToString(), b.startCurrentCost);
    }
    if (c.text) {
      EXPECT_EQ(fresh.store().GetString(k, "?"), c.text) << "left alone until the next purchase";
    }
  }
}

// Value and price follow from the level: an unreadable or differing stored one (a purchase cut
// short, an edit) is rebuilt from the level as the purchases grew it, and the next purchase goes
// on from there instead of from the fresh-game value.
struct RebuildCase {
  const char* what;
  bool percentButton;
  const char* suffix;
  const char* text;  // stored as text, else the float below
  float floatValue;
};

TEST(UpgradeStore, ValueAndPriceAreRebuiltFromTheLevel) {
  const RebuildCase cases[] = {
      {"unreadable value at level 137", false, "_value", "", 0},
      {"value reset to 2", false, "_value", "2", 0},
      {"cheap price", false, "_cost", "1", 0},
      {"price of the level before", false, "_cost", "200", 0},
      {"chance negative", true, "_value", nullptr, -2.0f},
      {"chance a step behind", true, "_value", nullptr, 1.35f},
      {"chance price unreadable", true, "_cost", "12x4", 0},
  };
  for (const RebuildCase& c : cases) {
    SCOPED_TRACE(c.what);
    UpgradeScene u;
    u.Boot();
    u.SetGold(*BigNumber::Parse("1" + std::string(60, '0')));
    // Level 137 the way purchases reach it.
    for (int i = 0; i < 136; ++i) c.percentButton ? u.CriPer().PurchaseUpgrade() : u.Attack().PurchaseUpgrade();
    const std::string saveName = c.percentButton ? u.CriPer().btnSaveName : u.Attack().btnSaveName;
    const BigNumber value = u.Attack().currentValueBig, cost = c.percentButton ? u.CriPer().currentCostBig
                                                                               : u.Attack().currentCostBig;
    const float chance = u.CriPer().currentValuefloat;
    const std::string k = UpgradeScene::Key(saveName, c.suffix);
    if (c.text) u.h.store().SetString(k, c.text);
    else u.h.store().SetFloat(k, c.floatValue);
    pf::log::ClearHistory();
    u.h.Reload();
    u.Boot();
    EXPECT_EQ(pf::log::CountContaining(k), 1) << "one message naming the key";
    if (c.percentButton) {
      EXPECT_EQ(u.CriPer().level, 137);
      EXPECT_EQ(u.CriPer().currentValuefloat, chance);
      EXPECT_EQ(u.CriPer().currentCostBig, cost);
      u.CriPer().PurchaseUpgrade();
      EXPECT_EQ(u.h.store().GetFloat(k.substr(0, k.size() - std::string(c.suffix).size()) + "_value", -1),
                chance + 0.01f);
    } else {
      EXPECT_EQ(u.Attack().level, 137);
      EXPECT_EQ(u.Attack().currentValueBig, value);
      EXPECT_EQ(u.Attack().currentCostBig, cost);
      EXPECT_EQ(u.Label("UpgradeAttackValue"), "137");
      u.Attack().PurchaseUpgrade();
      EXPECT_EQ(u.h.store().GetInt(UpgradeScene::Key(saveName, "_level"), 0), 138);
      EXPECT_EQ(u.h.store().GetString(UpgradeScene::Key(saveName, "_value"), ""), "138");
    }
  }
}

TEST(UpgradeStore, StoredLevelOutsideOneToTheLastReadsTheNearerEnd) {
  const std::pair<int, int> cases[] = {{std::numeric_limits<int>::max(), 10000}, {10001, 10000}, {-5, 1}, {0, 1}};
  for (const auto& [stored, read] : cases) {
    SCOPED_TRACE(stored);
    UpgradeScene u;
    ASSERT_EQ(u.Attack().maxlevel, 10000);
    u.h.store().SetInt(UpgradeScene::Key(u.Attack().btnSaveName, "_level"), stored);
    u.h.Reload();
    u.Boot();
    EXPECT_EQ(u.Attack().level, read);
    EXPECT_EQ(u.Attack().currentValueBig, BigNumber(read));
    u.SetGold(*BigNumber::Parse("1" + std::string(200, '0')));
    u.Attack().PurchaseUpgrade();
    EXPECT_EQ(u.Attack().level, read == 10000 ? 10000 : read + 1) << "the last level buys nothing";
  }
}

// ---- the quest hook ----

TEST_F(UpgradeTest, PurchasesCallTheQuestHookOnlyWhenTheQuestTypeNamesTheirWord) {
  Boot();
  QuestManager& q = *QuestManager::instance;
  ASSERT_EQ(q.attackButton, &Attack());
  ASSERT_EQ(q.criperBUtton, &CriPer());
  q.currentQuest(0);
  SetGold(BigNumber(1000000));
  h.StepSeconds(0.55f);

  struct HookCase {
    const char* questType;
    const char* bought;  // button pressed
    int expected;        // the quest's progress afterwards; 0 = no hook call
  };
  const HookCase cases[] = {
      {"attack", "UpgradeCriPerBtn", 0},  // a chance purchase tests "criper" and "douper" only
      {"attack", "UpgradeAttackBtn", 2},
      {"criper", "UpgradeAttackBtn", 0},
      {"criper", "UpgradeCriPerBtn", 3},
      {"enemy", "UpgradeAttackBtn", 0},
      {"", "UpgradeCriPerBtn", 0},  // before the first quest is shown
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(std::string(c.questType) + " / " + c.bought);
    q.quests = {Quest{"goal", 0, 1000, 10, QuestType::attack}};
    q.QuestTypeStr = c.questType;
    Tap(c.bought);
    EXPECT_EQ(q.quests[0].questCurrent, c.expected);
  }
  // Any of the three attack-type buttons measures the button the quest names.
  q.quests = {Quest{"goal", 0, 1000, 10, QuestType::douatk}};
  q.QuestTypeStr = "douatk";
  Tap("UpgradeAttackBtn");
  EXPECT_EQ(q.quests[0].questCurrent, DouAtk().level);
}

// ---- what the fight reads ----

TEST_F(UpgradeTest, TheWarriorHitsWithTheBoughtAttack) {
  Attack().startCurrentCost = "100";
  Attack().percent = 0;
  Boot();
  SetGold(BigNumber(1000000));
  for (int i = 0; i < 9; ++i) Tap("UpgradeAttackBtn");
  ASSERT_EQ(Attack().currentValueBig, BigNumber(10));
  EnemyInfo* enemy = h.StepUntilTarget();
  ASSERT_NE(enemy, nullptr);
  h.Step();
  EXPECT_EQ(h.warrior().attackPower, BigNumber(10));
  const BigNumber full = enemy->current;
  for (int i = 0; i < 120 && enemy->current == full; ++i) h.Step();
  // 10 x 3 under the attack buff, less half the stage's defence of 2.
  EXPECT_EQ(full - enemy->current, BigNumber(29));
}

TEST_F(UpgradeTest, APurchasePulsesTheBuyButtonAndItSettlesBack) {
  Boot();
  ImageScaler& pulse = *Attack().imageScaler;
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(pulse.scale(), pulse.minSize);
  SetGold(BigNumber(1000000));
  Tap("UpgradeAttackBtn");
  EXPECT_GT(pulse.scale(), pulse.minSize);
  float top = 0;
  for (int i = 0; i < 120; ++i) {
    h.Step();
    top = std::max(top, pulse.scale());
  }
  EXPECT_FLOAT_EQ(top, pulse.maxSize);
  EXPECT_FLOAT_EQ(pulse.scale(), pulse.minSize);
  EXPECT_FLOAT_EQ(Attack().upgradeBtn->gameObject->transform.localScale.x, pulse.minSize);
}

// ---- bulk buy ----

// The sum of `n` prices from `start`, grown one level at a time as single purchases pay them.
BigNumber SumOfPrices(const char* start, int percent, int n) {
  BigNumber price = *BigNumber::Parse(start), sum(0);
  for (int i = 0; i < n; ++i) {
    sum = sum + price;
    price = price + (price / BigNumber(100)) * BigNumber(percent);
  }
  return sum;
}

TEST(BulkPrice, CountsLevelsUpToTheAmountTheLastLevelOrTheGold) {
  struct Case {
    int level, maxlevel, want;
    int64_t gold;
    int levels;
    BigNumber cost;
  } cases[] = {
      {1, 10000, 10, 0, 10, SumOfPrices("200", 3, 10)},                 // the price of ten, whatever the gold
      {9995, 10000, 100, 0, 5, SumOfPrices("200", 3, 5)},               // only five levels are left
      {10000, 10000, 10, 1000000, 0, BigNumber(200)},                   // none left: the price, no level
      {1, 10000, 0, 199, 1, BigNumber(200)},                            // the most, none affordable: one shown
      {1, 10000, 0, 1235, 5, SumOfPrices("200", 3, 5)},                 // 200+206+212+218+224 = 1060; 230 more is 1290
      {1, 10000, 0, 1290, 6, SumOfPrices("200", 3, 6)},                 // exactly enough for the sixth
      {1, 3, 0, 1000000, 2, SumOfPrices("200", 3, 2)},                  // the most stops at the last level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " want " << c.want << " gold " << c.gold);
    const LevelsPrice p = PriceOfLevels(BigNumber(200), 3, c.level, c.maxlevel, c.want, BigNumber(c.gold));
    EXPECT_EQ(p.levels, c.levels);
    EXPECT_EQ(p.cost, c.cost);
  }
}

TEST_F(UpgradeTest, TheChooserSetsWhatAPressBuysAndShowsItsWholePrice) {
  Attack().percent = 3;  // prices that tell the levels apart
  Boot();
  const BigNumber gold(100000);
  SetGold(gold);
  Tap("BulkBuyButton");  // x1 -> x10
  h.StepSeconds(0.6f);
  EXPECT_EQ(Label("BulkBuyLabel"), "×10");
  EXPECT_EQ(BulkBuy::instance->amount(), BulkAmount::Ten);
  const BigNumber ten = SumOfPrices("200", 3, 10);
  EXPECT_EQ(Label("UpgradeAttackCost"), BigIntegerCtrl_global::bigInteger->ChangeMoney(ten.ToString()));
  EXPECT_EQ(Label("UpgradeAttackLevel"), "Lv 1 +10");
  Tap("UpgradeAttackBtn");
  EXPECT_EQ(Attack().level, 11);
  EXPECT_EQ(Attack().currentValueBig, BigNumber(11));
  EXPECT_EQ(Gold(), gold - ten) << "exactly the ten prices";
  EXPECT_EQ(h.store().GetInt(Key("AttackButton", "_level"), 0), 11);
  EXPECT_EQ(h.store().GetString(Key("AttackButton", "_cost"), ""), PriceAt(BigNumber(200), 3, 11).ToString());

  // Ten that the gold does not pay for in full: nothing at all, and the button says so.
  SetGold(SumOfPrices("200", 3, 15) - ten - BigNumber(1));
  h.StepSeconds(0.6f);
  EXPECT_FALSE(Attack().upgradeBtn->interactable);
  ShowCounter& warnings = WatchWarnings();
  Attack().PurchaseUpgrade();
  EXPECT_EQ(Attack().level, 11);
  EXPECT_EQ(warnings.shown, 1);

  // Max: as many as the gold pays for; the choice survives a restart.
  Tap("BulkBuyButton");  // x100
  Tap("BulkBuyButton");  // Max
  h.StepSeconds(0.6f);
  EXPECT_EQ(Label("UpgradeAttackLevel"), "Lv 11 +4");
  Attack().PurchaseUpgrade();
  EXPECT_EQ(Attack().level, 15);
  EXPECT_LT(Gold(), Attack().currentCostBig);
  h.Reload();
  Boot();
  EXPECT_EQ(BulkBuy::instance->amount(), BulkAmount::Most);
  EXPECT_EQ(Label("BulkBuyLabel"), "Max");
}

TEST_F(UpgradeTest, AHoldRepeatsTheChosenAmount) {
  Boot();
  BulkBuy::instance->SetAmount(BulkAmount::Ten);
  SetGold(BigNumber(int64_t{1} << 40));
  ASSERT_TRUE(h.world().Press("UpgradeAttackBtn"));
  h.StepSeconds(0.45f);
  EXPECT_EQ(Attack().level, 1) << "a press is not a tap before its release";
  h.StepSeconds(0.1f);  // past half a second: ten levels on every frame
  const int held = Attack().level;
  EXPECT_GE(held, 21);
  EXPECT_EQ((held - 1) % 10, 0);
  ASSERT_TRUE(h.world().Release("UpgradeAttackBtn"));
  h.Step();
  EXPECT_EQ((Attack().level - 1) % 10, 0);
}

TEST_F(UpgradeTest, ShiftWithAKeyBuysTheMostWhateverIsChosen) {
  Attack().percent = 3;  // prices that tell the levels apart
  Boot();
  BulkBuy::instance->SetAmount(BulkAmount::Hundred);  // a hundred cost more than the gold
  SetGold(SumOfPrices("200", 3, 7) + BigNumber(5));
  h.StepSeconds(0.6f);
  ASSERT_FALSE(Attack().upgradeBtn->interactable);
  auto& engine = h.world().engine();
  engine.PushKey(pf::Key::Shift);
  engine.PushKey(pf::Key::Digit1);
  engine.PushKeyUp(pf::Key::Digit1);
  h.Step();
  EXPECT_EQ(Attack().level, 8);
  EXPECT_EQ(Gold(), BigNumber(5));
  engine.PushKeyUp(pf::Key::Shift);
  SetGold(BigNumber(int64_t{1} << 40));
  h.StepSeconds(0.6f);
  engine.PushKey(pf::Key::Digit1);  // without Shift: the chosen hundred
  engine.PushKeyUp(pf::Key::Digit1);
  h.Step();
  EXPECT_EQ(Attack().level, 108);
}

TEST(ImageScalerRule, GrowsToItsMaximumThenShrinksToItsMinimumAndRests) {
  pf::headless::World w;
  w.engine().RegisterScene("Empty", [](pf::Scene&) {});
  w.engine().LoadSceneNow("Empty");
  auto* s = w.scene().CreateObject("Pulse")->AddComponent<ImageScaler>();  // 0.1 a second, 0.8 to 1.2
  w.StepSeconds(1.0f);
  EXPECT_NEAR(s->scale(), 0.9f, 1e-3f) << "at rest it shrinks";
  w.StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(s->scale(), 0.8f);
  s->Pulse();
  w.StepSeconds(3.0f);
  EXPECT_NEAR(s->scale(), 1.1f, 1e-3f);
  w.StepSeconds(2.0f);  // reaches 1.2 after 4 s, stops growing, shrinks again
  EXPECT_FALSE(s->isIncreasing);
  EXPECT_NEAR(s->scale(), 1.1f, 1e-2f);
  EXPECT_FLOAT_EQ(s->gameObject->transform.localScale.y, s->scale());
}

}  // namespace
}  // namespace clockout
