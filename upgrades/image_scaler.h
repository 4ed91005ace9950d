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
  bool isIncreasing = false;  // growing; set through Pulse

  float scale() const { return currentScale; }
  // A purchase: the image swells. At rest the scaler switches itself off (five of them would
  // otherwise be called every frame to do nothing); this switches it on again.
  void Pulse();

  void Update() override;

 private:
  float currentScale = 1;
  bool resting_ = false;  // the rest scale is on the transform
};

}  // namespace clockout
