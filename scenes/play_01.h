#pragma once
// The main game scene "Play_01": the shell (HUD, wallet, drops) and the fight hung on it, wired
// from scenes/Play_01.toml the way a scene file would be.
#include "platform/save_backups.h"
#include "platform/scene.h"

namespace clockout {

// With `bot`, a headless player joins the scene (see scenes/bot.h); with `dev`, the developer
// panels can be opened (see scenes/play_01_dev.h).
void BuildPlay01(pf::Scene& scene, bool bot = false, bool dev = false, pf::SaveRecovery* recovery = nullptr);

}  // namespace clockout
