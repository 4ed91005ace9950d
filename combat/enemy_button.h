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
  int maxLevel = 10000;  // the last stage: a boss clear there pays but raises nothing. Scene value.
  int norHpconst;   // percent per stage
  int bossHpconst;
  int defconst;

  // Raises the stage by one, up to maxLevel.
  void PurchaseUpgrade();
  // "Stage " + level, and the stage quest hook.
  void UpdateUI();

  // v + (v / 100) × k, the division first.
  static pf::BigNumber Grow(const pf::BigNumber& v, int k);

  // The growth of one stage, applied to the five values. A stage clear applies it once; loading
  // applies it level − 1 times to the start values (SetLevel), so both always agree.
  void GrowOneStage();
  // The values of `stage` rebuilt from the start values.
  void SetLevel(int stage);

  static constexpr int kGoldGrowth = 80;  // percent per stage, both kinds of gold
  static constexpr int kLastPicture = 29;  // the stage pictures run 0..29, then start again

  void Start() override;
};

}  // namespace clockout
