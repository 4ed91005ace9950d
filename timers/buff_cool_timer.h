#pragma once
// A buff's button. The buffs are on for the whole run, so the button only ever shows its
// permanent look.
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class BuffLockTimer;

class BuffCoolTimer : public pf::Component {
 public:
  pf::Text* titleText = nullptr;
  bool canSlider = false;
  float updateTime = 0;
  pf::GameObject* on = nullptr;
  pf::GameObject* off = nullptr;
  pf::GameObject* permanentLook = nullptr;
  BuffLockTimer* buffLockTimer = nullptr;  // the buff's lock timer

  void BuffOn_Complete();
};

}  // namespace clockout
