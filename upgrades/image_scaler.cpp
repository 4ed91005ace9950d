#include "upgrades/image_scaler.h"

#include <algorithm>

#include "platform/time.h"

namespace clockout {

void ImageScaler::Pulse() {
  isIncreasing = true;
  SetEnabled(true);
}

void ImageScaler::Update() {
  if (!isIncreasing && currentScale == minSize && resting_) {
    SetEnabled(false);  // at rest, already shown so: nothing to do until the next Pulse
    return;
  }
  const float step = scaleSpeed * pf::Time::deltaTime;
  if (isIncreasing) {
    currentScale += step;
    if (currentScale >= maxSize) {
      currentScale = maxSize;
      isIncreasing = false;
    }
  } else {
    currentScale = std::max(minSize, currentScale - step);
  }
  transform().localScale = {currentScale, currentScale, 1};
  resting_ = !isIncreasing && currentScale == minSize;
}

}  // namespace clockout
