/*
 * Walks an enemy in a straight line from its start spot to its end spot each time it is enabled.
 * OnEnable places it and stores the goal; Update advances it by speed × frame time.
 */
#include "combat/enemy_move.h"

#include <cmath>

#include "platform/time.h"

namespace clockout {
namespace {
constexpr float kArrived = 0.1f;
}

void EnemyMove::OnEnable() {
  Movebool = true;
  if (StartSpots) transform().SetPosition(StartSpots->transform.position());
  if (EndSpots) {
    pf::Vec3 end = EndSpots->transform.position();
    moveSpot = {end.x, end.y, 0};
  }
}

void EnemyMove::Update() {
  // Arrived (or stopped by the warrior): nothing moves until OnEnable sends it again.
  if (!Movebool) return;
  pf::Vec3 p = transform().position();
  float dx = moveSpot.x - p.x, dy = moveSpot.y - p.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  float step = speed * pf::Time::deltaTime;
  // Landing on the goal when the step would reach or pass it prevents overshoot, and keeps a
  // distance of 0 out of the division below.
  if (dist <= step || dist == 0) {
    p.x = moveSpot.x;
    p.y = moveSpot.y;
  } else {
    p.x += dx / dist * step;
    p.y += dy / dist * step;
  }
  p.z = 0;
  transform().SetPosition(p);
  if (EndSpots) {
    // Arrival is measured to where EndSpots is now, while moveSpot keeps the position read in
    // OnEnable.
    pf::Vec3 end = EndSpots->transform.position();
    float ex = end.x - p.x, ey = end.y - p.y;
    if (std::sqrt(ex * ex + ey * ey) < kArrived) Movebool = false;
  }
}

}  // namespace clockout
