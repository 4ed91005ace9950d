#pragma once

// The weapon's trigger: armed by the hit frame, it deals one hit at its next enemy contact.

#include "platform/object.h"
#include "platform/physics.h"

namespace clockout {

class AtkCollider : public pf::Component {
 public:
  bool atkbool = false;

  void AttackHit(bool collbool);
  void OnTriggerEnter(pf::Collider& other) override;
};

}  // namespace clockout
