// Gear items, draws, gacha levels, the odds panel, the gear screen and the prologue, played
// through the real Play_01 scene.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>

#include "core/data_controller.h"
#include "gear/collection_ctrl.h"
#include "gear/gacha_table_input.h"
#include "gear/gear_common_ctrl.h"
#include "gear/gear_data_controller.h"
#include "gear/mark_manager.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "gear/random_select.h"
#include "play_harness.h"
#include "platform/random.h"
#include "progression/prologue_ctrl.h"
#include "scenes/play_01_gear.h"
#include "tables/gacha_table_load.h"
#include "tables/weapon_table_load.h"

namespace clockout {
namespace {

using pf::BigNumber;
using testing::PlayHarness;

WPinfo& Weapon(int k) { return *WPCollectionCtrl::instance->wpinfo[k]; }
SHinfo& Shield(int k) { return *SHCollectionCtrl::instance->shinfo[k]; }
PickCollectionCtrl& Pick() { return *PickCollectionCtrl::instance; }
int Gems() { return DataController::Instance()->Dia(); }
void SetGems(int v) { DataController::Instance()->Dia(v); }

// Past the start-up sequence and the loading cover.
void Settle(PlayHarness& h) { h.StepSeconds(2.2f); }

int Cards() {
  int n = 0;
  for (pf::GameObject* c : Pick().ContentRoot->children()) n += c->destroyed() ? 0 : 1;
  return n;
}

// Copies a kind has drawn in all: each level-up used maxcount - 1 of them; item 0 came free.
int DrawnCopies(PickType kind) {
  int n = 0;
  for (GearInfo* item : GearItems(kind)) n += item->count + (item->level - 1) * (item->maxcount - 1);
  return n - 1;
}

TEST(GearItems, ANewGameOwnsAndWearsItemZeroWithTheTableValues) {
  PlayHarness h;
  h.StepSeconds(1.4f);
  EXPECT_EQ(h.ActiveEnemies(), 0);  // the enemies wait for the gear
  h.StepSeconds(0.2f);
  EXPECT_EQ(h.ActiveEnemies(), 1);
  for (GearInfo* zero : {static_cast<GearInfo*>(&Weapon(0)), static_cast<GearInfo*>(&Shield(0))}) {
    EXPECT_TRUE(zero->isPurchased);
    EXPECT_EQ(zero->count, 1);
    EXPECT_EQ(zero->level, 1);
    EXPECT_EQ(zero->holdAtk, BigNumber(zero->startholdatk));
    EXPECT_EQ(zero->equipAtk, BigNumber(zero->startequipatk));
  }
  EXPECT_EQ(h.store().GetInt("WeaponItem_0ClockOut_isPurchased", 0), 1);
  for (int k = 1; k < 35; ++k) {
    EXPECT_FALSE(Weapon(k).isPurchased) << k;
    EXPECT_EQ(Shield(k).count, 0) << k;
  }
  EXPECT_EQ(WPCollectionCtrl::instance->WeaponNumber(), 0);
  EXPECT_EQ(SHCollectionCtrl::instance->ShieldNumber(), 0);
  // Table row 3 is weapon 3 and shield 3; the grade follows the index.
  WeaponTableLoad& table = *h.scene().FindObjectOfType<WeaponTableLoad>();
  EXPECT_EQ(Weapon(3).startholdatk, std::stoi(table._weaponTable_hold[3]));
  EXPECT_EQ(Shield(3).startequipatk, std::stoi(table._weaponTable_equip[3]));
  EXPECT_EQ(Weapon(7).maxcount, std::stoi(table._weaponTable_count[7]));
  EXPECT_EQ(Weapon(22).wpType, WPType::WP_S);
  EXPECT_EQ(Shield(34).shType, SHType::SH_SSS);
  EXPECT_EQ(Weapon(22).image->sprite->path, "Weapon/Weapon_22");
  EXPECT_EQ(Shield(5).image->sprite->path, "Shield/Shield_5");
  // The bonuses of the pair worn from the start reach the fight.
  EXPECT_EQ(h.warrior().weaponHold, BigNumber(Weapon(0).startholdatk));
  EXPECT_EQ(h.warrior().shieldEquip, BigNumber(Shield(0).startequipatk));
  // Item 0 is owned after every load, whatever was stored.
  h.store().SetInt("ShieldItem_0ClockOut_isPurchased", 0);
  h.Reload();
  h.StepSeconds(1.6f);
  EXPECT_TRUE(Shield(0).isPurchased);
}

TEST(GearItems, LevelUpUsesCopiesAndAddsThreeToBothBonuses) {
  PlayHarness h;
  Settle(h);
  struct {
    int count, maxcount, hold, equip, levelUps;
    int level, countAfter, holdAfter, equipAfter;
  } cases[] = {{5, 5, 10, 50, 1, 2, 1, 13, 53}, {12, 5, 10, 50, 1, 2, 8, 13, 53}, {20, 5, 10, 50, 2, 3, 12, 16, 56}};
  for (auto& c : cases) {
    WPinfo& w = Weapon(4);
    w.isPurchased = true;
    w.level = 1;
    w.count = c.count;
    w.maxcount = c.maxcount;
    w.holdAtk = BigNumber(c.hold);
    w.equipAtk = BigNumber(c.equip);
    for (int i = 0; i < c.levelUps; ++i) w.LevelUpgrade();
    EXPECT_EQ(w.level, c.level);
    EXPECT_EQ(w.count, c.countAfter);
    EXPECT_EQ(w.holdAtk, BigNumber(c.holdAfter));
    EXPECT_EQ(w.equipAtk, BigNumber(c.equipAfter));
    EXPECT_EQ(w.levelText->text, "Lv " + std::to_string(c.level));
    EXPECT_EQ(w.countText->text, std::to_string(c.countAfter) + "/5");
    EXPECT_EQ(h.store().GetInt("WeaponItem_4ClockOut_count", -1), c.countAfter);
    EXPECT_EQ(h.store().GetString("WeaponItem_4ClockOut_equipAtk", ""), std::to_string(c.equipAfter));
    Pick().OnClickPickOkBtn();
  }
  // More copies than needed show a full bar: 7/5.
  Weapon(4).count = 7;
  Weapon(4).sliderInput();
  EXPECT_EQ(Weapon(4).countText->text, "7/5");
  EXPECT_FLOAT_EQ(Weapon(4).slider->normalizedValue(), 1.0f);
}

TEST(GearItems, UpgradeAllRaisesEveryReadyItemOneLevelAndKeepsTheButtonWhileCopiesRemain) {
  PlayHarness h;
  Settle(h);
  // Opening the screen reloads every entry from the store; the copies are set after that.
  ASSERT_TRUE(h.world().Click("BottomGearButton"));
  h.Step(2);
  const int counts[] = {5, 12, 3};
  for (int i = 0; i < 3; ++i) {
    WPinfo& w = Weapon(5 + i);
    w.isPurchased = true;
    w.count = counts[i];
    w.maxcount = 5;
  }
  Pick().UpgradeCheck_WP();
  EXPECT_TRUE(GearCommonCtrl::instance->AllUpgradeBtn_WP->interactable);
  EXPECT_TRUE(MarkManager::instance->gearTap->activeSelf());
  ASSERT_TRUE(h.world().Click("AllUpgradeBtn_WP"));
  h.Step(2);
  EXPECT_EQ(Weapon(5).count, 1);
  EXPECT_EQ(Weapon(6).count, 8);
  EXPECT_EQ(Weapon(7).count, 3);
  EXPECT_EQ(Weapon(5).level, 2);
  EXPECT_EQ(Weapon(7).level, 1);
  // Two upgrade cards, "Lv" and the new level without a space.
  ASSERT_EQ(Cards(), 2);
  auto* card = Pick().ContentRoot->children()[0]->GetComponent<Pickinfo>();
  EXPECT_TRUE(card->LvText->gameObject->activeSelf());
  EXPECT_EQ(card->LvText->text, "Lv2");
  EXPECT_EQ(card->bgimage->color, Weapon(5).bgimage->color);
  ASSERT_TRUE(h.world().Click("PickOkBtn"));
  h.Step(2);
  EXPECT_FALSE(Pick().PickScrollView->activeSelf());
  EXPECT_TRUE(GearCommonCtrl::instance->AllUpgradeBtn_WP->interactable);  // weapon 6 has 8 of 5
}

TEST(GearItems, TheGearMarkStaysWhileEitherKindCanUpgrade) {
  PlayHarness h;
  Settle(h);
  Shield(3).count = 9;
  Pick().UpgradeCheck_SH();
  Pick().UpgradeCheck_WP();  // nothing ready among the weapons
  EXPECT_TRUE(MarkManager::instance->gearTap->activeSelf());
  EXPECT_FALSE(MarkManager::instance->TapBtn_WP->activeSelf());
  EXPECT_TRUE(MarkManager::instance->TapBtn_SH->activeSelf());
  Shield(3).count = 1;
  Pick().UpgradeCheck_SH();
  EXPECT_FALSE(MarkManager::instance->gearTap->activeSelf());
}

// The tabs' marks outlive the screen opening and every change of tab.
TEST(GearItems, TheTabMarksStayAsTheScreenOpensAndTheTabsChange) {
  PlayHarness h;
  h.store().SetInt("ShieldItem_3ClockOut_isPurchased", 1);
  h.store().SetInt("ShieldItem_3ClockOut_count", 9);
  h.Reload();
  Settle(h);
  const MarkManager& marks = *MarkManager::instance;
  ASSERT_TRUE(marks.TapBtn_SH->activeSelf());
  for (const char* press : {"BottomGearButton", "TapBtn_SH", "TapBtn_WP", "GearCloseButton", "BottomGearButton"}) {
    ASSERT_TRUE(h.world().Click(press)) << press;
    h.Step(2);
    EXPECT_TRUE(marks.TapBtn_SH->activeSelf()) << press;
    EXPECT_FALSE(marks.TapBtn_WP->activeSelf()) << press;
  }
  EXPECT_TRUE(marks.TapBtn_SH->activeInHierarchy());  // seen on the open screen
}

TEST(Draws, ABatchIsPaidCountedAndShownOneCardAFrame) {
  PlayHarness h;
  Settle(h);
  const int price = Pick().PickDia10;
  SetGems(price);
  ASSERT_TRUE(h.world().Click("BottomPickButton"));
  h.Step(2);
  ASSERT_TRUE(h.world().Click("Pick10Button_WP"));
  h.Step();
  EXPECT_EQ(Gems(), 0);
  EXPECT_TRUE(Pick().running());
  // Everything is stored at the batch's start; the cards follow.
  EXPECT_EQ(DrawnCopies(PickType::pick_wp), 10);
  EXPECT_EQ(h.store().GetString("PickLevel_WPClockOut_current", ""), "10");
  EXPECT_LE(Cards(), 2);
  // A second request while it runs changes nothing.
  SetGems(1000);
  Pick().OnClickPick_35count_Type("SH");
  EXPECT_EQ(Gems(), 1000);
  EXPECT_EQ(Pick().pickLevelCtrl_SH->current, 0);
  h.Step(12);
  EXPECT_FALSE(Pick().running());
  EXPECT_EQ(Cards(), 10);
  EXPECT_TRUE(Pick().PickOkBtn->interactable);
  EXPECT_EQ(Pick().drawsMade(), 10);
  // Every card shows an awarded weapon with its grade colour; its level text is hidden.
  for (pf::GameObject* c : Pick().ContentRoot->children())
    EXPECT_FALSE(c->GetComponent<Pickinfo>()->LvText->gameObject->activeSelf());
}

TEST(Draws, TooFewGemsChangeNothingAndWarn) {
  PlayHarness h;
  Settle(h);
  SetGems(Pick().PickDia10 - 1);
  Pick().OnClickPick_10count_Type("WP");
  h.Step();
  EXPECT_EQ(Gems(), Pick().PickDia10 - 1);
  EXPECT_FALSE(Pick().running());
  EXPECT_EQ(Pick().pickLevelCtrl_WP->current, 0);
  EXPECT_EQ(DrawnCopies(PickType::pick_wp), 0);
  EXPECT_TRUE(h.scene().Find("Warningbar") != nullptr);
}

TEST(Draws, ABatchOf35MakesThirtyFiveDrawsAndAnEarlyRestartKeepsThemAll) {
  PlayHarness h;
  Settle(h);
  SetGems(1000);
  Pick().OnClickPick_35count_Type("SH");
  h.Step(3);
  // Restarted mid-batch, as after a kill: the batch is whole in the store.
  h.Reload();
  h.StepSeconds(1.6f);
  EXPECT_EQ(Gems(), 1000 - Pick().PickDia35);
  EXPECT_EQ(Pick().pickLevelCtrl_SH->current, 35);
  EXPECT_EQ(DrawnCopies(PickType::pick_sh), 35);
  EXPECT_EQ(DrawnCopies(PickType::pick_wp), 0);
}

TEST(Draws, ABatchCrossingALevelUsesTheNewOddsForAllItsDraws) {
  PlayHarness h;
  Settle(h);
  PickLevelCtrl& lv = *Pick().pickLevelCtrl_WP;
  lv.current = 995;
  SetGems(1000);
  Pick().OnClickPick_10count_Type("WP");
  EXPECT_EQ(lv.level, 2);
  EXPECT_FLOAT_EQ(RandomSelect::instance->deck[0].weight, 42.0f);  // level 2's D
}

TEST(GachaLevel, CountsDrawsAndRisesAtTheThresholds) {
  PlayHarness h;
  Settle(h);
  PickLevelCtrl& lv = *Pick().pickLevelCtrl_WP;
  EXPECT_EQ(lv.expText->text, "0/1000");
  EXPECT_EQ(lv.Bigvalue, 0);
  for (int i = 0; i < 99; ++i) lv.PurchaseExp(10, "wp");
  lv.PurchaseExp(35, "wp");
  EXPECT_EQ(lv.level, 2);
  EXPECT_EQ(lv.current, 1025);
  EXPECT_EQ(lv.max, 3000);
  EXPECT_EQ(lv.expText->text, "1025/3000");
  EXPECT_EQ(lv.Bigvalue, 34);
  EXPECT_EQ(lv.levelText->text, "2");
  // A stored threshold is read back, not recomputed from the level.
  h.Reload();
  h.StepSeconds(0.1f);
  EXPECT_EQ(Pick().pickLevelCtrl_WP->max, 3000);

  // Level 9 to 10: "Clear", a full bar, and nothing counted afterwards; the count stays real.
  PickLevelCtrl& top = *Pick().pickLevelCtrl_SH;
  top.level = 9;
  top.max = 6561000;
  top.current = 6560995;
  top.PurchaseExp(10, "sh");
  EXPECT_EQ(top.level, 10);
  EXPECT_EQ(top.expText->text, "Clear");
  EXPECT_EQ(top.Bigvalue, 100);
  EXPECT_EQ(top.current, 6561005);
  const std::string stored = h.store().GetString("PickLevel_SHClockOut_current", "");
  top.PurchaseExp(35, "sh");
  EXPECT_EQ(top.current, 6561005);
  EXPECT_EQ(h.store().GetString("PickLevel_SHClockOut_current", ""), stored);
}

TEST(OddsPanel, OpensOnTheKindsLevelAndStepsBetweenOneAndTen) {
  PlayHarness h;
  Settle(h);
  Pick().pickLevelCtrl_SH->level = 3;
  ASSERT_TRUE(h.world().Click("BottomPickButton"));
  h.Step(2);
  ASSERT_TRUE(h.world().Click("PickOddsButton_SH"));
  h.Step(2);
  GachaTableInput& odds = *h.scene().FindObjectOfType<GachaTableInput>();
  EXPECT_EQ(odds.pickLvText->text, "Level 3");
  const GachaTableLoad& table = *h.scene().FindObjectOfType<GachaTableLoad>();
  EXPECT_EQ(odds.classText[0]->text, (*table.Level(3))[0] + "%");
  EXPECT_EQ(odds.classText[0]->text, "39.00 %");
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(h.world().Click("PickLvRight"));
    h.Step();
  }
  EXPECT_EQ(odds.pickLvText->text, "Level 10");
  EXPECT_EQ(odds.classText[6]->text, "1.00 %");
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(h.world().Click("PickLvLeft"));
    h.Step();
  }
  EXPECT_EQ(odds.pickLvText->text, "Level 1");
}

