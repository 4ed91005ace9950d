#pragma once
// The building table: row i holds, for each of the six buildings, what its level i + 1 adds.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"
#include "tables/csv_reader.h"

namespace clockout {

class BuildTableLoad : public pf::Component {
 public:
  static constexpr const char* kFile = "DataTable/BuildTableLoad";
  static constexpr int kBuildings = 6;
  // Column of building k.
  static const std::array<const char*, kBuildings> kColumns;

  std::vector<CSVRow> data;
  std::array<std::vector<int>, kBuildings> _build;
  std::array<std::vector<pf::Text*>, kBuildings> _albumText;
  // The level tables of the six buildings, filled by TableData_Load (wired with the buildings).
  std::array<std::vector<int>*, kBuildings> buildtable{};

  // Reads and checks the table (integer columns, at most `levels` rows) and builds the lists.
  void Load(int levels);
  void Load(const CSVReader::Table& table, const std::string& file, int levels);
  void DataTable_Load();
  // Album texts and level tables. Run at creation, so no building can sum its table before it is full.
  void TableData_Load();
  // The album text of building k for value v: "v%", " +v", " +vs" or " xv".
  static std::string AlbumText(int k, int v);
};

}  // namespace clockout
