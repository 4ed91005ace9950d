#pragma once
// The notice that tells the player progress is not being saved, on its own canvas over the fight
// and the HUD, under the prompts.
#include "platform/save_backups.h"
#include "platform/scene.h"
#include "scenes/scene_values.h"

namespace clockout {

class SaveNoticeCtrl;

// Reads the [saveNotice] section. Throws SceneValueError naming a missing value.
// A recovery that has not been told yet is shown once, then marked told.
SaveNoticeCtrl* BuildSaveNotice(pf::Scene& s, const SceneValues& v, pf::SaveRecovery* recovery = nullptr);

}  // namespace clockout
