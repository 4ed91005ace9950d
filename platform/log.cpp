#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>

namespace pf {
namespace {
struct LogState {
  std::ofstream file;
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
  if (const char* v = std::getenv(var); v && *v) return std::filesystem::path(v) / "clockout";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / fallback / "clockout";
}
}  // namespace

namespace log {
bool OpenFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  S().file.open(file, std::ios::app);
  return S().file.is_open();
}
void SetVerbose(bool verbose) { S().verbose = verbose; }
void Write(LogLevel level, std::string_view line) {
  auto& s = S();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  std::string full = fmt::format("{} [{}] {}", stamp, LevelName(level), line);
  if (s.file.is_open()) s.file << full << '\n' << std::flush;
  if (s.verbose) std::fprintf(stderr, "%s\n", full.c_str());
  s.last = std::string(line);
  s.history.emplace_back(line);
  if (s.history.size() > 512) s.history.pop_front();
}
const std::string& LastLine() { return S().last; }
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
