#pragma once
// The daily roulette's part of the Play_01 scene: its button on the main screen (glow, countdown)
// and its window (wheel, arrow, spin and ad-spin buttons, prize, the ad-spin panel). Reads
// [roulette]. The wheel's slots are checked here: a wheel that could not pay is a scene error.
#include "platform/object.h"
#include "platform/scene.h"
#include "scenes/scene_values.h"

namespace clockout {

class DailyBonusController;
class RouleTimer_Ctrl;

struct RouletteObjects {
  RouleTimer_Ctrl* timer = nullptr;
  DailyBonusController* wheel = nullptr;
  pf::GameObject* button = nullptr;  // "RouletteButton"
  pf::GameObject* window = nullptr;  // "RouleWindow"
};

RouletteObjects BuildRoulette(pf::Scene& s, const SceneValues& v, pf::GameObject* mainCanvas);

}  // namespace clockout