TEST(GearScreen, BonusTotalsCountOwnedHoldsAndTheWornEquip) {
  PlayHarness h;
  Settle(h);
  const int holds[] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    Weapon(i).isPurchased = true;
    Weapon(i).holdAtk = BigNumber(holds[i]);
  }
  Weapon(1).equipAtk = BigNumber(50);
  Weapon(9).holdAtk = BigNumber(99);  // not owned: adds nothing
  WPCollectionCtrl::instance->WeaponNumber(1);
  GearCommonCtrl::instance->TotalAtkPer_Load(PickType::pick_wp);
  EXPECT_EQ(h.warrior().weaponHold, BigNumber(60));
  EXPECT_EQ(h.warrior().weaponEquip, BigNumber(50));
  EXPECT_EQ(GearDataController::instance->AtkPerbar->childText->text, "Atk 110%");
  // The selected item's bars: the weapon equip bar ends with " % ", the others with "%".
  GearDataController::instance->Selectbar_true(1, PickType::pick_wp);
  EXPECT_EQ(GearDataController::instance->Holdbar->childText->text, "Hold 20%");
  EXPECT_EQ(GearDataController::instance->Equipbar->childText->text, "Equip 50 % ");
  GearDataController::instance->Selectbar_true(0, PickType::pick_sh);
  EXPECT_EQ(GearDataController::instance->Equipbar->childText->text,
            "Equip " + Shield(0).equipAtk.ToString() + "%");
}

