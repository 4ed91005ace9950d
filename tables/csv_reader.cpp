/*
 * Turns comma-separated text into rows of typed cells keyed by column name. Parse drives the work:
 * SplitLines cuts the text, SplitCells cuts each line, and TypeCell tries ParseInt, then
 * ParseFloat, then keeps text. The split pieces are views into the caller's text, so that text
 * must outlive them; the finished rows own their strings.
 */
#include "tables/csv_reader.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/engine.h"

namespace clockout {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Text that ends in a line break yields one last empty line, and empty text yields a single empty
// line; Parse skips or ignores these.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    out.push_back(text.substr(start, i - start));
    // CR LF and LF CR are one break each; a lone CR or LF is one too.
    const bool pair = i + 1 < text.size() && ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'));
    i += pair ? 2 : 1;
    start = i;
  }
  out.push_back(text.substr(start));
  return out;
}

std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
  // Walk from the end counting quotes, so each comma knows how many follow it: one pass, no
  // backtracking whatever the line's length.
  std::vector<size_t> cuts;
  size_t quotesAfter = 0;
  for (size_t i = line.size(); i-- > 0;) {
    // In a,"b,c",d the first comma has two quotes after it and the last has none, so both cut; the
    // middle one has one and stays in its cell.
    if (line[i] == '"') ++quotesAfter;
    else if (line[i] == ',' && quotesAfter % 2 == 0) cuts.push_back(i);
  }
  std::vector<std::string_view> out;
  out.reserve(cuts.size() + 1);
  size_t start = 0;
  // The cuts were collected from right to left, so they are read backwards to give the cells in
  // line order.
  for (size_t k = cuts.size(); k-- > 0;) {
    out.push_back(line.substr(start, cuts[k] - start));
    start = cuts[k] + 1;
  }
  out.push_back(line.substr(start));
  return out;
}

std::optional<int32_t> CSVReader::ParseInt(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (!Digit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
    // Checked at each digit so that a long run cannot overflow the 64-bit value. One above
    // INT32_MAX passes here because -2147483648 is valid; without the minus sign it is refused
    // after the loop.
    if (v > int64_t(INT32_MAX) + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::optional<float> CSVReader::ParseFloat(std::string_view s) {
  s = TrimBlanks(s);
  // from_chars accepts neither a leading '+' nor thousands separators, so the number is copied
  // without them: "+1,234.5" becomes "1234.5".
  std::string clean;
  clean.reserve(s.size());
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') clean += '-';
    ++i;
  }
  size_t intDigits = 0, fracDigits = 0;
  for (; i < s.size(); ++i) {
    if (Digit(s[i])) {
      clean += s[i];
      ++intDigits;
    } else if (s[i] == ',' && intDigits > 0) {
      continue;  // thousands separator
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    clean += '.';
    for (++i; i < s.size() && Digit(s[i]); ++i, ++fracDigits) clean += s[i];
  }
  if (intDigits + fracDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
    size_t expDigits = 0;
    for (; i < s.size() && Digit(s[i]); ++i, ++expDigits) clean += s[i];
    // An exponent without digits, as in "1e", makes the whole cell text.
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
  if (ec != std::errc() || end != clean.data() + clean.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

CSVCell CSVReader::TypeCell(std::string_view raw) {
  while (!raw.empty() && raw.front() == '"') raw.remove_prefix(1);
  while (!raw.empty() && raw.back() == '"') raw.remove_suffix(1);
  std::string text;
  text.reserve(raw.size());
  for (char c : raw)
    if (c != '\\') text += c;
  // The integer goes first, since ParseFloat would accept it too: "7" is an int, "7.0" a float,
  // and "2147483648" no longer fits an int and becomes a float.
  if (auto i = ParseInt(text)) return *i;
  if (auto f = ParseFloat(text)) return *f;
  return text;
}

CSVReader::Table CSVReader::Parse(std::string_view text) {
  Table out;
  // A UTF-8 byte order mark would otherwise become part of the first column's name, and lookups of
  // that column would miss.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < 2) return out;
  const std::vector<std::string_view> header = SplitCells(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> cells = SplitCells(lines[i]);
    // An empty first cell drops the whole record, blank lines included, even if later cells hold
    // values.
    if (cells.empty() || cells[0].empty()) continue;
    CSVRow row;
    // A short line leaves its last columns out of the row, and cells beyond the header are
    // dropped. Of two columns with the same name the later one wins.
    for (size_t j = 0; j < header.size() && j < cells.size(); ++j)
      row.insert_or_assign(std::string(header[j]), TypeCell(cells[j]));
    out.rows.push_back(std::move(row));
    out.lines.push_back(static_cast<int>(i) + 1);
  }
  return out;
}

CSVReader::Table CSVReader::ReadTable(const std::string& file) {
  return Parse(pf::Engine::Get().resources().LoadText(file));
}

std::vector<CSVRow> CSVReader::Read(const std::string& file) { return ReadTable(file).rows; }

std::string CellText(const CSVCell& c) {
  if (auto* i = std::get_if<int>(&c)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&c)) {
    // The shortest text is exact for a float, but a whole one like 2147483648 comes out as
    // "2147483600", which types back as a different int: write such a float out in full.
    std::string text = fmt::format("{}", *f);
    if (auto i = CSVReader::ParseInt(text); i && static_cast<double>(*i) != static_cast<double>(*f))
      text = fmt::format("{:.0f}", *f);
    return text;
  }
  return std::get<std::string>(c);
}

}  // namespace clockout
