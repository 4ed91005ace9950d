#pragma once
// The boss timer: counts the fight's time limit down on frame time and, when it runs out, takes
// the boss out of the warrior's reach and reports the lost fight.
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class BossTimerSlider : public pf::Component {
 public:
  // The warrior's search sees the first layer and not the second (the scene checks its mask).
  static constexpr int kFightLayer = 6;
  static constexpr int kOutLayer = 0;

  pf::Slider* itemSlider = nullptr;  // the time bar, 1 = full
  bool canSlider = false;            // the timer is running
  float updateTime = 0;              // seconds left
  float coolTime = 0;                // the limit this fight started with

  // Arms the timer for a new fight: the boss goes within reach and the bar fills.
  void ResetSlider();
  // Starts the count (Update runs only while it counts).
  void Run();

  void Update() override;

 private:
  void ShowTime();
};

}  // namespace clockout
