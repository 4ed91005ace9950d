#pragma once
// The flying reward tokens of bricks and dice: a pool of icons that fly from where a reward was
// won to the counter of its kind. The credit is always made by the caller; tokens only show it.
#include <array>
#include <deque>
#include <string>

#include "platform/object.h"

namespace clockout {

class BrickGetManager : public pf::Component {
 public:
  static inline BrickGetManager* instance = nullptr;

  pf::GameObject* root = nullptr;
  pf::Prefab tokenTemplate;
  std::deque<pf::GameObject*> bricksQueue;
  std::array<pf::GameObject*, 7> endPosList{};  // A … F, then dice
  int poolSize = 30;                            // tokens made on the first frame (scene)

  // Flies up to `count` tokens (as many as are idle) of kind `type` from startpos to target.
  void OnClickBrick_Call(const std::string& type, pf::GameObject* startpos, pf::GameObject* target, int count);
  int flying() const { return flying_; }

  void Awake() override { instance = this; }
  void Start() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  int flying_ = 0;
};

}  // namespace clockout
