#pragma once
// Comma-separated game tables: the first line names the columns, every further line is a record.
// A cell is typed as a 32-bit integer, else a 32-bit float, else kept as text.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace clockout {

using CSVCell = std::variant<int, float, std::string>;
using CSVRow = std::map<std::string, CSVCell, std::less<>>;

// A bad shipped table: names the file, the line, the column and what was expected.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CSVReader {
 public:
  // The rows of a table and, beside them, the file line (from 1) each row came from.
  struct Table {
    std::vector<CSVRow> rows;
    std::vector<int> lines;
  };

  // The table at resource path `file` ("DataTable/WeaponTableLoad", no extension). A missing
  // table throws pf::ResourceError naming the path.
  static std::vector<CSVRow> Read(const std::string& file);
  static Table ReadTable(const std::string& file);
  static Table Parse(std::string_view text);

  // The splitting and typing steps, exposed for tests and the fuzz target.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // A comma separates cells when an even number of double quotes follows it up to the line's end.
  static std::vector<std::string_view> SplitCells(std::string_view line);
  static CSVCell TypeCell(std::string_view raw);
  // Strict, locale-independent: optional blanks, sign, decimal digits, optional blanks.
  static std::optional<int32_t> ParseInt(std::string_view s);
  // Sign, digits with an optional '.' and fraction, an optional exponent, ',' as a thousands
  // separator inside the integer digits. "inf", "nan" and hex stay text; so does an overflow.
  static std::optional<float> ParseFloat(std::string_view s);
};

// The text form a loader keeps of a cell: integers and floats in plain decimal, text as it is.
std::string CellText(const CSVCell& c);

}  // namespace clockout
