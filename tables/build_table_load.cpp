/*
 * Checks the building table, turns its rows into one list per building and hands those to the
 * album texts and the buildings' level tables. Load runs the steps in order: the checks come
 * before data is replaced, then DataTable_Load fills _build, which TableData_Load reads. The
 * column order in kColumns is the building index k throughout.
 */
#include "tables/build_table_load.h"

#include <fmt/format.h>

#include "tables/table_check.h"

namespace clockout {

const std::array<const char*, BuildTableLoad::kBuildings> BuildTableLoad::kColumns = {
    "골드획득", "공격력", "공격속도", "주사위", "보스시간", "오프라인"};

void BuildTableLoad::Load(int levels) { Load(CSVReader::ReadTable(kFile), kFile, levels); }

void BuildTableLoad::Load(const CSVReader::Table& t, const std::string& file, int levels) {
  if (static_cast<int>(t.rows.size()) > levels)
    table_check::Fail(t, file, static_cast<size_t>(levels), kColumns[0],
                      fmt::format("at most {} level rows, one per building level; found {}", levels, t.rows.size()));
  for (size_t i = 0; i < t.rows.size(); ++i)
    for (const char* column : kColumns)
      if (table_check::Int(t, file, i, column) < 0) table_check::Fail(t, file, i, column, "a bonus of 0 or more");
  data = t.rows;
  DataTable_Load();
  TableData_Load();
}

void BuildTableLoad::DataTable_Load() {
  for (auto& list : _build) list.clear();
  for (const CSVRow& row : data)
    for (int k = 0; k < kBuildings; ++k) {
      auto it = row.find(kColumns[k]);
      // A missing or non-integer cell becomes 0 and not a gap, so the six lists keep equal
      // lengths; TableData_Load relies on that when it loops by the first list's size.
      const int* v = it == row.end() ? nullptr : std::get_if<int>(&it->second);
      _build[k].push_back(v ? *v : 0);
    }
}

std::string BuildTableLoad::AlbumText(int k, int v) {
  const std::string n = std::to_string(v);
  switch (k) {
    case 0: case 1: case 2: return n + "%";
    case 3: return " +" + n;
    case 4: return " +" + n + "s";
    default: return " x" + n;
  }
}

void BuildTableLoad::TableData_Load() {
  for (size_t i = 0; i < _build[0].size(); ++i)
    for (int k = 0; k < kBuildings; ++k) {
      const int v = _build[k][i];
      if (i < _albumText[k].size() && _albumText[k][i]) _albumText[k][i]->text = AlbumText(k, v);
      if (std::vector<int>* table = buildtable[k]) {
        // Grows a short table but does not shrink a long one: entries past the last row keep their
        // old values.
        if (table->size() <= i) table->resize(i + 1, 0);
        (*table)[i] = v;
      }
    }
}

}  // namespace clockout
