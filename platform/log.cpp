/*
 * Keeps the process's one log and escapes the text that goes into it. Write stamps and escapes a
 * line for the file and stderr, but keeps the raw text in a short history for queries. One shared
 * state holds the file, its byte count and that history; once the count reaches the limit, the
 * file is rotated. The two default directory functions only compute paths and create nothing.
 */
#include "platform/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>

namespace pf {
namespace {
struct LogState {
  std::ofstream file;
  std::filesystem::path path;
  std::uintmax_t limit = 0;
  std::uintmax_t size = 0;  // of the file, as this process has seen and written it
  bool verbose = false;
  std::deque<std::string> history;  // bounded: tests look at recent lines only
  std::string last;
};
LogState& S() {
  static LogState s;
  return s;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}
std::filesystem::path XdgDir(const char* var, const char* fallback) {
  // A variable that is set but empty counts as unset; without HOME as well, the path starts at the
  // current directory.
  if (const char* v = std::getenv(var); v && *v) return std::filesystem::path(v) / "clockout";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / fallback / "clockout";
}
}  // namespace

std::string EscapeControl(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  // i moves past a whole sequence when it is valid, but past one byte when it is not, so decoding
  // resumes right after the bad byte.
  for (size_t i = 0; i < n;) {
    const unsigned char c = b[i];
    if (c < 0x80) {
      if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else if (c == '\t') out += "\\t";
      else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
      else out += static_cast<char>(c);
      ++i;
      continue;
    }
    // One UTF-8 sequence: its length, the smallest code point it may hold, and the code point.
    size_t len = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c <= 0xdf ? 2 : 0;
    // The range test above gives 3 to bytes from 0xf5 up, which start no valid sequence.
    if (c >= 0xf5) len = 0;
    uint32_t cp = len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
    bool ok = len != 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((b[i + k] & 0xc0) != 0x80) ok = false;
      cp = (cp << 6) | (b[i + k] & 0x3f);
    }
    // Refuses overlong forms and surrogates: e0 80 80 decodes to 0, below 0x800, so its bytes come
    // out one by one as \xNN.
    if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
               (cp >= 0xd800 && cp <= 0xdfff)))
      ok = false;
    if (!ok) {
      out += fmt::format("\\x{:02x}", c);
      ++i;
      continue;
    }
    if (cp >= 0x80 && cp <= 0x9f) out += fmt::format("\\u{{{:x}}}", cp);  // C1 controls: CSI and the like
    else out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

namespace log {
namespace {
// FILE becomes FILE.1; where it cannot be renamed, it starts again empty, so it stays bounded.
void Rotate(LogState& s) {
  s.file.close();
  std::error_code ec;
  std::filesystem::path old = s.path;
  old += ".1";
  std::filesystem::rename(s.path, old, ec);
  // After a successful rename the path is free, so append creates an empty file; after a failed
  // one, trunc empties the old file.
  s.file.open(s.path, ec ? std::ios::trunc : std::ios::app);
  s.size = 0;
}
}  // namespace

bool OpenFile(const std::filesystem::path& file, std::uintmax_t limit) {
  auto& s = S();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  s.file.close();
  s.path = file;
  s.limit = limit;
  s.file.open(file, std::ios::app);
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // On error file_size returns the largest value, which would otherwise force a rotation.
  s.size = ec ? 0 : size;
  if (s.file.is_open() && s.size >= limit) Rotate(s);
  return s.file.is_open();
}
void CloseFile() {
  S().file.close();
  S().path.clear();
}
void SetVerbose(bool verbose) { S().verbose = verbose; }
void Write(LogLevel level, std::string_view line) {
  auto& s = S();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  std::string full = fmt::format("{} [{}] {}", stamp, LevelName(level), EscapeControl(line));
  if (s.file.is_open()) {
    s.file << full << '\n' << std::flush;
    s.size += full.size() + 1;
    // Checked after the write, so the line that reaches the limit is the last one in the old file.
    if (s.size >= s.limit) Rotate(s);
  }
  if (s.verbose) std::fprintf(stderr, "%s\n", full.c_str());
  s.last = std::string(line);
  s.history.emplace_back(line);
  if (s.history.size() > 512) s.history.pop_front();
}
const std::string& LastLine() { return S().last; }
// Counts lines, not occurrences, among the last 512 at most.
int CountContaining(std::string_view needle) {
  int n = 0;
  for (const auto& l : S().history)
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}
void ClearHistory() {
  S().history.clear();
  S().last.clear();
}
}  // namespace log

std::filesystem::path DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }
std::filesystem::path DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
}  // namespace pf
