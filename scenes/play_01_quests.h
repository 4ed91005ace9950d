#pragma once
// The quest bar's part of the Play_01 scene: the bar over the road (number, goal and progress,
// gem reward, the complete mark and the finger hint) and the hint marks on the controls each
// quest type is served by. Reads [quests]. Built after the controls it marks.
#include "platform/object.h"
#include "platform/scene.h"
#include "scenes/scene_values.h"

namespace clockout {

class EnemyButton;
class QuestManager;

// Throws SceneValueError naming a missing or unusable value, or a mark on no object of the scene.
void BuildQuests(pf::Scene& s, const SceneValues& v, QuestManager* quests, EnemyButton* stage,
                 pf::GameObject* canvas);

}  // namespace clockout
