#pragma once
// Walks a normal enemy from its start spot to its end spot in front of the warrior.
#include "platform/object.h"

namespace clockout {

class EnemyMove : public pf::Component {
 public:
  bool Movebool = false;
  pf::GameObject* StartSpots = nullptr;
  pf::GameObject* EndSpots = nullptr;
  float speed = 0;  // world units per second
  pf::Vec3 moveSpot;

  void OnEnable() override;
  void Update() override;
};

}  // namespace clockout
