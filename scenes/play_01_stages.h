#pragma once
// The stages' part of the Play_01 scene: the boss button, the boss with its HP and timer bars,
// the clear and lost-fight panels and the boss timer. Reads the [stages] section of the scene
// values.
//
// Clickable objects (unique names): "BossButton" (calls the boss), "BossClearOkButton" (confirms
// the clear panel "BossClearPanel"), "BossOverOkButton" (confirms the lost-fight panel
// "BossOverPanel").
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/scene_values.h"

namespace clockout {

class BossTimerSlider;
class EnemyDataController;
class EnemyInfo;
class SearchWarriorCtrl;

struct StagesObjects {
  pf::GameObject* bossButton = nullptr;
  pf::GameObject* bossHpbar = nullptr;   // HP bar and timer bar, shown during a fight
  pf::GameObject* bossEnemy = nullptr;
  EnemyInfo* boss = nullptr;
  pf::GameObject* clearPanel = nullptr;
  pf::GameObject* overPanel = nullptr;
  BossTimerSlider* bossTimerSlider = nullptr;

  // Labels with a Korean and an English text each; filled on the scene's first frame from the
  // language the language component chose.
  pf::Text* bossButtonText = nullptr;
  pf::Text* clearTitleText = nullptr;
  pf::Text* clearMessageText = nullptr;
  pf::Text* overTitleText = nullptr;
  pf::Text* overMessageText = nullptr;
};

// Hangs the boss fight on the stage controller `edc` (whose enemy level, stage label and enemy
// pool are already wired). `fightCanvas` holds the fight's widgets. Throws SceneValueError for a
// missing or mistyped value, and when the warrior's search layers would not see a boss being
// fought or would still see one whose time ran out.
StagesObjects BuildStages(pf::Scene& s, const SceneValues& v, EnemyDataController* edc, pf::GameObject* fightCanvas,
                          SearchWarriorCtrl* warrior);

}  // namespace clockout
