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
  // by the draw); wired by the draw screen. False when no draw was made (a batch runs).
  std::function<bool(std::string_view kind)> freeTenDraw;

  // "WP" for a name containing "AdsWP", "SH" for "AdsSH", "" otherwise.
  std::string_view Kind() const;

  // The countdown while none is available; otherwise the take control once the ad was watched
  // this run, the ad control before.
  void TimerCheck() override;
  // A count of 0 or less does nothing; from the cap, the period starts now.
  void KeyUse();
  // The ad was watched: the free draw can be taken. With none available (a late report after
  // the take) it adds nothing.
  void AdsBtnDirectComplete();
  // Takes the free draw; does nothing while a batch of the gacha runs or with none available.
  void OnClickButton_GetBtn();

  bool adWatched() const { return adWatched_; }
  int taken() const { return taken_; }  // free draws taken this run

 private:
  // Held only for this run: a restart shows the ad control again, a return from the background
  // keeps the take control.
  bool adWatched_ = false;
  int taken_ = 0;
};

}  // namespace clockout
