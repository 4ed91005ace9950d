#pragma once
// The quest table: one row per quest of the chain (Korean and English wording, target, gem
// reward, type name). On its first frame it builds the chain; the current quest shows a moment
// later, once the gear, the buildings and the stage have loaded what the quests measure.
#include <string>
#include <vector>

#include "platform/object.h"
#include "progression/quest_manager.h"
#include "tables/csv_reader.h"

namespace clockout {

class QuestTableLoad : public pf::Component {
 public:
  static constexpr const char* kFile = "DataTable/QuestTableLoad";

  std::vector<CSVRow> data;
  float questLoadDelay = 2.0f;  // first frame -> the current quest shows (scene value)

  // Reads and checks the table: texts, integer target >= 1 and reward >= 0, known type names.
  void Load();
  void Load(const CSVReader::Table& table, const std::string& file);
  // The chain in the language in force; also handed to the quest manager.
  void DataTable_Load();
  const std::vector<Quest>& quests() const { return _quests; }
  // The type a name gives: the last of the ten names it contains; enemy when none.
  static QuestType TypeOf(const std::string& name);

  void Start() override;

 private:
  std::vector<Quest> _quests;
};

}  // namespace clockout