TEST(GearScreen, EquipActsOnTheSelectedOwnedItemOfItsOwnKind) {
  PlayHarness h;
  Settle(h);
  ASSERT_TRUE(h.world().Click("BottomGearButton"));
  h.Step(2);
  Weapon(6).isPurchased = true;
  Weapon(6).count = 1;
  GearCommonCtrl& common = *GearCommonCtrl::instance;
  EXPECT_FALSE(common.EquipBtn->interactable);  // the worn weapon is selected
  ASSERT_TRUE(h.world().Click("WeaponItem_6"));
  h.Step();
  EXPECT_TRUE(common.EquipBtn->interactable);
  EXPECT_TRUE(Weapon(6).select->activeSelf());
  // Not owned: frame and bars move, the candidate stays.
  ASSERT_TRUE(h.world().Click("WeaponItem_2"));
  h.Step();
  EXPECT_TRUE(Weapon(2).select->activeSelf());
  EXPECT_FALSE(Weapon(6).select->activeSelf());
  EXPECT_EQ(common.number(), 6);
  // The current kind changes under the selection: equip still acts on the weapon.
  Pick().pickType = PickType::pick_sh;
  common.OnClickBtn_Equip();
  EXPECT_EQ(WPCollectionCtrl::instance->WeaponNumber(), 6);
  EXPECT_EQ(SHCollectionCtrl::instance->ShieldNumber(), 0);
  EXPECT_FALSE(common.EquipBtn->interactable);
  EXPECT_EQ(WPCollectionCtrl::instance->WpSprite->sprite, Weapon(6).image->sprite);
  EXPECT_EQ(WPCollectionCtrl::instance->weaponSlot->sprite, Weapon(6).image->sprite);
  EXPECT_EQ(WPCollectionCtrl::instance->WeaponSlotBg->color, Weapon(6).bgimage->color);
  EXPECT_EQ(h.warrior().weaponEquip, Weapon(6).equipAtk);
  // An item not owned is never worn.
  common.SelectNumber(9, PickType::pick_wp);
  common.OnClickBtn_Equip();
  EXPECT_EQ(WPCollectionCtrl::instance->WeaponNumber(), 6);
  // Opening the screen while the kind is shields opens the shield tab.
  ASSERT_TRUE(h.world().Click("GearCloseButton"));
  h.Step();
  Pick().pickType = PickType::pick_sh;
  GearDataController::instance->OnClickGearPanel_On();
  EXPECT_EQ(GearDataController::instance->ScrollView_SH->SiblingIndex(), 1);
  EXPECT_TRUE(GearDataController::instance->GoldPerbar->gameObject->activeSelf());
  EXPECT_FALSE(GearDataController::instance->AtkPerbar->gameObject->activeSelf());
}

