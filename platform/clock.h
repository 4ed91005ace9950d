#pragma once
// Local wall-clock time behind an interface, with a text form that parses back to the same instant.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint Now() const = 0;
};

class SystemClock final : public Clock {
 public:
  TimePoint Now() const override;
};

class FakeClock final : public Clock {
 public:
  explicit FakeClock(TimePoint start) : now_(start) {}
  TimePoint Now() const override { return now_; }
  void Set(TimePoint t) { now_ = t; }
  void Advance(std::chrono::microseconds d) { now_ += d; }

 private:
  TimePoint now_;
};

// Whether the local date of `t` lies in the years 1 to 9999, the dates the text form holds.
bool DateTimeInRange(TimePoint t);
// Local date-time text with its UTC offset, "YYYY-MM-DD HH:MM:SS.ffffff+HH:MM" (+HH:MM:SS for an
// offset with seconds). Outside the years 1 to 9999: "" and a log line.
std::string FormatDateTime(TimePoint t);
// Reads that form back (fraction and offset optional: without an offset the text is local time;
// 'T' accepted in place of the space, 'Z' for UTC); nullopt on bad text and on an instant whose
// local date is outside the years 1 to 9999. Every text FormatDateTime writes reads back to the
// same instant.
std::optional<TimePoint> ParseDateTime(std::string_view text);

}  // namespace pf
