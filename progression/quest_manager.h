#pragma once
// The quest chain: one goal at a time in the quest bar, measured from counters that other
// features keep. The chain is filled from the quest table at start; until then it is empty and the
// hook measures nothing. A complete quest shows its mark; a tap on the bar pays its gems and moves
// on; after the last one the bar hides for good.
#include <string>
#include <vector>

#include "core/save_key.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class AttackButton;
class EnemyButton;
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
  // Hint marks by the words of the quest type: build, draws, stage, then the five upgrades.
  static constexpr size_t kMarks = 8;

  std::string QuestTypeStr;  // type name of the quest on show; "" before the first is shown
  pf::GameObject* questRoot = nullptr;
  pf::Text* questIndexText = nullptr;
  pf::Text* questNameText = nullptr;
  pf::Text* questdiaText = nullptr;
  pf::GameObject* mark = nullptr;
  pf::GameObject* fingerObj = nullptr;
  // The upgrade buttons by role: their levels are measured by the upgrade quests, and the chance
  // buttons' unlock rule reaches the covers through them.
  AttackButton* attackButton = nullptr;
  AttackButton* criatkButton = nullptr;
  AttackButton* douatkButton = nullptr;
  PercentButton* criperBUtton = nullptr;
  PercentButton* douperButton = nullptr;
  EnemyButton* enemyButton = nullptr;  // its level is the stage
  std::vector<pf::GameObject*> questMarks;
  pf::GameObject* pickwpMark = nullptr;
  pf::GameObject* pickshMark = nullptr;
  std::vector<Quest> quests;
  // Reward drop of a claim (scene values).
  int rewardTokens = 10;
  float rewardSpread = 0.5f;
  // The finger shows on a complete quest up to this index.
  int fingerLastIndex = 9;

  // Index of the current quest; a negative stored index reads as 0 (logged once).
  int currentQuest() const;
  void currentQuest(int v);
  int currentEnemy() const;
  void currentEnemy(int v);
  int currentBuild() const;
  void currentBuild(int v);

  // The progress hook: re-measures the current quest and refreshes the bar. Does nothing once the
  // chain is exhausted (an empty chain included).
  void Addcurrent();
  // Shows the current quest, or hides the bar when the chain is exhausted.
  void currentQuest_Load();
  // The bar's button: claims a complete quest; nothing while it is unfinished.
  void OnClickComplete();
  void NextQuest();

  bool complete() const { return completebool; }
  bool chainDone() const { return currentQuest() >= static_cast<int>(quests.size()); }
  int claimsThisRun() const { return claims_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void currentQuestUpdate();
  void questMarks_Reset();
  void questMarks_Marking();
  bool Has(const char* word) const { return QuestTypeStr.find(word) != std::string::npos; }

  std::string key;
  bool completebool = false;
  int claims_ = 0;
  mutable bool negativeLogged_ = false;
  // Read and written at every kill while an enemy quest runs.
  SaveKey questKey_{"currentQuest_"}, enemyKey_{"currentEnemy_"}, buildKey_{"currentBuild_"};
};

}  // namespace clockout
