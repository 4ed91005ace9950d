#pragma once
// The refill timers that come back one at a time (a buff's lock, a free draw): the count is a field
// written to the store at every change and read back at every check, a check credits at most one,
// whatever the time away, and the controls follow the count through TimerCheck.
#include <string>

#include "timers/refill_timer.h"

namespace clockout {

class StepRefillTimer : public RefillTimer {
 public:
  std::string name;                     // the save name (scene)
  int Maxcount = 1;                     // the cap (scene)
  pf::GameObject* TimerRoot = nullptr;  // holds the countdown

  int Keycount() const override { return count_; }
  void SetKeycount(int v) override;
  int Cap() const override { return Maxcount; }
  const pf::StoreKey& CountKey() const override { return countKey_.Of(key, name); }
  const pf::StoreKey& TimerKey() const override { return timerKey_.Of(key, name); }

  // One more at once, a new period from now, clamped to the cap.
  void TimerDirectComplete();
  virtual void TimerCheck() = 0;

  void Start() override;

 protected:
  int Credited(int count, int) const override { return count + 1; }
  void BeforeCheck() override;
  void FullLook() override;
  void CountingLook() override { TimerCheck(); }

 private:
  int count_ = 0;
  SaveKey countKey_{"KEY_COUNT"}, timerKey_{"KEYTimer"};
};

}  // namespace clockout
