// The fight on the real Play_01 scene: the damage of a hit, chance rolls, kill gold, the enemy
// pool, the swing that lands through the weapon's trigger, and the combat effects.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "board/build_data_controller.h"
#include "combat/atk_collider.h"
#include "combat/auto_controller.h"
#include "combat/bg_scrolling.h"
#include "combat/damage_list_ctrl.h"
#include "combat/damage_text.h"
#include "combat/enemy_move.h"
#include "combat/percent_manager.h"
#include "core/big_integer_ctrl_global.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "progression/quest_manager.h"
#include "tests/play_harness.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"
#include "upgrades/percent_button.h"

namespace clockout {
namespace {

using testing::PlayHarness;
using pf::BigNumber;

constexpr int kMiss = 10000000;  // the worst draw of a chance roll
constexpr int kSure = 1;         // the best draw

BigNumber Big(const std::string& s) { return *BigNumber::Parse(s); }

// A scene on its first frame, with one enemy handed out as the warrior's target and every input
// of the damage formula at zero.
class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Step();  // first frame: pools made, buffs switched on
    h.pool().OnClickCreate(0);
    enemy = h.FirstActiveEnemy();
    ASSERT_NE(enemy, nullptr);
    enemy->max = enemy->current = Big("1000000000");
    SearchWarriorCtrl& w = h.warrior();
    w.target = enemy;
    w.atkbuffbool = false;
    w.criticalPower = w.doublePower = BigNumber(0);
    w.weaponHold = w.weaponEquip = BigNumber(0);
    BuildDataController::instance->buildAtk = 0;
    h.enemyLevel().defenseValueBig = BigNumber(0);
    w.percentButton[0]->currentValuefloat = 0;
    w.percentButton[1]->currentValuefloat = 0;
  }
  // Lands one hit and returns the HP it took.
  BigNumber Hit() {
    BigNumber before = enemy->current;
    h.warrior().TargetDamaged_Call();
    return before - enemy->current;
  }
  // The number shown for the last hit (the pool hands out in list order).
  DamageText* LastNumber() {
    DamageText* last = nullptr;
    for (pf::GameObject* o : h.warrior().damageListCtrl->objectList)
      if (o->activeSelf()) last = o->GetComponent<DamageText>();
    return last;
  }
  PlayHarness h;
  EnemyInfo* enemy = nullptr;
};

struct DamageCase {
  const char* name;
  int attack, critical, doubleCritical;
  int weaponHold, weaponEquip, buildAtk;
  bool criticalRoll, doubleRoll, atkbuff;
  int defense;
  const char* expected;
  bool criticalColour;
};

TEST_F(HitTest, DamageFormula) {
  const DamageCase cases[] = {
      {"plain", 150, 0, 0, 0, 0, 0, false, false, false, 0, "150", false},
      {"defence halved", 150, 0, 0, 0, 0, 0, false, false, false, 10, "145", false},
      {"bonus of a truncated hundredth", 150, 0, 0, 10, 5, 5, false, false, false, 0, "170", false},
      {"no bonus below 100", 99, 0, 0, 40, 40, 20, false, false, false, 0, "99", false},
      {"the weapons' bonus without the building's", 150, 0, 0, 40, 40, 0, false, false, false, 0, "230", false},
      {"attack buff", 100, 0, 0, 0, 0, 0, false, false, true, 0, "300", false},
      {"buff after bonus, before defence", 150, 0, 0, 0, 20, 0, false, false, true, 4, "508", false},
      {"critical", 100, 50, 25, 0, 0, 0, true, false, false, 0, "150", true},
      {"double critical", 100, 50, 25, 0, 0, 0, true, true, false, 0, "175", true},
      {"double critical, bonus and buff", 1000, 500, 250, 100, 0, 0, true, true, true, 0, "10350", true},
      {"weaker than half the defence", 3, 0, 0, 0, 0, 0, false, false, false, 10, "0", false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    SearchWarriorCtrl& w = h.warrior();
    w.attackPower = BigNumber(c.attack);
    w.criticalPower = BigNumber(c.critical);
    w.doublePower = BigNumber(c.doubleCritical);
    w.weaponHold = BigNumber(c.weaponHold);
    w.weaponEquip = BigNumber(c.weaponEquip);
    BuildDataController::instance->buildAtk = c.buildAtk;
    w.atkbuffbool = c.atkbuff;
    h.enemyLevel().defenseValueBig = BigNumber(c.defense);
    w.percentButton[0]->currentValuefloat = 50;
    w.percentButton[1]->currentValuefloat = 50;
    h.random().PushInt(c.criticalRoll ? kSure : kMiss);
    if (c.criticalRoll) h.random().PushInt(c.doubleRoll ? kSure : kMiss);

    EXPECT_EQ(Hit(), Big(c.expected));
    DamageText* number = LastNumber();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->numberText->text, BigIntegerCtrl_global::bigInteger->ChangeMoney(c.expected));
    EXPECT_EQ(number->numberText->color, number->ColorList[c.criticalColour ? 1 : 0]);
    number->FalseTextObject();
  }
}