TEST(GearScreen, SaveNamesAreCheckedUnique) {
  PlayHarness h;
  const SceneValues v = SceneValues::Load(pf::Engine::Get().resources(), "Play_01");
  EXPECT_NO_THROW(CheckSaveNamesUnique(v, {"WeaponItem_0", "ShieldItem_0"}));
  EXPECT_THROW(CheckSaveNamesUnique(v, {"WeaponItem_0", "WeaponItem_0"}), SceneValueError);
  EXPECT_THROW(CheckSaveNamesUnique(v, {"AttackButton"}), SceneValueError);  // an upgrade's name
}

// ---- the odds are the real odds ----

std::vector<Card> DeckAt(const GachaTableLoad& table, int level) {
  const char* names[] = {"D", "C", "B", "A", "S1", "S2", "S3"};
  std::vector<Card> deck;
  for (int i = 0; i < 7; ++i) deck.emplace_back(names[i], std::stof((*table.Level(level))[i]));
  return deck;
}

TEST(DrawOdds, AMillionDrawsMatchTheTableAndTheFiveItemsOfAGradeAreEven) {
  PlayHarness h;
  const GachaTableLoad& table = *h.scene().FindObjectOfType<GachaTableLoad>();
  for (int level : {1, 10}) {
    const std::vector<Card> deck = DeckAt(table, level);
    pf::SeededRandom random(1000 + level);
    std::array<long, 35> items{};
    const long n = 1'000'000;
    for (long i = 0; i < n; ++i) ++items[RandomSelect::DrawItem(deck, random)];
    // Grades: chi-square with 6 degrees of freedom; 22.46 is the p = 0.001 bound.
    double chi = 0;
    for (int g = 0; g < 7; ++g) {
      long observed = 0;
      for (int k = 0; k < 5; ++k) observed += items[g * 5 + k];
      const double expected = n * deck[g].weight / 100.0;
      chi += (observed - expected) * (observed - expected) / expected;
      // Within the grade: 4 degrees of freedom, p = 0.001 at 18.47.
      double within = 0;
      for (int k = 0; k < 5; ++k) {
        const double e = observed / 5.0;
        within += (items[g * 5 + k] - e) * (items[g * 5 + k] - e) / e;
      }
      EXPECT_LT(within, 18.47) << "level " << level << " grade " << g;
    }
    EXPECT_LT(chi, 22.46) << "level " << level;
  }
}

