#pragma once
// The brick shop. For now only its bar, which the game shell hides at start and nothing shows again.
#include "platform/object.h"

namespace clockout {

class ShopManager : public pf::Component {
 public:
  static inline ShopManager* instance = nullptr;

  pf::GameObject* Shopbar = nullptr;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace clockout
