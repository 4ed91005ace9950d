#pragma once
// On the warrior's animated body: the attack clips call AttackHitAni at their hit frame.
#include <string_view>

#include "platform/object.h"

namespace clockout {

class AtkCollider;

class WarriorAni : public pf::Component {
 public:
  AtkCollider* atkCollider = nullptr;

  void AttackHitAni();
  bool OnMessage(std::string_view op) override;
};

}  // namespace clockout
