#include "upgrades/attack_button.h"

#include "platform/log.h"

namespace clockout {

void AttackButton::Awake() {
  currentValueBig = pf::BigNumber(startCurrentValue);
  auto cost = pf::BigNumber::Parse(startCurrentCost);
  if (!cost) pf::log::Warn("AttackButton '{}': start cost '{}' is not a decimal number", btnSaveName, startCurrentCost);
  currentCostBig = cost.value_or(pf::BigNumber(0));
  level = 1;
}

}  // namespace clockout
