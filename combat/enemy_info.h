#pragma once
// One enemy: its HP as a big number, the HP bar, the flinch, and the payout at death.
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace pf {
class BoxCollider;
}

namespace clockout {

class EnemyMove;

enum class EnemyType { Normal = 0, Boss = 1 };

class EnemyInfo : public pf::Component {
 public:
  EnemyType enemyType = EnemyType::Normal;
  pf::Slider* slider = nullptr;  // 0 to 100
  pf::BigNumber current;
  pf::BigNumber max;
  pf::BigNumber Bigvalue;  // the HP left in whole percent, as the bar last showed it
  pf::GameObject* spriteObj = nullptr;
  // The boss picture's rest pose (the scene's spritePos), which the flinch returns to.
  pf::Vec3 bossSpritePos{0, -0.1f, 0};
  pf::GameObject* enemyDamagePos = nullptr;
  pf::GameObject* enemyGoldPos = nullptr;

  // power: the final damage (as decimal text: a hit that is no number deals nothing, logged).
  void OnDamaged(const pf::BigNumber& power);
  void OnDamaged(const std::string& power);
  void EnemyInfoStart();
  // Its collider and its mover, found on first use: an enemy keeps its components for its life.
  pf::BoxCollider* box();
  EnemyMove* mover();
  void UpdateUI();
  void DamageScale();
  // A flinch cut short by the kill (deactivation stops its routine) must not leave the next
  // fight in the flinched pose.
  void OnDisable() override;

  // Gold of a kill, worked out in gold: base + (base / 100) × G percent, tripled under the gold
  // buff. scratch is only worked in.
  static void KillGold(pf::BigNumber& gold, pf::BigNumber& scratch, const pf::BigNumber& base,
                       const pf::BigNumber& bonusPercent, bool goldbuff);

 private:
  // A kill's bonus, gold and the gold's decimal text, kept from kill to kill.
  pf::BigNumber killBonus_, killGold_, killScratch_;
  std::string killGoldText_;
  pf::BoxCollider* box_ = nullptr;
  EnemyMove* mover_ = nullptr;
  pf::Routine DamageScaleDelay();
  pf::Vec3 RestSpritePos() const;
};

}  // namespace clockout