TEST_F(HitTest, NoCriticalWithoutACriticalRoll) {
  SearchWarriorCtrl& w = h.warrior();
  w.attackPower = BigNumber(100);
  w.criticalPower = BigNumber(1000);
  w.doublePower = BigNumber(10000);
  w.percentButton[0]->currentValuefloat = 0;
  w.percentButton[1]->currentValuefloat = 100;
  for (int i = 0; i < 20; ++i) {
    h.random().PushInt(kSure);  // even the best draw fails at 0 %
    EXPECT_EQ(Hit(), BigNumber(100));
    if (DamageText* n = LastNumber()) n->FalseTextObject();
  }
  // A failed critical roll draws nothing for the double: the next queued draw is still there
  // for the next hit's critical roll.
  w.percentButton[0]->currentValuefloat = 50;
  w.percentButton[1]->currentValuefloat = 50;
  h.random().PushInt(kMiss);
  h.random().PushInt(kSure);
  h.random().PushInt(kMiss);
  EXPECT_EQ(Hit(), BigNumber(100));
  EXPECT_EQ(Hit(), BigNumber(1100));  // critical on the second draw, double missed on the third
}

TEST_F(HitTest, AHitNeverHeals) {
  h.warrior().attackPower = BigNumber(1);
  h.enemyLevel().defenseValueBig = BigNumber(1000);
  BigNumber before = enemy->current;
  h.warrior().TargetDamaged_Call();
  EXPECT_EQ(enemy->current, before);
  EXPECT_EQ(LastNumber()->numberText->text, "0");
}

// Equal hits show the text of the first; the shown form follows the player's notation at once.
TEST_F(HitTest, TheNumberOfAnEqualHitFollowsTheNotation) {
  h.warrior().attackPower = BigNumber(int64_t{123456789});
  auto& f = *BigIntegerCtrl_global::bigInteger;
  const struct {
    Notation notation;
    const char* text;
  } shows[] = {{Notation::Short, "123.456B"}, {Notation::Short, "123.456B"}, {Notation::Korean, "1억 2345만"},
               {Notation::Korean, "1억 2345만"}, {Notation::English, "123.456M"}, {Notation::Scientific, "1.23e8"}};
  for (const auto& c : shows) {
    f.SetNotation(c.notation);
    EXPECT_EQ(Hit(), BigNumber(int64_t{123456789}));
    EXPECT_EQ(LastNumber()->numberText->text, c.text);
    LastNumber()->FalseTextObject();
  }
  h.warrior().attackPower = BigNumber(1500);
  Hit();
  EXPECT_EQ(LastNumber()->numberText->text, "1.50e3");  // another damage, the same notation
}

TEST_F(HitTest, HitOnDeadOrMissingTargetDoesNothing) {
  h.warrior().attackPower = BigNumber(5);
  enemy->current = BigNumber(0);
  h.warrior().TargetDamaged_Call();
  EXPECT_EQ(enemy->current, BigNumber(0));
  EXPECT_EQ(LastNumber(), nullptr);
  h.warrior().target = nullptr;
  h.warrior().TargetDamaged_Call();  // no target: nothing, no crash
  EXPECT_EQ(LastNumber(), nullptr);
}

