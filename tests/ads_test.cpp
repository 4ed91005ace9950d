// Rewarded ads: requests by kind, the two services, the per-frame hand-out of rewards.
#include "platform/ads.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_mob_manager.h"
#include "ads/ads_ctrl.h"
#include "core/data_controller.h"
#include "tests/play_harness.h"
#include "timers/pick_ads_timer.h"
#include "timers/roule_timer_ctrl.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
namespace {

using testing::PlayHarness;

class RewardedAdsTest : public ::testing::Test {
 protected:
  PlayHarness h;
  int doubled = 0;
  void SetUp() override {
    h.StepSeconds(2.5f);
    pf::ads::settings().adSeconds = 1.0f;
    ads().diceDoubling = [this] { ++doubled; };
  }
  void TearDown() override { pf::ads::settings() = {}; }
  AdMobManager& ads() { return *AdMobManager::instance; }
  bool Shown(const char* name) {
    pf::GameObject* o = h.scene().Find(name);
    return o && o->activeInHierarchy();
  }
  // Closes the showing ad after `seconds`, then lets one frame pass.
  void CloseAfter(float seconds) {
    ASSERT_TRUE(pf::ads::OverlayShowing());
    h.StepSeconds(seconds);
    ASSERT_TRUE(h.world().Click("AdCloseButton"));
    h.Step();
  }
  void Watch() { CloseAfter(pf::ads::settings().adSeconds + 0.2f); }
};

TEST_F(RewardedAdsTest, AWatchedDiceAdDoublesOnceOnTheNextFrame) {
  ASSERT_TRUE(ads().Request(AdMobManager::kDice));
  EXPECT_EQ(ads().ItemType, AdMobManager::kDice);
  h.StepSeconds(1.2f);
  ASSERT_TRUE(h.world().Click("AdCloseButton"));
  h.Step();  // the close is handled and the reward handed out in this frame's updates
  EXPECT_EQ(doubled, 1);
  EXPECT_EQ(ads().ItemType, 0);
  ads().OnRewardEarned(AdMobManager::kDice);  // a late second report
  h.Step(5);
  EXPECT_EQ(doubled, 1);
}

TEST_F(RewardedAdsTest, ClosingEarlyGrantsNothingAndTheNextAdPaysItsOwnKind) {
  PickAdsTimer& wp = *ads().pickWPTimer;
  const int before = wp.Keycount();
  ASSERT_TRUE(ads().Request(AdMobManager::kPickWP));
  EXPECT_FALSE(ads().Request(AdMobManager::kRoulette));  // while it shows: ignored
  CloseAfter(0.3f);
  h.Step(3);
  EXPECT_EQ(wp.Keycount(), before);
  EXPECT_FALSE(wp.GetBtn && wp.GetBtn->activeSelf());
  // The roulette's ad, asked for next, gives the roulette its spin panel and the draw nothing.
  h.store().SetInt(RouleTimer_Ctrl::instance->AdsKey(), 1);
  RouleTimer_Ctrl::instance->OnClick_RouleWindowOn();
  ASSERT_TRUE(ads().Request(AdMobManager::kRoulette));
  Watch();
  EXPECT_TRUE(Shown("AdsRoulePanel"));
  EXPECT_EQ(wp.Keycount(), before);
  EXPECT_EQ(ads().rewardsGranted(), 1);
}

TEST_F(RewardedAdsTest, WithoutAPrimaryAdTheSecondServicePlaysAndAFreshPrimaryIsAsked) {
  pf::ads::settings().primaryLoaded = false;
  ads().rewardedAd->Load();
  ASSERT_FALSE(ads().rewardedAd->IsLoaded());
  ASSERT_TRUE(ads().ads_Ctrl->Show_Ads);  // loaded after the service started
  const pf::ads::RewardedAd* old = ads().rewardedAd.get();
  ASSERT_TRUE(ads().Request(AdMobManager::kDice));
  EXPECT_NE(ads().rewardedAd.get(), old);
  EXPECT_FALSE(ads().ads_Ctrl->Show_Ads);
  Watch();
  EXPECT_EQ(doubled, 1);
  EXPECT_TRUE(ads().ads_Ctrl->Show_Ads);  // the next one loaded
  // Skipped on the second service: nothing, and still a new ad for next time.
  ASSERT_TRUE(ads().Request(AdMobManager::kDice));
  CloseAfter(0.2f);
  h.Step(2);
  EXPECT_EQ(doubled, 1);
  EXPECT_TRUE(ads().ads_Ctrl->Show_Ads);
}

TEST_F(RewardedAdsTest, WithNoAdAnywhereThePlayerIsToldAndNothingWaits) {
  pf::ads::settings().primaryLoaded = false;
  pf::ads::settings().secondLoaded = false;
  ads().rewardedAd->Load();
  ads().ads_Ctrl->Show_Ads = false;
  EXPECT_FALSE(ads().Request(AdMobManager::kDice));
  EXPECT_FALSE(pf::ads::OverlayShowing());
  EXPECT_EQ(ads().ItemType, 0);
  EXPECT_EQ(ads().Rewardint, 0);
  h.Step();
  EXPECT_TRUE(Shown("WarningbarText"));
  EXPECT_EQ(h.scene().Find("WarningbarText")->GetComponent<pf::Text>()->text.empty(), false);
}

TEST_F(RewardedAdsTest, ReportsWithoutTheirAdAndBuffKindsGrantNothing) {
  ads().OnRewardEarned(AdMobManager::kDice);  // no ad on show
  h.Step(3);
  EXPECT_EQ(doubled, 0);
  for (int kind : {1, 2, 3, 0, 10}) {
    EXPECT_FALSE(ads().Request(kind)) << kind;
    EXPECT_FALSE(pf::ads::OverlayShowing()) << kind;
  }
}

TEST_F(RewardedAdsTest, TheLevelUpAdPaysFifteenGemsAfterTheAd) {
  const int before = DataController::Instance()->Dia();
  MyLevelCtrl* level = MyLevelCtrl::instance;
  level->current = level->max;
  level->PurchaseExp();  // a level-up, whose panel opens over the bare fight
  h.Step();
  ASSERT_TRUE(MyLevelCtrl::instance->LevelUpPanel->activeSelf());
  ASSERT_TRUE(h.world().Click("LvUpAdsButton"));
  h.Step();
  EXPECT_EQ(DataController::Instance()->Dia(), before);  // nothing yet
  Watch();
  EXPECT_EQ(DataController::Instance()->Dia(), before + 15);
  EXPECT_FALSE(MyLevelCtrl::instance->LevelUpPanel->activeSelf());
}

TEST_F(RewardedAdsTest, TheOverlaySaysWhatItPays) {
  ASSERT_TRUE(ads().Request(AdMobManager::kRoulette));
  const pf::Text* reward = h.scene().Find("AdRewardText")->GetComponent<pf::Text>();
  EXPECT_EQ(reward->text, "One more roulette spin");
  ASSERT_NE(h.scene().Find("AdProgressFill"), nullptr);
  const float start = h.scene().Find("AdProgressFill")->GetComponent<pf::Image>()->fillAmount;
  h.StepSeconds(0.5f);
  EXPECT_GT(h.scene().Find("AdProgressFill")->GetComponent<pf::Image>()->fillAmount, start);
}

}  // namespace
}  // namespace clockout
