#pragma once
// Replayed input: one event per line, "AT click NAME", "AT press NAME", "AT release NAME",
// "AT key KEY" (a press and its release), "AT keydown KEY", "AT keyup KEY" (a hold), KEY one of
// Escape, Space, Shift, 1 … 5; "AT pause", "AT resume", "AT clock +SECONDS", AT in game seconds. A '#' at the
// start of a line or after a blank starts a comment; blank and comment-only lines are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clockout {

// The longest run and the longest clock jump a replay may ask for: a jump carries the wall clock
// at most a century ahead, and a time beyond the longest run would never come.
inline constexpr double kMostGameSeconds = 1e6;             // about 11.6 days
inline constexpr double kMostClockJumpSeconds = 3155760000;  // 100 years of 365.25 days

struct ReplayEvent {
  enum class Kind { Click, Press, Release, KeyEscape, Key, KeyDown, KeyUp, Pause, Resume, Clock };
  int line = 0;
  double at = 0;
  Kind kind = Kind::Click;
  std::string name;    // click / press / release; the key's name for the key events
  double seconds = 0;  // clock
};

// The key names a replay may use.
bool IsReplayKey(std::string_view name);

// Events in file order (AT from 0 to kMostGameSeconds, never decreasing; clock jumps from 0 to
// kMostClockJumpSeconds). On a bad line: nullopt and "line N: …" in *error.
std::optional<std::vector<ReplayEvent>> ParseReplay(std::string_view text, std::string* error);

}  // namespace clockout
