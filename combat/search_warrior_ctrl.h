#pragma once
// The warrior: stands on its spot, takes an enemy in reach as target, swings at it on the attack
// rhythm, turns each weapon contact into one hit and finishes a dead target.
#include <array>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/big_number.h"
#include "platform/object.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {

class AttackButton;
class PercentButton;
class DamageListCtrl;
class BgScrolling;
class EnemyInfo;

class SearchWarriorCtrl : public pf::Component {
 public:
  static inline SearchWarriorCtrl* instance = nullptr;

  int searchMask = 0;  // bit n = layer n
  pf::BigNumber attackPower;
  pf::BigNumber criticalPower;
  pf::BigNumber doublePower;
  pf::BigNumber weaponHold;   // percent, all owned weapons
  pf::BigNumber weaponEquip;  // percent, the equipped weapon
  pf::BigNumber shieldHold;   // percent, gold
  pf::BigNumber shieldEquip;  // percent, gold
  float attackRate = 1.5f;
  float attackRadius = 0;
  EnemyInfo* target = nullptr;
  float nextAttackTime = 0;
  pf::GameObject* MyObjSpot = nullptr;
  pf::Animator* anim = nullptr;
  bool atkbuffbool = false;
  bool goldbuffbool = false;
  bool speedbuffbool = false;
  bool diebool = false;
  std::array<AttackButton*, 3> attackButton{};    // attack, critical damage, double critical damage
  std::array<PercentButton*, 2> percentButton{};  // critical chance, double critical chance
  DamageListCtrl* damageListCtrl = nullptr;
  BgScrolling* bgScrolling1 = nullptr;
  BgScrolling* bgScrolling2 = nullptr;
  float attackSpeed = 1;
  // The largest speed factor at which swings still land: above it the attack interval would end
  // before the sword's hit frame (scene; checked against the attack clips).
  float maxAttackSpeed = 3;

  // One hit on the current target (the armed weapon touched an enemy).
  void TargetDamaged_Call();
  // pos: the target's damage point; damage before defence (as decimal text: a hit that is no number
  // is dropped, logged); type: "normal", "critical_1", "critical_2".
  void FinalDamage(pf::GameObject* pos, const pf::BigNumber& damage, const std::string& type);
  void FinalDamage(pf::GameObject* pos, const std::string& damagestr, const std::string& type);
  void SetAttackSpeed(float _attackSpeed);
  void TargetDie(pf::GameObject* dietarget);

  // The damage of one hit before defence, worked out in damage: base by the rolls, the percent
  // bonus W + B taken from the truncated hundredth of the base, then the attack buff. scratch is
  // only worked in; both keep their storage from hit to hit.
  static void HitDamage(pf::BigNumber& damage, pf::BigNumber& scratch, const pf::BigNumber& A, const pf::BigNumber& C,
                        const pf::BigNumber& D, const pf::BigNumber& bonusPercent, bool critical, bool doubleCritical,
                        bool atkbuff);

  // Kills since the scene started (run summary only).
  int kills() const { return kills_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RandomAttackAni();
  void SearchEnemy();
  void AttackEnemy();
  // The target's HP is gone: it is put out of the fight, paid for and replaced.
  void FinishTarget();
  // A hit's numbers, kept between hits so that a hit allocates nothing once they have grown.
  pf::BigNumber hitBonus_, hitDamage_, hitScratch_, finalDamage_;
  ShortTextCache shownText_;  // the last hit's damage as shown
  // What the percent bonus and half the defence were last worked out of: they are worked out
  // again only when one of these differs (all zero at first, as the results).
  pf::BigNumber bonusHold_, bonusEquip_, halfDefenseOf_, halfDefense_;
  int bonusBuild_ = 0;
  int kills_ = 0;
  bool clampWarned_ = false;
  bool badSpeedWarned_ = false;  // one warning per run of unusable factors
  std::vector<pf::Collider*> found_;  // the enemy search's answer, kept so each search allocates nothing
};

}  // namespace clockout
