#pragma once
// A buff's lock timer. The buffs are on for the whole run, so its countdown is never on show; its
// count and start follow the one-at-a-time refill rule.
#include "timers/step_refill_timer.h"

namespace clockout {

class BuffCoolTimer;

class BuffLockTimer : public StepRefillTimer {
 public:
  BuffCoolTimer* buffCoolTimer = nullptr;

  // Hides the countdown and leaves the buff's button interactable.
  void TimerCheck() override;
};

}  // namespace clockout
