// The free ten-draws on the gacha pages (ad, take, wait) and the buffs' permanent look.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/data_controller.h"
#include "gear/collection_ctrl.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "platform/ads.h"
#include "platform/save_store.h"
#include "progression/quest_manager.h"
#include "tests/play_harness.h"
#include "timers/buff_cool_timer.h"
#include "timers/buff_lock_timer.h"
#include "timers/pick_ads_timer.h"
#include "timers/refill_timer.h"

namespace clockout {
namespace {

using testing::PlayHarness;

class FreeDrawTest : public ::testing::Test {
 protected:
  PlayHarness h;
  void SetUp() override { Open(); }
  // The game settled, the draw page open.
  void Open() {
    h.StepSeconds(2.5f);
    ASSERT_TRUE(h.world().Click("BottomPickButton"));
    h.Step(2);
  }
  PickCollectionCtrl& pick() { return *PickCollectionCtrl::instance; }
  PickAdsTimer& timer(const std::string& kind) {
    return *h.scene().Find(kind == "WP" ? "PickAdsWP" : "PickAdsSH")->GetComponent<PickAdsTimer>();
  }
  // What the offer of a kind shows: "ad", "take", "wait", or the controls shown if not one of these.
  std::string Offer(const std::string& kind) {
    PickAdsTimer& t = timer(kind);
    const bool ad = t.AdsBtn->activeInHierarchy(), take = t.GetBtn->activeInHierarchy(),
               wait = t.TimerRoot->activeInHierarchy();
    if (ad + take + wait != 1) return "ad " + std::to_string(ad) + " take " + std::to_string(take) + " wait " +
                                      std::to_string(wait);
    return ad ? "ad" : take ? "take" : "wait";
  }
  int Gems() { return DataController::Instance()->Dia(); }
  void SetGems(int n) { DataController::Instance()->Dia(n); }
  int Copies(PickType kind) {
    int n = 0;
    for (GearInfo* item : GearItems(kind)) n += item->count;  // no level-ups in these tests
    return n;
  }
  // Presses the kind's ad control and sits through the ad; `toTheEnd` false closes it early.
  void WatchAd(const std::string& kind, bool toTheEnd = true) {
    ASSERT_TRUE(h.world().Click("PickFreeAdsButton_" + kind));
    h.Step();
    ASSERT_TRUE(pf::ads::OverlayShowing());
    h.StepSeconds(toTheEnd ? pf::ads::settings().adSeconds + 0.2f : 0.5f);
    ASSERT_TRUE(h.world().Click("AdCloseButton"));
    h.Step(2);
  }
};

TEST_F(FreeDrawTest, ANewGameOffersBothAndTheWeaponAdReadiesOnlyTheWeaponTake) {
  const int copies = Copies(PickType::pick_wp);
  EXPECT_EQ(Offer("WP"), "ad");
  EXPECT_EQ(Offer("SH"), "ad");
  WatchAd("WP", false);  // skipped: nothing changes
  EXPECT_EQ(Offer("WP"), "ad");
  EXPECT_EQ(timer("WP").Keycount(), 1);
  WatchAd("WP");
  EXPECT_EQ(Offer("WP"), "take");
  EXPECT_EQ(Offer("SH"), "ad");
  EXPECT_EQ(timer("WP").Keycount(), 1);
  // A return from the background keeps the watched ad; a restart asks for it again, with no draw.
  h.world().engine().SetPaused(true);
  h.world().engine().SetPaused(false);
  h.Step();
  EXPECT_EQ(Offer("WP"), "take");
  h.Reload();
  Open();
  EXPECT_EQ(Offer("WP"), "ad");
  EXPECT_EQ(Copies(PickType::pick_wp), copies);
}

TEST_F(FreeDrawTest, TakingWithNoGemsDrawsTenThenWaitsAFullPeriod) {
  SetGems(0);
  QuestManager& q = *QuestManager::instance;
  int questAt = -1;
  for (size_t i = 0; i < q.quests.size() && questAt < 0; ++i)
    if (q.quests[i].questType == QuestType::pick_wp) questAt = static_cast<int>(i);
  ASSERT_GE(questAt, 0);
  q.currentQuest(questAt);
  q.QuestTypeStr = "pick_wp";
  const int copies = Copies(PickType::pick_wp);
  WatchAd("WP");
  ASSERT_TRUE(h.world().Click("PickFreeGetButton_WP"));
  h.Step();
  EXPECT_TRUE(pick().running());
  EXPECT_EQ(Offer("WP"), "wait");
  EXPECT_EQ(timer("WP").TimerText->text, CountdownText(std::chrono::seconds(timer("WP").MaxTime)));
  h.Step(12);
  EXPECT_FALSE(pick().running());
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(Copies(PickType::pick_wp) - copies, 10);
  EXPECT_EQ(pick().pickLevelCtrl_WP->current, 10);
  EXPECT_EQ(q.quests[static_cast<size_t>(questAt)].questCurrent, 10);
  EXPECT_EQ(timer("WP").taken(), 1);
  EXPECT_EQ(h.store().GetInt(timer("WP").CountKey(), -1), 0);
  // A late reward of an ad (or a second press) adds nothing now.
  timer("WP").AdsBtnDirectComplete();
  timer("WP").OnClickButton_GetBtn();
  EXPECT_EQ(timer("WP").Keycount(), 0);
  EXPECT_EQ(Offer("WP"), "wait");
  EXPECT_EQ(pick().pickLevelCtrl_WP->current, 10);

  // Closed for longer than the period: the offer is back at the next start.
  h.Reload();
  h.world().clock().Advance(std::chrono::seconds(timer("WP").MaxTime + 60));
  h.StepSeconds(2.5f);
  h.world().Click("OfflineTakeButton");  // an hour away also offers the offline gold
  Open();
  EXPECT_EQ(Offer("WP"), "ad");
  EXPECT_EQ(Offer("SH"), "ad");
  EXPECT_EQ(timer("WP").TimerText->text, "Complete");
}

TEST_F(FreeDrawTest, ATakeWhileABatchRunsChangesNothing) {
  WatchAd("WP");
  SetGems(pick().PickDia10);
  pick().OnClickPick_10count_Type("SH");
  h.Step();
  ASSERT_TRUE(pick().running());
  const int wpCopies = Copies(PickType::pick_wp);
  timer("WP").OnClickButton_GetBtn();
  EXPECT_EQ(Gems(), 0);  // not credited
  EXPECT_EQ(timer("WP").Keycount(), 1);
  EXPECT_EQ(timer("WP").taken(), 0);
  EXPECT_EQ(Copies(PickType::pick_wp), wpCopies);
  EXPECT_EQ(pick().pickLevelCtrl_WP->current, 0);
  h.Step(12);
  // The bought batch made all its draws; the take control still waits and works now.
  EXPECT_FALSE(pick().running());
  EXPECT_EQ(pick().drawsMade(), 10);
  EXPECT_EQ(Offer("WP"), "take");
  ASSERT_TRUE(h.world().Click("PickOkBtn"));
  h.Step();
  ASSERT_TRUE(h.world().Click("PickFreeGetButton_WP"));
  h.Step(12);
  EXPECT_EQ(pick().drawsMade(), 20);
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(Offer("WP"), "wait");
}

TEST(Buffs, TheLockCountStaysAtItsCapOverRestartsAndTheButtonsKeepThePermanentLook) {
  PlayHarness h;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    h.Step();
    for (const char* n : {"AtkBuffButton", "GoldBuffButton", "SpeedBuffButton"}) {
      BuffCoolTimer& b = *h.scene().Find(n)->GetComponent<BuffCoolTimer>();
      EXPECT_TRUE(b.permanentLook->activeSelf()) << n;
      EXPECT_FALSE(b.on->activeSelf() || b.off->activeSelf()) << n;
      BuffLockTimer& lock = *b.buffLockTimer;
      EXPECT_EQ(lock.Keycount(), lock.Maxcount) << n;
      EXPECT_EQ(h.store().GetInt(lock.CountKey(), -1), lock.Maxcount) << n;
      EXPECT_FALSE(lock.TimerRoot->activeSelf()) << n;
    }
    EXPECT_TRUE(h.warrior().atkbuffbool && h.warrior().goldbuffbool && h.warrior().speedbuffbool);
    h.world().clock().Advance(std::chrono::hours(5));
    h.Reload();
  }
}

}  // namespace
}  // namespace clockout
