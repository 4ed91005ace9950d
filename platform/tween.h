#pragma once
// Moves an object to a world position over a duration with an easing curve, then calls back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace pf {

class GameObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack,
                  InOutSine };
float Evaluate(Ease ease, float t);  // t in [0,1]
// "Linear", "OutQuad", … (scene values); nullopt-free: unknown names give Linear and a log line.
Ease EaseFromName(const std::string& name);

using TweenId = uint64_t;

class TweenSystem {
 public:
  TweenId Move(GameObject* target, Vec3 worldTo, float duration, Ease ease,
               std::function<void()> onComplete = {});
  // Moves along local position instead of world.
  TweenId MoveLocal(GameObject* target, Vec3 localTo, float duration, Ease ease,
                    std::function<void()> onComplete = {});
  void Kill(TweenId id, bool complete = false);
  void KillAll(const GameObject* target);
  bool IsTweening(const GameObject* target) const;
  size_t count() const { return tweens_.size(); }

  // Advances every tween by dt game seconds; completions run after the move that ended them.
  // Most frames have none running: that is looked at where the frame can inline it.
  void Step(float dt) {
    if (!tweens_.empty()) StepAll(dt);
  }

 private:
  struct T {
    TweenId id;
    GameObject* target;
    Vec3 from, to;
    bool local;
    float duration, elapsed;
    Ease ease;
    std::function<void()> onComplete;
    bool dead;
  };
  void StepAll(float dt);
  std::vector<T> tweens_;
  bool someDead_ = false;  // a tween of tweens_ is dead: the next step sweeps them out
  TweenId next_ = 1;
};

}  // namespace pf
