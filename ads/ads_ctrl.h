#pragma once
// The second rewarded-video service: it stands in when the primary one has no ad ready.
#include <string>

#include "platform/ads.h"
#include "platform/object.h"

namespace clockout {

class AdMobManager;

class ADS_Ctrl : public pf::Component, public pf::ads::LoadListener, public pf::ads::ShowListener {
 public:
  std::string _androidAdUnitId;  // placement ids (settings)
  std::string _iOsAdUnitId;
  std::string _adUnitId;  // the one in use, chosen by platform
  bool Show_Ads = false;  // an ad of the placement is loaded
  AdMobManager* adMobManager = nullptr;

  void LoadAd();
  // Plays the loaded ad; its reward, if watched to the end, is of `kind`.
  void ShowAd(int kind);

  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, pf::ads::LoadError error, const std::string& message) override;
  void OnShowComplete(const std::string& placementId, pf::ads::ShowCompletionState state) override;
  void OnShowFailure(const std::string& placementId, pf::ads::ShowError error, const std::string& message) override;

  void Awake() override;

 private:
  int kind_ = 0;
};

// Starts the second service when the scene is created; its first ad loads once it is ready.
class AdsInitializer : public pf::Component, public pf::ads::InitListener {
 public:
  std::string _androidGameId;  // settings
  std::string _iOsGameId;
  bool _testMode = true;
  std::string _gameId;
  ADS_Ctrl* ads_Ctrl = nullptr;

  void InitializeAds();
  void OnInitializationComplete() override;
  void OnInitializationFailed(pf::ads::InitError error, const std::string& message) override;

  void Awake() override { InitializeAds(); }
};

}  // namespace clockout