TEST(ChanceRoll, SucceedsWithTheGivenShareOfTenMillion) {
  struct Case {
    float percent;
    int draw;
    bool success;
  };
  const Case cases[] = {
      {0, 1, false},           {-5, 1, false},           {0.01f, 1000, true}, {0.01f, 1001, false},
      {50, 5000000, true},     {50, 5000001, false},     {100, kMiss, true},  {250, kMiss, true},
  };
  PlayHarness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.percent << "% with draw " << c.draw);
    h.random().PushInt(c.draw);
    EXPECT_EQ(PercentManager::instance->ChanceResult_Percentage(c.percent), c.success);
  }
}

TEST(AttackSpeed, IntervalAndAnimatorSpeed) {
  struct Case {
    float factor;
    bool speedbuff;
    float rate, animSpeed;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{1, false, 1.5f, 1},     {1, true, 0.75f, 2},     {1.5f, true, 0.5f, 2},
                        {0.8f, false, 1.875f, 1}, {1.5f, false, 1.0f, 1.5f},
                        // unusable factors (an edited save) swing at factor 1
                        {0, false, 1.5f, 1},      {-2, true, 0.75f, 2},    {inf, false, 1.5f, 1},
                        {nan, true, 0.75f, 2},
                        // beyond the factor where hits land (an edited save): clamped to it
                        {20, false, 0.5f, 2},     {20, true, 0.25f, 2}};
  PlayHarness h;
  for (const Case& c : cases) {
    SearchWarriorCtrl& w = h.warrior();
    w.speedbuffbool = c.speedbuff;
    w.SetAttackSpeed(c.factor);
    EXPECT_FLOAT_EQ(w.attackRate, c.rate) << c.factor;
    EXPECT_FLOAT_EQ(w.anim->GetFloat("AttackSpeed"), c.animSpeed) << c.factor;
  }
}

// ---- kills and gold ----

struct GoldCase {
  const char* name;
  int base, shieldHold, shieldEquip, buildGold;
  bool goldbuff;
  int expected;
};

TEST_F(HitTest, KillPaysGoldIntoTheStoreOnce) {
  const GoldCase cases[] = {
      {"shield, building and buff", 250, 10, 10, 10, true, 930},
      {"no buff", 250, 20, 0, 10, false, 310},
      {"no bonus below 100", 99, 50, 50, 50, true, 297},
      {"nothing", 100, 0, 0, 0, false, 100},
  };
  SearchWarriorCtrl& w = h.warrior();
  w.attackPower = BigNumber(1000);
  for (const GoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    enemy->max = enemy->current = BigNumber(500);
    h.enemyLevel().norGetgoldBig = BigNumber(c.base);
    w.shieldHold = BigNumber(c.shieldHold);
    w.shieldEquip = BigNumber(c.shieldEquip);
    BuildDataController::instance->buildGold = c.buildGold;
    w.goldbuffbool = c.goldbuff;
    BigNumber before = h.StoredGold();
    h.warrior().TargetDamaged_Call();  // overkill: HP -500
    h.warrior().TargetDamaged_Call();  // a dead enemy pays nothing more
    EXPECT_EQ(h.StoredGold() - before, BigNumber(c.expected));
    EXPECT_EQ(enemy->slider->value(), 0);
  }
}

// A boss is paid from the stage it clears, before the rise; bosses and normal enemies count for an
// "enemy" quest, and for no other quest type.
TEST_F(HitTest, BossKillPaysTheStageBeingClearedAndKillsCountOnlyForEnemyQuests) {
  SearchWarriorCtrl& w = h.warrior();
  QuestManager& quests = *QuestManager::instance;
  w.attackPower = BigNumber(1000000);
  w.shieldHold = BigNumber(30);
  w.goldbuffbool = true;
  EnemyButton& lv = h.enemyLevel();
  lv.bossGetgoldBig = BigNumber(250);
  lv.bossHpValueBig = BigNumber(500);
  EnemyInfo* boss = EnemyDataController::instance->BossEnemy->GetComponent<EnemyInfo>();

  quests.QuestTypeStr = "enemy";
  const int kills = quests.currentEnemy();
  const BigNumber before = h.StoredGold();
  EnemyDataController::instance->OnClickbtn_BossCall();
  w.target = boss;
  Hit();
  EXPECT_EQ(h.StoredGold() - before, BigNumber(930)) << "(250 + 2 x 30) x 3, not from the risen 410";
  EXPECT_EQ(lv.bossGetgoldBig, BigNumber(410));
  EXPECT_EQ(quests.currentEnemy(), kills + 1);

  for (const char* type : {"stage", "build", ""}) {
    SCOPED_TRACE(type);
    quests.QuestTypeStr = type;
    enemy->gameObject->SetActive(true);
    enemy->max = enemy->current = BigNumber(10);
    w.target = enemy;
    Hit();
    EXPECT_FALSE(enemy->current > BigNumber(0));
    EXPECT_EQ(quests.currentEnemy(), kills + 1);
  }
}

