/*
 * Checks exact integer arithmetic far beyond 64 bits: decimal text in and out, the operators plain
 * and in place, percentages and ordering. Expected results are mostly digit strings built from
 * closed forms, such as powers of ten and runs of nines, so carries and borrows cross more than a
 * thousand digits. Those large operands are themselves read by Parse, so a break in parsing also
 * shows up in the arithmetic tests. The division-by-zero test depends on the shared log history
 * and clears it before counting. The last test feeds Parse seeded random bytes and judges the
 * outcome with plain string operations.
 */
#include "platform/big_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"

namespace pf {
// Readable failure messages instead of a byte dump.
static void PrintTo(const BigNumber& v, std::ostream* os) { *os << v.ToString().substr(0, 80); }

namespace {

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// A text that does not parse records a failure and yields zero, so the calling test goes on. It
// has to be EXPECT here: the ASSERT macros return without a value and need a void function.
BigNumber P(const std::string& text) {
  auto v = BigNumber::Parse(text);
  EXPECT_TRUE(v.has_value()) << "did not parse: " << text.substr(0, 60);
  return v.value_or(BigNumber());
}

// 10^n - 1, written as n nines.
BigNumber Nines(size_t n) { return P(Repeat('9', n)); }
// The result has n + 1 digits: PowerOfTen(2) reads "100".
BigNumber PowerOfTen(size_t n) { return P("1" + Repeat('0', n)); }

// The game writes these forms; each must pick one constructor.
static_assert(std::is_convertible_v<int, BigNumber>);
// int64_t is an alias of long on some platforms and of long long on others; asserting all three
// keeps whichever one is not the alias convertible too.
static_assert(std::is_convertible_v<int64_t, BigNumber>);
static_assert(std::is_convertible_v<long long, BigNumber>);
static_assert(std::is_convertible_v<long, BigNumber>);

TEST(BigNumberTest, ConstructsFromEveryIntegerWidthTheGameUses) {
  const BigNumber lit = 5000;
  EXPECT_EQ(lit.ToString(), "5000");
  // The minimum of a signed type has no positive counterpart in that type, so a conversion that
  // simply negated it would overflow.
  EXPECT_EQ(BigNumber(std::numeric_limits<int32_t>::min()).ToString(), "-2147483648");
  EXPECT_EQ(BigNumber(std::numeric_limits<int32_t>::max()).ToString(), "2147483647");
  EXPECT_EQ(BigNumber(std::numeric_limits<int64_t>::min()).ToString(), "-9223372036854775808");
  EXPECT_EQ(BigNumber(std::numeric_limits<int64_t>::max()).ToString(), "9223372036854775807");
  EXPECT_EQ(BigNumber(std::numeric_limits<long long>::min()).ToString(), "-9223372036854775808");
  EXPECT_EQ(BigNumber(5000000000LL).ToString(), "5000000000");
  EXPECT_EQ(BigNumber(-5000000000L).ToString(), "-5000000000");
  EXPECT_EQ(BigNumber().ToString(), "0");
}

TEST(BigNumberTest, ParsesDecimalTextToItsCanonicalForm) {
  const std::string big = "1" + Repeat('0', 1328);
  // Pairs of input and expected text. Leading zeros go, one zero stays for the value zero, and a
  // minus survives only in front of a nonzero value.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0", "0"},
      {"-0", "0"},
      {"000", "0"},
      {"007", "7"},
      {"-007", "-7"},
      {"5000", "5000"},
      {"-123456789", "-123456789"},
      {"9223372036854775807", "9223372036854775807"},
      {"9223372036854775808", "9223372036854775808"},      // one past int64
      {"-9223372036854775809", "-9223372036854775809"},    // one below int64
      {"18446744073709551616", "18446744073709551616"},    // 2^64
      {big, big},
      {"-" + big, "-" + big},
      {"000" + big, big},
  };
  for (const auto& [text, want] : cases) {
    auto v = BigNumber::Parse(text);
    ASSERT_TRUE(v.has_value()) << text.substr(0, 60);
    EXPECT_EQ(v->ToString(), want) << text.substr(0, 60);
  }
}

TEST(BigNumberTest, RejectsAnythingButOptionalMinusAndDigits) {
  // The texts holding a NUL are given an explicit length; built from a bare literal they would end
  // at the NUL, and "7\0" would turn into the valid "7". "12\0" and "3" are separate literals
  // because "\03" would be read as a single octal escape.
  const std::vector<std::string> bad = {
      "",
      "-",
      "--1",
      "+5",
      " 5",
      "5 ",
      "1 2",  // GMP's own reader skips inner whitespace
      "\t5",
      "5\n",
      "1e3",
      "12a",
      "0x10",
      "1,000",
      "1.5",
      "5-",
      "- 5",
      "1_000",
      std::string("12\0" "3", 4),
      std::string("\0", 1),
      std::string("7\0", 2),
      "\xd9\xa1\xd9\xa2",  // Arabic-Indic digits
      "\xef\xbc\x91",       // fullwidth one
      "1A",
      "NaN",
      "inf",
      Repeat('9', 2000) + "x",
  };
  for (const auto& text : bad) EXPECT_FALSE(BigNumber::Parse(text).has_value()) << "accepted: " << text.substr(0, 60);
}

TEST(BigNumberTest, TextRoundTripsThroughParse) {
  const std::vector<BigNumber> values = {
      0, 1, -1, 999, -1000, std::numeric_limits<int64_t>::min(), Nines(1329), Nines(1329) * -1, PowerOfTen(700) + 1};
  for (const auto& v : values) {
    auto back = BigNumber::Parse(v.ToString());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v);
    EXPECT_EQ(back->ToString(), v.ToString());
  }
}

