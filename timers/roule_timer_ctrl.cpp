/*
 * Keeps the roulette's saved state (key count, spins used in the period, a waiting ad spin) and
 * shows it on the main-screen button and in the roulette window. Start restores that state and
 * sets the button's look before handing over to RefilKey. A spin goes through KeyUse, directly as
 * the free one or from RewardVideo_Key after AdsVideoing has granted an ad spin. The wheel belongs
 * to dailyBonusController, whose Busy state blocks new spins and keeps the window open.
 */
#include "timers/roule_timer_ctrl.h"

#include "progression/statistics.h"

#include <algorithm>

#include "ads/ad_mob_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "timers/daily_bonus_controller.h"

namespace clockout {
namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }
}  // namespace

void RouleTimer_Ctrl::Awake() {
  RefillTimer::Awake();
  instance = this;
}

void RouleTimer_Ctrl::OnDestroy() {
  // Clears the pointer only if it is still this object, so a newer instance that has already run
  // Awake stays registered.
  if (instance == this) instance = nullptr;
}

int RouleTimer_Ctrl::Keycount() const { return std::max(0, Store().GetInt(CountKey(), 0)); }
void RouleTimer_Ctrl::SetKeycount(int v) { Store().SetInt(CountKey(), v); }
int RouleTimer_Ctrl::Adscount() const { return std::max(0, Store().GetInt(AdsKey(), 0)); }
void RouleTimer_Ctrl::SetAdscount(int v) { Store().SetInt(AdsKey(), v); }

void RouleTimer_Ctrl::Start() {
  adSpinGranted_ = Store().GetInt(AdSpinKey(), 0) == 1;
  UpdateAdsCount();
  // A first run has no stored count: the keys start full and a period is opened in the same
  // grouped save. Later runs skip this, as the key then exists.
  if (!Store().HasKey(CountKey())) {
    {
      pf::SaveGroup g(Store());
      SetKeycount(Maxcount);
      DayCheck();
    }
    FullLookWithoutCheck();
    return;
  }
  // A stored count above the cap, say after Maxcount was lowered, is cut back and written before
  // RefilKey sees it.
  if (Keycount() >= Maxcount) {
    SetKeycount(Maxcount);
    FullLookWithoutCheck();
  }
  RefilKey();
}

void RouleTimer_Ctrl::UpdateAdsCount() {
  if (!AdsCountStr) return;
  // The shown figure is capped: 5 stored spins with a limit of 3 read "3/3".
  std::string t = std::to_string(std::min(Adscount(), AdsMaxcount)) + "/" + std::to_string(AdsMaxcount);
  if (AdsCountStr->text != t) AdsCountStr->text = std::move(t);
}

void RouleTimer_Ctrl::AfterCredit() {
  pf::log::Info("keyPlus {}", std::chrono::duration<double>(ts).count());
  // A credited key means a new period, so the used spins go back to 0 and the whole allowance
  // opens again.
  SetAdscount(0);
  UpdateAdsCount();
}

void RouleTimer_Ctrl::FullLookWithoutCheck() {
  SetTimerText("Full");
  if (Timerbar) Timerbar->SetActive(false);
  if (ButtonGlow) ButtonGlow->SetActive(true);
}

void RouleTimer_Ctrl::FullLook() {
  FullLookWithoutCheck();
  if (dailyBonusController) dailyBonusController->ButtonOpenCheck();
}

void RouleTimer_Ctrl::CountingLook() {
  if (Timerbar) Timerbar->SetActive(true);
  if (ButtonGlow) ButtonGlow->SetActive(false);
}

void RouleTimer_Ctrl::OnDayCheck() { pf::log::Info("TimerReset"); }
void RouleTimer_Ctrl::OnCountdownEnd() { pf::log::Info("TimerStop"); }

void RouleTimer_Ctrl::OnClick_RouleWindowOn() {
  if (RouleWindow) RouleWindow->SetActive(true);
  if (ButtonGlow) ButtonGlow->SetActive(false);
  if (dailyBonusController) dailyBonusController->ButtonOpenCheck();
  // A spin an ad gave and the window closed before it was taken is still there.
  if (adSpinGranted_) {
    if (AdsRoulePanel) AdsRoulePanel->SetActive(true);
    if (dailyBonusController && dailyBonusController->AdsButton) dailyBonusController->AdsButton->SetActive(false);
  }
}