TEST_F(HitTest, HpBarShowsTruncatedPercent) {
  enemy->max = enemy->current = BigNumber(1000);
  enemy->OnDamaged("999");
  EXPECT_EQ(enemy->current, BigNumber(1));
  EXPECT_EQ(enemy->Bigvalue, BigNumber(0));
  EXPECT_EQ(enemy->slider->value(), 0);
  enemy->max = enemy->current = BigNumber(1000);
  enemy->OnDamaged("1");
  EXPECT_EQ(enemy->slider->value(), 99);
}

TEST(EnemyPool, FullPoolIgnoresTheRequest) {
  PlayHarness h;
  h.Step();
  for (int i = 0; i < EnemyListCtrl::kPoolSize; ++i) {
    ASSERT_NE(h.pool().GetPoolObj_A(), nullptr);
    h.pool().OnClickCreate(0);
  }
  EXPECT_EQ(h.ActiveEnemies(), 5);
  EXPECT_EQ(h.pool().GetPoolObj_A(), nullptr);
  h.pool().OnClickCreate(0);
  EXPECT_EQ(h.ActiveEnemies(), 5);
  h.pool().OnClickEnemyOff();
  EXPECT_EQ(h.ActiveEnemies(), 0);
}

TEST(EnemyPool, SpawnedEnemyWalksInAtFullHpAndStops) {
  PlayHarness h;
  h.Step();
  h.enemyLevel().norHpValueBig = BigNumber(777);
  h.pool().OnClickCreate(0);
  EnemyInfo* e = h.FirstActiveEnemy();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->current, BigNumber(777));
  EXPECT_EQ(e->gameObject->tag, "Untagged");
  auto* mover = e->gameObject->GetComponent<EnemyMove>();
  EXPECT_TRUE(mover->Movebool);
  EXPECT_EQ(e->transform().position().x, mover->StartSpots->transform.position().x);
  h.warrior().gameObject->SetActive(false);  // let it walk the whole way undisturbed
  h.StepSeconds(5);
  EXPECT_FALSE(mover->Movebool);
  EXPECT_NEAR(e->transform().position().x, mover->EndSpots->transform.position().x, 0.1f);
}

// ---- the fight as it runs ----

// Frames of the first `seconds` of the scene at which a swing started (the warrior set its next
// attack time) and at which the first enemy's HP changed.
struct FightLog {
  std::vector<uint64_t> swings, hits;
  EnemyInfo* enemy = nullptr;
};
FightLog Watch(PlayHarness& h, float seconds) {
  FightLog log;
  BigNumber last(-1);
  float nextAttack = h.warrior().nextAttackTime;
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    h.Step();
    if (h.warrior().nextAttackTime != nextAttack) log.swings.push_back(pf::Time::frameCount);
    nextAttack = h.warrior().nextAttackTime;
    EnemyInfo* e = h.FirstActiveEnemy();
    if (!e) continue;
    if (last != BigNumber(-1) && e->current != last) log.hits.push_back(pf::Time::frameCount);
    last = e->current;
    log.enemy = e;
  }
  return log;
}