TEST(BigNumberTest, AddAndSubtractCarryAcrossThousandsOfDigits) {
  // 10^1329 - 1 plus one carries through every digit.
  EXPECT_EQ((Nines(1329) + 1).ToString(), "1" + Repeat('0', 1329));
  EXPECT_EQ((PowerOfTen(1329) - 1).ToString(), Repeat('9', 1329));
  // 5 - 10^n is -(10^n - 5), which is n - 1 nines and a 5; for n = 2 that is -95.
  EXPECT_EQ((BigNumber(5) - PowerOfTen(1329)).ToString(), "-" + Repeat('9', 1328) + "5");
  EXPECT_EQ((Nines(1329) - Nines(1329)).ToString(), "0");
  EXPECT_EQ(BigNumber(-7) + 3, BigNumber(-4));
}

TEST(BigNumberTest, MultipliesLargeOperandsExactly) {
  // (10^k - 1)^2 = 10^2k - 2*10^k + 1 = (k-1 nines) 8 (k-1 zeros) 1
  const size_t k = 1329;
  // With k = 2 the pattern reads 99 * 99 = 9801.
  EXPECT_EQ((Nines(k) * Nines(k)).ToString(), Repeat('9', k - 1) + "8" + Repeat('0', k - 1) + "1");
  EXPECT_EQ((PowerOfTen(1328) * 10).ToString(), "1" + Repeat('0', 1329));
  EXPECT_EQ((Nines(k) * -1).ToString(), "-" + Repeat('9', k));
  EXPECT_EQ((Nines(k) * 0).ToString(), "0");
  // The product needs about 126 bits, so it must be worked out after the plain int64 operand has
  // been converted.
  EXPECT_EQ(BigNumber(std::numeric_limits<int64_t>::max()) * std::numeric_limits<int64_t>::max(),
            P("85070591730234615847396907784232501249"));
}

// In place, as a hit works its damage out: the same values as the plain operators, also with
// the number on both sides and from a zero that was never given storage.
TEST(BigNumberTest, CompoundOperatorsMatchTheirPlainForms) {
  const BigNumber values[] = {0, 1, -7, 100, Nines(40), BigNumber(3) - PowerOfTen(1329), std::numeric_limits<int64_t>::max()};
  for (const BigNumber& a : values)
    for (const BigNumber& b : values) {
      SCOPED_TRACE(a.ToString().substr(0, 30) + " and " + b.ToString().substr(0, 30));
      // Four separate copies, since each in-place operator overwrites its left side.
      BigNumber sum = a, difference = a, product = a, quotient = a;
      sum += b;
      difference -= b;
      product *= b;
      quotient /= b;
      EXPECT_EQ(sum, a + b);
      EXPECT_EQ(difference, a - b);
      EXPECT_EQ(product, a * b);
      // The zero divisor's result is written out here, so this line does not lean on the plain
      // operator for that case.
      EXPECT_EQ(quotient, b.sign() != 0 ? a / b : BigNumber(0));
    }
  BigNumber x = Nines(1329);
  x += x;
  EXPECT_EQ(x, Nines(1329) * 2);
  // Both operands are the same object, so the result must not be stored over digits still to be
  // read. x is 2N by now, hence 4 * N * N below.
  x *= x;
  EXPECT_EQ(x, Nines(1329) * Nines(1329) * 4);
  BigNumber zero(0);
  zero += 5;
  EXPECT_EQ(zero.ToString(), "5");
  x /= x;
  EXPECT_EQ(x, BigNumber(1));
}

