#include "progression/quest_manager.h"

#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "platform/engine.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"

namespace clockout {

const char* QuestTypeName(QuestType t) {
  static const char* const names[] = {"enemy", "build", "pick_wp", "pick_sh", "stage",
                                      "attack", "criatk", "douatk", "criper", "douper"};
  return names[static_cast<int>(t)];
}

void QuestManager::Awake() {
  instance = this;
  key = pf::Engine::Get().app().productName;
}

void QuestManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int QuestManager::currentQuest() const { return pf::Engine::Get().store().GetInt("currentQuest_" + key, 0); }
void QuestManager::currentQuest(int v) { pf::Engine::Get().store().SetInt("currentQuest_" + key, v); }
int QuestManager::currentEnemy() const { return pf::Engine::Get().store().GetInt("currentEnemy_" + key, 0); }
void QuestManager::currentEnemy(int v) { pf::Engine::Get().store().SetInt("currentEnemy_" + key, v); }
int QuestManager::currentBuild() const { return pf::Engine::Get().store().GetInt("currentBuild_" + key, 0); }
void QuestManager::currentBuild(int v) { pf::Engine::Get().store().SetInt("currentBuild_" + key, v); }

void QuestManager::Addcurrent() {
  const int at = currentQuest();
  if (at < 0 || at >= static_cast<int>(quests.size())) return;
  // The two counters kept for the quests' sake; the other words are measured once their
  // features exist; the bar refresh comes with the quest bar.
  Quest& q = quests[at];
  if (QuestTypeStr.find("enemy") != std::string::npos) q.questCurrent = currentEnemy();
  if (QuestTypeStr.find("build") != std::string::npos) q.questCurrent = currentBuild();
  auto has = [this](const char* word) { return QuestTypeStr.find(word) != std::string::npos; };
  if (auto* pick = PickCollectionCtrl::instance) {
    if (has("pick_wp") && pick->pickLevelCtrl_WP) q.questCurrent = pick->pickLevelCtrl_WP->current;
    if (has("pick_sh") && pick->pickLevelCtrl_SH) q.questCurrent = pick->pickLevelCtrl_SH->current;
  }
  if (has("attack") && attackButton) q.questCurrent = attackButton->level;
  if (has("criatk") && criatkButton) q.questCurrent = criatkButton->level;
  if (has("douatk") && douatkButton) q.questCurrent = douatkButton->level;
  if (has("criper") && criperBUtton) q.questCurrent = criperBUtton->level;
  if (has("douper") && douperButton) q.questCurrent = douperButton->level;
}

}  // namespace clockout