TEST(Fight, SwingLandsThroughTheWeaponOnTheAttackRhythm) {
  PlayHarness h;
  FightLog log = Watch(h, 12);
  ASSERT_NE(log.enemy, nullptr);
  ASSERT_GE(log.swings.size(), 8u);
  // A swing every 0.75 s under the speed buff (45 frames).
  for (size_t i = 1; i < log.swings.size(); ++i)
    EXPECT_NEAR(double(log.swings[i] - log.swings[i - 1]), 45.0, 1.0) << i;
  // Exactly one hit lands within each swing, before the next one starts.
  ASSERT_EQ(log.hits.size(), log.swings.size());
  for (size_t i = 0; i < log.hits.size(); ++i) {
    EXPECT_GT(log.hits[i], log.swings[i]) << i;
    if (i + 1 < log.swings.size()) {
      EXPECT_LT(log.hits[i], log.swings[i + 1]) << i;
    }
  }
  // Attack 1, tripled by the permanent buff, less half the defence of 2.
  EXPECT_EQ(log.enemy->max - log.enemy->current, BigNumber(2 * static_cast<int>(log.hits.size())));
  EXPECT_EQ(log.enemy->gameObject->tag, "Enemy");
}

// An edited save with a speed factor of 0, below 0 or infinite: the swings and hits go on at factor 1, and the
// stored value is left as it is.
TEST(AttackSpeed, UnusableStoredFactorKeepsTheFightGoing) {
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    PlayHarness h;
    h.Step(2);  // the speed building has set its factor; then the save is edited
    h.store().SetFloat("AnimSpeed_ClockOut", bad);
    FightLog log = Watch(h, 6);
    ASSERT_GE(log.swings.size(), 4u);
    for (size_t i = 1; i < log.swings.size(); ++i)
      EXPECT_NEAR(double(log.swings[i] - log.swings[i - 1]), 45.0, 1.0) << i;
    EXPECT_EQ(log.hits.size(), log.swings.size());
    EXPECT_EQ(h.store().GetFloat("AnimSpeed_ClockOut", 1), bad);
  }
}

TEST(Fight, NoContactNoDamage) {
  PlayHarness h;
  h.Step();
  h.scene().Find("Weapon")->GetComponent<pf::SphereCollider>()->SetEnabled(false);
  FightLog log = Watch(h, 8);
  ASSERT_NE(log.enemy, nullptr);
  EXPECT_GE(log.swings.size(), 5u);
  EXPECT_TRUE(log.hits.empty());
  EXPECT_EQ(log.enemy->current, log.enemy->max);
  // The swings still armed the weapon: it stays armed until it touches an enemy.
  EXPECT_TRUE(h.scene().Find("Weapon")->GetComponent<AtkCollider>()->atkbool);
}

TEST(Fight, AutoSwitchOffKeepsTheTargetButStopsTheSwings) {
  PlayHarness h;
  ASSERT_NE(h.StepUntilTarget(), nullptr);
  ASSERT_TRUE(h.world().Click("AutoButton"));
  h.Step();
  EXPECT_FALSE(AutoController::instance->autobool);
  EXPECT_FALSE(AutoController::instance->Objecton->activeSelf());
  EXPECT_TRUE(AutoController::instance->Objectoff->activeSelf());
  h.StepSeconds(1);  // the swing already started may still land
  EnemyInfo* enemy = h.warrior().target;
  ASSERT_NE(enemy, nullptr);
  BigNumber hp = enemy->current;
  h.StepSeconds(5);
  EXPECT_EQ(h.warrior().target, enemy);
  EXPECT_EQ(enemy->current, hp);
  ASSERT_TRUE(h.world().Click("AutoButton"));
  h.StepSeconds(2);
  EXPECT_TRUE(AutoController::instance->autobool);
  EXPECT_TRUE(AutoController::instance->Objecton->activeSelf());
  EXPECT_LT(enemy->current, hp);
}

