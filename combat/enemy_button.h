#pragma once
// The enemy level: the stage and the HP, gold and defence of its enemies.
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"

namespace clockout {

class EnemyButton : public pf::Component {
 public:
  EnemyButton();

  std::string btnSaveName;
  pf::BigNumber norHpValueBig;
  pf::BigNumber bossHpValueBig;
  pf::BigNumber norGetgoldBig;
  pf::BigNumber bossGetgoldBig;
  pf::BigNumber defenseValueBig;
  int startnorHpValue = 0;
  int startbossHpValue = 0;
  int startnorGetgold = 0;
  int startbossGetgold = 0;
  int startdefenseValue = 0;
  int level = 1;
  int norHpconst;   // percent per stage
  int bossHpconst;
  int defconst;

  // Raises the stage by one.
  void PurchaseUpgrade();
  // "Stage " + level, and the stage quest hook.
  void UpdateUI();

  // v + (v / 100) × k, the division first.
  static pf::BigNumber Grow(const pf::BigNumber& v, int k);

  void Start() override;
};

}  // namespace clockout
