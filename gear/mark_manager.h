#pragma once
// The red marks that point to items ready for a level-up.
#include <string_view>

#include "platform/object.h"

namespace clockout {

class MarkManager : public pf::Component {
 public:
  static inline MarkManager* instance = nullptr;

  pf::GameObject* gearTap = nullptr;  // shared by both kinds: on while either can upgrade
  pf::GameObject* AllUpgradeBtn_WP = nullptr;
  pf::GameObject* AllUpgradeBtn_SH = nullptr;
  pf::GameObject* TapBtn_WP = nullptr;
  pf::GameObject* TapBtn_SH = nullptr;
  pf::GameObject* pickTap = nullptr;

  void Marking_On(std::string_view type);
  void Marking_Off(std::string_view type);
  bool wpReady() const { return wpReady_; }
  bool shReady() const { return shReady_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Set(std::string_view type, bool on);
  bool wpReady_ = false, shReady_ = false;
};

}  // namespace clockout