TEST(BigNumberTest, PercentOfTruncatesAndIsZeroForNoWhole) {
  struct Case {
    BigNumber part, whole, want;
  };
  // The part is multiplied by 100 before the division: 2 of 3 is 200 / 3 = 66, and -1 of 2 is -50.
  // A whole of zero or below gives 0. 10^700 of 3 is 10^702 / 3, which is 702 threes.
  const Case cases[] = {
      {1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {0, 5, 0}, {-1, 2, -50}, {7, 0, 0}, {7, -2, 0}, {250, 100, 250},
      {Nines(1329), PowerOfTen(1329) * 2, 49},
      {PowerOfTen(700), 3, P("3" + Repeat('3', 701))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part.ToString().substr(0, 30) + " of " + c.whole.ToString().substr(0, 30));
    BigNumber pct = Nines(40);  // storage of some earlier value
    pct.SetPercentOf(c.part, c.whole);
    EXPECT_EQ(pct, c.want);
    EXPECT_EQ(pct, c.whole.sign() > 0 ? c.part * 100 / c.whole : BigNumber(0));
  }
  // The target may also be the part, the whole or both. With 80 of 80, storing 8000 in x before
  // reading the whole would give 8000 / 8000 = 1 instead of 100.
  BigNumber x = 40;
  x.SetPercentOf(x, 80);
  EXPECT_EQ(x, BigNumber(50));
  x = 80;
  x.SetPercentOf(x, x);
  EXPECT_EQ(x, BigNumber(100));
}

// Added to what the string held, in its storage, as the texts of hits and levels are written.
TEST(BigNumberTest, AppendDecimalAddsToStringsText) {
  // Filled and then emptied, so that appending starts in storage already obtained. The fourth
  // value brings the text to 2037 characters, so growth past the first 2000 is covered as well.
  std::string out = Repeat('x', 2000);
  out.clear();
  std::string want;
  const BigNumber values[] = {Nines(1329), 0, -1, BigNumber(-5) * PowerOfTen(700), 999, PowerOfTen(18)};
  for (const BigNumber& v : values) {
    v.AppendDecimal(out);
    // The expected digits come straight from the underlying number, not from ToString.
    want += v.raw().get_str(10);
    EXPECT_EQ(out, want);
    out += '/';
    want += '/';
  }
  EXPECT_EQ(BigNumber(-42).ToString(), "-42");
}

TEST(BigNumberTest, DividesLargeOperandsDroppingTheRemainder) {
  // (10^1329 - 1) / (10^443 - 1) = 10^886 + 10^443 + 1, since 1329 = 3 * 443.
  const std::string q = "1" + Repeat('0', 442) + "1" + Repeat('0', 442) + "1";
  EXPECT_EQ((Nines(1329) / Nines(443)).ToString(), q);
  // The added 10^442 - 1 is smaller than the divisor 10^443 - 1, so it stays a remainder and the
  // quotient does not change.
  EXPECT_EQ(((Nines(1329) + Nines(442)) / Nines(443)).ToString(), q);  // remainder below the divisor
  EXPECT_EQ((PowerOfTen(1329) / 100).ToString(), "1" + Repeat('0', 1327));
  EXPECT_EQ((Nines(1329) / 100).ToString(), Repeat('9', 1327));
  EXPECT_EQ((BigNumber(5) / PowerOfTen(1329)).ToString(), "0");
}

TEST(BigNumberTest, DivisionTruncatesTowardZero) {
  struct Case {
    int64_t a, b, want;
  };
  // The mixed signs tell truncation from rounding down: -7 / 2 is -3, not -4, and -1 / 2 is 0, not
  // -1.
  const Case cases[] = {
      {7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3}, {1, 2, 0}, {-1, 2, 0}, {0, 5, 0}, {6, 3, 2}, {-6, 3, -2},
  };
  for (const auto& c : cases) EXPECT_EQ((BigNumber(c.a) / c.b).ToString(), BigNumber(c.want).ToString())
      << c.a << " / " << c.b;
}

TEST(BigNumberTest, DivisionByZeroGivesZeroAndIsLogged) {
  const BigNumber dividends[] = {5, -5, 0, Nines(1329)};
  for (const auto& a : dividends) {
    // Cleared for each dividend, so the count of 2 below belongs to this round's two divisions
    // alone; a zero dividend must log as well.
    log::ClearHistory();
    EXPECT_EQ(a / 0, BigNumber(0));
    EXPECT_EQ(a / BigNumber(), BigNumber(0));
    EXPECT_EQ(log::CountContaining("by zero"), 2);
  }
}

TEST(BigNumberTest, OrdersBySignThenMagnitude) {
  struct Case {
    BigNumber a, b;
    std::strong_ordering want;
  };
  const Case cases[] = {
      {1, 2, std::strong_ordering::less},
      {-100, -99, std::strong_ordering::less},  // longer negative is smaller
      {-1, 0, std::strong_ordering::less},
      {P("-" + Repeat('9', 1329)), -1, std::strong_ordering::less},
      {Nines(1329), Nines(1328), std::strong_ordering::greater},
      {PowerOfTen(1329), Nines(1329), std::strong_ordering::greater},
      {P("007"), 7, std::strong_ordering::equal},
      {P("-0"), 0, std::strong_ordering::equal},
      {BigNumber(int64_t{5000}), 5000, std::strong_ordering::equal},
      {P("9223372036854775808"), std::numeric_limits<int64_t>::max(), std::strong_ordering::greater},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.ToString().substr(0, 30) + " vs " + c.b.ToString().substr(0, 30));
    EXPECT_EQ(c.a <=> c.b, c.want);
    // Comparing 0 with an ordering reverses it: less becomes greater and equal stays equal.
    // Swapped operands must give exactly that.
    EXPECT_EQ(c.b <=> c.a, 0 <=> (c.a <=> c.b));
    EXPECT_EQ(c.a == c.b, c.want == std::strong_ordering::equal);
    EXPECT_EQ(c.a > c.b, c.want == std::strong_ordering::greater);
    EXPECT_EQ(c.a >= c.b, c.want != std::strong_ordering::less);
    EXPECT_EQ(c.a <= c.b, c.want != std::strong_ordering::greater);
    EXPECT_EQ(c.a.sign(), c.a > 0 ? 1 : c.a < 0 ? -1 : 0);
  }
  // Affordability checks mix a BigNumber with a plain integer on either side.
  const BigNumber gold = 5000;
  EXPECT_TRUE(gold >= 5000);
  EXPECT_TRUE(4999 < gold);
  EXPECT_TRUE(gold == 5000);
}

