#include "board/build_data_controller.h"

#include "platform/engine.h"

namespace clockout {

void BuildDataController::Awake() {
  key = pf::Engine::Get().app().productName;
  instance = this;
}

void BuildDataController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace clockout
