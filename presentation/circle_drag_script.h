#pragma once
// Follows the pointer while it is dragged: every drag step puts the object at the pointer's
// position with z = 0. A 2D trigger tagged "Type_0" entering it writes a diagnostic line.
#include "platform/math.h"
#include "platform/object.h"

namespace clockout {

class CircleDragScript : public pf::Component {
 public:
  void Awake() override;  // hooks the drag of the button on this object
  void OnDrag(pf::Vec2 pointer);
  void OnTriggerEnter2D(pf::Collider& other) override;
};

}  // namespace clockout