// Random byte strings: Parse must never crash or throw, must accept exactly "-?[0-9]+", and what
// it accepts must print back in canonical form.
TEST(BigNumberTest, ParseSurvivesRandomBytes) {
  // A fixed seed makes a failing text come up again on the next run.
  std::mt19937_64 gen(20240601);
  // The explicit length keeps the NUL in the alphabet; without it the string would stop there.
  const std::string alphabet = std::string("0123456789-+ .eE\t\nxa\0", 22) + "\xff\x80";
  int accepted = 0;
  for (int iter = 0; iter < 20000; ++iter) {
    std::string s(gen() % 48, '\0');
    // About a quarter of the texts are arbitrary bytes. The others are mostly digits with an
    // occasional character from the alphabet, which gives both valid numbers and near misses.
    const bool raw = gen() % 4 == 0;
    for (auto& ch : s) {
      if (raw)
        ch = static_cast<char>(gen() & 0xff);
      else if (gen() % 5 == 0)
        ch = alphabet[gen() % alphabet.size()];
      else
        ch = static_cast<char>('0' + gen() % 10);
    }
    if (gen() % 3 == 0 && !s.empty()) s[0] = '-';

    std::optional<BigNumber> v;
    ASSERT_NO_THROW(v = BigNumber::Parse(s));

    const bool neg = !s.empty() && s[0] == '-';
    const std::string digits = s.substr(neg ? 1 : 0);
    // The rule restated without Parse: at least one digit after an optional minus, and nothing
    // else.
    const bool valid =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    ASSERT_EQ(v.has_value(), valid) << "text: " << s;
    if (!v) continue;
    ++accepted;

    // For a text of zeros only, the search returns npos and the minimum falls back to the last
    // index: "000" gives "0", while "007" gives "7". The digits are not empty here, as an invalid
    // text has already been skipped, so size() - 1 cannot wrap.
    std::string want = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (neg && want != "0") want = "-" + want;
    ASSERT_EQ(v->ToString(), want) << "text: " << s;
    auto back = BigNumber::Parse(v->ToString());
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(*back, *v);
  }
  // The generator must really exercise both sides.
  EXPECT_GT(accepted, 2000);
  // The bounds are a tenth and nine tenths of the 20000 texts; outside them one side would hardly
  // be tested.
  EXPECT_LT(accepted, 18000);
}

}  // namespace
}  // namespace pf
