/*
 * Keeps a fixed pool of normal enemies and sends them in one at a time. Awake fills the pool,
 * OnClickCreate wakes the first inactive enemy and gives it the current stage's HP and picture,
 * and OnClickEnemyOff sends them all back. The active flag is the only record of which enemies are
 * in use.
 */
#include "combat/enemy_list_ctrl.h"

#include <string>

#include "combat/enemy_data_controller.h"
#include "combat/enemy_info.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace clockout {

void EnemyListCtrl::Awake() {
  instance = this;
  objectList.clear();
  // Without a template the pool stays empty, and OnClickCreate then returns without doing
  // anything.
  if (!enemyTemplate) return;
  for (int i = 0; i < kPoolSize; ++i) {
    pf::GameObject* o = scene().Instantiate(enemyTemplate, root);
    o->transform.localPosition = {0, 0, 0};
    o->SetActive(false);
    objectList.push_back(o);
  }
}

void EnemyListCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

pf::GameObject* EnemyListCtrl::GetPoolObj_A() const {
  for (pf::GameObject* o : objectList)
    if (!o->activeSelf()) return o;
  return nullptr;
}

void EnemyListCtrl::OnClickCreate(int /*level*/) {
  pf::GameObject* o = GetPoolObj_A();
  if (!o) return;
  o->SetActive(true);
  auto* info = o->GetComponent<EnemyInfo>();
  if (!info) return;
  // A reused enemy still carries the HP and tag of its last fight, so this has to follow each
  // activation.
  info->EnemyInfoStart();
  if (!info->spriteObj) return;
  int n = EnemyDataController::instance ? EnemyDataController::instance->ImageCount() : 0;
  // A missing picture keeps the last one (and is logged) rather than stopping the fight.
  if (auto sprite = pf::Engine::Get().resources().TryLoadSprite("Enemy/Enemy_" + std::to_string(n)))
    if (auto* r = info->spriteObj->GetComponent<pf::SpriteRenderer>()) r->sprite = sprite;
}

void EnemyListCtrl::OnClickEnemyOff() {
  for (pf::GameObject* o : objectList) o->SetActive(false);
}

}  // namespace clockout
