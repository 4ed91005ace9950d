/*
 * Passes the attack clip's hit-frame message on to the weapon collider and answers false to other
 * messages.
 */
#include "combat/warrior_ani.h"

#include "combat/atk_collider.h"

namespace clockout {

void WarriorAni::AttackHitAni() {
  if (atkCollider) atkCollider->AttackHit(true);
}

bool WarriorAni::OnMessage(std::string_view op) {
  if (op != "AttackHitAni") return false;
  AttackHitAni();
  return true;
}

}  // namespace clockout
