#include "presentation/circle_drag_script.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace clockout {

void CircleDragScript::Awake() {
  auto* button = gameObject->GetComponent<pf::Button>();
  if (!button) {
    pf::log::Warn("CircleDragScript: '{}' has no button to drag by", gameObject->name);
    return;
  }
  button->onDrag.push_back([this](pf::Vec2 p) {
    if (isActiveAndEnabled()) OnDrag(p);
  });
}

// Canvas coordinates are world coordinates here, so the pointer's position is the target as is.
void CircleDragScript::OnDrag(pf::Vec2 pointer) { transform().SetPosition({pointer.x, pointer.y, 0}); }

void CircleDragScript::OnTriggerEnter2D(pf::Collider& other) {
  if (other.gameObject->tag == "Type_0") pf::log::Info("Type_0");
}

}  // namespace clockout
