#include "upgrades/percent_button.h"

#include "platform/log.h"

namespace clockout {

void PercentButton::Awake() {
  currentValuefloat = 0;
  auto cost = pf::BigNumber::Parse(startCurrentCost);
  if (!cost) pf::log::Warn("PercentButton '{}': start cost '{}' is not a decimal number", btnSaveName, startCurrentCost);
  currentCostBig = cost.value_or(pf::BigNumber(0));
  level = 1;
}

}  // namespace clockout
