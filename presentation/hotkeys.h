#pragma once
// Keyboard shortcuts of the play screen: Space toggles auto, 1 to 5 press the five upgrades' buy
// buttons, the rows top to bottom as the screen shows them (each row carries its key), as a
// pointer would: a tap buys what the button buys, a hold repeats like holding the button; with
// Shift held a key buys as many levels as the gold pays for, once. A key
// reaches a button only where a press at its centre would (a panel over it takes the key too),
// and no key does anything while a text field takes the typing.
#include <array>
#include <functional>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class Hotkeys : public pf::Component {
 public:
  static inline Hotkeys* instance = nullptr;
  pf::Button* autoButton = nullptr;
  std::array<pf::Button*, 5> upgradeButtons{};  // by key: 1 is element 0
  std::array<std::function<void()>, 5> buyMost{};  // Shift with the key, by the same order

  int keysUsed() const { return used_; }  // presses that reached a button
  // Nothing covers it, whether or not it takes presses now (a dear price for the chosen amount).
  bool Uncovered(pf::Button* b) const;
  // The key (1 … 5) of an upgrade's buy button, 0 for none.
  int DigitOf(const pf::GameObject* button) const;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Update() override;
  void OnDisable() override;

 private:
  void Follow();  // the keys of this frame
  bool Reachable(pf::Button* b) const;
  void Release(size_t i);
  std::array<bool, 5> holding_{};
  int used_ = 0;
};

}  // namespace clockout
