#pragma once
// Shape checks of the shipped tables. A failed check throws TableError naming the file, the line,
// the column and what was expected there.
#include <string>

#include "tables/csv_reader.h"

namespace clockout::table_check {

// The cell of `column` in row `i` as an integer / a number / a text that is not a number.
int Int(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column);
double Number(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column);
std::string Text(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column);
// A failure at a row (or at the file when `i` is past the rows).
[[noreturn]] void Fail(const CSVReader::Table& t, const std::string& file, size_t i, const std::string& column,
                       const std::string& expected);

}  // namespace clockout::table_check
