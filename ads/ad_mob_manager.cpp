/*
 * Carries a rewarded ad from request to payout. Request picks the service that has an ad loaded,
 * notes the kind in ItemType and switches Update on. Either service reports a finished view to
 * OnRewardEarned, which just records the reward; the next Update passes it through Follow to
 * Grant, which calls the feature of that kind. ItemType stays set until the overlay is seen
 * closed, and it decides both whether a new request may start and whether a report is believed.
 */
#include "ads/ad_mob_manager.h"

#include "progression/statistics.h"

#include "ads/ad_overlay_look.h"
#include "ads/ads_ctrl.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "presentation/Language_Ctrl.h"
#include "timers/pick_ads_timer.h"
#include "timers/roule_timer_ctrl.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {

void AdMobManager::Awake() {
  instance = this;
  RequestVideoAd();
}

void AdMobManager::Start() { Rewardint = 0; }

void AdMobManager::OnDestroy() {
  // If another manager has run Awake since, instance points to that one and must stay.
  if (instance == this) instance = nullptr;
}

void AdMobManager::RequestVideoAd() {
  rewardedAd = std::make_unique<pf::ads::RewardedAd>(android_video_id);
  rewardedAd->Load();
}

// Besides telling the player, this starts a load on both services, so a later request has a
// chance.
void AdMobManager::WarnNoAd() {
  pf::log::Warn("rewarded ad: neither service has an ad ready; nothing is pending");
  if (Language_Ctrl::instance) Language_Ctrl::instance->WarningbarMessageOn(Language_Ctrl::kNoAdWarning);
  RequestVideoAd();
  if (ads_Ctrl) ads_Ctrl->LoadAd();
}

bool AdMobManager::Request(int kind) {
  // ItemType is cleared in Follow, so a request made after the overlay closes but before the next
  // Update is still refused.
  if (showing() || pf::ads::OverlayShowing()) {
    pf::log::Info("rewarded ad of kind {} asked for while an ad shows; ignored", kind);
    return false;
  }
  if (kind < kOffline || kind > kLevelUp) {
    pf::log::Info("rewarded ad of kind {}: nothing to grant (the buffs are always on)", kind);
    return false;
  }
  if (rewardedAd && rewardedAd->IsLoaded()) {
    pf::log::Info("View Ad");
    // Moved out first, because RequestVideoAd below replaces rewardedAd and would otherwise
    // destroy the ad that is playing.
    showingAd_ = std::move(rewardedAd);
    showingAd_->onUserEarnedReward = [this, kind] { OnRewardEarned(kind); };
    // Has to be set before the show starts: OnRewardEarned drops reports whose kind differs from
    // ItemType.
    ItemType = kind;
    SetEnabled(true);  // its Update follows the show
    showingAd_->Show();
    RequestVideoAd();  // the next one loads while this one plays
  } else if (ads_Ctrl && ads_Ctrl->Show_Ads) {
    RequestVideoAd();
    pf::log::Info("rewarded ad: the primary ad was not loaded; the second service plays");
    ItemType = kind;
    SetEnabled(true);
    ads_Ctrl->ShowAd(kind);
  } else {
    WarnNoAd();
    return false;
  }
  if (!pf::ads::OverlayShowing()) {  // the show failed at once
    ItemType = 0;
    showingAd_.reset();
    return false;
  }
  // Counted after the overlay check, so a show that failed at once is not included.
  ++shown_;
  if (look) look->Decorate(kind);
  return true;
}

void AdMobManager::OnRewardEarned(int kind) {
  // With kind 4 on show, a report for kind 7 is dropped. Kind 0 is what ADS_Ctrl passes if a
  // completion arrives twice, since it zeroes kind_ on the first.
  if (kind == 0 || kind != ItemType) {
    pf::log::Warn("rewarded ad: a reward report for kind {} with no such ad on show; dropped", kind);
    return;
  }
  Rewardint = 1;
  rewardKind_ = kind;
}

void AdMobManager::OnShowFailed() {
  ItemType = 0;
  WarnNoAd();
}

void AdMobManager::Update() {
  if (ItemType == 0 && Rewardint <= 0) {
    SetEnabled(false);  // no ad on show and no reward waiting: nothing to do until the next Request
    return;
  }
  Follow();
}

// A reward may be paid while the overlay is still open; ItemType then outlives the payout and
// Update keeps running until the overlay closes.
void AdMobManager::Follow() {
  // The show has ended, whatever its end: the next request may come.
  if (ItemType != 0 && !pf::ads::OverlayShowing()) {
    ItemType = 0;
    showingAd_.reset();
  }
  if (Rewardint <= 0) return;
  const int kind = rewardKind_;
  // Cleared before Grant, so whatever the feature's callback does, this reward is not paid twice.
  Rewardint = 0;
  rewardKind_ = 0;
  Grant(kind);
}

