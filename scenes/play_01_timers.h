#pragma once
// The refill timers' part of the Play_01 scene: the dice counter on the main screen, the buffs'
// lock timers beside their buttons and the free-draw timers. Reads [timers.*].
#include <array>

#include "platform/object.h"
#include "platform/scene.h"
#include "scenes/play_01_shell.h"
#include "scenes/scene_values.h"

namespace clockout {

class BuffLockTimer;
class DiceCountCtrl;
class PickAdsTimer;

struct TimerObjects {
  DiceCountCtrl* dice = nullptr;
  pf::GameObject* diceCounter = nullptr;  // "DiceCounter" on the main screen
  std::array<BuffLockTimer*, 3> buffLocks{};
  PickAdsTimer* pickWP = nullptr;
  PickAdsTimer* pickSH = nullptr;
};

// Throws SceneValueError naming a missing, mistyped or unusable value.
TimerObjects BuildTimers(pf::Scene& s, const SceneValues& v, pf::GameObject* canvas, const ShellObjects& shell);

// A period in whole seconds from the scene values, 1 or more; names the path otherwise.
int PeriodSeconds(const SceneValues& v, const std::string& path);

}  // namespace clockout
