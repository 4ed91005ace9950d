#pragma once
#include "platform/scene.h"

namespace clockout {
// The title screen: the game's name, the warrior and a start button that loads "Play_01".
void BuildMain0(pf::Scene& scene);
}
