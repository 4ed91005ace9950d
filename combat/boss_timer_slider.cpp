#include "combat/boss_timer_slider.h"

#include "combat/enemy_data_controller.h"
#include "combat/search_warrior_ctrl.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace clockout {

void BossTimerSlider::ResetSlider() {
  auto* edc = EnemyDataController::instance;
  if (edc && edc->BossEnemy) edc->BossEnemy->layer = kFightLayer;
  const float limit = edc ? edc->BossTimer() : 0.0f;
  updateTime = limit;
  coolTime = limit;
  ShowTime();
}

void BossTimerSlider::ShowTime() {
  if (!itemSlider) return;
  // A limit of 0 or less has nothing to show but an empty bar.
  itemSlider->SetValueWithoutNotify(coolTime > 0 ? updateTime / coolTime : 0.0f);
}

void BossTimerSlider::Run() {
  canSlider = true;
  SetEnabled(true);
}

void BossTimerSlider::Update() {
  if (!canSlider) {
    SetEnabled(false);  // no fight running: nothing to do each frame until Run
    return;
  }
  updateTime -= pf::Time::deltaTime;
  ShowTime();
  if (updateTime > 0) return;

  // Time is up: the boss stays where it is, out of reach, until the player confirms.
  auto* edc = EnemyDataController::instance;
  if (edc && edc->BossOverPanel) scene().modals().Request(edc->BossOverPanel);
  if (edc && edc->BossEnemy) edc->BossEnemy->layer = kOutLayer;
  if (SearchWarriorCtrl::instance) SearchWarriorCtrl::instance->target = nullptr;
  canSlider = false;
}

}  // namespace clockout
