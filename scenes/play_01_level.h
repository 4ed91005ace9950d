#pragma once
// The player level's and the level pass's part of the Play_01 scene: the level bar at the top of
// the lower panel, the level-up panel, the level pass panel with its two tracks, and the level
// pass button with its mark in the bottom menu row. Reads [level] and [levelpass].
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/scene_values.h"

namespace clockout {

class LevelPassController;
class MyLevelCtrl;

struct LevelObjects {
  MyLevelCtrl* level = nullptr;
  LevelPassController* pass = nullptr;
  pf::GameObject* canvas = nullptr;          // over the HUD, under the reward tokens and the prompts
  pf::GameObject* levelBar = nullptr;        // "LevelBar": badge, bar, experience figures
  pf::GameObject* levelUpPanel = nullptr;    // "LevelUpPanel"
  pf::GameObject* levelPassPanel = nullptr;  // "LevelPassPanel"
  pf::GameObject* levelPassButton = nullptr; // "LevelPassButton", bottom menu row
  pf::GameObject* mark = nullptr;            // "LevelPassMark"
  // Fixed texts that have a Korean and an English form; this builder's own language component
  // fills them on the first frame from the language in use (Language_Ctrl's when there is one).
  std::vector<pf::Text*> localisedTexts;
};

// Throws SceneValueError naming a missing or mistyped value.
LevelObjects BuildLevel(pf::Scene& s, const SceneValues& v);

}  // namespace clockout
