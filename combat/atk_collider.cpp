#include "combat/atk_collider.h"

#include "combat/search_warrior_ctrl.h"

namespace clockout {

void AtkCollider::AttackHit(bool collbool) { atkbool = collbool; }

void AtkCollider::OnTriggerEnter(pf::Collider& other) {
  if (other.gameObject->tag != "Enemy" || !atkbool) return;
  atkbool = false;  // one hit per arming
  // The hit goes to the warrior's target, whichever enemy the weapon touched.
  if (SearchWarriorCtrl::instance) SearchWarriorCtrl::instance->TargetDamaged_Call();
}

}  // namespace clockout
