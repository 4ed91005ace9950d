#pragma once
// The gacha table: the chance of each grade (rows D..SSS) at each gacha level (columns Lv1..Lv10).
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "tables/csv_reader.h"

namespace clockout {

class GachaTableLoad : public pf::Component {
 public:
  static constexpr const char* kFile = "DataTable/GachaTableLoad";
  static constexpr int kLevels = 10;

  std::vector<CSVRow> data;
  // _gachaLevel[N - 1] is the list of level N: entry i the chance of grade i as "12.50 ".
  std::array<std::vector<std::string>, kLevels> _gachaLevel;

  // Reads and checks the table (rows = `grades`, every column summing to 100) and builds the lists.
  void Load(int grades);
  void Load(const CSVReader::Table& table, const std::string& file, int grades);
  void DataTable_Load();
  // The list of level N (1-10); null for any other level.
  const std::vector<std::string>* Level(int n) const;
};

}  // namespace clockout
