#pragma once
// The developer info panel: balance numbers of the fight as they happen. Hidden in play.
#include <array>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class TestInfoManager : public pf::Component {
 public:
  static inline TestInfoManager* instance = nullptr;

  pf::GameObject* TestInfoPanel = nullptr;
  std::array<pf::Text*, 3> PlayerText{};
  std::array<pf::Text*, 2> CommonText{};
  std::array<pf::Text*, 3> EnemyText{};
  std::array<pf::Text*, 3> BossText{};

  void OnClickTestInfoPanel_Close();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace clockout
