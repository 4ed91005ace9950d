/*
 * Decides percent chances with one integer draw against a threshold; the component that woke last
 * is the shared instance.
 */
#include "combat/percent_manager.h"

#include <algorithm>

#include "platform/engine.h"

namespace clockout {

void PercentManager::Awake() { instance = this; }

void PercentManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool PercentManager::ChanceResult_Percentage(float Percentage_Chance) {
  constexpr int kDraws = 10000000;
  float c = std::max(Percentage_Chance, 0.0000001f) / 100.0f;
  // For 25 percent, draws 1 to 2,500,000 succeed.
  int r = pf::Engine::Get().random().Range(1, kDraws + 1);
  return static_cast<float>(r) <= c * static_cast<float>(kDraws);
}

}  // namespace clockout
