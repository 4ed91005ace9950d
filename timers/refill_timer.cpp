#include "timers/refill_timer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace clockout {

int WholePeriods(double elapsedSeconds, int periodSeconds, int limit) {
  if (periodSeconds <= 0 || !(elapsedSeconds >= 0)) return 0;
  int n = 0;
  // k × period compared as whole seconds, as many times as periods fit, never more than `limit`.
  for (int k = 1; k <= limit; ++k)
    if (elapsedSeconds >= static_cast<double>(static_cast<long long>(k) * periodSeconds)) n = k;
  return n;
}

std::string CountdownText(std::chrono::microseconds left) {
  // Whole seconds: the part of a second left is cut off, so the last second reads 00:00.
  long long s = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  if (s < 0) s = 0;
  const long long h = s / 3600;
  const int m = static_cast<int>((s / 60) % 60), sec = static_cast<int>(s % 60);
  // Written by hand: each countdown shows a new text every second, and a format call costs more
  // than the rest of the step.
  char buf[32];
  char* end = buf;
  if (h > 0) {
    end = std::to_chars(buf, buf + 24, h).ptr;
    *end++ = ':';
  }
  const auto two = [&end](int v) {
    *end++ = static_cast<char>('0' + v / 10);
    *end++ = static_cast<char>('0' + v % 10);
  };
  two(m);
  *end++ = ':';
  two(sec);
  return std::string(buf, end);
}

void RefillTimer::Awake() { key = pf::Engine::Get().app().productName; }

int RefillTimer::Period() const {
  if (MaxTime > 0) return MaxTime;
  if (!badPeriodLogged_) {
    pf::log::Warn("refill timer {:?}: period {} s is not positive; one second is used", TimerKey(), MaxTime);
    badPeriodLogged_ = true;
  }
  return 1;
}

void RefillTimer::DayCheck() {
  startTime = pf::Engine::Get().clock().Now();
  startTimestr = pf::FormatDateTime(startTime);
  pf::Engine::Get().store().SetString(TimerKey(), startTimestr);
  OnDayCheck();
}

bool RefillTimer::Time_Load() {
  startTimestr = pf::Engine::Get().store().GetString(TimerKey(), "");
  if (auto t = pf::ParseDateTime(startTimestr)) {
    startTime = *t;
    return true;
  }
  if (pf::Engine::Get().store().HasKey(TimerKey()))
    pf::log::Warn("refill timer: stored start {:?} under {:?} is not a date-time; a new period starts",
                  startTimestr.substr(0, 64), TimerKey());
  return false;
}

void RefillTimer::SetTimerText(const std::string& text) {
  Timerstr = text;
  if (TimerText && TimerText->text != text) TimerText->text = text;
}

void RefillTimer::RefilKey() {
  pf::SaveStore& store = pf::Engine::Get().store();
  // The second round finds the counter full or a period that has just begun.
  for (int round = 0; round < 2; ++round) {
    BeforeCheck();
    UpdateCountLabel();
    if (!Time_Load()) DayCheck();
    if (full()) {
      KeyTimer_Play = false;
      FullLook();
      return;
    }
    const pf::TimePoint now = pf::Engine::Get().clock().Now();
    ts = std::chrono::duration_cast<std::chrono::microseconds>(now - startTime);
    if (ts.count() < 0) {
      pf::log::Warn("refill timer {:?}: the clock is {:.0f} s before the period's start; the period starts again now",
                    TimerKey(), -std::chrono::duration<double>(ts).count());
      DayCheck();
      ts = std::chrono::microseconds(0);
    }
    if (std::chrono::duration<double>(ts).count() >= static_cast<double>(Period())) {
      {
        pf::SaveGroup g(store);
        DayCheck();  // what ran of the unfinished period is not kept
        OfflineKeyCount();
        AfterCredit();
      }
      if (full()) FullLook();
      UpdateCountLabel();
      continue;
    }
    KeyTimer_Play = true;
    EnsureCountdown();
    CountingLook();
    return;
  }
}

void RefillTimer::OfflineKeyCount() {
  const int count = Keycount();
  if (count >= Cap()) return;
  const int periods = WholePeriods(std::chrono::duration<double>(ts).count(), Period(), kMaxPeriodsPerCheck);
  if (periods <= 0) return;
  SetKeycount(std::min(Credited(count, periods), Cap()));
  if (Keycount() > count) credited_ += Keycount() - count;
}

void RefillTimer::EnsureCountdown() {
  if (countdownRunning_ || !gameObject->activeInHierarchy()) return;
  countdownRunning_ = true;
  StartCoroutine(RoutineTimer());
}

pf::Routine RefillTimer::RoutineTimer() {
  for (bool first = true;; first = false) {
    if ((!first && full()) || !KeyTimer_Play) break;
    ts = std::chrono::duration_cast<std::chrono::microseconds>(pf::Engine::Get().clock().Now() - startTime);
    timercount = std::chrono::seconds(Period()) - ts;
    // A clock set back mid-period (ts < 0) is handled by the check: the period starts again.
    if (timercount.count() <= 0 || ts.count() < 0) {
      KeyTimer_Play = false;
      countdownRunning_ = false;  // the check may start a new countdown
      OnCountdownEnd();
      RefilKey();
      co_return;
    }
    SetTimerText(CountdownText(timercount));
    OnCountdownStep();
    // The next step comes as the shown second runs out, so a late frame never skips a second.
    const auto part = timercount % std::chrono::seconds(1);
    if (part.count() > 0) co_await pf::WaitSeconds{std::chrono::duration<float>(part).count()};
    else co_await pf::NextFrame{};
  }
  countdownRunning_ = false;
}

void RefillTimer::OnApplicationPause(bool paused) {
  if (!paused) RefilKey();
}

}  // namespace clockout
