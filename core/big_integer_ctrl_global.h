#pragma once
// The short text form of big numbers: the two highest groups of three digits and a suffix
// ("1500" -> "1.5A", "1234999" -> "1.234B").
#include <array>
#include <string>
#include <string_view>

#include "platform/object.h"

namespace clockout {

// How every gold, price, damage and reward text is written (the player's choice in the options).
enum class Notation { Short = 0, Korean = 1, Scientific = 2, English = 3 };
inline constexpr int kNotationCount = 4;

class BigIntegerCtrl_global : public pf::Component {
 public:
  // "numberNotation" + prefix: 0 short ("1.5A"), 1 Korean units ("1만 5000"), 2 scientific ("1.50e4"),
  // 3 English short ("1.5K").
  static constexpr const char* kNotationKey = "numberNotation";
  static constexpr int kSuffixCount = 443;
  static constexpr int kMaxDigits = 3 * kSuffixCount;  // 1329: the largest number a suffix covers

  static inline BigIntegerCtrl_global* bigInteger = nullptr;

  int index = 0;  // three-digit groups cut off by the last call

  // haveGold: the decimal text of a non-negative number, written in the chosen notation. In the
  // short form: unchanged when it has at most three digits or more than kMaxDigits.
  std::string ChangeMoney(std::string_view haveGold);
  // The short form whatever the notation.
  std::string ShortForm(std::string_view haveGold);
  // The English short form: "1.5K", "1.5M", "1.5B", "1.5T", then "1.5aa", "1.5ab", … as the
  // short form cuts its digits.
  std::string EnglishForm(std::string_view haveGold);
  // "1.50e3": three significant digits, cut rather than rounded (as the short form cuts);
  // below 1000 unchanged.
  static std::string Scientific(std::string_view digits);

  Notation notation() const { return notation_; }
  // Remembers the choice; the texts follow at their next refresh.
  void SetNotation(Notation n);

  // "", "A" … "Z", "AA" … "PZ".
  static const std::array<std::string, kSuffixCount>& Suffixes();
  // "", "K", "M", "B", "T", "aa" … "az", "ba" … "qv".
  static const std::array<std::string, kSuffixCount>& EnglishSuffixes();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::string Grouped(std::string_view haveGold, const std::array<std::string, kSuffixCount>& suffixes);
  Notation notation_ = Notation::Short;
  std::array<int, kSuffixCount> groups_{};  // the three-digit groups of the last call, lowest first
};

}  // namespace clockout
