#include "presentation/loading_cooltimer.h"

#include <algorithm>

#include "platform/time.h"

namespace clockout {
namespace {
// Frame times summed in float drift by a few millionths; the frame that reaches coolTime counts.
constexpr float kTimeEpsilon = 1e-4f;
}  // namespace

void LoadingCooltimer::Update() {
  if (!canSlider) {
    SetEnabled(false);  // the cover is done: nothing more to do each frame
    return;
  }
  updateTime += pf::Time::deltaTime;
  const float t = coolTime > 0 ? std::clamp(updateTime / coolTime, 0.0f, 1.0f) : 1.0f;
  // Worked on a 0..100 scale as the bar's designer did, then brought back to 0..1.
  const float percent = 100.0f * (3 * t * t - 2 * t * t * t);
  if (itemSlider) itemSlider->SetValue(percent / 100.0f);
  if (updateTime + kTimeEpsilon >= coolTime) {
    canSlider = false;
    if (LoadingPanel) LoadingPanel->SetActive(false);
  }
}

}  // namespace clockout
