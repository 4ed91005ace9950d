/*
 * Spends a refilling count of free draws, each behind an ad. The ad report sets adWatched_, the
 * take control runs freeTenDraw and then KeyUse, and TimerCheck picks the visible control from the
 * count and that flag.
 */
#include "timers/pick_ads_timer.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace clockout {

std::string_view PickAdsTimer::Kind() const {
  if (name.find("AdsWP") != std::string::npos) return "WP";
  if (name.find("AdsSH") != std::string::npos) return "SH";
  return "";
}

void PickAdsTimer::TimerCheck() {
  const bool none = Keycount() <= 0;
  // The flag does not outlive the last draw, so a refilled one needs a new ad.
  if (none) adWatched_ = false;
  if (TimerRoot) TimerRoot->SetActive(none);
  if (AdsBtn) AdsBtn->SetActive(!none && !adWatched_);
  if (GetBtn) GetBtn->SetActive(!none && adWatched_);
}

void PickAdsTimer::KeyUse() {
  BeforeCheck();
  const int count = Keycount();
  if (count <= 0) return;
  {
    pf::SaveGroup g(pf::Engine::Get().store());
    // At the cap the stored start may be long past; without a new one, RefilKey below would credit
    // the spent draw back at once.
    if (count == Maxcount) DayCheck();
    SetKeycount(count - 1);
  }
  RefilKey();
}

void PickAdsTimer::AdsBtnDirectComplete() {
  BeforeCheck();
  if (Keycount() <= 0) {
    pf::log::Info("free draw {:?}: an ad reward with no free draw available; nothing added", name);
    return;
  }
  adWatched_ = true;
  TimerDirectComplete();
  if (TimerRoot) TimerRoot->SetActive(false);
  if (GetBtn) GetBtn->SetActive(true);
  if (AdsBtn) AdsBtn->SetActive(false);
}

void PickAdsTimer::OnClickButton_GetBtn() {
  BeforeCheck();
  if (Keycount() <= 0) return;  // a stale take control: nothing is owed
  const std::string_view kind = Kind();
  if (kind.empty() || !freeTenDraw) {
    pf::log::Warn("free draw {:?}: no draw of this kind in the scene; nothing taken", name);
    return;
  }
  // The draw and the spent free draw are one change.
  {
    pf::SaveGroup g(pf::Engine::Get().store());
    // A refused draw returns before anything is spent and keeps adWatched_, so the player can try
    // again.
    if (!freeTenDraw(kind)) return;
    adWatched_ = false;
    ++taken_;
    DayCheck();
    KeyUse();
  }
  TimerCheck();
}

}  // namespace clockout
