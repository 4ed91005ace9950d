#include "presentation/hotkeys.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"

namespace clockout {
namespace {
pf::Key Digit(size_t i) { return static_cast<pf::Key>(static_cast<int>(pf::Key::Digit1) + static_cast<int>(i)); }
}  // namespace

bool Hotkeys::Reachable(pf::Button* b) const {
  if (!b || !b->isActiveAndEnabled()) return false;
  const auto centre = pf::WidgetCentre(*b->gameObject);
  return centre && pf::Engine::Get().pointer().SelectableAt(scene(), *centre) == b;
}

bool Hotkeys::Uncovered(pf::Button* b) const {
  if (!b || !b->isActiveAndEnabled()) return false;
  const auto centre = pf::WidgetCentre(*b->gameObject);
  if (!centre) return false;
  for (const pf::GameObject* o = pf::Engine::Get().pointer().HitTest(scene(), *centre); o; o = o->parent())
    if (o == b->gameObject) return true;
  return false;
}

int Hotkeys::DigitOf(const pf::GameObject* button) const {
  for (size_t i = 0; i < upgradeButtons.size(); ++i)
    if (upgradeButtons[i] && upgradeButtons[i]->gameObject == button) return static_cast<int>(i) + 1;
  return 0;
}

void Hotkeys::Release(size_t i) {
  holding_[i] = false;
  pf::Button* b = upgradeButtons[i];
  if (!b) return;
  const auto centre = pf::WidgetCentre(*b->gameObject);
  // The release reaches the button as the pointer's would; a click only where it can still be pressed.
  b->PointerUp(centre.value_or(pf::Vec2{}), Reachable(b));
}

void Hotkeys::Update() {
  // No key down and none of ours held: most frames.
  if (pf::Input::down || pf::Input::held || std::ranges::find(holding_, true) != holding_.end()) Follow();
}

void Hotkeys::Follow() {
  if (!pf::Input::down && !pf::Input::held) {
    for (size_t i = 0; i < holding_.size(); ++i)
      if (holding_[i]) Release(i);
    return;
  }
  if (pf::Engine::Get().pointer().focusedField()) return;  // the keys are typing
  if (pf::Input::GetKeyDown(pf::Key::Space) && Reachable(autoButton)) {
    ++used_;
    autoButton->Click();
  }
  // Pressed and let go within one frame counts too (a replayed or bot key).
  const bool shift = pf::Input::GetKey(pf::Key::Shift) || pf::Input::GetKeyDown(pf::Key::Shift);
  for (size_t i = 0; i < upgradeButtons.size(); ++i) {
    if (shift && !holding_[i] && pf::Input::GetKeyDown(Digit(i)) && buyMost[i] && Uncovered(upgradeButtons[i])) {
      ++used_;
      buyMost[i]();
      continue;
    }
    if (!holding_[i] && pf::Input::GetKeyDown(Digit(i)) && Reachable(upgradeButtons[i])) {
      ++used_;
      holding_[i] = true;
      upgradeButtons[i]->PointerDown(*pf::WidgetCentre(*upgradeButtons[i]->gameObject));
    }
    // A panel opened over a held button ends the hold, as it ends a held pointer.
    if (holding_[i] && (!pf::Input::GetKey(Digit(i)) || !Reachable(upgradeButtons[i]))) Release(i);
  }
}

void Hotkeys::OnDisable() {
  for (size_t i = 0; i < holding_.size(); ++i)
    if (holding_[i]) Release(i);
}

}  // namespace clockout
