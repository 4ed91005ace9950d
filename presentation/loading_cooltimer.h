#pragma once
// The loading bar: fills with a smooth start and end over coolTime, then hides the loading cover.
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class LoadingCooltimer : public pf::Component {
 public:
  pf::Slider* itemSlider = nullptr;
  bool canSlider = false;
  float updateTime = 0;
  float coolTime = 1;
  pf::GameObject* LoadingPanel = nullptr;

  void Update() override;
};

}  // namespace clockout
