/*
 * Turns a decimal text into the notation the player chose. ChangeMoney picks the form: Short and
 * English share Grouped and differ only in the suffix table, Korean comes from BigIntegerCtrl_kr,
 * and Scientific also serves numbers past the last Korean unit. Awake registers the first
 * formatter and reads the stored choice, which SetNotation writes under the same key. Grouped
 * works in the members index and groups_, so one object must not format on two threads at once.
 */
#include "core/big_integer_ctrl_global.h"

#include <charconv>

#include "core/big_integer_ctrl_kr.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace clockout {

const std::array<std::string, BigIntegerCtrl_global::kSuffixCount>& BigIntegerCtrl_global::Suffixes() {
  static const auto table = [] {
    std::array<std::string, kSuffixCount> t;
    // Slot 0 stays empty for numbers below 1000. Single letters fill 1 to 26, pairs go on from 27
    // (AA) to 442 (PZ).
    int k = 1;
    for (char c = 'A'; c <= 'Z'; ++c) t[k++] = std::string(1, c);
    for (char first = 'A'; k < kSuffixCount; ++first)
      for (char second = 'A'; second <= 'Z' && k < kSuffixCount; ++second) t[k++] = {first, second};
    return t;
  }();
  return table;
}

const std::array<std::string, BigIntegerCtrl_global::kSuffixCount>& BigIntegerCtrl_global::EnglishSuffixes() {
  static const auto table = [] {
    std::array<std::string, kSuffixCount> t{"", "K", "M", "B", "T"};
    // The pairs start at slot 5, so 1.5aa stands for 1.5 × 10^15.
    int k = 5;
    for (char first = 'a'; k < kSuffixCount; ++first)
      for (char second = 'a'; second <= 'z' && k < kSuffixCount; ++second) t[k++] = {first, second};
    return t;
  }();
  return table;
}

void BigIntegerCtrl_global::Awake() {
  if (bigInteger && bigInteger != this) {
    // One formatter per scene; a second one stays out of the way.
    pf::log::Warn("a second number formatter on '{}' was switched off", gameObject->name);
    SetEnabled(false);
    return;
  }
  bigInteger = this;
  const int stored = pf::Engine::Get().store().GetInt(std::string(kNotationKey) + pf::Engine::Get().app().productName, 0);
  if (stored >= 0 && stored < kNotationCount) notation_ = static_cast<Notation>(stored);
  else pf::log::Warn("stored number notation {} is unknown; the short form is used", stored);
}

void BigIntegerCtrl_global::SetNotation(Notation n) {
  notation_ = n;
  pf::Engine::Get().store().SetInt(std::string(kNotationKey) + pf::Engine::Get().app().productName, static_cast<int>(n));
}

// The exponent is the digit count less one: 15999 becomes 1.59e4. The text must have no leading
// zeros, as its first digit is taken as the leading one.
std::string BigIntegerCtrl_global::Scientific(std::string_view d) {
  if (d.size() <= 3) return std::string(d);
  std::string out;
  out += d[0];
  out += '.';
  out += d[1];
  out += d[2];
  out += 'e';
  out += std::to_string(d.size() - 1);
  return out;
}

std::string BigIntegerCtrl_global::ChangeMoney(std::string_view haveGold) {
  if (notation_ == Notation::Short) return ShortForm(haveGold);
  if (notation_ == Notation::English) return EnglishForm(haveGold);
  index = 0;
  // Checked here because Scientific and ToUnitsKR do not look for other characters themselves.
  for (char ch : haveGold)
    if (ch < '0' || ch > '9') return ShortForm(haveGold);  // logs and shows it as it is
  if (notation_ == Notation::Scientific) return Scientific(haveGold);
  std::string kr = BigIntegerCtrl_kr::ToUnitsKR(haveGold);
  return kr.empty() ? Scientific(haveGold) : kr;  // past the last unit
}

void BigIntegerCtrl_global::OnDestroy() {
  // A second formatter that was switched off never took the pointer, so its end leaves the first
  // one registered.
  if (bigInteger == this) bigInteger = nullptr;
}

std::string BigIntegerCtrl_global::ShortForm(std::string_view haveGold) { return Grouped(haveGold, Suffixes()); }

std::string BigIntegerCtrl_global::EnglishForm(std::string_view haveGold) {
  return Grouped(haveGold, EnglishSuffixes());
}

std::string BigIntegerCtrl_global::Grouped(std::string_view haveGold,
                                           const std::array<std::string, kSuffixCount>& suffixes) {
  index = 0;
  const size_t n = haveGold.size();
  if (n <= 3 || n > static_cast<size_t>(kMaxDigits)) return std::string(haveGold);

  // One pass from the left: the top group holds 1 to 3 digits, every later group exactly 3.
  const int cut = static_cast<int>((n - 1) / 3);
  // Seven digits give cut 2 and a top group of one digit: 1234999 is read as 1, 234 and 999.
  size_t digitsLeft = n - 3 * static_cast<size_t>(cut);  // in the group being read
  int group = cut;
  int acc = 0;
  for (char ch : haveGold) {
    if (ch < '0' || ch > '9') {
      pf::log::Warn("ChangeMoney: '{}' is not a decimal number; shown as it is", haveGold.substr(0, 64));
      return std::string(haveGold);
    }
    acc = acc * 10 + (ch - '0');
    if (--digitsLeft == 0) {
      groups_[group--] = acc;
      acc = 0;
      digitsLeft = 3;
    }
  }
  index = cut;

  // top × 1000 + next is below 10^6, so the float quotient by 1000 lies within 0.00004 of the exact
  // one and "#.###" rounding gives back its digits exactly: integer part and trimmed thousandths.
  const int top = groups_[index];
  // More than three digits mean that cut is at least 1, so the group below the top one exists.
  const int next = groups_[index - 1];
  char buf[16];
  char* end = buf;
  if (top) end = std::to_chars(buf, buf + sizeof buf, top).ptr;
  if (next) {
    // The lower group keeps its leading zeros and loses its trailing ones: 1050 has next 50,
    // written 050, and becomes 1.05A. next is not 0 here, so the trimming stops.
    const char thousandths[3] = {char('0' + next / 100), char('0' + next / 10 % 10), char('0' + next % 10)};
    int keep = 3;
    while (thousandths[keep - 1] == '0') --keep;
    *end++ = '.';
    for (int i = 0; i < keep; ++i) *end++ = thousandths[i];
  }
  std::string out(buf, end);
  out += suffixes[index];
  return out;
}

}  // namespace clockout
