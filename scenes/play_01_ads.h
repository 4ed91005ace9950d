#pragma once
// The rewarded ads' part of the Play_01 scene: the ad manager with both services and the look of
// their overlay. Reads [ads]: ids, test mode, the simulated services' fill and length, texts.
#include "platform/scene.h"
#include "scenes/play_01_shell.h"
#include "scenes/play_01_timers.h"
#include "scenes/scene_values.h"

namespace clockout {

class AdMobManager;

AdMobManager* BuildAds(pf::Scene& s, const SceneValues& v, const ShellObjects& shell, const TimerObjects& timers);

}  // namespace clockout
