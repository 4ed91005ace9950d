#pragma once
// The pool of normal enemies: made once, handed out as the first inactive one.
#include <vector>

#include "platform/object.h"

namespace clockout {

class EnemyListCtrl : public pf::Component {
 public:
  static constexpr int kPoolSize = 5;
  static inline EnemyListCtrl* instance = nullptr;

  pf::GameObject* root = nullptr;
  pf::Prefab enemyTemplate;
  std::vector<pf::GameObject*> objectList;

  // Sends in the next normal enemy; level is not used (callers pass the stage − 1).
  void OnClickCreate(int level);
  void OnClickEnemyOff();
  pf::GameObject* GetPoolObj_A() const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace clockout
