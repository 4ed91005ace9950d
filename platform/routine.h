#pragma once
// Timed routines as C++20 coroutines. A routine runs at once until its first wait, then is resumed
// by its scene in the frame phase for routines. Waits count from the moment they are awaited.
//
//   Routine Loop() { for (;;) { co_await WaitSeconds{0.1f}; Refresh(); } }
//
// Coroutine arguments are taken by value: references die at the first suspension.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace pf {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

struct WaitSeconds { float seconds; };
struct WaitRealSeconds { float seconds; };
struct NextFrame {};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;        // in the clock named by `wait`
    uint64_t frameAwaited = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    Awaiter await_transform(NextFrame);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Identifies a started routine so it can be stopped; 0 is "none".
using RoutineId = uint64_t;

}  // namespace pf
