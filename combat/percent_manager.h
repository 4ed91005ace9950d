#pragma once
// Chance rolls in percent.
#include "platform/object.h"

namespace clockout {

class PercentManager : public pf::Component {
 public:
  static inline PercentManager* instance = nullptr;

  // One roll out of 10,000,000 that succeeds with the given chance in percent: 0 (or less) never,
  // 100 (or more) always.
  bool ChanceResult_Percentage(float Percentage_Chance);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace clockout