void RouleTimer_Ctrl::RouleWindowOff() {
  // The window stays while the arrow turns or its prize waits.
  if (dailyBonusController && dailyBonusController->Busy()) return;
  if (RouleWindow) RouleWindow->SetActive(false);
  AdsRoulePanel_Off();
}

// At least one spin must be used, since before that the free one is still due. With a limit of 3,
// ads are open at 1 or 2 used.
bool RouleTimer_Ctrl::AdSpinOpen() const {
  const int used = Adscount();
  return used > 0 && used < AdsMaxcount && !adSpinGranted_ && !(dailyBonusController && dailyBonusController->Busy());
}

void RouleTimer_Ctrl::OnClick_AdsButton() {
  if (AdSpinOpen() && AdMobManager::instance) AdMobManager::instance->AdMobVideoPlay_H();
}

bool RouleTimer_Ctrl::SpinWaiting() const {
  if (!dailyBonusController) return false;
  if (dailyBonusController->Busy() || adSpinGranted_) return true;
  const int used = Adscount();
  // With no spin used a key is needed; after the first, an ad can supply one, so keys no longer
  // matter.
  return used < AdsMaxcount && (used > 0 || Keycount() > 0);
}

bool RouleTimer_Ctrl::KeyUse(int type) {
  // All refusals come before the first write, so a false result costs the player nothing.
  if (!dailyBonusController || dailyBonusController->Busy() || !dailyBonusController->slotsValid()) return false;
  const int keys = Keycount(), used = Adscount();
  if (used >= AdsMaxcount || keys <= 0) return false;
  {
    // The key, the period's spin count, a new period and the prize: one change.
    pf::SaveGroup g(Store());
    if (!dailyBonusController->ChoiceRandom()) return false;  // it wrote nothing
    SetKeycount(keys - 1);
    SetAdscount(used + 1);
    // Only the free spin starts a period. An ad spin leaves the running countdown alone, otherwise
    // each ad would push the next free key further away.
    if (type == 0) DayCheck();
    Statistics::Count(Stat::RouletteSpins);
  }
  ++spins_;
  adSpins_ += type == 0 ? 0 : 1;
  UpdateAdsCount();
  RefilKey();
  dailyBonusController->ButtonOff();
  return true;
}

void RouleTimer_Ctrl::AdsVideoing() {
  if (Adscount() >= AdsMaxcount) {
    pf::log::Warn("roulette: an ad spin was earned with no spin left in this period; nothing granted");
    return;
  }
  // Stored at once, as a prize is: a game closed before the spin keeps it.
  Store().SetInt(AdSpinKey(), 1);
  adSpinGranted_ = true;
  if (AdsRoulePanel) AdsRoulePanel->SetActive(true);
  if (bar_0Text) bar_0Text->text = "Good Luck!";
}

void RouleTimer_Ctrl::RewardVideo_Key() {
  // Only the ad's own panel gives a spin, once per watched ad.
  if (!adSpinGranted_ || (dailyBonusController && dailyBonusController->Busy())) return;
  // Cleared before the spin starts, so a second tap on the panel stops at the check above.
  adSpinGranted_ = false;
  AdsRoulePanel_Off();
  if (dailyBonusController && dailyBonusController->AdsButton) dailyBonusController->AdsButton->SetActive(false);
  // The key the ad gives is spent in the same change as the spin it pays for.
  pf::SaveGroup g(Store());
  Store().DeleteKey(AdSpinKey());
  // The free key is normally spent by now, and KeyUse refuses at 0 keys, so the count is filled
  // first and KeyUse takes one off again.
  SetKeycount(Maxcount);
  FullLookWithoutCheck();
  KeyUse(1);
}

void RouleTimer_Ctrl::AdsRoulePanel_Off() {
  if (AdsRoulePanel) AdsRoulePanel->SetActive(false);
}

}  // namespace clockout
