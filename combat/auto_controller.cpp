/*
 * Flips the auto-fight flag at each press and shows whichever of the two objects matches the new
 * state.
 */
#include "combat/auto_controller.h"

namespace clockout {

void AutoController::Awake() { instance = this; }

void AutoController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AutoController::OnClick_AutoBtn() {
  bool on = !autobool;
  if (Objecton) Objecton->SetActive(on);
  if (Objectoff) Objectoff->SetActive(!on);
  autobool = on;
}

}  // namespace clockout
