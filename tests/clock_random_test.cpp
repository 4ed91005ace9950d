#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/random.h"

namespace pf {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

TimePoint Utc(year_month_day d, hours h = 0h, minutes m = 0min, seconds s = 0s, microseconds us = 0us) {
  return TimePoint(sys_days(d).time_since_epoch() + h + m + s + us);
}

// Central European rules written out, so the tests see daylight saving without depending on tzdata.
class LocalClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(LocalClockTest, WritesLocalTimeAndReadsItBack) {
  struct Case {
    TimePoint t;
    const char* text;
  };
  const Case cases[] = {
      {Utc(2000y / 1 / 1), "2000-01-01 01:00:00.000000+01:00"},                            // winter, +1
      {Utc(2040y / 6 / 15, 10h, 30min, 0s, 123456us), "2040-06-15 12:30:00.123456+02:00"},  // summer, +2, past 2038
      {Utc(1969y / 12 / 31, 23h, 59min, 59s, 500000us), "1970-01-01 00:59:59.500000+01:00"},  // before the epoch
      {Utc(1969y / 12 / 31, 23h, 59min, 59s), "1970-01-01 00:59:59.000000+01:00"},  // time_t -1, mktime's error value
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.t), c.text);
    auto back = ParseDateTime(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(back->time_since_epoch().count(), c.t.time_since_epoch().count()) << c.text;
  }
}

