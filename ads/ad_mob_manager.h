#pragma once
// Rewarded ads: a feature asks for an ad of its reward kind; the ad plays from the primary
// service or, when that has none ready, from the second one; when the viewer watched to the end,
// the per-frame dispatcher hands the reward to the feature of that ad's kind.
//
// Each show carries its own kind, requests while an ad shows are ignored, a report with no ad of
// its own is dropped, and with neither service ready the player is told so and nothing waits.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/object.h"

namespace clockout {

class ADS_Ctrl;
class AdOverlayLook;
class BuffCoolTimer;
class PickAdsTimer;

class AdMobManager : public pf::Component {
 public:
  static inline AdMobManager* instance = nullptr;

  // Reward kinds. 1-3 belong to the buffs, which are always on: they grant nothing.
  enum Kind : int {
    kAtkBuff = 1,
    kGoldBuff = 2,
    kSpeedBuff = 3,
    kOffline = 4,
    kPickWP = 5,
    kPickSH = 6,
    kDice = 7,
    kRoulette = 8,
    kLevelUp = 9
  };

  std::string android_banner_id;  // settings
  std::string android_video_id;
  std::unique_ptr<pf::ads::BannerView> bannerView;
  std::unique_ptr<pf::ads::RewardedAd> rewardedAd;  // the primary service's next ad
  int ItemType = 0;                                 // the kind of the ad on show; 0 none
  pf::GameObject* RewardPanel = nullptr;
  ADS_Ctrl* ads_Ctrl = nullptr;
  std::array<BuffCoolTimer*, 3> BuffBtn{};
  PickAdsTimer* pickWPTimer = nullptr;
  PickAdsTimer* pickSHTimer = nullptr;
  // Completions of features that wire themselves in: kind 4 (the offline panel's
  // AdsRewardPanel_On) and kind 7 (the dice board's OnClickAdsBtnx2_Complete).
  std::function<void()> offlineReward;
  std::function<void()> diceDoubling;
  AdOverlayLook* look = nullptr;  // dresses the overlay of each show
  int Rewardint = 0;              // a reward earned and not yet handed out

  // Ask for a rewarded ad of kind 1 … 9. False when none started (one is showing, the kind grants
  // nothing, or no service has an ad: the player is warned).
  bool Request(int kind);
  void AdMobVideoPlay_A() { Request(1); }
  void AdMobVideoPlay_B() { Request(2); }
  void AdMobVideoPlay_C() { Request(3); }
  void AdMobVideoPlay_D() { Request(kOffline); }
  void AdMobVideoPlay_E() { Request(kPickWP); }
  void AdMobVideoPlay_F() { Request(kPickSH); }
  void AdMobVideoPlay_G() { Request(kDice); }
  void AdMobVideoPlay_H() { Request(kRoulette); }
  void AdMobVideoPlay_I() { Request(kLevelUp); }
  void RequestBannerAd();
  void RewardPanel_Alloff();

  // A service's report that the viewer of the ad of `kind` earned its reward.
  void OnRewardEarned(int kind);
  // The second service could not show its ad.
  void OnShowFailed();

  bool showing() const { return ItemType != 0; }
  int adsShown() const { return shown_; }
  int rewardsGranted() const { return granted_; }

  void Awake() override;
  void Start() override;
  void Update() override;  // runs only while an ad shows or its reward waits
  void OnDestroy() override;

 private:
  void Follow();  // the end of a show and the reward it earned
  void RequestVideoAd();
  void Grant(int kind);
  void WarnNoAd();
  std::unique_ptr<pf::ads::RewardedAd> showingAd_;  // kept alive until its overlay closes
  int rewardKind_ = 0;
  int shown_ = 0;
  int granted_ = 0;
};

}  // namespace clockout
