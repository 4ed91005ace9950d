#pragma once
// The refill-timer rule shared by the dice counter, the roulette keys, the buff locks and the free
// draws. Only the start of the current period is stored; every check compares it with the wall
// clock, credits the whole periods that passed and starts a new period at that moment, so a timer
// keeps running while the game is closed.
//
// Sound behaviour where the clock or the store cannot be trusted:
// - a clock set back (now before the stored start) restarts the period at now and credits
//   nothing, so the timer neither pays out nor stalls for the length of the jump;
// - a missing or unreadable start starts a new period;
// - a credit and its new period start are one change of the store.
#include <chrono>
#include <string>

#include "core/save_key.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/widgets.h"

namespace clockout {

// Whole periods of `periodSeconds` in `elapsedSeconds`, at most `limit`; 0 for a negative time.
int WholePeriods(double elapsedSeconds, int periodSeconds, int limit);
// Countdown text in whole seconds (a part second is cut off): "MM:SS" below one hour, "H:MM:SS"
// from one hour; below zero reads 00:00.
std::string CountdownText(std::chrono::microseconds left);

class RefillTimer : public pf::Component {
 public:
  static constexpr int kMaxPeriodsPerCheck = 11;

  std::string key;       // the save prefix
  std::string Timerstr;  // last countdown text
  int MaxTime = 0;       // seconds per period (scene)
  pf::TimePoint startTime{};
  std::string startTimestr;
  pf::Text* TimerText = nullptr;
  std::chrono::microseconds ts{0};  // elapsed at the last check
  bool KeyTimer_Play = false;
  std::chrono::microseconds timercount{0};  // left in the period at the last countdown step

  virtual int Keycount() const = 0;
  virtual void SetKeycount(int v) = 0;
  virtual int Cap() const = 0;
  virtual const pf::StoreKey& CountKey() const = 0;
  virtual const pf::StoreKey& TimerKey() const = 0;

  // Starts a new period now and stores it.
  void DayCheck();
  // Reads the stored start; false when it is missing or unreadable.
  bool Time_Load();
  // The check: credits passed periods, shows the full or the counting look.
  void RefilKey();
  // Credits the whole periods in `ts` by the member's rule, clamped to the cap.
  void OfflineKeyCount();

  // The period in seconds; a non-positive scene value counts as one second (logged once).
  int Period() const;
  bool full() const { return Keycount() >= Cap(); }
  // What the whole periods credited since this scene began (the first check counts the time away).
  int creditedThisScene() const { return credited_; }

  void Awake() override;
  void OnDisable() override { countdownRunning_ = false; }
  // A return from the background checks at once instead of at the next countdown step.
  void OnApplicationPause(bool paused) override;

 protected:
  // The count after `periods` (≥ 1) whole periods passed, before clamping to the cap.
  virtual int Credited(int count, int periods) const = 0;
  // Inside the credit's store group, after the count is set.
  virtual void AfterCredit() {}
  virtual void FullLook() = 0;
  virtual void CountingLook() = 0;
  virtual void UpdateCountLabel() {}
  // Before every check (members whose count is a field read it back from the store here).
  virtual void BeforeCheck() {}
  virtual void OnDayCheck() {}
  virtual void OnCountdownStep() {}
  virtual void OnCountdownEnd() {}

  void SetTimerText(const std::string& text);
  pf::Routine RoutineTimer();

 private:
  void EnsureCountdown();
  bool countdownRunning_ = false;
  int credited_ = 0;
  mutable bool badPeriodLogged_ = false;
};

}  // namespace clockout