TEST(DrawOdds, EveryRollLandsOnTheCardWhoseShareItIs) {
  // D 0 ... S 100: no roll gives D any more (the rounded roll gave it one draw in 200).
  std::vector<Card> deck = {{"D", 0}, {"C", 0}, {"B", 0}, {"A", 0}, {"S1", 100}, {"S2", 0}, {"S3", 0}};
  EXPECT_EQ(RandomSelect::CardIndexForRoll(deck, 0), 4u);
  EXPECT_EQ(RandomSelect::CardIndexForRoll(deck, 9999), 4u);
  // Hundredths count: 12.34 % is exactly 1234 rolls.
  deck = {{"D", 12.34f}, {"C", 87.66f}};
  EXPECT_EQ(RandomSelect::CardIndexForRoll(deck, 1233), 0u);
  EXPECT_EQ(RandomSelect::CardIndexForRoll(deck, 1234), 1u);
  // Weights short of 100: the rolls past them give the first card.
  deck = {{"D", 40}, {"C", 50}};
  EXPECT_EQ(RandomSelect::CardIndexForRoll(deck, 9500), 0u);
  EXPECT_EQ(RandomSelect::GradeOfCard("S2"), 5);
  EXPECT_EQ(RandomSelect::GradeOfCard("x"), -1);
}