TEST_F(LocalClockTest, RoundTripKeepsTheExactMicrosecond) {
  std::vector<TimePoint> instants = {
      Utc(2000y / 1 / 1),
      Utc(2038y / 1 / 19, 3h, 14min, 8s),  // first second past 32-bit time_t
      Utc(2099y / 12 / 31, 23h, 59min, 59s, 999999us),
      Utc(2024y / 3 / 31, 0h, 59min, 59s, 999999us),  // last moment of winter time
      Utc(2024y / 3 / 31, 1h),                        // first moment of summer time
      Utc(2024y / 10 / 27, 2h, 0min, 0s, 1us),        // just after the clocks go back
  };
  // Both instants of the autumn hour that occurs twice on the wall clock.
  instants.push_back(Utc(2024y / 10 / 27, 0h, 30min));  // 02:30 summer time
  instants.push_back(Utc(2024y / 10 / 27, 1h, 30min));  // 02:30 winter time
  // Plus a seeded spread over a century.
  std::mt19937_64 gen(7);
  const int64_t from = Utc(1971y / 1 / 1).time_since_epoch().count();
  const int64_t to = Utc(2100y / 1 / 1).time_since_epoch().count();
  for (int i = 0; i < 2000; ++i) {
    const TimePoint t(microseconds(from + static_cast<int64_t>(gen() % static_cast<uint64_t>(to - from))));
    instants.push_back(t);
  }
  for (const auto& t : instants) {
    const std::string text = FormatDateTime(t);
    auto back = ParseDateTime(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(back->time_since_epoch().count(), t.time_since_epoch().count()) << text;
  }
}

// Every date the text form holds reads back to the same instant, from the first moment of the
// year 1 to the last of 9999, also where the old local mean time has an offset in seconds; a
// date beyond is refused when written and when read, instead of written and lost.
TEST_F(LocalClockTest, DatesOfTheYears1To9999RoundTripAndOthersAreRefused) {
  struct Zone {
    const char* tz;
    bool needsTzdata;
  };
  for (const Zone z : {Zone{"CET-1CEST,M3.5.0,M10.5.0/3", false}, Zone{"UTC0", false}, Zone{"<-0330>3:30", false},
                       Zone{"Europe/Amsterdam", true}}) {
    SCOPED_TRACE(z.tz);
    setenv("TZ", z.tz, 1);
    tzset();
    std::tm probe{};
    const std::time_t zero = 0;
    if (z.needsTzdata && (!localtime_r(&zero, &probe) || std::string(probe.tm_zone) == "UTC")) continue;
    // The first and last instants in local time, and around them.
    const TimePoint first = *ParseDateTime("0001-01-01 00:00:00");
    const TimePoint last = *ParseDateTime("9999-12-31 23:59:59.999999");
    for (const TimePoint t : {first, first + 1us, first + 24h * 400, last - 24h * 400, last - 1s, last,
                              Utc(1900y / 1 / 1), Utc(1800y / 6 / 1, 12h)}) {
      const std::string text = FormatDateTime(t);
      ASSERT_FALSE(text.empty()) << t.time_since_epoch().count();
      auto back = ParseDateTime(text);
      ASSERT_TRUE(back.has_value()) << text;
      EXPECT_EQ(back->time_since_epoch().count(), t.time_since_epoch().count()) << text;
    }
    EXPECT_EQ(FormatDateTime(last + 1us), "") << "the year 10000 has no four-digit text";
    EXPECT_EQ(FormatDateTime(first - 1us), "") << "nor the year 0";
    EXPECT_EQ(FormatDateTime(TimePoint(microseconds(INT64_MAX))), "");
    for (const char* text : {"10000-01-01 00:00:00", "0000-06-01 00:00:00", "9999-12-31 23:59:59-14:00",
                             "0001-01-01 00:00:00+14:00"})
      EXPECT_FALSE(ParseDateTime(text).has_value()) << text;
  }
  EXPECT_EQ(*ParseDateTime("2024-05-10 08:15:30+00:19:32"), Utc(2024y / 5 / 10, 7h, 55min, 58s));
}

TEST_F(LocalClockTest, AnOffsetNamesTheInstantWhateverTheLocalZone) {
  EXPECT_EQ(ParseDateTime("2024-05-10 08:15:30Z"), Utc(2024y / 5 / 10, 8h, 15min, 30s));
  EXPECT_EQ(ParseDateTime("2024-05-10 08:15:30.25+05:30"), Utc(2024y / 5 / 10, 2h, 45min, 30s, 250000us));
  EXPECT_EQ(ParseDateTime("2024-05-10 08:15:30-03:00"), Utc(2024y / 5 / 10, 11h, 15min, 30s));
}

TEST_F(LocalClockTest, AcceptsShortFractionsAndTheTSeparator) {
  const auto base = ParseDateTime("2024-05-10 08:15:30");
  ASSERT_TRUE(base.has_value());
  EXPECT_EQ(FormatDateTime(*base), "2024-05-10 08:15:30.000000+02:00");
  struct Case {
    const char* text;
    microseconds offset;
  };
  const Case cases[] = {
      {"2024-05-10T08:15:30", 0us},
      {"2024-05-10 08:15:30.5", 500000us},
      {"2024-05-10 08:15:30.123", 123000us},
      {"2024-05-10T08:15:30.000001", 1us},
      {"2024-05-10 08:15:30.999999", 999999us},
      {"2024-05-10 08:15:30.0", 0us},
  };
  for (const auto& c : cases) {
    auto t = ParseDateTime(c.text);
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_EQ((*t - *base).count(), c.offset.count()) << c.text;
  }
  EXPECT_TRUE(ParseDateTime("2024-02-29 00:00:00").has_value());
  EXPECT_TRUE(ParseDateTime("2000-02-29 00:00:00").has_value());
}

TEST_F(LocalClockTest, RejectsMalformedAndOutOfRangeText) {
  const std::vector<std::string> bad = {
      "",
      "garbage",
      "2024-05-10",
      "2024-05-10 08:15",
      "2024-05-10 08:15:30.",
      "2024-05-10 08:15:30.1234567",
      "2024-05-10 08:15:30,5",
      "2024-05-10 08:15:30+1:00",
      "2024-05-10 08:15:30+01:0a",
      "2024-05-10 08:15:30+24:00",
      "2024-05-10 08:15:30.5+01",
      "2024-05-10 08:15:30ZZ",
      "2024-05-10 08:15:30 ",
      " 2024-05-10 08:15:30",
      "2024-05-10t08:15:30",
      "2024-05-10x08:15:30",
      "2024-5-10 08:15:30",
      "24-05-10 08:15:30",
      "+024-05-10 08:15:30",
      "2024/05/10 08:15:30",
      "2024-05-10 8:15:30",
      "2024-05-10 08:1a:30",
      "2024-05-10 08:15:30.12a",
      std::string("2024-05-10 08:15:30\0", 20),
      "2024-13-01 00:00:00",
      "2024-00-10 00:00:00",
      "2024-05-00 00:00:00",
      "2024-04-31 00:00:00",
      "2024-02-30 00:00:00",
      "2023-02-29 00:00:00",  // not a leap year
      "1900-02-29 00:00:00",  // century, not a leap year
      "2024-05-10 24:00:00",
      "2024-05-10 08:60:00",
      "2024-05-10 08:15:60",
  };
  for (const auto& text : bad) EXPECT_FALSE(ParseDateTime(text).has_value()) << "accepted: " << text;
}

TEST(SystemClockTest, NowIsTheWallClockToTheMicrosecond) {
  const auto before = time_point_cast<microseconds>(system_clock::now());
  const TimePoint now = SystemClock().Now();
  const auto after = time_point_cast<microseconds>(system_clock::now());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

// Mixed float and int draws, as a seeded run makes them.
std::vector<double> Draws(Random& r) {
  std::vector<double> out;
  for (int i = 0; i < 200; ++i) {
    out.push_back(r.Range(-5.0f, 5.0f));
    out.push_back(r.Range(0, 1000));
  }
  return out;
}

TEST(SeededRandomTest, SameSeedSameSequence) {
  SeededRandom a(42), b(42), c(43);
  const auto da = Draws(a);
  EXPECT_EQ(da, Draws(b));
  EXPECT_NE(da, Draws(c));
}

TEST(SeededRandomTest, FloatsStayWithinBothEnds) {
  SeededRandom r(1);
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.0f, 1.0f}, {-0.1f, 0.3f}, {-7.5f, -2.25f}, {1e-3f, 1e6f}, {100.0f, 100.0f}};
  for (const auto& c : cases) {
    std::array<int, 4> quarter{};
    for (int i = 0; i < 20000; ++i) {
      const float v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      if (c.max > c.min) ++quarter[std::min(3, static_cast<int>((v - c.min) / (c.max - c.min) * 4))];
    }
    if (c.max > c.min) {
      for (int q : quarter) EXPECT_NEAR(q, 5000, 500) << c.min << ".." << c.max;
    }
  }
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
  const float v = r.Value();
  EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
}

