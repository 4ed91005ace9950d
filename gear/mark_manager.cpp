/*
 * Turns red marks on or off by the tags found inside a type string, remembering readiness for each
 * kind so that the shared gear mark goes out only when both are off.
 */
#include "gear/mark_manager.h"

namespace clockout {
namespace {

bool Has(std::string_view s, std::string_view word) { return s.find(word) != std::string_view::npos; }
void Show(pf::GameObject* o, bool on) {
  // Skipping a state already set avoids a needless SetActive on repeated checks, and an unwired
  // mark is ignored.
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void MarkManager::Awake() { instance = this; }
void MarkManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MarkManager::Marking_On(std::string_view type) { Set(type, true); }
void MarkManager::Marking_Off(std::string_view type) { Set(type, false); }

void MarkManager::Set(std::string_view type, bool on) {
  if (Has(type, "gearTap_wp")) {
    wpReady_ = on;
    Show(AllUpgradeBtn_WP, on);
    Show(TapBtn_WP, on);
  }
  if (Has(type, "gearTap_sh")) {
    shReady_ = on;
    Show(AllUpgradeBtn_SH, on);
    Show(TapBtn_SH, on);
  }
  // The gear button's mark stays while either kind has an item ready.
  if (Has(type, "gearTap_wp") || Has(type, "gearTap_sh")) Show(gearTap, wpReady_ || shReady_);
  if (Has(type, "pickTap")) Show(pickTap, on);
}

}  // namespace clockout
