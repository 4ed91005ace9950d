#pragma once
// The main game scene "Play_01": the shell (HUD, wallet, drops) and the fight hung on it, wired
// from scenes/Play_01.toml the way a scene file would be.
#include "platform/scene.h"

namespace clockout {

void BuildPlay01(pf::Scene& scene);

}  // namespace clockout
