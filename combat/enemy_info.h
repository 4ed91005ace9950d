#pragma once
// One enemy: its HP as a big number, the HP bar, the flinch, and the payout at death.
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

enum class EnemyType { Normal = 0, Boss = 1 };

class EnemyInfo : public pf::Component {
 public:
  EnemyType enemyType = EnemyType::Normal;
  pf::Slider* slider = nullptr;  // 0 to 100
  pf::BigNumber current;
  pf::BigNumber max;
  pf::BigNumber Bigvalue;
  std::string Bigvaluestring;
  pf::GameObject* spriteObj = nullptr;
  pf::GameObject* enemyDamagePos = nullptr;
  pf::GameObject* enemyGoldPos = nullptr;

  // power: the final damage as decimal text.
  void OnDamaged(const std::string& power);
  void EnemyInfoStart();
  void UpdateUI();
  void DamageScale();

  // Gold of a kill: base + (base / 100) × G percent, tripled under the gold buff.
  static pf::BigNumber KillGold(const pf::BigNumber& base, const pf::BigNumber& bonusPercent, bool goldbuff);

 private:
  pf::Routine DamageScaleDelay();
  pf::Vec3 RestSpritePos() const;
};

}  // namespace clockout
