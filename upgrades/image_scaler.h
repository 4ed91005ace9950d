#pragma once
// The pulse of an upgrade button: a purchase makes its image swell to maxSize, then it shrinks
// back and rests at minSize.
#include "platform/object.h"

namespace clockout {

class ImageScaler : public pf::Component {
 public:
  float scaleSpeed = 0.1f;  // change of scale per second
  float maxSize = 1.2f;
  float minSize = 0.8f;
  bool isIncreasing = false;  // set by a purchase

  float scale() const { return currentScale; }

  void Update() override;

 private:
  float currentScale = 1;
  bool resting_ = false;  // the rest scale is on the transform
};

}  // namespace clockout
