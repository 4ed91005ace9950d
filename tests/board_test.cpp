// Buildings and album, bricks and the brick shop, the dice board: through the real Play_01 scene.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/brick_get_manager.h"
#include "board/brick_random_select.h"
#include "board/build_data_controller.h"
#include "board/dice_player_ctrl.h"
#include "board/shop_manager.h"
#include "combat/enemy_data_controller.h"
#include "core/data_controller.h"
#include "core/player_data_controller.h"
#include "presentation/Language_Ctrl.h"
#include "progression/quest_manager.h"
#include "tests/play_harness.h"
#include "timers/dice_count_ctrl.h"

namespace clockout {
namespace {

using testing::PlayHarness;

// The accessors below look up the live instance at each call, so they stay usable after
// h.Reload(). A reference kept from before a Reload is not used again after it; the tests fetch a
// new one.
class BoardTest : public ::testing::Test {
 protected:
  PlayHarness h;
  BuildDataController& build() { return *BuildDataController::instance; }
  Buildinfo& building(int k) { return *build().buildinfo[static_cast<size_t>(k)]; }
  ShopManager& shop() { return *ShopManager::instance; }
  DicePlayerCtrl& board() { return *DicePlayerCtrl::instance; }
  DiceCountCtrl& dice() { return *DiceCountCtrl::instance; }
  DataController& wallet() { return *DataController::Instance(); }
  // Writes the store only. Running buildings do not take these values up, so a test calls Reload
  // and Step afterwards to have them read.
  void SetLevels(int level, int bricks = 0) {
    for (int k = 0; k < 6; ++k) {
      h.store().SetInt(building(k).SaveName + "ClockOut_level", level);
      h.store().SetInt(building(k).SaveName + "ClockOut_current", bricks);
    }
  }
  // A press on the named button (the loading cover of the first seconds would take a pointer's).
  void Click(const std::string& name) {
    // A fatal assertion in a helper leaves only the helper: the test that called Click runs on
    // after a missing button. The Step at the end gives the scene one frame to react, so callers
    // see the state one frame after the press.
    pf::GameObject* o = h.scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<pf::Button>()->Click();
    h.Step();
  }
};

TEST_F(BoardTest, NewGameBuildingsAndBoard) {
  h.StepSeconds(0.5f);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(building(k).level, 0);
  EXPECT_EQ(build().buildGold + build().buildAtk + build().buildSpeed + build().buildBossTime + build().buildOffline, 0);
  // These are the bases the building bonuses are added to. With all buildings at level 6 the test
  // further down reads 15 dice, 13 seconds and 150 instead of 5, 5 and 50.
  EXPECT_EQ(dice().Maxcount(), 5);
  EXPECT_EQ(EnemyDataController::instance->BossTimer(), 5.0f);
  EXPECT_EQ(EnemyDataController::instance->OfflineReward(), 50);
  EXPECT_EQ(building(3).titleText->text, "Dice: 5");
  EXPECT_EQ(building(5).titleText->text, "Offline x50");
  EXPECT_EQ(building(0).MaxCountText->text, "10");
  // The first level costs 10 bricks and a new game has none, so the button is off.
  EXPECT_FALSE(building(0).upgradeBtn->interactable);
  // The panel opened on the first frame closes after a second.
  EXPECT_TRUE(build().BuildPanel->activeSelf());
  h.StepSeconds(1);
  EXPECT_FALSE(build().BuildPanel->activeSelf());

  EXPECT_EQ(board().DiceSpotNum(), 0);
  EXPECT_EQ(board().MissionText->text, "Reward 0/5 rolls");
  EXPECT_EQ(board().rewardText->text, "100");
  EXPECT_TRUE(board().AdsBtn->gameObject->activeSelf());
  // Spot 0 is the start and pays nothing, so the loop covers spots 1 to 19.
  for (int i = 1; i < 20; ++i) {
    diceinfo* d = board().SpotInfo(i);
    ASSERT_NE(d, nullptr);
    EXPECT_GE(d->rewardCount, 1);
    EXPECT_EQ(d->rewardText->text, "+" + std::to_string(d->rewardCount));
    // MarkerIndex gives a negative number for a type it does not know. Indexes 0 to 5 are the
    // buildings' bricks, and the roll test below treats a higher one as dice.
    EXPECT_GE(BrickRandomSelect::MarkerIndex(d->TypeStr), 0) << d->TypeStr;
  }
  // The album entries carry the building table's values.
  EXPECT_EQ(h.scene().FindIncludingInactive("Build_Gold_AlbumValue0")->GetComponent<pf::Text>()->text, "10%");
  EXPECT_EQ(h.scene().FindIncludingInactive("Build_Offline_AlbumValue5")->GetComponent<pf::Text>()->text, " x30");
}

TEST_F(BoardTest, UpgradeSpendsBricksRaisesTheBonusAndCountsForQuests) {
  h.Step(2);
  Buildinfo& a = building(0);
  // 20 bricks against a cost of 10: the purchase leaves 10, and the next level then costs 20.
  a.current += 20;
  a.current_Save();
  a.UpdateUI();
  EXPECT_TRUE(a.upgradeBtn->interactable);
  // The quest count is compared with its value before the press, so the test does not depend on
  // where it starts.
  const int built = QuestManager::instance->currentBuild();
  build().OnClickBuildPanel_Open();
  h.Step();
  Click(a.SaveName + "_UpgradeButton");
  EXPECT_EQ(a.level, 1);
  EXPECT_EQ(a.current, 10);
  EXPECT_EQ(a.MaxCount, 20);
  EXPECT_EQ(build().buildGold, 10);
  EXPECT_EQ(a.titleText->text, Language_Ctrl::instance->buildStr[0] + " +10%");
  EXPECT_EQ(QuestManager::instance->currentBuild(), built + 1);
  EXPECT_EQ(h.store().GetInt("Build_GoldClockOut_level"), 1);
  EXPECT_EQ(h.store().GetInt("Build_GoldClockOut_current"), 10);
  // The picture's index is the level: at level 1 picture 1 is on and picture 0 is off.
  EXPECT_TRUE(a.imageList[1]->gameObject->activeSelf());
  EXPECT_FALSE(a.imageList[0]->gameObject->activeSelf());
  // The reload rebuilds the scene from the store, so the bonus of 10 below has to come from the
  // saved level and not from memory.
  h.Reload();
  h.Step();
  EXPECT_EQ(BuildDataController::instance->buildGold, 10);
}

TEST_F(BoardTest, TheCountsShowBricksWonWhileThePanelWasClosedOnTheFrameItOpens) {
  h.StepSeconds(1.5f);  // the panel of the first frame has closed
  ASSERT_FALSE(build().BuildPanel->activeSelf());
  // Only the field changes, with no call that refreshes the text. The panel has to pick up the new
  // count by itself.
  building(0).current += 7;
  h.StepSeconds(0.5f);
  EXPECT_EQ(build().brickCountText[0]->text, "0");  // out of view
  Click("BottomBuildButton");
  ASSERT_TRUE(build().BuildPanel->activeInHierarchy());
  // Click has already run exactly one frame, so this reads what the player sees on the frame the
  // panel opens.
  EXPECT_EQ(build().brickCountText[0]->text, "7");
  building(0).current += 3;  // while it shows, the count follows
  h.Step();
  EXPECT_EQ(build().brickCountText[0]->text, "10");
}

TEST_F(BoardTest, TopLevelShowsItsOwnPictureAndSpendsNothing) {
  // Level 6 is the top and has picture 6, so a building has seven pictures, 0 to 6. The 500 bricks
  // make sure that a refused upgrade is due to the level and not to the cost.
  SetLevels(6, 500);
  h.Reload();
  h.Step();
  Buildinfo& a = building(0);
  EXPECT_TRUE(a.upgradeClear->activeSelf());
  EXPECT_TRUE(a.imageList[6]->gameObject->activeSelf());
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(a.imageList[static_cast<size_t>(i)]->gameObject->activeSelf()) << i;
  EXPECT_TRUE(a.upgradeBtn->interactable);  // 500 bricks >= the last cost
  // Called directly, because the button stays pressable at the top. The method itself has to
  // refuse, leaving level and bricks as they were.
  a.PurchaseUpgrade();
  EXPECT_EQ(a.level, 6);
  EXPECT_EQ(a.current, 500);
  // Every bonus at the top reaches its reader.
  EXPECT_EQ(build().buildGold, 150);
  EXPECT_EQ(build().buildAtk, 150);
  EXPECT_FLOAT_EQ(PlayerDataController::instance->AnimSpeed(), 1.25f);
  EXPECT_EQ(dice().Maxcount(), 15);
  EXPECT_EQ(EnemyDataController::instance->BossTimer(), 5.0f + 8);
  EXPECT_EQ(EnemyDataController::instance->OfflineReward(), 150);
  // Six buildings at level 6 each give 36.
  EXPECT_EQ(build().TotalLevels(), 36);
  // The speed at the top level keeps the swings landing.
  EnemyInfo* e = h.StepUntilTarget(10);
  ASSERT_NE(e, nullptr);
  h.StepSeconds(4);
  // Either a kill or a wounded target proves that swings land. The kill count is tested first, so
  // the target is read only when nothing has been killed.
  EXPECT_TRUE(h.warrior().kills() > 0 || e->current < e->max);
}

TEST_F(BoardTest, BricksCreditedBeforeTheFirstFrameAreKept) {
  h.store().SetInt("Build_AtkClockOut_current", 7);
  h.Reload();  // no Step: the building has not started
  Buildinfo& b = building(1);
  // The stored 7 must already be in current here, giving 7 + 5 = 12. If it were read only on the
  // first frame, the save below would overwrite it with a count that lacks those 7.
  b.current += 5;
  b.current_Save();
  h.Step();
  EXPECT_EQ(b.current, 12);
  EXPECT_EQ(h.store().GetInt("Build_AtkClockOut_current"), 12);
}

// ---- the brick deck ----

TEST(BrickDeck, WalksWholeHundredthsAndChecksItsEntries) {
  PlayHarness h;
  BrickRandomSelect& deck = *BrickRandomSelect::instance;
  // An entry holds a name, an exclusive maximum count and a share in percent. The running totals
  // here are 40, 70 and 100, and a draw equal to a total still belongs to that entry: 40 gives A,
  // 41 gives B.
  deck.deck = {{"A", 4, 40}, {"B", 4, 30}, {"dice", 4, 30}};
  EXPECT_EQ(deck.CardAt(0)->name, "A");
  EXPECT_EQ(deck.CardAt(40)->name, "A");
  EXPECT_EQ(deck.CardAt(41)->name, "B");
  EXPECT_EQ(deck.CardAt(100)->name, "dice");
  deck.deck = {{"A", 4, 33.3f}, {"B", 4, 33.3f}, {"C", 4, 33.4f}};
  EXPECT_EQ(deck.CardAt(100)->name, "C");  // float sums would fall short of 100
  // An empty message means the deck is accepted.
  EXPECT_EQ(BrickRandomSelect::CheckDeck(deck.deck), "");
  // Counts of an entry with max 4 are 1, 2 or 3.
  std::array<int, 5> seen{};
  // Each call deals spot 1 anew. All three entries of this deck have max 4, so the bounds hold
  // whichever card is drawn.
  for (int i = 0; i < 300; ++i) {
    deck.StartRandomCall(1);
    const int n = DicePlayerCtrl::instance->SpotInfo(1)->rewardCount;
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 3);
    ++seen[static_cast<size_t>(n)];
  }
  // The product is zero as soon as one of the three counts has not come up, so one comparison
  // checks them all.
  EXPECT_GT(seen[1] * seen[2] * seen[3], 0);
  // A deck that breaks one rule, with a piece of the message CheckDeck must give for it. A max of
  // 1 is refused because counts run from 1 to below the max, which leaves none.
  struct Bad {
    std::vector<Brick> deck;
    const char* says;
  };
  for (const Bad& c : {Bad{{{"Brick_A", 4, 100}}, "named"}, Bad{{{"A", 1, 100}}, "max 1"},
                       Bad{{{"A", 4, 50}, {"B", 4, 49}}, "add up to 99.00"}, Bad{{}, "no entries"}})
    EXPECT_NE(BrickRandomSelect::CheckDeck(c.deck).find(c.says), std::string::npos) << c.says;
}

// ---- the shop ----

TEST_F(BoardTest, BrickShopBundlesPricesAndTokens) {
  h.Step(2);
  shop().OnClickTap_B_Oepn();
  h.Step();
  // Dia with an argument sets the gems, without one it reads them. 49 is one short of the smallest
  // bundle's price of 50, so the purchase must change neither gems nor bricks and must show the
  // warning bar.
  wallet().Dia(49);
  const int c = building(2).current;
  shop().OnClickBrickGemBuy(2);
  EXPECT_EQ(wallet().Dia(), 49);
  EXPECT_EQ(building(2).current, c);
  EXPECT_TRUE(h.scene().Find("Warningbar") != nullptr);
  wallet().Dia(50);
  Click("BrickBuyButton_2");
  EXPECT_EQ(wallet().Dia(), 0);
  EXPECT_EQ(building(2).current, c + 10);
  EXPECT_EQ(h.store().GetInt("Build_SpeedClockOut_current"), c + 10);

  // The bundle sizes go round: from the starting price of 50 two presses lead to 250 and 500, and
  // the third wraps back to 50.
  const char* prices[] = {"250", "500", "50"};
  for (const char* p : prices) {
    Click("ShopTapPlus");
    EXPECT_EQ(shop().GemPriceText[0]->text, p);
  }
  Click("ShopTapPlus");
  Click("ShopTapPlus");  // 100
  ASSERT_EQ(shop().tapPlus, 100);
  // Tokens still flying from the first purchase would return to the queue during the measurement
  // and falsify the difference taken below.
  h.StepSeconds(1.2f);  // the earlier tokens are back
  wallet().Dia(500);
  const size_t idle = BrickGetManager::instance->bricksQueue.size();
  Click("BrickBuyButton_0");
  EXPECT_EQ(building(0).current, 100);
  // A purchase of 100 bricks sends 10 tokens, so the number of tokens is not the number of bricks.
  // All bricks are credited at the press, while the tokens are still in the air.
  EXPECT_EQ(idle - BrickGetManager::instance->bricksQueue.size(), 10u);
  // Forty at once: the pool of 30 flies what it has.
  h.StepSeconds(1.2f);
  BrickGetManager::instance->OnClickBrick_Call("A", shop().brickStartPos[0], BrickGetManager::instance->endPosList[0], 40);
  EXPECT_TRUE(BrickGetManager::instance->bricksQueue.empty());
  EXPECT_EQ(BrickGetManager::instance->flying(), 30);
}

// ---- the dice board ----

TEST_F(BoardTest, LapWithinFiveRollsPaysGemsDoubledByTheAd) {
  h.Step(2);
  struct Case {
    bool doubled;
    int rolls;  // the last one ends the lap
    int gems;
  };
  // The cases run on one board in this order, so the third also shows that the doubling of the
  // second has not carried over into the next lap.
  for (const Case c : {Case{false, 5, 100}, Case{true, 5, 200}, Case{false, 6, 0}}) {
    SCOPED_TRACE(c.rolls);
    if (c.doubled) board().OnClickAdsBtnx2_Complete();
    EXPECT_EQ(board().rewardText->text, c.doubled ? "200" : "100");
    const int before = wallet().Dia();
    // All rolls but the last move one spot. With 5 rolls the token stands on spot 4, and 4 + 19 =
    // 23 goes past the end of the 20 spots; it stops on spot 0 and not on spot 3.
    for (int r = 1; r < c.rolls; ++r) board().DiceMovePlayer(1);
    EXPECT_EQ(board().MissionText->text, "Reward " + std::to_string(c.rolls - 1) + "/5 rolls");  // rolls, not laps
    // The fail sign comes on once five rolls are used up without finishing the lap, which only the
    // case with 6 rolls reaches.
    EXPECT_EQ(board().failicon->activeSelf(), c.rolls > 5);
    board().DiceMovePlayer(19);
    EXPECT_EQ(board().DiceSpotNum(), 0);
    EXPECT_EQ(wallet().Dia() - before, c.gems);
    EXPECT_FALSE(board().failicon->activeSelf());
    EXPECT_EQ(board().MissionText->text, "Reward 0/5 rolls");
    EXPECT_EQ(board().rewardText->text, "100");  // the new lap starts undoubled, offer shown
    EXPECT_TRUE(board().AdsBtn->gameObject->activeSelf());
    EXPECT_EQ(h.store().GetInt("Adsx2_Watching_ClockOut"), 0);
  }
  // From spot 17 a 6 ends the lap on the start, which pays nothing.
  h.store().SetInt("DiceSpotNum_ClockOut", 17);
  board().DiceMovePlayer(6);
  EXPECT_EQ(board().DiceSpotNum(), 0);
}

TEST_F(BoardTest, DoublingAppliesOnceAndSurvivesARestart) {
  h.Step(2);
  // Index 0 stays unused, as the start has no reward.
  std::array<int, 20> before{};
  for (int i = 1; i < 20; ++i) before[static_cast<size_t>(i)] = board().SpotInfo(i)->rewardCount;
  board().OnClickAdsBtnx2_Complete();
  board().OnClickAdsBtnx2_Complete();  // a second report changes nothing
  for (int i = 1; i < 20; ++i) EXPECT_EQ(board().SpotInfo(i)->rewardCount, 2 * before[static_cast<size_t>(i)]) << i;
  EXPECT_FALSE(board().AdsBtn->gameObject->activeSelf());
  h.Reload();
  h.Step();
  EXPECT_EQ(board().rewardText->text, "200");
  EXPECT_FALSE(board().AdsBtn->gameObject->activeSelf());
  // After the restart only evenness is checked, since a doubled count cannot be odd.
  for (int i = 1; i < 20; ++i) EXPECT_EQ(board().SpotInfo(i)->rewardCount % 2, 0) << i;
}

TEST_F(BoardTest, DiceSpotPaysAboveTheCap) {
  h.Step(2);
  diceinfo* d = board().SpotInfo(3);
  d->TypeStr = "dice";
  d->rewardCount = 2;
  // Pairs of dice held before and after. The cap is 5 in a new game, so the second pair goes
  // beyond it: 5 + 2 = 7. DiceMovePlayer itself takes no die, unlike the roll button, so the full
  // 2 show up.
  for (const auto& [have, after] : {std::pair{3, 5}, std::pair{5, 7}}) {
    h.store().SetInt(dice().CountKey(), have);
    // The board reads the token's spot from the store, so writing the key places it on spot 1, and
    // a move of 2 lands on the prepared spot 3.
    h.store().SetInt("DiceSpotNum_ClockOut", 1);
    board().DiceMovePlayer(2);
    EXPECT_EQ(dice().Keycount(), after);
  }
}

TEST_F(BoardTest, TheBoardsCountersShowBricksWonWhileItWasClosedOnTheFrameItOpens) {
  h.StepSeconds(2);
  // Opening and closing the board once fills its counters, so the text checked while it is closed
  // is an older count.
  board().OnClickBoardOpen();
  h.Step();
  board().OnClickBoardClose();
  h.Step();
  building(2).current += 5;
  const std::string won = std::to_string(building(2).current);
  h.StepSeconds(0.5f);
  EXPECT_NE(board().countText[2]->text, won);  // out of view
  board().OnClickBoardOpen();
  h.Step();
  EXPECT_EQ(board().countText[2]->text, won);
}

// The roll is made, credited and stored at the press; a restart during the travel loses nothing.
TEST_F(BoardTest, RollLocksUntilArrivalAndStoresItsRewardAtOnce) {
  h.StepSeconds(2);
  board().OnClickBoardOpen();
  h.Step();
  const int dice0 = dice().Keycount();
  std::array<int, 6> bricks{};
  for (int k = 0; k < 6; ++k) bricks[static_cast<size_t>(k)] = building(k).current;
  Click("DiceRollButton");
  EXPECT_TRUE(board().rolling());
  EXPECT_FALSE(board().StartBtn->interactable);
  EXPECT_FALSE(board().CloseBtn->interactable);
  // The spot is already the new one although the token has not travelled. The roll starts from
  // spot 0, so the spot equals the face, 1 to 6.
  const int spot = board().DiceSpotNum();
  ASSERT_GE(spot, 1);
  ASSERT_LE(spot, 6);
  diceinfo* d = board().SpotInfo(spot);
  const int k = BrickRandomSelect::MarkerIndex(d->TypeStr);
  const int credited = d->rewardCount;
  // Bricks go straight to the building's stored count. A dice reward is added after the roll has
  // taken its own die: with 5 dice and a reward of 2 the count is 5 - 1 + 2 = 6.
  if (k < 6) EXPECT_EQ(h.store().GetInt(building(k).SaveName + "ClockOut_current"), bricks[static_cast<size_t>(k)] + credited);
  else EXPECT_EQ(dice().Keycount(), dice0 - 1 + credited);
  EXPECT_EQ(h.store().GetInt("MissionCount_ClockOut"), 1);
  h.StepSeconds(0.6f);  // the face shows, the token travels
  EXPECT_FALSE(board().StartBtn->interactable);
  h.StepSeconds(2);
  EXPECT_FALSE(board().rolling());
  EXPECT_TRUE(board().StartBtn->interactable);
  // A second roll cut short by a restart: the stored state holds the roll whole.
  Click("DiceRollButton");
  const int spot2 = board().DiceSpotNum();
  h.Reload();
  h.Step();
  EXPECT_EQ(DicePlayerCtrl::instance->DiceSpotNum(), spot2);
  EXPECT_EQ(DicePlayerCtrl::instance->MissionCount(), spot2 == 0 ? 0 : 2);
}

TEST(DiceFaces, UniformOverManySeededRolls) {
  PlayHarness h;
  std::array<int, 6> n{};
  const int rolls = 100000;
  // RollFace serves as an index here, so its faces count from 0 to 5.
  for (int i = 0; i < rolls; ++i) ++n[static_cast<size_t>(DicePlayerCtrl::RollFace())];
  double chi = 0;
  // The sum of squared deviations over the expected count, about 16667 per face. One face that is
  // off by 500 alone adds 500 * 500 / 16667, or 15, so a noticeable bias soon passes the limit.
  for (int c : n) chi += (c - rolls / 6.0) * (c - rolls / 6.0) / (rolls / 6.0);
  EXPECT_LT(chi, 20.5);  // 5 degrees of freedom, p = 0.001
}

}  // namespace
}  // namespace clockout
