/*
 * Turns replay text into timed events in one pass and gives up at the first bad line, so a caller
 * gets the whole list or nothing. Each line loses its comment, is split into time, verb, argument
 * and rest, and is checked before its event is appended. The line count and the last time carry
 * over from line to line, for the messages and the order check.
 */
#include "app/replay.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

namespace clockout {
namespace {
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // from_chars takes no leading plus, so one is skipped here.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  // The whole text must be used up, so "5s" fails; from_chars also reads "inf" and "nan", and a
  // NaN would slip through the callers' range comparisons.
  return ec == std::errc{} && p == e && std::isfinite(out);
}
}  // namespace

bool IsReplayKey(std::string_view name) {
  // Exactly one digit: the replay runner works out the key from the first character alone, so "12"
  // must not pass.
  return name == "Escape" || name == "Space" || name == "Shift" || (name.size() == 1 && name[0] >= '1' && name[0] <= '5');
}

std::optional<std::vector<ReplayEvent>> ParseReplay(std::string_view text, std::string* error) {
  std::vector<ReplayEvent> out;
  std::istringstream in{std::string(text)};
  std::string line;
  int n = 0;
  double last = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = fmt::format("line {}: {}", n, why);
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A '#' at the start or after a blank starts a comment, to the end of the line.
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        // A '#' inside a word stays: "click A#1" keeps its full name.
        line.resize(i);
        break;
      }
    std::istringstream ls(line);
    std::string at, verb, arg, extra;
    ls >> at;
    if (at.empty() || at[0] == '#') continue;
    ls >> verb >> arg;
    std::getline(ls, extra);
    ReplayEvent ev;
    ev.line = n;
    if (!ParseNumber(at, ev.at) || ev.at < 0) return fail("'" + at + "' is not a time in game seconds");
    if (ev.at > kMostGameSeconds)
      return fail(fmt::format("time {} is out of range, expected 0 to {} game seconds", at, kMostGameSeconds));
    // Equal times are fine and keep file order. The runner stops at the first event not yet due,
    // so an earlier time behind it would be applied late.
    if (ev.at < last) return fail("times must not go backwards");
    last = ev.at;
    bool wantsName = verb == "click" || verb == "press" || verb == "release";
    if (wantsName) {
      if (arg.empty()) return fail(verb + " needs an object name");
      ev.kind = verb == "click" ? ReplayEvent::Kind::Click
                : verb == "press" ? ReplayEvent::Kind::Press
                                  : ReplayEvent::Kind::Release;
      ev.name = arg;
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      if (!IsReplayKey(arg)) return fail("unknown key '" + arg + "' (Escape, Space, Shift, 1 to 5)");
      // Only a plain "key Escape" becomes KeyEscape; "keydown Escape" and "keyup Escape" keep
      // their own kinds.
      ev.kind = verb == "keydown" ? ReplayEvent::Kind::KeyDown
                : verb == "keyup" ? ReplayEvent::Kind::KeyUp
                : arg == "Escape" ? ReplayEvent::Kind::KeyEscape
                                  : ReplayEvent::Kind::Key;
      ev.name = arg;
    } else if (verb == "pause" || verb == "resume") {
      if (!arg.empty()) return fail(verb + " takes no argument");
      ev.kind = verb == "pause" ? ReplayEvent::Kind::Pause : ReplayEvent::Kind::Resume;
    } else if (verb == "clock") {
      // The plus is required: "+90" gives 90 seconds, while "90" and a lone "+" are refused.
      if (arg.size() < 2 || arg[0] != '+' || !ParseNumber(arg.substr(1), ev.seconds) || ev.seconds < 0)
        return fail("clock needs +SECONDS");
      if (ev.seconds > kMostClockJumpSeconds)
        return fail(fmt::format("clock {} is out of range, expected a jump of +0 to +{:.0f} seconds (100 years)", arg,
                                kMostClockJumpSeconds));
      ev.kind = ReplayEvent::Kind::Clock;
    } else {
      return fail(verb.empty() ? "missing event" : "unknown event '" + verb + "'");
    }
    // Trailing blanks are allowed, a further word is not.
    if (extra.find_first_not_of(" \t") != std::string::npos) return fail("unexpected text after the event");
    out.push_back(std::move(ev));
  }
  return out;
}

}  // namespace clockout