TEST(Fight, KillPaysTheStoreShowsInTheHudAndSendsTheNextEnemy) {
  PlayHarness h;
  h.Step();
  h.enemyLevel().norHpValueBig = BigNumber(4);  // two hits
  EnemyInfo* first = nullptr;
  for (int i = 0; i < 600 && h.warrior().kills() == 0; ++i) {
    h.Step();
    if (!first) first = h.FirstActiveEnemy();
  }
  ASSERT_EQ(h.warrior().kills(), 1);
  ASSERT_NE(first, nullptr);
  // Normal gold 100 with the starting shield's 1 % hold and 5 % equip bonus (106), tripled by
  // the permanent gold buff.
  EXPECT_EQ(h.StoredGold(), BigNumber(5318));
  // The dead one went back to the pool and, first in line, comes in again as the next enemy.
  EXPECT_EQ(h.ActiveEnemies(), 1);
  EXPECT_EQ(h.FirstActiveEnemy(), first);
  EXPECT_EQ(first->current, BigNumber(4));
  EXPECT_TRUE(first->gameObject->GetComponent<EnemyMove>()->Movebool);
  EXPECT_EQ(h.warrior().target, nullptr);
  EXPECT_EQ(MyLevelCtrl::instance->current, BigNumber(100));
  EXPECT_TRUE(h.warrior().bgScrolling2->movebool);
  h.StepSeconds(0.2f);
  EXPECT_FALSE(h.warrior().bgScrolling2->movebool);
  EXPECT_EQ(h.scene().Find("GoldCounterText")->GetComponent<pf::Text>()->text, "5.318A");
}

TEST(Fight, TargetIsTheLastListedWithinTheRadius) {
  PlayHarness h;
  h.Step();
  h.pool().OnClickCreate(0);
  h.pool().OnClickCreate(0);
  SearchWarriorCtrl& w = h.warrior();
  // Distances that floats hold exactly.
  w.transform().SetPosition({0, 2, 0});
  w.attackRadius = 2;
  pf::Vec3 me = w.transform().position();
  pf::GameObject* a = h.pool().objectList[0];
  pf::GameObject* b = h.pool().objectList[1];
  for (pf::GameObject* o : {a, b}) o->GetComponent<EnemyMove>()->Movebool = false;
  a->transform.SetPosition({me.x + 0.5f, me.y, 0});  // nearer, but listed first
  b->transform.SetPosition({me.x + w.attackRadius, me.y, 0});
  h.Step();
  EXPECT_EQ(w.target, b->GetComponent<EnemyInfo>());
  h.Step();
  EXPECT_EQ(w.target, b->GetComponent<EnemyInfo>()) << "exactly the radius away keeps the target";
  b->transform.SetPosition({me.x + w.attackRadius + 0.01f, me.y, 0});
  h.Step();
  EXPECT_EQ(w.target, nullptr) << "a little further drops it";
}

TEST(Stage, RiseGrowsByTheTruncatingPercentagesAndIsStored) {
  PlayHarness h;
  h.Step();
  EnemyButton& lv = h.enemyLevel();
  lv.norHpValueBig = BigNumber(100);
  lv.bossHpValueBig = BigNumber(200);
  lv.norGetgoldBig = BigNumber(10);
  lv.bossGetgoldBig = BigNumber(100);
  lv.defenseValueBig = BigNumber(2);
  EnemyDataController::instance->ImageCount(29);
  lv.PurchaseUpgrade();
  EXPECT_EQ(lv.level, 2);
  EXPECT_EQ(lv.norHpValueBig, BigNumber(150));
  EXPECT_EQ(lv.bossHpValueBig, BigNumber(302));
  EXPECT_EQ(lv.norGetgoldBig, BigNumber(10));
  EXPECT_EQ(lv.bossGetgoldBig, BigNumber(180));
  EXPECT_EQ(lv.defenseValueBig, BigNumber(2));
  EXPECT_EQ(EnemyDataController::instance->ImageCount(), 0);
  EXPECT_EQ(h.scene().Find("StageLevelText")->GetComponent<pf::Text>()->text, "Stage 2");
  h.Reload();
  h.Step();
  // The stage is kept; its values are those of stage 2 grown from the scene's start values.
  EXPECT_EQ(h.enemyLevel().level, 2);
  EXPECT_EQ(h.enemyLevel().bossHpValueBig, BigNumber(300 + 3 * 51));
}

