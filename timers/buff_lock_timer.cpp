/*
 * Replaces the inherited check with one that only sets the look, reading no count or start time.
 */
#include "timers/buff_lock_timer.h"

#include "timers/buff_cool_timer.h"

namespace clockout {

void BuffLockTimer::TimerCheck() {
  if (TimerRoot) TimerRoot->SetActive(false);
  if (buffCoolTimer)
    if (auto* b = buffCoolTimer->gameObject->GetComponent<pf::Button>()) b->interactable = true;
}

}  // namespace clockout
