/*
 * Keeps no copy of the speed factor: both accessors go to the store, under a key that needs the
 * product name set by Awake.
 */
#include "core/player_data_controller.h"

#include "platform/engine.h"

namespace clockout {

void PlayerDataController::Awake() {
  instance = this;
  key = pf::Engine::Get().app().productName;
}

void PlayerDataController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

float PlayerDataController::AnimSpeed() const { return pf::Engine::Get().store().GetFloat(AnimSpeedKey(), 1.0f); }

void PlayerDataController::AnimSpeed(float value) { pf::Engine::Get().store().SetFloat(AnimSpeedKey(), value); }

}  // namespace clockout