// ---- prologue ----

PrologueCtrl& Prologue(PlayHarness& h) { return *h.scene().FindObjectOfType<PrologueCtrl>(true); }

TEST(Prologue, FirstStartReadsFourPagesThenTheFirstEnemyComes) {
  PlayHarness h({}, false);
  Settle(h);
  PrologueCtrl& p = Prologue(h);
  ASSERT_TRUE(p.ProloguePanel->activeSelf());
  EXPECT_TRUE(p.Prologue[0]->activeSelf());
  EXPECT_FALSE(p.Prologue[1]->activeSelf());
  EXPECT_EQ(h.ActiveEnemies(), 0);
  EXPECT_FALSE(p.Prologue[0]->GetComponentInChildren<pf::Text>(true)->text.empty());
  for (int page = 1; page <= 3; ++page) {
    ASSERT_TRUE(h.world().Click("PrologueNextButton"));
    h.Step();
    EXPECT_TRUE(p.Prologue[page]->activeSelf()) << page;
    EXPECT_TRUE(p.Prologue[page - 1]->activeSelf()) << page;  // the earlier pages stay underneath
  }
  EXPECT_EQ(h.ActiveEnemies(), 0);
  ASSERT_TRUE(h.world().Click("PrologueNextButton"));
  h.Step();
  EXPECT_FALSE(p.ProloguePanel->activeSelf());
  EXPECT_EQ(h.ActiveEnemies(), 1);
  EXPECT_EQ(h.store().GetInt("prologueClear_ClockOut", 0), 1);

  // Watched again from the options panel: no second enemy.
  ASSERT_TRUE(h.world().Click("OptionButton"));
  h.Step();
  ASSERT_TRUE(h.world().Click("OptionPrologueButton"));
  h.Step();
  ASSERT_TRUE(p.ProloguePanel->activeSelf());
  EXPECT_TRUE(p.Prologue[0]->activeSelf());
  EXPECT_FALSE(p.Prologue[3]->activeSelf());
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(h.world().Click("PrologueNextButton"));
    h.Step();
  }
  EXPECT_FALSE(p.ProloguePanel->activeSelf());
  EXPECT_LE(h.ActiveEnemies(), 1);
}

