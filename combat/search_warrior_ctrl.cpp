/*
 * Runs the warrior's fight frame by frame. Update searches while there is no target; otherwise it
 * refreshes the powers, lets AttackEnemy start a swing when one is due, and finishes a target with
 * no HP left. A swing only starts the animation and sets the next attack time: damage comes
 * separately through TargetDamaged_Call, which rolls the criticals, builds the hit and hands it to
 * FinalDamage. A killing hit therefore leaves the target in place until Update reaches
 * FinishTarget, which clears it and has TargetDie create the next enemy.
 */
#include "combat/search_warrior_ctrl.h"

#include "progression/statistics.h"

#include <cmath>
#include <string>
#include <string_view>

#include "board/build_data_controller.h"
#include "combat/auto_controller.h"
#include "combat/bg_scrolling.h"
#include "combat/damage_list_ctrl.h"
#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/enemy_info.h"
#include "combat/enemy_list_ctrl.h"
#include "combat/enemy_move.h"
#include "combat/percent_manager.h"
#include "core/player_data_controller.h"
#include "core/test_info_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "presentation/bg_sound_ctrl.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"
#include "upgrades/percent_button.h"

namespace clockout {

void SearchWarriorCtrl::Awake() { instance = this; }

void SearchWarriorCtrl::OnDestroy() {
  // Clears the shared pointer only if it is still this warrior's, so one that has taken it over
  // since stays reachable.
  if (instance == this) instance = nullptr;
}

void SearchWarriorCtrl::Start() {
  if (!MyObjSpot) return;
  pf::Vec3 spot = MyObjSpot->transform.position();
  transform().SetPosition({spot.x, spot.y, 0});
}

void SearchWarriorCtrl::Update() {
  if (!target) {
    SearchEnemy();
    return;
  }
  // The powers change only on an upgrade: most frames a compare, not a copy.
  if (attackButton[0] && attackPower != attackButton[0]->currentValueBig) attackPower = attackButton[0]->currentValueBig;
  if (attackButton[1] && criticalPower != attackButton[1]->currentValueBig)
    criticalPower = attackButton[1]->currentValueBig;
  if (attackButton[2] && doublePower != attackButton[2]->currentValueBig) doublePower = attackButton[2]->currentValueBig;
  AttackEnemy();
  // AttackEnemy may just have dropped a target that is out of reach, so the pointer is checked
  // again before its HP is read.
  if (!target) return;
  if (target->current.sign() > 0 || diebool) {
    // Only a taken target can be hit by the weapon. Tagged on the first frame it is held, so most
    // frames only compare.
    static constexpr std::string_view kEnemyTag = "Enemy";
    if (std::string& tag = target->gameObject->tag; tag != kEnemyTag) tag = kEnemyTag;
    return;
  }
  FinishTarget();
}

void SearchWarriorCtrl::FinishTarget() {
  diebool = true;
  pf::GameObject* dead = target->gameObject;
  dead->tag = "Untagged";
  if (auto* box = target->box()) box->SetEnabled(false);
  if (auto* mover = target->mover()) mover->Movebool = false;
  // Cleared before TargetDie creates the next enemy: a weapon contact from here on finds no
  // target, and the next Update searches.
  target = nullptr;
  ++kills_;
  Statistics::Count(Stat::Kills);
  TargetDie(dead);
  if (MyLevelCtrl::instance) MyLevelCtrl::instance->PurchaseExp();
}

void SearchWarriorCtrl::SearchEnemy() {
  // The last enemy the query lists wins; no distance comparison between candidates.
  pf::Physics::OverlapSphere(scene(), transform().position(), attackRadius, searchMask, found_);
  for (pf::Collider* c : found_)
    if (auto* e = c->gameObject->GetComponent<EnemyInfo>()) target = e;
}

void SearchWarriorCtrl::AttackEnemy() {
  if (!target) return;
  // An enemy exactly at attackRadius stays the target; one beyond it is dropped and the next
  // Update searches again.
  if (pf::Distance(transform().position(), target->transform().position()) > attackRadius) {
    target = nullptr;
    return;
  }
  // With autobool off the target is still held, but no swing starts.
  if (nextAttackTime > pf::Time::time || !AutoController::instance || !AutoController::instance->autobool) return;
  if (anim) anim->Rebind();
  RandomAttackAni();
  // Has to run before nextAttackTime is set, since it works out attackRate anew with the current
  // speed buff. Factor 1 without the buff puts the next swing 1.5 seconds away.
  SetAttackSpeed(PlayerDataController::instance ? PlayerDataController::instance->AnimSpeed() : 1.0f);
  nextAttackTime = pf::Time::time + attackRate;
}

void SearchWarriorCtrl::RandomAttackAni() {
  int ran = pf::Engine::Get().random().Range(0, 3);
  static const std::string kTriggers[] = {"AtkTrigger0", "AtkTrigger1", "AtkTrigger2"};  // Range(0, 3)
  if (anim) anim->SetTrigger(kTriggers[ran]);
  if (BGSoundCtrl::instance) BGSoundCtrl::instance->HitSound_On(ran);
}

void SearchWarriorCtrl::SetAttackSpeed(float _attackSpeed) {
  // A factor of 0, below 0 or infinite (an edited save) would stop the fight for good: an endless
  // interval, or a new swing every frame that never reaches its hit frame.
  if (!(_attackSpeed > 0) || !std::isfinite(_attackSpeed)) {
    if (!badSpeedWarned_)
      pf::log::Warn("attack speed factor {} is not a positive number; the warrior swings at factor 1", _attackSpeed);
    badSpeedWarned_ = true;
    _attackSpeed = 1;
  } else {
    badSpeedWarned_ = false;
  }
  if (_attackSpeed > maxAttackSpeed) {
    if (!clampWarned_)
      pf::log::Warn("attack speed factor {} is above {}, where swings would stop landing; clamped", _attackSpeed,
                    maxAttackSpeed);
    clampWarned_ = true;
    _attackSpeed = maxAttackSpeed;
  } else {
    clampWarned_ = false;
  }
  attackSpeed = _attackSpeed;
  attackRate = 1.5f / _attackSpeed;
  // The buff halves the interval and doubles the speed: factor 1.5 gives 0.5 seconds instead of 1,
  // and attackSpeed 3 instead of 1.5.
  if (speedbuffbool) {
    attackSpeed = _attackSpeed + _attackSpeed;
    attackRate = (1.5f / _attackSpeed) * 0.5f;
  }
  // The animation factor stays between 1 and 2: attackSpeed 0.5 plays at 1 and attackSpeed 3 at 2,
  // while attackRate is not held to these bounds.
  float animSpeed = 1;
  if (attackSpeed > 1) animSpeed = attackSpeed > 2 ? 2.0f : attackSpeed;
  if (anim) anim->SetFloat("AttackSpeed", animSpeed);
}

// damage is written first, so it must not be the same object as scratch, C, D or bonusPercent.
void SearchWarriorCtrl::HitDamage(pf::BigNumber& damage, pf::BigNumber& scratch, const pf::BigNumber& A,
                                  const pf::BigNumber& C, const pf::BigNumber& D, const pf::BigNumber& bonusPercent,
                                  bool critical, bool doubleCritical, bool atkbuff) {
  static const pf::BigNumber kHundred(100), kThree(3);
  damage = A;
  if (critical) damage += C;
  if (critical && doubleCritical) damage += D;
  // Dividing before multiplying drops the last two digits: a base of 350 with a 30 percent bonus
  // gains 3 × 30 = 90, not 105, and makes 440, or 1320 with the buff.
  scratch = damage;
  scratch /= kHundred;
  scratch *= bonusPercent;
  damage += scratch;
  if (atkbuff) damage *= kThree;
}

void SearchWarriorCtrl::TargetDamaged_Call() {
  // Further contacts after the killing hit, before Update has finished the target, do nothing.
  if (!target || target->current.sign() <= 0) return;
  auto* pm = PercentManager::instance;
  float criChance = percentButton[0] ? percentButton[0]->currentValuefloat : 0.0f;
  float douChance = percentButton[1] ? percentButton[1]->currentValuefloat : 0.0f;
  // Without a PercentManager no hit is critical. A true critical also proves that pm is set, which
  // the second roll relies on.
  bool critical = pm && pm->ChanceResult_Percentage(criChance);
  // The double critical is rolled only after a critical: no draw otherwise.
  bool doubleCritical = critical && pm->ChanceResult_Percentage(douChance);
  int buildAtk = BuildDataController::instance ? BuildDataController::instance->buildAtk : 0;
  if (bonusHold_ != weaponHold || bonusEquip_ != weaponEquip || bonusBuild_ != buildAtk) {
    bonusHold_ = weaponHold;
    bonusEquip_ = weaponEquip;
    bonusBuild_ = buildAtk;
    // The percents are added up, not compounded: 20, 50 and 10 make 80.
    hitBonus_ = weaponHold;
    hitBonus_ += weaponEquip;
    if (buildAtk != 0) hitBonus_ += pf::BigNumber(buildAtk);
  }
  HitDamage(hitDamage_, hitScratch_, attackPower, criticalPower, doublePower, hitBonus_, critical, doubleCritical,
            atkbuffbool);
  static const std::string kNormal = "normal", kCritical1 = "critical_1", kCritical2 = "critical_2";
  FinalDamage(target->enemyDamagePos, hitDamage_, !critical ? kNormal : doubleCritical ? kCritical2 : kCritical1);
}

void SearchWarriorCtrl::FinalDamage(pf::GameObject* pos, const std::string& damagestr, const std::string& type) {
  if (!target) return;
  auto parsed = pf::BigNumber::Parse(damagestr);
  if (!parsed) {
    pf::log::Warn("FinalDamage: '{}' is not a decimal number; the hit is dropped", damagestr);
    return;
  }
  FinalDamage(pos, *parsed, type);
}

// The hit goes to the current target whatever pos is; pos is only passed on to the damage text.
void SearchWarriorCtrl::FinalDamage(pf::GameObject* pos, const pf::BigNumber& damage, const std::string& type) {
  if (!target) return;
  static const pf::BigNumber kTwo(2);
  auto* edc = EnemyDataController::instance;
  finalDamage_ = damage;
  if (edc && edc->enemyButton) {
    const pf::BigNumber& defense = edc->enemyButton->defenseValueBig;
    // Half the defence is kept and divided again only when the defence changes. A defence of 15
    // halves to 7, so a hit of 20 deals 13.
    if (halfDefenseOf_ != defense) {
      halfDefenseOf_ = defense;
      halfDefense_ = defense;
      halfDefense_ /= kTwo;
    }
    finalDamage_ -= halfDefense_;
  }
  // A hit weaker than half the defence deals nothing; it never heals.
  if (finalDamage_.sign() < 0) finalDamage_ = pf::BigNumber(0);
  target->OnDamaged(finalDamage_);
  // Most hits deal what the last one did: its text is made again only for another damage,
  // formatter or notation.
  const std::string& shortText = shownText_.Of(finalDamage_);
  if (damageListCtrl) damageListCtrl->DamageText_On(pos, shortText, type);

  if (auto* info = TestInfoManager::instance) {
    // Written over the line's own text: no new string a hit.
    auto line = [&](pf::Text* t, std::string_view caption) {
      if (!t) return;
      t->text.assign(caption);
      t->text += shortText;
    };
    if (type == "normal") line(info->PlayerText[0], "공격력 최종댐: ");
    if (type == "critical_1") line(info->PlayerText[1], "치명피해 최종댐: ");
    if (type == "critical_2") line(info->PlayerText[2], "더블치명 최종댐: ");
  }
}

void SearchWarriorCtrl::TargetDie(pf::GameObject* dietarget) {
  if (dietarget) dietarget->SetActive(false);
  diebool = false;
  if (EnemyListCtrl::instance) {
    int level = 1;
    if (auto* edc = EnemyDataController::instance; edc && edc->enemyButton) level = edc->enemyButton->level;
    // OnClickCreate gets one less than the level: 4 for level 5, and 0 when there is no enemy
    // button to ask.
    EnemyListCtrl::instance->OnClickCreate(level - 1);
  }
  if (bgScrolling1) bgScrolling1->MoveTruePlay();
  if (bgScrolling2) bgScrolling2->MoveTruePlay();
}

}  // namespace clockout
