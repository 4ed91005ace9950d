/*
 * Runs a roulette spin from draw to payout, with the stored prize as the state that ties the steps
 * together. ChoiceRandom draws a slot and saves its prize and angle before the arrow moves; the
 * RotateToAngle coroutine then turns the arrow over many frames and ends by offering the prize.
 * RouletteReward_Ok pays it, clears it and refreshes the spin buttons. Because the saved prize
 * alone keeps Busy true, Start can put an uncollected one back on offer after a restart.
 */
#include "timers/daily_bonus_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/coins_manager.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/save_store.h"
#include "platform/time.h"
#include "timers/roule_timer_ctrl.h"

namespace clockout {
namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }
constexpr int kMaxTokens = 30;
}  // namespace

// Both store keys are built from this name, so it must be set before Start looks up a pending
// prize.
void DailyBonusController::Awake() { key = pf::Engine::Get().app().productName; }

void DailyBonusController::Start() {
  if (auto why = ProbabilityController::CheckSlots(BonusItems)) {
    pf::log::Error("roulette: {}; the wheel does not spin", *why);
    slotsValid_ = false;
  } else {
    slotsValid_ = true;
  }
  // A prize won before the game was closed is offered again, the arrow resting on its slot.
  if (const int prize = PendingPrize(); prize > 0) {
    TestFloat = Store().GetFloat(AngleKey(), 0);
    // The same rest position a finished turn reaches: with 2 full turns and a slot at 90, 720 - 90
    // = 630.
    if (Arrow) Arrow->transform.localRotation = static_cast<float>(360 * fullTurns) - TestFloat;
    if (RouleRewardText) RouleRewardText->text = std::to_string(prize);
    if (RouleRewardButton) RouleRewardButton->SetActive(true);
    if (Pointer) Pointer->SetActive(true);
    SetBackInteractable(false);
  }
}

int DailyBonusController::PendingPrize() const { return std::max(0, Store().GetInt(PrizeKey(), 0)); }

void DailyBonusController::SetBackInteractable(bool on) {
  if (!BackButton) return;
  if (auto* b = BackButton->GetComponent<pf::Selectable>()) b->interactable = on;
}

bool DailyBonusController::ChoiceRandom() {
  if (Busy() || !slotsValid_) return false;
  int d = 0;
  try {
    d = ProbabilityController::ChoiceRandom(BonusItems, pf::Engine::Get().random());
  } catch (const std::invalid_argument& e) {
    pf::log::Error("roulette: {}", e.what());
    return false;
  }
  const BonusItem& slot = BonusItems.at(static_cast<size_t>(d));
  Store().SetInt(PrizeKey(), slot.Prize);
  Store().SetFloat(AngleKey(), slot.Angle);

  // Each turn starts from zero, so the slot's angle can be used as an absolute one and errors
  // don't add up from spin to spin.
  if (Arrow) Arrow->transform.localRotation = 0;
  if (Pointer) Pointer->SetActive(false);
  Buttonbool = true;
  const float a = Arrow ? Arrow->transform.localRotation : 0;
  TestFloat = slot.Angle;
  StartCoroutine(RotateToAngle({0, 0, 1}, a, a + (static_cast<float>(360 * fullTurns) - slot.Angle), speed, nullptr));
  return true;
}

pf::Routine DailyBonusController::RotateToAngle(pf::Vec3 /*rotateAxis: the wheel turns about z*/, float currentAngle,
                                                float targetAngleValue, float turnSpeed,
                                                std::function<void()> endFired) {
  // Progress is counted here as well as on the arrow, so the turn ends and the prize is offered
  // even with no Arrow set.
  float c = currentAngle;
  const float T = targetAngleValue;
  for (;;) {
    // Fast far from the target, never slower than `turnSpeed`.
    const float step = (T - c + turnSpeed) * pf::Time::deltaTime;
    // The last step is cut to the remaining distance, so the arrow lands exactly on the slot. With
    // T 630, speed 10 and a 0.02 s frame, the first step is 640 * 0.02 = 12.8 degrees; without the
    // added speed the steps would shrink towards zero and never arrive.
    if (c + step > T) {
      if (Arrow) Arrow->transform.localRotation += T - c;
      if (endFired) endFired();
      if (Pointer) Pointer->SetActive(true);
      Buttonbool = false;
      RouletteReward();
      pf::log::Info("RouletteEnd");
      co_return;
    }
    c += step;
    if (Arrow) Arrow->transform.localRotation += step;
    co_await pf::NextFrame{};
  }
}

void DailyBonusController::RouletteReward() {
  if (RouleRewardButton) RouleRewardButton->SetActive(true);
  if (RouleRewardText) RouleRewardText->text = std::to_string(PendingPrize());
}

void DailyBonusController::RouletteReward_Ok() {
  // The prize is already stored while the arrow turns, so a press in that time must not pay it
  // out.
  if (Buttonbool) return;
  const int n = PendingPrize();
  if (RouleRewardButton) RouleRewardButton->SetActive(false);
  SetBackInteractable(true);
  if (n > 0) {
    // The gems and the cleared prize are one change: collected once, never lost.
    pf::SaveGroup g(Store());
    if (CoinsManager* drops = CoinsManager::instance) {
      // The token count is capped but the amount isn't: a prize of 45 sends 30 tokens and the full
      // "45".
      drops->MissionCoinList_call("dia", std::min(n, kMaxTokens), std::to_string(n),
                                  RouleRewardButton ? RouleRewardButton : gameObject, 1.0f, GemSource::Roulette);
    } else {
      AddDia(std::to_string(n), GemSource::Roulette);
    }
    Store().SetInt(PrizeKey(), 0);
  }
  if (RouleRewardText) RouleRewardText->text = "0";
  // Has to follow the clearing of the prize: while one is pending, Busy holds and this call would
  // disable the back button again.
  ButtonOpenCheck();
}

void DailyBonusController::ButtonOpenCheck() {
  RouleTimer_Ctrl* timer = RouleTimer_Ctrl::instance;
  if (!timer) return;
  if (Busy()) {
    ButtonOff();
    return;
  }
  const int used = timer->Adscount();
  // With a maximum of 3, a count of 0 shows the free spin, 1 and 2 the ad spin, and 3 or more the
  // notice.
  const bool none = used >= timer->AdsMaxcount;
  if (NoSpinNotice) NoSpinNotice->SetActive(none);
  if (SpineButton) SpineButton->SetActive(!none && used == 0);
  if (AdsButton) AdsButton->SetActive(!none && used > 0);
}

void DailyBonusController::ButtonOff() {
  if (SpineButton) SpineButton->SetActive(false);
  if (AdsButton) AdsButton->SetActive(false);
  if (NoSpinNotice) NoSpinNotice->SetActive(false);
  SetBackInteractable(false);
}

void ArrowAniCtrl::OnTriggerEnter2D(pf::Collider& other) {
  if (other.gameObject->tag != "rouletteColl") return;
  ++ticks_;
  if (auto* anim = gameObject->GetComponent<pf::Animator>()) anim->SetTrigger("ArrowTrigger");
}

}  // namespace clockout