TEST(Stage, FreshGameStartsFromTheSceneValues) {
  PlayHarness h;
  h.Step();
  EXPECT_EQ(h.enemyLevel().level, 1);
  EXPECT_EQ(h.enemyLevel().norHpValueBig, BigNumber(h.enemyLevel().startnorHpValue));
  EXPECT_EQ(h.enemyLevel().defenseValueBig, BigNumber(h.enemyLevel().startdefenseValue));
  EXPECT_EQ(h.scene().Find("StageLevelText")->GetComponent<pf::Text>()->text, "Stage 1");
  EXPECT_EQ(h.warrior().attackButton[0]->currentValueBig, BigNumber(1));
  EXPECT_EQ(h.warrior().percentButton[0]->currentValuefloat, 0.0f);
  EXPECT_TRUE(h.warrior().atkbuffbool && h.warrior().goldbuffbool && h.warrior().speedbuffbool);
}

TEST(Stage, CorruptStoredValueFallsBackToTheStartValue) {
  PlayHarness h;
  const std::string k = h.enemyLevel().btnSaveName + "ClockOut";
  h.store().SetString(k + "_norHpValue", "12x4");
  h.Reload();
  h.Step();
  EXPECT_EQ(h.enemyLevel().norHpValueBig, BigNumber(h.enemyLevel().startnorHpValue));
  EXPECT_EQ(h.store().GetString(k + "_norHpValue"), "12x4") << "left alone until the next save";
}

// ---- combat effects ----

TEST_F(HitTest, DamageNumbersRiseFadeAndHideAndAFullPoolShowsNone) {
  h.warrior().attackPower = BigNumber(7);
  Hit();
  DamageText* n = LastNumber();
  ASSERT_NE(n, nullptr);
  float y0 = n->transform().position().y;
  float a0 = n->numberText->color.a;
  h.StepSeconds(0.4f);
  EXPECT_GT(n->transform().position().y, y0);
  EXPECT_LT(n->numberText->color.a, a0);
  h.StepSeconds(0.5f);
  EXPECT_FALSE(n->gameObject->activeSelf());

  // The fight went on meanwhile: take the enemy back as target, with the test's attack.
  h.warrior().target = enemy;
  h.warrior().attackPower = BigNumber(7);
  for (int i = 0; i < DamageListCtrl::kPoolSize; ++i) Hit();
  EXPECT_EQ(h.warrior().damageListCtrl->GetPoolObj_A(), nullptr);
  EXPECT_EQ(Hit(), BigNumber(7)) << "the hit counts without a number";
}

class BgScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.engine().RegisterScene("Bg", [this](pf::Scene& s) {
      auto* cam = s.CreateObject("Main Camera")->AddComponent<pf::Camera>();
      cam->orthographicSize = 5;
      cam->aspect = 1;  // a screen 10 units wide
      auto* root = s.CreateObject("Layer");
      bg = root->AddComponent<BgScrolling>();
      bg->speed = 1;
      for (float x : {-9.95f, 0.0f, 10.0f}) {
        auto* t = s.CreateObject("Tile", root);
        t->transform.localPosition = {x, 2, 0};
        bg->backgrounds.push_back(t);
      }
    });
    w.engine().LoadSceneNow("Bg");
    w.Step();
  }
  pf::headless::World w;
  BgScrolling* bg = nullptr;
};

TEST_F(BgScrollTest, TileLeavingOnTheLeftJumpsToTheRightEnd) {
  EXPECT_FLOAT_EQ(bg->leftPosX, -10);
  EXPECT_FLOAT_EQ(bg->rightPosX, 30);
  bg->MoveTruePlay();
  w.StepSeconds(0.2f);
  EXPECT_NEAR(bg->backgrounds[0]->transform.position().x, -10.05f + 30, 0.02f);
  EXPECT_NEAR(bg->backgrounds[1]->transform.position().x, -0.1f, 0.02f);
  EXPECT_FLOAT_EQ(bg->backgrounds[1]->transform.position().y, 2);
}

TEST_F(BgScrollTest, TwoCallsStopWithTheFirst) {
  bg->MoveTruePlay();
  w.Step(3);  // 0.05 s
  bg->MoveTruePlay();
  w.Step(2);
  EXPECT_TRUE(bg->movebool);
  w.Step(1);  // 0.1 s after the first call
  EXPECT_FALSE(bg->movebool);
  float x = bg->backgrounds[1]->transform.position().x;
  w.Step(6);
  EXPECT_FLOAT_EQ(bg->backgrounds[1]->transform.position().x, x);
}

}  // namespace
}  // namespace clockout
