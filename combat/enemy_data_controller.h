#pragma once
// The stage controller: stores the enemy level and the stage picture, boss time and offline
// multiplier, and reacts to a beaten boss.
#include <string>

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

  // Stored at once: "BossImageCount_" + prefix (0), "BossTimer_" + prefix (5 s),
  // "OfflineReward_" + prefix (50).
  int ImageCount() const;
  void ImageCount(int value);
  float BossTimer() const;
  void BossTimer(float value);
  int OfflineReward() const;
  void OfflineReward(int value);

  void LoadEnemyButton(EnemyButton* enemyButton);
  void SaveEnemyButton(EnemyButton* enemyButton);

  // The boss died: raise the stage, swap the boss bar for the clear panel.
  void BossClearPanel_Call();
  // Fills the developer info panel's defence, experience and HP lines.
  void TestInfoPanel_Load();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace clockout
