/*
 * Reads one cell as the kind of value the caller needs, or throws a TableError saying where it
 * stands and what was expected. Int, Number and Text fetch the cell through Cell, which deals with
 * a missing column, and then test the type the CSV reader gave it. Fail does not return, so the
 * readers need no return statement after it.
 */
#include "tables/table_check.h"

#include <fmt/format.h>

namespace clockout::table_check {
namespace {

const CSVCell& Cell(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column,
                    const char* kind) {
  auto it = t.rows[i].find(column);
  if (it == t.rows[i].end()) Fail(t, file, i, column, fmt::format("{}, but the row has no such cell", kind));
  return it->second;
}

// As written: "6.0" read as a float must not show as "6" beside "expected an integer".
std::string Got(const CSVCell& c) {
  std::string text = CellText(c);
  // A float whose text is "6" is shown as "6.0"; a text with a point, an exponent or the n of
  // "inf" and "nan" stays as it is.
  if (std::holds_alternative<float>(c) && text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return fmt::format("{:?}", text);
}

}  // namespace

void Fail(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column,
          const std::string& expected) {
  // The entries of t.lines match the rows by index; an i past them gives a message without a line
  // number.
  if (i < t.lines.size())
    throw TableError(fmt::format("{}: line {}, column {:?}: expected {}", file, t.lines[i], column, expected));
  throw TableError(fmt::format("{}: column {:?}: expected {}", file, column, expected));
}

int Int(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column) {
  const CSVCell& c = Cell(t, file, i, column, "an integer");
  if (auto* v = std::get_if<int>(&c)) return *v;
  Fail(t, file, i, column, "an integer, got " + Got(c));
}

double Number(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column) {
  const CSVCell& c = Cell(t, file, i, column, "a number");
  if (auto* v = std::get_if<int>(&c)) return *v;
  if (auto* v = std::get_if<float>(&c)) return *v;
  Fail(t, file, i, column, "a number, got " + Got(c));
}

std::string Text(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column) {
  const CSVCell& c = Cell(t, file, i, column, "a text");
  if (auto* v = std::get_if<std::string>(&c)) return *v;
  Fail(t, file, i, column, "a text that is not a number, got " + Got(c));
}

}  // namespace clockout::table_check
