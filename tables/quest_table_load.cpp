/*
 * Turns the quest rows into the chain of quests in the language in force. Load checks each row and
 * only then keeps them in data, so a failed check throws and leaves data as it was. On the first
 * frame Start rebuilds the chain from data and assigns it to the quest manager, then has the
 * manager load the current quest after questLoadDelay.
 */
#include "tables/quest_table_load.h"

#include <fmt/format.h>

#include "presentation/Language_Ctrl.h"
#include "tables/table_check.h"

namespace clockout {
namespace {
const char* const kKorean = "한글";
const char* const kEnglish = "영문";
const char* const kMax = "최대";
const char* const kReward = "보상";
// With 60 quests the sum stays at or below 60 x 1,000,000 = 60,000,000, far under the int limit of
// 2,147,483,647.
constexpr int kMostReward = 1'000'000;
const char* const kType = "타입";
constexpr int kTypes = 10;
}  // namespace

QuestType QuestTableLoad::TypeOf(const std::string& name) {
  QuestType t = QuestType::enemy;
  // The loop does not stop at a match, so the higher enum value wins wherever the names stand in
  // the text: a text containing names 2 and 5 gives type 5.
  for (int i = 0; i < kTypes; ++i)
    if (name.find(QuestTypeName(static_cast<QuestType>(i))) != std::string::npos) t = static_cast<QuestType>(i);
  return t;
}

void QuestTableLoad::Load() { Load(CSVReader::ReadTable(kFile), kFile); }

void QuestTableLoad::Load(const CSVReader::Table& t, const std::string& file) {
  for (size_t i = 0; i < t.rows.size(); ++i) {
    table_check::Text(t, file, i, kKorean);
    table_check::Text(t, file, i, kEnglish);
    if (table_check::Int(t, file, i, kMax) < 1) table_check::Fail(t, file, i, kMax, "a target of 1 or more");
    // Gems add up over the 60 quests: a reward near the int limit would overflow the count.
    if (const int r = table_check::Int(t, file, i, kReward); r < 0 || r > kMostReward)
      table_check::Fail(t, file, i, kReward, fmt::format("a reward of 0 to {}", kMostReward));
    const std::string type = table_check::Text(t, file, i, kType);
    bool known = false;
    // Load demands the exact name, while TypeOf accepts a longer text and falls back to enemy, so
    // a misspelt type has to be caught here.
    for (int k = 0; k < kTypes; ++k) known = known || type == QuestTypeName(static_cast<QuestType>(k));
    if (!known)
      table_check::Fail(t, file, i, kType,
                        fmt::format("one of the quest types enemy, build, pick_wp, pick_sh, stage, attack, criatk, "
                                    "douatk, criper, douper; got {:?}",
                                    type));
  }
  data = t.rows;
}

void QuestTableLoad::Start() {
  DataTable_Load();
  Invoke(
      [] {
        // The manager is looked up when the timer fires, not when it is set.
        if (QuestManager::instance) QuestManager::instance->currentQuest_Load();
      },
      questLoadDelay);
}

void QuestTableLoad::DataTable_Load() {
  const bool korean = Language_Ctrl::instance && Language_Ctrl::instance->Korean();
  _quests.clear();
  auto text = [](const CSVRow& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : CellText(it->second);
  };
  auto integer = [](const CSVRow& row, const char* column) {
    auto it = row.find(column);
    const int* v = it == row.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : 0;
  };
  for (const CSVRow& row : data) {
    Quest q;
    q.questName = text(row, korean ? kKorean : kEnglish);
    q.questMax = integer(row, kMax);
    q.questReward = integer(row, kReward);
    q.questType = TypeOf(text(row, kType));
    _quests.push_back(q);
  }
  if (QuestManager::instance) QuestManager::instance->quests = _quests;
}

}  // namespace clockout
