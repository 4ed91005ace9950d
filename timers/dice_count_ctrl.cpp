/*
 * Keeps the dice count and its cap in the save store and mirrors them in the label, the countdown
 * frame and the full mark. Changes follow one order: write the count or cap, refresh the label,
 * then call RefilKey to bring the refill in line. Where a new period starts with the count, both
 * are written in one save group.
 */
#include "timers/dice_count_ctrl.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "presentation/Language_Ctrl.h"

namespace clockout {
namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }
}  // namespace

void DiceCountCtrl::Awake() {
  RefillTimer::Awake();
  instance = this;
}

void DiceCountCtrl::OnDestroy() {
  // A newer counter may have taken over `instance`; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

// A stored count out of reason (an edited save) reads clamped: none below, a bag full above.
constexpr int kMostDice = 1'000'000;
int DiceCountCtrl::Keycount() const { return Store().GetInt(CountKey(), 0, 0, kMostDice); }
void DiceCountCtrl::SetKeycount(int v) { Store().SetInt(CountKey(), v); }
int DiceCountCtrl::Maxcount() const { return Store().GetInt(MaxKey(), defaultMaxcount, 1, kMostDice); }
void DiceCountCtrl::SetMaxcount(int v) { Store().SetInt(MaxKey(), v); }

void DiceCountCtrl::Start() {
  if (buildingBonus)
    if (const int cap = CapWith(buildingBonus()); cap != Maxcount()) SetMaxcount(cap);
  if (Store().HasKey(CountKey())) {
    if (Keycount() < Maxcount()) {
      if (TimerRoot) TimerRoot->SetActive(true);
    } else {
      FullLook();
    }
    UpdateCountLabel();
    RefilKey();
  } else {
    {
      pf::SaveGroup g(Store());
      SetKeycount(startCount);
      DayCheck();
    }
    UpdateCountLabel();
    RefilKey();
    // Comes after RefilKey so that a new game opens with the frame hidden, whatever that call
    // showed.
    if (TimerRoot) TimerRoot->SetActive(false);
  }
}

void DiceCountCtrl::UpdateCountLabel() {
  if (!KeyText) return;
  std::string t = std::to_string(Keycount()) + "/" + std::to_string(Maxcount());
  if (KeyText->text != t) KeyText->text = std::move(t);
}

void DiceCountCtrl::FullLook() {
  SetTimerText("Complete");
  if (TimerRoot) TimerRoot->SetActive(false);
  if (mark) mark->SetActive(true);
}

void DiceCountCtrl::CountingLook() {
  if (TimerRoot) TimerRoot->SetActive(true);
}

void DiceCountCtrl::OnCountdownStep() {
  if (mark) mark->SetActive(false);
}

bool DiceCountCtrl::KeyUse() {
  const int count = Keycount();
  if (count <= 0) {
    if (Language_Ctrl::instance) Language_Ctrl::instance->WarningbarMessageOn(1);
    if (openBrickShop) openBrickShop();
    return false;
  }
  {
    pf::SaveGroup g(Store());
    // The period starts the moment the counter leaves full; a count above the cap starts none.
    if (count == Maxcount()) DayCheck();
    SetKeycount(count - 1);
  }
  UpdateCountLabel();
  RefilKey();
  // Runs once the die is spent and saved, so the roll sees the reduced count.
  if (startRoll) startRoll();
  return true;
}

void DiceCountCtrl::AddKeyCount(int count) {
  SetKeycount(Keycount() + count);
  UpdateCountLabel();
  RefilKey();
}

void DiceCountCtrl::AddMaxCount(int maxcount) {
  // Replaces the cap with the given value; nothing is added to the old one.
  SetMaxcount(maxcount);
  UpdateCountLabel();
  RefilKey();
}

void DiceCountCtrl::TimerDirectComplete() {
  {
    pf::SaveGroup g(Store());
    const int cap = Maxcount();
    // Filled to the cap; a count above the cap comes down to it.
    int v = Keycount() + cap;
    // The count never reads below 0, so the sum is at least the cap: 2 of 5 gives 7, cut to 5.
    if (v >= cap) v = cap;
    SetKeycount(v);
    DayCheck();
  }
  FullLook();
  UpdateCountLabel();
  RefilKey();
}

}  // namespace clockout
