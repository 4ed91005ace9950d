#include "platform/big_number.h"

#include "platform/log.h"

namespace pf {

// Zero is left as mpz_init made it, which allocates nothing: the game makes a zero for most
// comparisons.
BigNumber::BigNumber(int32_t v) {
  if (v != 0) mpz_set_si(v_.get_mpz_t(), v);
}

BigNumber::BigNumber(int64_t v) {
  if (v != 0) v_ = FromLongLong(v);
}

mpz_class BigNumber::FromLongLong(long long v) {
  if constexpr (sizeof(long) >= sizeof(long long)) {
    return mpz_class(static_cast<long>(v));
  } else {
    // gmpxx has no long long constructor; go through the magnitude where long is narrower.
    const auto u = static_cast<unsigned long long>(v);
    unsigned long long mag = v < 0 ? 0ULL - u : u;
    mpz_class r;
    mpz_import(r.get_mpz_t(), 1, 1, sizeof mag, 0, 0, &mag);
    if (v < 0) r = -r;
    return r;
  }
}

std::optional<BigNumber> BigNumber::Parse(std::string_view text) {
  // Checked by hand first: mpz_set_str would also take whitespace, and mpz_class's text
  // constructor throws.
  size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  const std::string z(text);
  mpz_class v;
  if (mpz_set_str(v.get_mpz_t(), z.c_str(), 10) != 0) return std::nullopt;
  return BigNumber(std::move(v));
}

std::string BigNumber::ToString() const {
  std::string s;
  AppendDecimal(s);
  return s;
}

void BigNumber::AppendDecimal(std::string& out) const {
  // mpz_sizeinbase may count one digit too many; room for the sign and GMP's closing NUL.
  const size_t at = out.size();
  out.resize(at + mpz_sizeinbase(v_.get_mpz_t(), 10) + 2);
  mpz_get_str(out.data() + at, 10, v_.get_mpz_t());
  out.resize(at + std::char_traits<char>::length(out.data() + at));
}

BigNumber BigNumber::operator+(const BigNumber& o) const { return BigNumber(mpz_class(v_ + o.v_)); }
BigNumber BigNumber::operator-(const BigNumber& o) const { return BigNumber(mpz_class(v_ - o.v_)); }
BigNumber BigNumber::operator*(const BigNumber& o) const { return BigNumber(mpz_class(v_ * o.v_)); }

BigNumber& BigNumber::operator+=(const BigNumber& o) {
  v_ += o.v_;
  return *this;
}

BigNumber& BigNumber::operator-=(const BigNumber& o) {
  v_ -= o.v_;
  return *this;
}

BigNumber& BigNumber::operator*=(const BigNumber& o) {
  v_ *= o.v_;
  return *this;
}

namespace {
// q = n / d, truncated. A divisor of one limb (every constant the game divides by) takes GMP's
// short division, which gives the same quotient for less work.
void Quotient(mpz_ptr q, mpz_srcptr n, mpz_srcptr d) {
  if (mpz_fits_ulong_p(d)) mpz_tdiv_q_ui(q, n, mpz_get_ui(d));
  else mpz_tdiv_q(q, n, d);
}
}  // namespace

bool BigNumber::ZeroDivisor(const BigNumber& o) const {
  if (sgn(o.v_) != 0) return false;
  // GMP would trap; a bad divisor from data must not take the game down.
  const size_t digits = mpz_sizeinbase(v_.get_mpz_t(), 10);
  if (digits <= 40)
    log::Warn("BigNumber: division of {} by zero, result is 0", ToString());
  else
    log::Warn("BigNumber: division of a ~{}-digit number by zero, result is 0", digits);
  return true;
}

BigNumber BigNumber::operator/(const BigNumber& o) const {
  if (ZeroDivisor(o)) return BigNumber();
  mpz_class q;
  Quotient(q.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
  return BigNumber(std::move(q));
}

BigNumber& BigNumber::operator/=(const BigNumber& o) {
  if (ZeroDivisor(o)) mpz_set_ui(v_.get_mpz_t(), 0);
  else Quotient(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
  return *this;
}

void BigNumber::SetPercentOf(const BigNumber& part, const BigNumber& whole) {
  if (sgn(whole.v_) <= 0) {
    mpz_set_ui(v_.get_mpz_t(), 0);
    return;
  }
  if (&whole == this) {  // the product would overwrite the divisor
    mpz_set_ui(v_.get_mpz_t(), 100);
    return;
  }
  mpz_mul_ui(v_.get_mpz_t(), part.v_.get_mpz_t(), 100);
  Quotient(v_.get_mpz_t(), v_.get_mpz_t(), whole.v_.get_mpz_t());
}

}  // namespace pf
