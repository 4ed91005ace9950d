#pragma once
// The auto-fight switch: while off, the warrior keeps its target but starts no attacks.
#include "platform/object.h"

namespace clockout {

class AutoController : public pf::Component {
 public:
  static inline AutoController* instance = nullptr;

  bool autobool = true;
  pf::GameObject* Objecton = nullptr;
  pf::GameObject* Objectoff = nullptr;

  void OnClick_AutoBtn();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace clockout
