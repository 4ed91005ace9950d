#pragma once
// The lifetime figures ([statistics]): the component that keeps them, and their page in the
// options, opened from the options box by its own button.
#include "platform/scene.h"
#include "scenes/play_01_shell.h"
#include "scenes/scene_values.h"

namespace clockout {

class StatisticsPanel;

StatisticsPanel* BuildStatistics(pf::Scene& s, const SceneValues& v, const ShellObjects& shell);

}  // namespace clockout
