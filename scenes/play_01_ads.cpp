/*
 * Sets up the rewarded ads from the ads table and throws SceneValueError when the ad length is not
 * positive or the icon count is wrong. The second service is created first, then the initializer
 * that points at it, then one object that carries both the overlay look and the manager. The
 * manager comes last because it takes pointers to the service, the look, and the shell and timer
 * objects, so those two builders have to run before this one.
 */
#include "scenes/play_01_ads.h"

#include <string>
#include <vector>

#include "ads/ad_mob_manager.h"
#include "ads/ad_overlay_look.h"
#include "ads/ads_ctrl.h"
#include "platform/ads.h"
#include "presentation/Language_Ctrl.h"
#include "scenes/build_kit.h"

namespace clockout {

using namespace kit;

AdMobManager* BuildAds(pf::Scene& s, const SceneValues& v, const ShellObjects& shell, const TimerObjects& timers) {
  const SceneValues a = v.Table("ads");
  const SceneValues o = a.Table("overlay");
  const bool korean =
      Language_Ctrl::DecideLanguageCode(v.Int("language.languageCode"), pf::Engine::Get().app().systemLanguage()) ==
      Language_Ctrl::kKorean;
  const float seconds = a.Float("adSeconds");
  // Written as a negation so that NaN is refused too; a plain seconds <= 0 would let it through.
  // It runs before the shared ad settings are touched.
  if (!(seconds > 0)) throw SceneValueError(a.source() + ": ads.adSeconds: an ad must last more than 0 s");
  pf::ads::settings().primaryLoaded = a.Bool("primaryFill");
  pf::ads::settings().secondLoaded = a.Bool("secondFill");
  pf::ads::settings().adSeconds = seconds;

  // The second service first: the initializer loads its first ad as soon as it is ready.
  auto* second = s.CreateObject("ADS_Ctrl")->AddComponent<ADS_Ctrl>();
  second->_androidAdUnitId = a.String("androidPlacementId");
  second->_iOsAdUnitId = a.String("iOsPlacementId");
  auto* init = s.CreateObject("AdsInitializer")->AddComponent<AdsInitializer>();
  init->_androidGameId = a.String("androidGameId");
  init->_iOsGameId = a.String("iOsGameId");
  init->_testMode = a.Bool("testMode");
  init->ads_Ctrl = second;

  pf::GameObject* obj = s.CreateObject("AdMobManager");
  auto* look = obj->AddComponent<AdOverlayLook>();
  // The overlay gets the same length as the simulated services, so both count the same number of
  // seconds.
  look->seconds = seconds;
  look->sponsorTag = Localized(o, "sponsorTag", korean);
  look->sponsorTitle = Localized(o, "sponsorTitle", korean);
  look->sponsorLine = Localized(o, "sponsorLine", korean);
  look->sponsorPicture = o.String("sponsorPicture");
  look->rewardCaption = Localized(o, "rewardCaption", korean);
  look->hintEarly = Localized(o, "hintEarly", korean);
  look->hintDone = Localized(o, "hintDone", korean);
  // The kind's number is part of the key: kind 3 reads reward3. Renumbering the kinds therefore
  // means renaming the keys in the table. Both ends of the range are included.
  for (int k = AdMobManager::kOffline; k <= AdMobManager::kLevelUp; ++k)
    look->rewardTexts[static_cast<size_t>(k)] = Localized(o, "reward" + std::to_string(k), korean);
  const std::vector<std::string> icons = o.Strings("icons");
  // Checked before the copy, because the loop below indexes rewardIcons by the length of the
  // table's list.
  if (icons.size() != look->rewardIcons.size())
    throw SceneValueError(o.source() + ": ads.overlay.icons: expected one picture for each kind 0-9");
  for (size_t k = 0; k < icons.size(); ++k) look->rewardIcons[k] = icons[k];
  look->cardColor = o.Color("cardColor");
  look->rewardColor = o.Color("rewardColor");
  look->barBackColor = o.Color("barBackColor");
  look->barFillColor = o.Color("barFillColor");
  look->accentColor = o.Color("accentColor");
  look->textColor = o.Color("textColor");
  look->dimTextColor = o.Color("dimTextColor");
  look->cardPos = o.Vec("cardPos");
  look->cardSize = o.Vec("cardSize");
  look->picturePos = o.Vec("picturePos");
  look->pictureSize = o.Vec("pictureSize");
  look->rewardPos = o.Vec("rewardPos");
  look->rewardSize = o.Vec("rewardSize");
  look->barPos = o.Vec("barPos");
  look->barSize = o.Vec("barSize");
  look->hintPos = o.Vec("hintPos");

  auto* ads = obj->AddComponent<AdMobManager>();
  ads->android_banner_id = a.String("bannerId");
  ads->android_video_id = a.String("videoId");
  ads->ads_Ctrl = second;
  ads->BuffBtn = shell.buffCoolTimer;
  ads->pickWPTimer = timers.pickWP;
  ads->pickSHTimer = timers.pickSH;
  ads->look = look;
  // The link runs both ways: the manager holds the service and the service holds the manager.
  second->adMobManager = ads;
  return ads;
}

}  // namespace clockout
