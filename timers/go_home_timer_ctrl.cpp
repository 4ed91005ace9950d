#include "timers/go_home_timer_ctrl.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace clockout {

void GoHomeTimerCtrl::Awake() { key = pf::Engine::Get().app().productName; }

void GoHomeTimerCtrl::Start() {
  key = pf::Engine::Get().app().productName;
  if (!pf::Engine::Get().store().HasKey(TimerKey())) DayCheck();
}

void GoHomeTimerCtrl::DayCheck() {
  startTime = pf::Engine::Get().clock().Now();
  startTimestr = pf::FormatDateTime(startTime);
  // A clock beyond the year 9999 has no text; the stored start stays as it was (FormatDateTime logs).
  if (!startTimestr.empty()) pf::Engine::Get().store().SetString(TimerKey(), startTimestr);
}

bool GoHomeTimerCtrl::Time_Load() {
  startTimestr = pf::Engine::Get().store().GetString(TimerKey(), "");
  if (auto t = pf::ParseDateTime(startTimestr)) {
    startTime = *t;
    return true;
  }
  pf::log::Warn("go-home timer: stored start {:?} under '{}' is not a date-time; the absence is not counted",
                startTimestr.substr(0, 64), TimerKey());
  return false;
}

void GoHomeTimerCtrl::RefilKey() {
  if (!Time_Load()) {
    DayCheck();  // a fresh, readable start for the next absence
    return;
  }
  ts = std::chrono::duration_cast<std::chrono::microseconds>(pf::Engine::Get().clock().Now() - startTime);
  const double seconds = std::chrono::duration<double>(ts).count();
  if (seconds >= static_cast<double>(MaxTime)) {
    DayCheck();
    pf::log::Info("Timer + {}", seconds);
    pf::Engine::Get().LoadScene("Play_01");
  } else {
    // A clock set back gives a negative time away: nothing happens, as for a short absence.
    if (seconds < 0) pf::log::Warn("go-home timer: the clock is {} s before the stored start", -seconds);
    pf::log::Info("GoHomeTimer + {}", seconds);
  }
}

}  // namespace clockout
