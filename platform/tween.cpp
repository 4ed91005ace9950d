/*
 * Moves objects along eased paths and calls back when they arrive. Move and MoveLocal record the
 * start position and append an entry to tweens_; each StepAll adds the frame's time, places the
 * object and runs the completion of an entry that has finished. Killing or finishing only marks an
 * entry dead, and the sweep at the end of StepAll erases it, so indexes stay valid during the
 * walk.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/log.h"
#include "platform/object.h"

namespace pf {

// t is clamped first, so a late frame past the end still gives the final value. The Back curves
// leave the 0 to 1 range on purpose: InBack at 0.5 gives about -0.088, OutBack about 1.088.
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
  }
  return t;
}

Ease EaseFromName(const std::string& name) {
  static const std::pair<const char*, Ease> names[] = {
      {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic}, {"InBack", Ease::InBack},     {"OutBack", Ease::OutBack},
      {"InOutSine", Ease::InOutSine}};
  for (auto& [n, e] : names)
    if (name == n) return e;
  log::Warn("unknown easing '{}', using Linear", name);
  return Ease::Linear;
}

// The start is read here, once. The target is a bare pointer, so KillAll must run before the
// object is destroyed.
TweenId TweenSystem::Move(GameObject* target, Vec3 worldTo, float duration, Ease ease,
                          std::function<void()> onComplete) {
  TweenId id = next_++;
  tweens_.push_back({id, target, target->transform.position(), worldTo, false, duration, 0, ease,
                     std::move(onComplete), false});
  return id;
}

TweenId TweenSystem::MoveLocal(GameObject* target, Vec3 localTo, float duration, Ease ease,
                               std::function<void()> onComplete) {
  TweenId id = next_++;
  tweens_.push_back({id, target, target->transform.localPosition, localTo, true, duration, 0, ease,
                     std::move(onComplete), false});
  return id;
}

// Without `complete` the object stays where it is and the callback is dropped.
void TweenSystem::Kill(TweenId id, bool complete) {
  for (auto& t : tweens_) {
    if (t.id != id || t.dead) continue;
    t.dead = someDead_ = true;
    if (complete) {
      if (t.local) t.target->transform.localPosition = t.to;
      else t.target->transform.SetPosition(t.to);
      if (auto fn = std::move(t.onComplete)) fn();
    }
  }
}

void TweenSystem::KillAll(const GameObject* target) {
  for (auto& t : tweens_)
    if (t.target == target) t.dead = someDead_ = true;
}

bool TweenSystem::IsTweening(const GameObject* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const T& t) { return t.target == target && !t.dead; });
}

void TweenSystem::StepAll(float dt) {
  // Completions may start new tweens: walk by index over the ones that existed.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    if (tweens_[i].dead) continue;
    T& t = tweens_[i];
    t.elapsed += dt;
    // A duration of zero or less finishes on its first step instead of dividing by zero.
    float k = t.duration > 0 ? t.elapsed / t.duration : 1.0f;
    Vec3 p = Vec3::Lerp(t.from, t.to, Evaluate(t.ease, k));
    // Lands on the exact target, free of rounding in the curve or the interpolation.
    if (k >= 1) p = t.to;
    if (t.local) t.target->transform.localPosition = p;
    else t.target->transform.SetPosition(p);
    if (k >= 1) {
      t.dead = someDead_ = true;
      // Moved to a local because a push_back in the callback may reallocate tweens_ and with it
      // the function being run.
      auto fn = std::move(t.onComplete);
      if (fn) fn();  // may push_back into tweens_; `t` is not used after this
    }
  }
  if (!someDead_) return;
  someDead_ = false;
  std::erase_if(tweens_, [](const T& t) { return t.dead; });
}

}  // namespace pf