TEST(SeededRandomTest, IntsCoverHalfOpenRangeEvenly) {
  SeededRandom r(2);
  std::array<int, 6> count{};
  for (int i = 0; i < 60000; ++i) {
    const int v = r.Range(-2, 4);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 4);
    ++count[v + 2];
  }
  for (int n : count) EXPECT_NEAR(n, 10000, 600);

  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(INT_MIN, INT_MAX);  // span does not fit in int
    ASSERT_LT(v, INT_MAX);
  }
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(r.Range(INT_MAX - 2, INT_MAX));
  EXPECT_EQ(seen, (std::set<int>{INT_MAX - 2, INT_MAX - 1}));
}

TEST(SeededRandomTest, EmptyIntRangeReturnsMin) {
  SeededRandom r(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 3), 7);
  EXPECT_EQ(r.Range(-1, -10), -1);
}

TEST(FakeRandomTest, ServesQueuedValuesInOrderThenFallsBack) {
  FakeRandom r;
  r.PushFloat(0.25f);
  r.PushFloat(9.0f);  // given as is, even outside the asked range
  r.PushInt(3);
  r.PushInt(50);
  r.PushInt(-8);
  r.PushInt(1);

  EXPECT_EQ(r.Range(0.0f, 1.0f), 0.25f);
  EXPECT_EQ(r.Range(0, 10), 3);    // the int queue is separate from the float one
  EXPECT_EQ(r.Range(0.0f, 1.0f), 9.0f);
  EXPECT_EQ(r.Range(0, 10), 9);    // clamped to the top value
  EXPECT_EQ(r.Range(0, 10), 0);    // clamped to the bottom
  EXPECT_EQ(r.Range(4, 4), 4);     // empty range still takes the queued value
  for (int i = 0; i < 100; ++i) {
    const float f = r.Range(2.0f, 3.0f);
    EXPECT_TRUE(f >= 2.0f && f <= 3.0f);
    const int n = r.Range(10, 13);
    EXPECT_TRUE(n >= 10 && n < 13);
  }
}

}  // namespace
}  // namespace pf
