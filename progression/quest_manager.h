#pragma once
// The quest chain: one goal at a time, measured from counters that other features keep. The chain
// is filled from the quest table at start; until then it is empty and the hook measures nothing.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class AttackButton;
class PercentButton;

enum class QuestType { enemy = 0, build = 1, pick_wp = 2, pick_sh = 3, stage = 4, attack = 5, criatk = 6,
                       douatk = 7, criper = 8, douper = 9 };
const char* QuestTypeName(QuestType t);

struct Quest {
  std::string questName;
  int questCurrent = 0;
  int questMax = 0;
  int questReward = 0;
  QuestType questType = QuestType::enemy;
};

class QuestManager : public pf::Component {
 public:
  static inline QuestManager* instance = nullptr;

  std::string QuestTypeStr;  // type name of the quest on show; "" before the first is shown
  pf::GameObject* questRoot = nullptr;
  pf::Text* questIndexText = nullptr;
  pf::Text* questNameText = nullptr;
  pf::Text* questdiaText = nullptr;
  pf::GameObject* mark = nullptr;
  pf::GameObject* fingerObj = nullptr;
  std::vector<pf::GameObject*> questMarks;
  pf::GameObject* pickwpMark = nullptr;
  pf::GameObject* pickshMark = nullptr;
  // The upgrade buttons by role: their levels are measured by the upgrade quests, and the chance
  // buttons' unlock rule reaches the covers through them.
  AttackButton* attackButton = nullptr;
  AttackButton* criatkButton = nullptr;
  AttackButton* douatkButton = nullptr;
  PercentButton* criperBUtton = nullptr;
  PercentButton* douperButton = nullptr;
  std::vector<Quest> quests;

  int currentQuest() const;
  void currentQuest(int v);
  int currentEnemy() const;
  void currentEnemy(int v);
  int currentBuild() const;
  void currentBuild(int v);

  // The progress hook: re-measures the current quest. Does nothing once the chain is exhausted
  // (an empty chain included).
  void Addcurrent();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::string key;
  bool completebool = false;
};

}  // namespace clockout
