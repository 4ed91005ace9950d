#include "platform/clock.h"

#include <charconv>
#include <ctime>

#include "platform/log.h"

namespace pf {

TimePoint SystemClock::Now() const {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

namespace {
// Four-digit years only: a text the parser cannot read back would be a date lost.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// A non-negative number with at least `width` digits, zeros in front (as {:0Nd} writes it).
void PutPadded(std::string& out, long long v, int width) {
  char buf[24];
  char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  for (auto n = end - buf; n < width; ++n) out += '0';
  out.append(buf, end);
}

bool LocalTime(TimePoint t, std::tm& lt) {
  const auto secs = std::chrono::floor<std::chrono::seconds>(t);
  const std::time_t tt = secs.time_since_epoch().count();
  return localtime_r(&tt, &lt) && lt.tm_year + 1900 >= kFirstYear && lt.tm_year + 1900 <= kLastYear;
}
}  // namespace

bool DateTimeInRange(TimePoint t) {
  std::tm lt{};
  return LocalTime(t, lt);
}

std::string FormatDateTime(TimePoint t) {
  using namespace std::chrono;
  // floor, not cast: before 1970 the fraction must stay non-negative.
  const auto secs = floor<seconds>(t);
  const auto us = (t - secs).count();
  std::tm lt{};
  if (!LocalTime(t, lt)) {
    log::Warn("FormatDateTime: {} s after 1970 is outside the years {} to {}",
              static_cast<long long>(secs.time_since_epoch().count()), kFirstYear, kLastYear);
    return {};
  }
  // The offset makes the text name one instant even in the hour that repeats when clocks go back.
  // Old local mean times have offsets in seconds (+00:53:28); those are written out too.
  const long off = lt.tm_gmtoff;
  const long abs = off < 0 ? -off : off;
  // Written by hand: every stored timer start and last-seen time is one of these, and a format
  // call costs ten times the rest.
  std::string out;
  out.reserve(40);
  PutPadded(out, lt.tm_year + 1900, 4);
  out += '-';
  PutPadded(out, lt.tm_mon + 1, 2);
  out += '-';
  PutPadded(out, lt.tm_mday, 2);
  out += ' ';
  PutPadded(out, lt.tm_hour, 2);
  out += ':';
  PutPadded(out, lt.tm_min, 2);
  out += ':';
  PutPadded(out, lt.tm_sec, 2);
  out += '.';
  PutPadded(out, us, 6);
  out += off < 0 ? '-' : '+';
  PutPadded(out, abs / 3600, 2);
  out += ':';
  PutPadded(out, abs / 60 % 60, 2);
  if (abs % 60 != 0) {
    out += ':';
    PutPadded(out, abs % 60, 2);
  }
  return out;
}

namespace {
// Exactly `len` ASCII digits at `pos`.
bool Digits(std::string_view s, size_t pos, size_t len, int& out) {
  if (pos + len > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

std::optional<TimePoint> ParseDateTime(std::string_view s) {
  // YYYY-MM-DD?HH:MM:SS[.f{1,6}][Z|±HH:MM]; without an offset the text is local time.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day) || (s[10] != ' ' && s[10] != 'T') || !Digits(s, 11, 2, hour) || s[13] != ':' ||
      !Digits(s, 14, 2, minute) || s[16] != ':' || !Digits(s, 17, 2, second))
    return std::nullopt;
  std::optional<long> offset;  // seconds east of UTC
  if (s.size() > 19 && s.back() == 'Z') {
    offset = 0;
    s.remove_suffix(1);
  } else if (s.size() >= 28 && (s[s.size() - 9] == '+' || s[s.size() - 9] == '-') && s[s.size() - 6] == ':' &&
             s[s.size() - 3] == ':') {
    int oh = 0, om = 0, os = 0;
    if (!Digits(s, s.size() - 8, 2, oh) || !Digits(s, s.size() - 5, 2, om) || !Digits(s, s.size() - 2, 2, os) ||
        oh > 23 || om > 59 || os > 59)
      return std::nullopt;
    offset = (s[s.size() - 9] == '-' ? -1L : 1L) * (oh * 3600L + om * 60L + os);
    s.remove_suffix(9);
  } else if (s.size() >= 25 && (s[s.size() - 6] == '+' || s[s.size() - 6] == '-') && s[s.size() - 3] == ':') {
    int oh = 0, om = 0;
    if (!Digits(s, s.size() - 5, 2, oh) || !Digits(s, s.size() - 2, 2, om) || oh > 23 || om > 59) return std::nullopt;
    offset = (s[s.size() - 6] == '-' ? -1L : 1L) * (oh * 3600L + om * 60L);
    s.remove_suffix(6);
  }
  int micros = 0;
  if (s.size() > 19) {
    const size_t n = s.size() - 20;
    if (s[19] != '.' || n < 1 || n > 6 || !Digits(s, 20, n, micros)) return std::nullopt;
    for (size_t i = n; i < 6; ++i) micros *= 10;
  }
  // mktime would quietly roll "02-30" into March; a stored text like that is corrupt, not a date.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;

  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  TimePoint t;
  if (offset) {
    const std::time_t utc = timegm(&tm) - *offset;
    t = TimePoint(std::chrono::seconds(utc)) + std::chrono::microseconds(micros);
  } else {
    tm.tm_isdst = -1;
    tm.tm_wday = -1;  // -1 is a valid mktime result, so failure shows as tm left untouched
    const std::time_t tt = std::mktime(&tm);
    if (tm.tm_wday == -1) return std::nullopt;
    t = TimePoint(std::chrono::seconds(tt)) + std::chrono::microseconds(micros);
  }
  // An instant that is not in years 1 to 9999 here could not be written back ("9999-12-31
  // 23:00:00-05:00" is in the year 10000 in Europe).
  if (!DateTimeInRange(t)) return std::nullopt;
  return t;
}

}  // namespace pf
