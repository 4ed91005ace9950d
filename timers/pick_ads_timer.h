#pragma once
// A free ten-draw of one gear kind that comes back with time: the ad control while one is
// available, the take control after the ad, the countdown while none is.
#include <functional>
#include <string_view>

#include "timers/step_refill_timer.h"

namespace clockout {

class PickAdsTimer : public StepRefillTimer {
 public:
  pf::GameObject* AdsBtn = nullptr;  // asks for the rewarded ad (kind 5 weapons, 6 shields)
  pf::GameObject* GetBtn = nullptr;  // takes the free draw
  // The gacha's free ten-draw of "WP" or "SH" (the gems it costs credited first and taken back
  // by the draw); wired by the draw screen. False when no draw was made.
  std::function<bool(std::string_view kind)> freeTenDraw;

  // "WP" for a name containing "AdsWP", "SH" for "AdsSH", "" otherwise.
  std::string_view Kind() const;

  void TimerCheck() override;
  // A count of 0 or less does nothing; from the cap, the period starts now.
  void KeyUse();
  // The ad was watched: the free draw can be taken.
  void AdsBtnDirectComplete();
  void OnClickButton_GetBtn();
};

}  // namespace clockout