// Collects the payout in pay first, so a missing feature is caught in one place and the counters
// move only after a payout was made.
void AdMobManager::Grant(int kind) {
  std::function<void()> pay;  // stays empty where the kind's feature is not in the scene
  switch (kind) {
    case kOffline:
      pay = offlineReward;
      break;
    case kPickWP:
    case kPickSH:
      if (PickAdsTimer* pick = kind == kPickWP ? pickWPTimer : pickSHTimer)
        pay = [pick] { pick->AdsBtnDirectComplete(); };
      break;
    case kDice:
      pay = diceDoubling;
      break;
    case kRoulette:
      if (RouleTimer_Ctrl* r = RouleTimer_Ctrl::instance) pay = [r] { r->AdsVideoing(); };
      break;
    case kLevelUp:
      if (MyLevelCtrl* l = MyLevelCtrl::instance) pay = [l] { l->LvUpReward_AdsBtn(); };
      break;
    default:
      return;
  }
  if (!pay) {
    pf::log::Warn("rewarded ad of kind {}: its feature is not in the scene; the reward is lost", kind);
    return;
  }
  pay();
  ++granted_;
  Statistics::Count(Stat::AdsWatched);
}

void AdMobManager::RequestBannerAd() {
  bannerView = std::make_unique<pf::ads::BannerView>(android_banner_id);
  bannerView->Load();
  bannerView->Show();
}

void AdMobManager::RewardPanel_Alloff() {
  if (!RewardPanel) return;
  // The children go off one by one too, so switching the panel on again shows none of them until
  // one is activated.
  for (pf::GameObject* c : RewardPanel->children()) c->SetActive(false);
  RewardPanel->SetActive(false);
}

// ---- the second service ----

void ADS_Ctrl::Awake() {
  // Platforms other than the iPhone, desktop included, take the Android id.
  _adUnitId = pf::Engine::Get().app().platform == pf::PlatformKind::IPhone ? _iOsAdUnitId : _androidAdUnitId;
}

void ADS_Ctrl::LoadAd() {
  pf::log::Info("Loading Ad: {:?}", _adUnitId);
  pf::ads::VideoService::Load(_adUnitId, this);
}

void ADS_Ctrl::OnAdLoaded(const std::string& placementId) {
  pf::log::Info("Ad Loaded: {:?}", placementId);
  if (placementId == _adUnitId) Show_Ads = true;
}

void ADS_Ctrl::ShowAd(int kind) {
  // The loaded ad is spent by this show; OnAdLoaded raises the flag again.
  Show_Ads = false;
  kind_ = kind;
  pf::ads::VideoService::Show(_adUnitId, this);
}

void ADS_Ctrl::OnShowComplete(const std::string& placementId, pf::ads::ShowCompletionState state) {
  if (placementId != _adUnitId) return;
  const int kind = kind_;
  kind_ = 0;
  // An ad that ended in another state pays nothing, but the next load still starts below.
  if (state == pf::ads::ShowCompletionState::Completed) {
    pf::log::Info("Rewarded ad of the second service completed");
    if (adMobManager) adMobManager->OnRewardEarned(kind);
  }
  LoadAd();  // a fresh ad for the next request, whatever this one's end
}

void ADS_Ctrl::OnAdFailedToLoad(const std::string& placementId, pf::ads::LoadError error, const std::string& message) {
  pf::log::Warn("Error loading Ad Unit {:?}: {} - {:?}", placementId, pf::ads::Name(error), message);
}

void ADS_Ctrl::OnShowFailure(const std::string& placementId, pf::ads::ShowError error, const std::string& message) {
  pf::log::Warn("Error showing Ad Unit {:?}: {} - {:?}", placementId, pf::ads::Name(error), message);
  kind_ = 0;
  if (adMobManager) adMobManager->OnShowFailed();
}

void AdsInitializer::InitializeAds() {
  _gameId = pf::Engine::Get().app().platform == pf::PlatformKind::IPhone ? _iOsGameId : _androidGameId;
  pf::ads::VideoService::Initialize(_gameId, _testMode, this);
}

// The first load waits for this callback rather than following Initialize directly.
void AdsInitializer::OnInitializationComplete() {
  pf::log::Info("Ads initialization complete.");
  if (ads_Ctrl) ads_Ctrl->LoadAd();
}

void AdsInitializer::OnInitializationFailed(pf::ads::InitError error, const std::string& message) {
  pf::log::Warn("Initialization Failed: {} - {:?}", pf::ads::Name(error), message);
}

}  // namespace clockout
