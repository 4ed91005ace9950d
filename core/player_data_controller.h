#pragma once
// The warrior's stored speed factor.
#include <string>

#include "platform/object.h"

namespace clockout {

class PlayerDataController : public pf::Component {
 public:
  static inline PlayerDataController* instance = nullptr;
  std::string key;

  float AnimSpeed() const;
  void AnimSpeed(float value);
  std::string AnimSpeedKey() const { return "AnimSpeed_" + key; }

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace clockout
