#pragma once
// The developer panels of "Play_01": the balance-numbers panel (always in the scene, hidden, so
// the fight can write its lines) and, in developer mode only, the "DevButton" that opens the
// testers (Korean units, short form, inspector records) and the balance panel.
#include "platform/scene.h"
#include "scenes/scene_values.h"

namespace clockout {

class TestInfoManager;

// Reads the [dev] section. Throws SceneValueError naming a missing value.
TestInfoManager* BuildDevPanels(pf::Scene& s, const SceneValues& v, bool dev);

}  // namespace clockout
