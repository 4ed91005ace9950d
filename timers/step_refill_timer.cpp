/*
 * Keeps a capped count in a field and in the store together, adding one per step. Start seeds a
 * first run with 1 and a fresh period, or reloads and clamps the saved count.
 */
#include "timers/step_refill_timer.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/save_store.h"

namespace clockout {
namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }
}  // namespace

void StepRefillTimer::SetKeycount(int v) {
  count_ = v;
  Store().SetInt(CountKey(), v);
}

// The current field is the fallback when nothing is stored, and negative values become 0.
void StepRefillTimer::BeforeCheck() { count_ = std::max(0, Store().GetInt(CountKey(), count_)); }

void StepRefillTimer::Start() {
  if (!Store().HasKey(CountKey())) {
    {
      pf::SaveGroup g(Store());
      SetKeycount(1);
      DayCheck();
    }
    RefilKey();
    TimerCheck();
    return;
  }
  BeforeCheck();
  if (count_ >= Maxcount) {
    count_ = Maxcount;
    SetTimerText("Complete");
  }
  TimerCheck();
  SetKeycount(count_);
  RefilKey();
}

void StepRefillTimer::FullLook() {
  SetTimerText("Complete");
  TimerCheck();
}

void StepRefillTimer::TimerDirectComplete() {
  {
    pf::SaveGroup g(Store());
    BeforeCheck();
    int v = count_ + 1;
    DayCheck();
    // At a cap of 3, a count of 3 stays 3 though the period still restarts.
    if (v >= Maxcount) v = Maxcount;
    SetKeycount(v);
  }
  if (full()) FullLook();
  RefilKey();
}

}  // namespace clockout
