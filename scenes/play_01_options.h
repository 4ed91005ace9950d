#pragma once
// The player's settings in the options box: number notation, music and effect volumes, export and
// import of the save. Reads [shell.option]; wired to the number formatter and the sound controller.
#include "platform/scene.h"
#include "scenes/play_01_shell.h"
#include "scenes/scene_values.h"

namespace clockout {

class OptionsCtrl;

OptionsCtrl* BuildOptions(pf::Scene& s, const SceneValues& v, const ShellObjects& shell);

}  // namespace clockout
