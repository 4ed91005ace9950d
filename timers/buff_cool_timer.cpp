#include "timers/buff_cool_timer.h"

#include "platform/math.h"
#include "timers/buff_lock_timer.h"

namespace clockout {

void BuffCoolTimer::BuffOn_Complete() {
  if (on) on->SetActive(false);
  if (off) off->SetActive(false);
  if (permanentLook) permanentLook->SetActive(true);
  canSlider = false;
  updateTime = 0;
  if (buffLockTimer) buffLockTimer->TimerDirectComplete();
  // The title sits 15 canvas pixels up inside its parent.
  if (titleText) titleText->transform().localPosition = pf::Vec3{0, 15 / pf::kPixelsPerUnit, 0};
}

}  // namespace clockout
