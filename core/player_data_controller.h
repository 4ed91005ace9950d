#pragma once
// The warrior's stored speed factor.
#include <string>

#include "core/save_key.h"
#include "platform/object.h"

namespace clockout {

class PlayerDataController : public pf::Component {
 public:
  static inline PlayerDataController* instance = nullptr;
  std::string key;

  float AnimSpeed() const;
  void AnimSpeed(float value);
  const pf::StoreKey& AnimSpeedKey() const { return animSpeedKey_.Of(key); }

  void Awake() override;
  void OnDestroy() override;

 private:
  SaveKey animSpeedKey_{"AnimSpeed_"};  // read at every swing
};

}  // namespace clockout
