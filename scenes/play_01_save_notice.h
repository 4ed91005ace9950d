#pragma once
// The notice that tells the player progress is not being saved, on its own canvas over the fight
// and the HUD, under the prompts.
#include "platform/scene.h"
#include "scenes/scene_values.h"

namespace clockout {

class SaveNoticeCtrl;

// Reads the [saveNotice] section. Throws SceneValueError naming a missing value.
SaveNoticeCtrl* BuildSaveNotice(pf::Scene& s, const SceneValues& v);

}  // namespace clockout
