/*
 * Turns a long enough absence into one gold offer that is paid at most once. Start compares the
 * stored stamp with the clock through RefilKey, which opens the first panel; a coroutine then
 * waits fillDelay, and Fill works out the gold per kill, the plain amount and the multiplied one.
 * state_ runs from Closed through Filling to Offer, and from there back to Closed, directly or by
 * way of Multiplied after an ad. Each control handler checks it first, so a press in the wrong
 * state pays nothing. Both payout paths end in Pay, which also renews the stamp.
 */
#include "timers/offline_timer_ctrl.h"

#include "timers/refill_timer.h"

#include <fmt/format.h>

#include "ads/ad_mob_manager.h"
#include "board/build_data_controller.h"
#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/search_warrior_ctrl.h"
#include "core/big_integer_ctrl_global.h"
#include "core/coins_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "presentation/options_ctrl.h"

namespace clockout {
namespace {

void SetText(pf::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

std::string Short(const pf::BigNumber& v) {
  const std::string digits = v.ToString();
  return BigIntegerCtrl_global::bigInteger ? BigIntegerCtrl_global::bigInteger->ChangeMoney(digits) : digits;
}

}  // namespace

void OfflineTimerCtrl::Awake() {
  instance = this;
  key = pf::Engine::Get().app().productName;
}

void OfflineTimerCtrl::OnDestroy() {
  // Another controller may already have put itself in instance during its own Awake; clearing only
  // our own pointer keeps that one registered.
  if (instance == this) instance = nullptr;
}

void OfflineTimerCtrl::Start() {
  SetText(AdsMultiplyText, "x" + std::to_string(AdsMultiply));
  // A key that exists but holds unreadable text goes to RefilKey too, which logs it and stamps
  // again; only a missing key counts as a first start.
  if (pf::Engine::Get().store().HasKey(TimerKey())) RefilKey();
  else DayCheck();  // a first start: the clock is stamped, nothing is paid
}

// Null for a child that does not exist, so callers test the result, and a missing panel does not
// stop a payout.
pf::GameObject* OfflineTimerCtrl::Panel(size_t i) const {
  const auto& c = gameObject->children();
  return i < c.size() ? c[i] : nullptr;
}

void OfflineTimerCtrl::DayCheck() {
  startTime = pf::Engine::Get().clock().Now();
  const std::string text = pf::FormatDateTime(startTime);
  // A clock beyond the year 9999 has no text; the stored stamp stays as it was (FormatDateTime logs).
  if (text.empty()) return;
  startTimestr = text;
  pf::Engine::Get().store().SetString(TimerKey(), startTimestr);
}

bool OfflineTimerCtrl::Time_Load() {
  startTimestr = pf::Engine::Get().store().GetString(TimerKey(), "");
  if (auto t = pf::ParseDateTime(startTimestr)) {
    startTime = *t;
    return true;
  }
  return false;
}

void OfflineTimerCtrl::RefilKey() {
  if (!Time_Load()) {
    pf::log::Warn("offline earnings: stored time {:?} under {:?} is not a date-time; the absence counts from now",
                  startTimestr.substr(0, 64), TimerKey());
    DayCheck();
    return;
  }
  ts = std::chrono::duration_cast<std::chrono::microseconds>(pf::Engine::Get().clock().Now() - startTime);
  const double seconds = std::chrono::duration<double>(ts).count();
  if (seconds < 0) {
    // Otherwise the absence would stall for the length of the jump, or a clock put forward again
    // would pay for time never spent away.
    pf::log::Warn("offline earnings: the clock is {:.0f} s before the last grant; the absence counts from now",
                  -seconds);
    DayCheck();
    return;
  }
  pf::log::Info("OfflineTimer + {}", seconds);
  // A shorter absence leaves the stamp alone, so the time keeps adding up over several starts:
  // with MaxTime 600, a start 400 s after the stamp opens nothing, and one 700 s after the same
  // stamp opens the panel.
  if (seconds >= static_cast<double>(MaxTime)) {
    DayCheck();  // the next absence counts from now
    // DayCheck moved startTime but not ts, so ts still holds the measured absence when Fill asks
    // AwaySeconds for it after the delay.
    OfflineKeyCount();
  }
}

void OfflineTimerCtrl::SetControls(bool on) {
  if (takeButton) takeButton->interactable = on;
  if (adsButton) adsButton->interactable = on;
}

void OfflineTimerCtrl::OfflineKeyCount() {
  if (pf::GameObject* p = Panel(1)) p->SetActive(false);
  if (pf::GameObject* p = Panel(0)) p->SetActive(true);
  SetText(offText_0, "");
  SetText(offText_1, "");
  SetText(offText_2, "");
  SetControls(false);
  // Set before the coroutine starts, because Fill returns at once in any other state.
  state_ = State::Filling;
  StartCoroutine(OfflineKeyCount_Delay());
}

pf::Routine OfflineTimerCtrl::OfflineKeyCount_Delay() {
  co_await pf::WaitSeconds{fillDelay};
  Fill();
}

// A missing controller adds zero. With a base of 250 and a bonus of 30, the whole-number division
// gives 2, times 30 is 60, so one kill is worth 310.
void OfflineTimerCtrl::NormalEnemyGetGold() {
  pf::BigNumber base(0);
  if (auto* edc = EnemyDataController::instance; edc && edc->enemyButton) base = edc->enemyButton->norGetgoldBig;
  pf::BigNumber bonus(0);
  if (auto* w = SearchWarriorCtrl::instance) bonus = w->shieldHold + w->shieldEquip;
  if (auto* b = BuildDataController::instance) bonus = bonus + pf::BigNumber(b->buildGold);
  // The percentage rule, the division first: a base below 100 gains nothing.
  goldBig = base + (base / pf::BigNumber(100)) * bonus;
}

void OfflineTimerCtrl::Fill() {
  if (state_ != State::Filling) return;
  NormalEnemyGetGold();
  int kills = 0;
  if (auto* edc = EnemyDataController::instance) kills = edc->OfflineReward();
  if (kills < 0) {
    pf::log::Warn("offline earnings: stored kill count {} is negative; nothing is paid for the absence", kills);
    kills = 0;
  }
  SetText(offText_0, "kill: " + Short(goldBig) + " x " + std::to_string(kills));
  // 310 gold and 12 kills give 3720 here, and an AdsMultiply of 2 makes 7440 below.
  BigB = goldBig * pf::BigNumber(kills);
  SetText(offText_1, Short(BigB));
  BigC = BigB * pf::BigNumber(AdsMultiply);
  SetText(offText_2, Short(BigC));
  if (awayText) {
    awayText->text = FillIn(awayFormat, DurationText(AwaySeconds(), awayWords));
  }
  if (refillText) {
    const std::string refilled = RefillSummary();
    refillText->text = refilled.empty() ? "" : refillTitle + " " + refilled;
  }
  // The offer opens only after BigB and BigC are set, since from here on a press can pay them.
  state_ = State::Offer;
  SetControls(true);
}

double OfflineTimerCtrl::AwaySeconds() const {
  if (Statistics::instance)
    if (auto away = Statistics::instance->lastAbsence()) return *away;
  return std::chrono::duration<double>(ts).count();
}

std::string OfflineTimerCtrl::RefillSummary() const {
  std::string out;
  auto add = [&out](const std::string& word, int n) {
    if (n <= 0) return;
    if (!out.empty()) out += ", ";
    out += word + " +" + std::to_string(n);
  };
  add(diceWord, diceTimer ? diceTimer->creditedThisScene() : 0);
  add(keyWord, keyTimer ? keyTimer->creditedThisScene() : 0);
  int draws = 0;
  // The draw timers are summed into one entry; an unset one counts as zero.
  for (const RefillTimer* t : drawTimers) draws += t ? t->creditedThisScene() : 0;
  add(drawWord, draws);
  return out;
}

void OfflineTimerCtrl::Pay(const pf::BigNumber& amount) {
  // The gold and the new stamp are one change: a kill in between neither loses the payout nor
  // lets it be taken again.
  pf::SaveGroup g(pf::Engine::Get().store());
  if (CoinsManager::instance)
    CoinsManager::instance->MissionCoinList_call("coin", payTokens, amount.ToString(), gameObject, paySpread);
  else
    pf::log::Warn("offline earnings: no reward drop in the scene; {} gold not paid", amount.ToString());
  DayCheck();
  ++payouts_;
  paid_ = paid_ + amount;
}

void OfflineTimerCtrl::OffPanel_Off() {
  if (state_ != State::Offer) return;  // not filled yet, or already paid
  // Leaving Offer before paying makes a second press fail the check above.
  state_ = State::Closed;
  SetControls(false);
  Pay(BigB);
  if (pf::GameObject* p = Panel(0)) p->SetActive(false);
}

void OfflineTimerCtrl::OnClick_AdsButton() {
  if (state_ != State::Offer) return;
  // The state stays Offer while the ad is requested, so the plain amount can still be taken if no
  // reward comes.
  if (AdMobManager::instance) AdMobManager::instance->AdMobVideoPlay_D();
}

void OfflineTimerCtrl::AdsRewardPanel_On() {
  if (state_ != State::Offer) {
    pf::log::Warn("offline earnings: an ad reward with no offer open; nothing is paid");
    return;
  }
  // Nothing is paid yet: the gold goes out in AdsRewardPanel_Off, and leaving Offer here shuts out
  // the plain payout and a repeated report.
  state_ = State::Multiplied;
  SetControls(false);
  BigC = BigB * pf::BigNumber(AdsMultiply);
  SetText(offText_3, Short(BigC));
  if (pf::GameObject* p = Panel(0)) p->SetActive(false);
  if (pf::GameObject* p = Panel(1)) p->SetActive(true);
}

void OfflineTimerCtrl::AdsRewardPanel_Off() {
  if (state_ != State::Multiplied) return;
  state_ = State::Closed;
  Pay(BigC);
  ++multiplied_;
  if (pf::GameObject* p = Panel(0)) p->SetActive(false);
  if (pf::GameObject* p = Panel(1)) p->SetActive(false);
}

}  // namespace clockout
