#pragma once
// Arbitrary-precision signed integer for gold, prices, HP and damage. A value type: operations
// make new values and never change their operands; the compound ones change only their left
// side, in place (no new number is allocated while it fits).
#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace pf {

class BigNumber {
 public:
  BigNumber() = default;
  BigNumber(int32_t v);  // NOLINT: literals like 5000 read naturally
  BigNumber(int64_t v);  // NOLINT
  // int64_t is `long` here, so a `long long` would otherwise be ambiguous between the two above.
  template <class T>
    requires(std::is_same_v<T, long long> && !std::is_same_v<int64_t, long long>)
  BigNumber(T v) : v_(FromLongLong(v)) {}  // NOLINT
  explicit BigNumber(mpz_class v) : v_(std::move(v)) {}

  // Base-10 text: optional leading '-', digits only. Anything else is nullopt, never a throw.
  static std::optional<BigNumber> Parse(std::string_view text);
  // Decimal text: digits, leading '-' for negatives, no separators, "0" for zero.
  std::string ToString() const;
  // The same text added to the end of out, in the storage out already has.
  void AppendDecimal(std::string& out) const;

  BigNumber operator+(const BigNumber& o) const;
  BigNumber operator-(const BigNumber& o) const;
  BigNumber operator*(const BigNumber& o) const;
  // Truncating division; dividing by zero yields zero (and is logged) rather than crashing.
  BigNumber operator/(const BigNumber& o) const;
  BigNumber& operator+=(const BigNumber& o);
  BigNumber& operator-=(const BigNumber& o);
  BigNumber& operator*=(const BigNumber& o);
  // As operator/, in place.
  BigNumber& operator/=(const BigNumber& o);
  // This becomes part × 100 / whole, truncated (0 when whole is not positive), in its own storage:
  // the whole percent a bar shows.
  void SetPercentOf(const BigNumber& part, const BigNumber& whole);

  // -1, 0 or 1, without making a zero to compare with.
  int sign() const { return sgn(v_); }

  std::strong_ordering operator<=>(const BigNumber& o) const {
    const int c = cmp(v_, o.v_);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }
  // Inline: the warrior asks this of its powers every frame. GMP keeps no leading zero limbs, so
  // equal values have equal sizes and limbs.
  bool operator==(const BigNumber& o) const {
    const __mpz_struct* a = v_.get_mpz_t();
    const __mpz_struct* b = o.v_.get_mpz_t();
    if (a->_mp_size != b->_mp_size) return false;
    for (int i = 0, n = a->_mp_size < 0 ? -a->_mp_size : a->_mp_size; i < n; ++i)
      if (a->_mp_d[i] != b->_mp_d[i]) return false;
    return true;
  }

  const mpz_class& raw() const { return v_; }

 private:
  static mpz_class FromLongLong(long long v);
  // True (and logged) when o is zero, which the division operators turn into a zero result.
  bool ZeroDivisor(const BigNumber& o) const;

  mpz_class v_;
};

}  // namespace pf
