/*
 * Runs a chain of quests, one at a time, with the current index and the kill and build counters
 * kept in the save store. currentQuest_Load sets up the quest at the index, Addcurrent copies the
 * progress from the counter or level its type measures, and currentQuestUpdate draws it and
 * decides whether it is complete. OnClickComplete pays the reward and moves on through NextQuest,
 * which loads the following quest. An index at or past the end of the list means the chain is
 * finished, and the quest display is hidden.
 */
#include "progression/quest_manager.h"

#include <fmt/format.h>

#include "combat/enemy_button.h"
#include "core/coins_manager.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "presentation/Language_Ctrl.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"

namespace clockout {
namespace {

// Writes on a real change only, as these helpers are called again on each progress update.
void SetText(pf::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

void Show(pf::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

const char* QuestTypeName(QuestType t) {
  // Indexed by the enum's value, so the order must follow QuestType. The same words are tested
  // with Has below, which makes a renamed entry lose its progress source and marks.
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

int QuestManager::currentQuest() const {
  const int v = pf::Engine::Get().store().GetInt(questKey_.Of(key), 0);
  // A negative index would pass the end-of-list tests and then become a huge size_t when cast for
  // the lookup, so it is read as 0.
  if (v >= 0) return v;
  if (!negativeLogged_) {
    pf::log::Warn("quests: stored index {} under {:?} is negative; the chain starts at the first quest", v,
                  questKey_.Of(key).name());
    // The index is read many times, so the warning is given once per object. The stored value
    // itself is not rewritten here.
    negativeLogged_ = true;
  }
  return 0;
}
void QuestManager::currentQuest(int v) { pf::Engine::Get().store().SetInt(questKey_.Of(key), v); }
int QuestManager::currentEnemy() const { return pf::Engine::Get().store().GetInt(enemyKey_.Of(key), 0); }
void QuestManager::currentEnemy(int v) { pf::Engine::Get().store().SetInt(enemyKey_.Of(key), v); }
int QuestManager::currentBuild() const { return pf::Engine::Get().store().GetInt(buildKey_.Of(key), 0); }
void QuestManager::currentBuild(int v) { pf::Engine::Get().store().SetInt(buildKey_.Of(key), v); }

void QuestManager::Addcurrent() {
  const int at = currentQuest();
  if (at >= static_cast<int>(quests.size())) return;
  Quest& q = quests[static_cast<size_t>(at)];
  // Each word the type contains sets the progress; the last one wins.
  if (Has("enemy")) q.questCurrent = currentEnemy();
  if (Has("build")) q.questCurrent = currentBuild();
  // Progress whose source object is missing keeps its previous value instead of dropping to zero.
  if (auto* pick = PickCollectionCtrl::instance) {
    if (Has("pick_wp") && pick->pickLevelCtrl_WP) q.questCurrent = pick->pickLevelCtrl_WP->current;
    if (Has("pick_sh") && pick->pickLevelCtrl_SH) q.questCurrent = pick->pickLevelCtrl_SH->current;
  }
  if (Has("stage") && enemyButton) q.questCurrent = enemyButton->level;
  if (Has("attack") && attackButton) q.questCurrent = attackButton->level;
  if (Has("criatk") && criatkButton) q.questCurrent = criatkButton->level;
  if (Has("douatk") && douatkButton) q.questCurrent = douatkButton->level;
  if (Has("criper") && criperBUtton) q.questCurrent = criperBUtton->level;
  if (Has("douper") && douperButton) q.questCurrent = douperButton->level;
  currentQuestUpdate();
}

void QuestManager::currentQuestUpdate() {
  const int at = currentQuest();
  if (at >= static_cast<int>(quests.size())) return;
  const Quest& q = quests[static_cast<size_t>(at)];
  const std::string title = Language_Ctrl::instance ? Language_Ctrl::instance->QuestTitleStr : std::string("Quest ");
  // The number and the reward belong to the quest whatever its state, so a quest that is complete
  // the moment it is shown still shows its own.
  SetText(questIndexText, title + std::to_string(at + 1));
  SetText(questdiaText, std::to_string(q.questReward));
  SetText(questNameText, fmt::format("{} ({}/{})", q.questName, q.questCurrent, q.questMax));
  // Reaching the maximum is enough: 4 of 5 is still open, 5 of 5 is complete, and so is a level
  // that has already gone past it.
  if (q.questCurrent < q.questMax) {
    completebool = false;
    Show(mark, false);
    QuestTypeStr = QuestTypeName(q.questType);
    // Old marks are cleared first, since the marking step turns marks on and does not turn off
    // those of the previous quest.
    questMarks_Reset();
    questMarks_Marking();
    return;
  }
  completebool = true;
  Show(mark, true);
  // A complete quest needs no pointer to where progress is made, just the mark for its reward.
  questMarks_Reset();
  if (at <= fingerLastIndex) Show(fingerObj, true);
}

void QuestManager::questMarks_Reset() {
  for (pf::GameObject* m : questMarks) Show(m, false);
  Show(pickwpMark, false);
  Show(pickshMark, false);
}

void QuestManager::questMarks_Marking() {
  auto on = [this](size_t i) {
    // A scene with fewer marks than quest kinds simply shows none for the missing positions.
    if (i < questMarks.size()) Show(questMarks[i], true);
  };
  if (Has("build")) on(0);
  if (Has("pick_wp")) {
    // Both kinds of draw share mark 1 and are told apart by their own additional mark.
    on(1);
    Show(pickwpMark, true);
  }
  if (Has("pick_sh")) {
    on(1);
    Show(pickshMark, true);
  }
  if (Has("stage")) on(2);
  if (Has("attack")) on(3);
  if (Has("criatk")) on(4);
  if (Has("douatk")) on(5);
  if (Has("criper")) on(6);
  if (Has("douper")) on(7);
}

void QuestManager::currentQuest_Load() {
  const int at = currentQuest();
  if (at >= static_cast<int>(quests.size())) {
    Show(questRoot, false);
    completebool = false;
    return;
  }
  Show(questRoot, true);
  // The type is known before the progress is read, so a quest already met measures its own
  // counter rather than the last quest's.
  QuestTypeStr = QuestTypeName(quests[static_cast<size_t>(at)].questType);
  // Must come before Addcurrent, which ends in currentQuestUpdate and may set the flag at once for
  // a quest whose level was reached earlier; clearing it afterwards would make that quest
  // impossible to claim.
  completebool = false;
  Show(mark, false);
  Addcurrent();
}

void QuestManager::OnClickComplete() {
  if (!completebool) return;
  const int at = currentQuest();
  if (at >= static_cast<int>(quests.size())) return;
  // Cleared before paying, so a second press finds nothing to claim unless the next quest is
  // itself complete.
  completebool = false;
  Show(mark, false);
  const Quest& q = quests[static_cast<size_t>(at)];
  {
    // The gems, the kill count and the next index are one change: a kill in between neither
    // loses the reward nor lets it be claimed twice.
    pf::SaveGroup g(pf::Engine::Get().store());
    if (CoinsManager::instance)
      CoinsManager::instance->MissionCoinList_call("dia", rewardTokens, std::to_string(q.questReward), questRoot,
                                                   rewardSpread, GemSource::Quests);
    else
      pf::log::Warn("quests: no reward drop in the scene; the {} gems of quest {} are not paid", q.questReward, at + 1);
    // Has to happen before NextQuest, which switches the type and reads the counter again.
    // Otherwise, after a quest for 10 kills, a following kill quest would open with those 10
    // already counted.
    if (Has("enemy")) currentEnemy(0);
    NextQuest();
  }
  ++claims_;
  Show(fingerObj, false);
}

void QuestManager::NextQuest() {
  // With three quests, completing index 2 stores 3, and the load then hides the quest display.
  currentQuest(currentQuest() + 1);
  currentQuest_Load();
}

}  // namespace clockout
