#include "tables/gacha_table_load.h"

#include <fmt/format.h>

#include <cmath>
#include <charconv>

#include "tables/table_check.h"

namespace clockout {
namespace {
std::string LevelColumn(int n) { return "Lv" + std::to_string(n); }
// A chance as the odds text shows it and the draw uses it ("{:.2f}"), in whole hundredths: the
// check must sum what is shown, not its own rounding of the cell.
std::string Shown(double v) { return fmt::format("{:.2f} ", v); }
long long ShownHundredths(double v) {
  const std::string text = Shown(v);
  double shown = 0;
  std::from_chars(text.data(), text.data() + text.size() - 1, shown);
  return std::llround(shown * 100);
}
}  // namespace

void GachaTableLoad::Load(int grades) {
  Load(CSVReader::ReadTable(kFile), kFile, grades);
}

void GachaTableLoad::Load(const CSVReader::Table& t, const std::string& file, int grades) {
  if (static_cast<int>(t.rows.size()) != grades)
    table_check::Fail(t, file, t.rows.size(), "Lv1",
                      fmt::format("{} grade rows (D to SSS), found {}", grades, t.rows.size()));
  for (int n = 1; n <= kLevels; ++n) {
    // In whole hundredths, the precision the odds are shown and drawn with.
    long long sum = 0;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      const double v = table_check::Number(t, file, i, LevelColumn(n));
      if (v < 0) table_check::Fail(t, file, i, LevelColumn(n), "a chance of 0 or more");
      sum += ShownHundredths(v);
    }
    if (sum != 10000)
      table_check::Fail(t, file, t.rows.size(), LevelColumn(n),
                        fmt::format("chances summing to 100, found {:.2f}", static_cast<double>(sum) / 100));
  }
  data = t.rows;
  DataTable_Load();
}

void GachaTableLoad::DataTable_Load() {
  for (auto& list : _gachaLevel) list.clear();
  for (const CSVRow& row : data) {
    for (int n = 1; n <= kLevels; ++n) {
      auto it = row.find(LevelColumn(n));
      const std::string text = it == row.end() ? "0" : CellText(it->second);
      double v = 0;
      std::from_chars(text.data(), text.data() + text.size(), v);  // locale-independent
      _gachaLevel[n - 1].push_back(Shown(v));
    }
  }
}

const std::vector<std::string>* GachaTableLoad::Level(int n) const {
  return n >= 1 && n <= kLevels ? &_gachaLevel[n - 1] : nullptr;
}

}  // namespace clockout
