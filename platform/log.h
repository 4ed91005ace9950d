#pragma once
// Diagnostic log: a file under the state directory, and stderr with --verbose. Never the screen.
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pf {

enum class LogLevel { Info, Warn, Error };

// The text with every control character written out (\n, \t, \x1b, \u{9b}) and every byte that
// is not UTF-8 as \xNN, so that stored or outside text cannot drive the terminal it is printed to.
// Printable text, Korean included, is left as it is.
std::string EscapeControl(std::string_view text);

namespace log {
// Every line is written with its control characters escaped (EscapeControl). Opens (appending) the log file; until then lines only go to stderr when verbose.
// The file stays under kFileLimit bytes: past it, it becomes FILE.1 (replacing the one before)
// and a new FILE starts, at the open and while the run writes.
inline constexpr std::uintmax_t kFileLimit = 1 << 20;
bool OpenFile(const std::filesystem::path& file, std::uintmax_t limit = kFileLimit);
void CloseFile();
void SetVerbose(bool verbose);
void Write(LogLevel level, std::string_view line);
// Last lines written, for tests that check a read was logged.
const std::string& LastLine();
int CountContaining(std::string_view needle);
void ClearHistory();

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }
}  // namespace log

// $XDG_STATE_HOME/clockout (or ~/.local/state/clockout) and $XDG_DATA_HOME/clockout.
std::filesystem::path DefaultStateDir();
std::filesystem::path DefaultDataDir();

}  // namespace pf
