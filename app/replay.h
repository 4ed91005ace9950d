#pragma once
// Replayed input: one event per line, "AT click NAME", "AT press NAME", "AT release NAME",
// "AT key Escape", "AT pause", "AT resume", "AT clock +SECONDS", AT in game seconds. A '#' at the
// start of a line or after a blank starts a comment; blank and comment-only lines are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clockout {

struct ReplayEvent {
  enum class Kind { Click, Press, Release, KeyEscape, Pause, Resume, Clock };
  int line = 0;
  double at = 0;
  Kind kind = Kind::Click;
  std::string name;    // click / press / release
  double seconds = 0;  // clock
};

// Events in file order (AT must not decrease). On a bad line: nullopt and "line N: …" in *error.
std::optional<std::vector<ReplayEvent>> ParseReplay(std::string_view text, std::string* error);

}  // namespace clockout
