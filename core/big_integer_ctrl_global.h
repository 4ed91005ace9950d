#pragma once
// The short text form of big numbers: the two highest groups of three digits and a suffix
// ("1500" -> "1.5A", "1234999" -> "1.234B").
#include <array>
#include <string>
#include <string_view>

#include "platform/object.h"

namespace clockout {

class BigIntegerCtrl_global : public pf::Component {
 public:
  static constexpr int kSuffixCount = 443;
  static constexpr int kMaxDigits = 3 * kSuffixCount;  // 1329: the largest number a suffix covers

  static inline BigIntegerCtrl_global* bigInteger = nullptr;

  int index = 0;  // three-digit groups cut off by the last call

  // haveGold: the decimal text of a non-negative number. Returns it unchanged when it has at most
  // three digits or more than kMaxDigits.
  std::string ChangeMoney(std::string_view haveGold);

  // "", "A" … "Z", "AA" … "PZ".
  static const std::array<std::string, kSuffixCount>& Suffixes();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::array<int, kSuffixCount> groups_{};  // the three-digit groups of the last call, lowest first
};

}  // namespace clockout
