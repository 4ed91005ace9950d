#pragma once
// The stage controller: stores the enemy level and the stage picture, boss time and offline
// multiplier, and runs the boss fight: the call, the clear and the lost fight with their panels.
#include <string>

#include "core/save_key.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class EnemyButton;
class EnemyListCtrl;
class BossTimerSlider;

class EnemyDataController : public pf::Component {
 public:
  static inline EnemyDataController* instance = nullptr;

  std::string key;
  pf::Text* stageLevelText = nullptr;
  pf::GameObject* BossBtn = nullptr;
  pf::GameObject* BossHpbar = nullptr;
  pf::GameObject* BossEnemy = nullptr;
  pf::GameObject* BossOverPanel = nullptr;
  pf::GameObject* BossClearPanel = nullptr;
  EnemyButton* enemyButton = nullptr;
  BossTimerSlider* bossTimerSlider = nullptr;
  EnemyListCtrl* enemyListCtrl = nullptr;

  // What the two stored tuning values read before anything wrote them; the buildings add their
  // bonus to these. Scene values.
  float startBossTimer = 5.0f;
  int startOfflineReward = 50;

  // Read and written at once: "BossImageCount_" + prefix (0), "BossTimer_" + prefix (seconds,
  // startBossTimer), "OfflineReward_" + prefix (kills paid while away, startOfflineReward).
  int ImageCount() const;
  void ImageCount(int value);
  float BossTimer() const;
  void BossTimer(float value);
  int OfflineReward() const;
  void OfflineReward(int value);

  // The enemy level's six keys: btnSaveName + prefix + "_level", "_norHpValue", … The five growth
  // values are rebuilt from the stage and the start values; a stored one that is unreadable or
  // differs is logged and replaced in the store at the next save. A stage outside 1..maxLevel
  // reads as the nearer end.
  void LoadEnemyButton(EnemyButton* enemyButton);
  // The stage as stored (1 when absent), within 1..maxLevel, without a log line: for the values
  // of other objects that follow from the stage, whichever loads first.
  int StoredStage() const;
  void SaveEnemyButton(EnemyButton* enemyButton);

  // The boss button: the normal enemies leave, the boss comes in and its timer starts.
  void OnClickbtn_BossCall();
  // The boss died: raise the stage, swap the boss bar for the clear panel, stop the timer.
  void BossClearPanel_Call();
  // The lost-fight panel's button: the boss leaves, a normal enemy of the same stage comes.
  void OnClickbtn_BossOverPanel_Ok();
  // The clear panel's button; the clear that reached stage 3 asks for a review.
  void OnClickbtn_BossClearPanel_Ok();
  // Fills the developer info panel's defence, experience and HP lines.
  void TestInfoPanel_Load();

  // Bosses beaten and lost fights confirmed since the scene started (run summary only).
  int bossWins() const { return bossWins_; }
  int bossLosses() const { return bossLosses_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  mutable int reportedBadImageCount_ = 0;  // the out-of-range count already logged
  int bossWins_ = 0;
  int bossLosses_ = 0;
  SaveKey imageCountKey_{"BossImageCount_"};  // read at every kill
};

}  // namespace clockout