TEST(Prologue, ClosingTheGameMidwayShowsItAgainFromTheFirstPage) {
  PlayHarness h({}, false);
  Settle(h);
  ASSERT_TRUE(h.world().Click("PrologueNextButton"));
  h.Step();
  EXPECT_EQ(Prologue(h).page(), 1);
  h.Reload();
  Settle(h);
  EXPECT_TRUE(Prologue(h).ProloguePanel->activeSelf());
  EXPECT_EQ(Prologue(h).page(), 0);
  EXPECT_FALSE(Prologue(h).Prologue[1]->activeSelf());
}

TEST(Prologue, EnemiesStartExactlyOnceWhicheverComesFirst) {
  {
    // Read to its end before the 1.5 s step.
    PlayHarness h({}, false);
    h.Step(3);
    for (int i = 0; i < 4; ++i) Prologue(h).OnClickBtn_Next();
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.ActiveEnemies(), 1);
    h.StepSeconds(1.5f);
    EXPECT_EQ(h.ActiveEnemies(), 1);
  }
  {
    // Replayed early on a later start, past the 1.5 s step: its end starts them.
    PlayHarness h;
    h.Step(3);
    Prologue(h).PrologueStart();
    h.StepSeconds(2);
    EXPECT_EQ(h.ActiveEnemies(), 0);
    for (int i = 0; i < 4; ++i) Prologue(h).OnClickBtn_Next();
    h.Step();
    EXPECT_EQ(h.ActiveEnemies(), 1);
    h.StepSeconds(1);
    EXPECT_EQ(h.ActiveEnemies(), 1);
  }
  {
    // Replayed and closed before the step: the step starts them.
    PlayHarness h;
    h.Step(3);
    Prologue(h).PrologueStart();
    for (int i = 0; i < 4; ++i) Prologue(h).OnClickBtn_Next();
    h.Step();
    EXPECT_EQ(h.ActiveEnemies(), 0);
    h.StepSeconds(1.6f);
    EXPECT_EQ(h.ActiveEnemies(), 1);
  }
}

}  // namespace
}  // namespace clockout
