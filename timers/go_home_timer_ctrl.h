#pragma once
// Restarts the game scene after a long stay in the background: the moment of leaving is stored on
// pause and compared with the wall clock on resume.
#include <chrono>
#include <string>

#include "platform/clock.h"
#include "platform/object.h"

namespace clockout {

class GoHomeTimerCtrl : public pf::Component {
 public:
  std::string key;          // the save prefix
  float MaxTime = 0;        // seconds in the background that make the game start afresh
  pf::TimePoint startTime{};
  std::string startTimestr;
  std::chrono::microseconds ts{0};  // time away at the last check

  std::string TimerKey() const { return "GoHomeTimerStr" + key; }

  void Awake() override;
  void Start() override;

  // Starts a new period now (the moment of leaving).
  void DayCheck();
  // Reads the stored start; false when it is missing or unreadable (logged).
  bool Time_Load();
  // Measures the time away; after MaxTime it loads "Play_01" afresh.
  void RefilKey();
  void StartTimer() { DayCheck(); }
  void LoadTimer() { RefilKey(); }
};

}  // namespace clockout
