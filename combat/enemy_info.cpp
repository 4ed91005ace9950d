/*
 * Carries one enemy from full HP to its payout. EnemyInfoStart loads the HP of the current stage
 * and resets the pose and the tag, so it has to run each time the enemy enters a fight. OnDamaged
 * takes HP off, starts the flinch, pays out on the blow that brings HP to 0 or less, and redraws
 * the bar. Normal enemies and the boss share this path but differ in HP, rest pose, gold base and
 * what their death sets off in EnemyDataController.
 */
#include "combat/enemy_info.h"

#include <string_view>

#include "board/build_data_controller.h"
#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/enemy_move.h"
#include "combat/search_warrior_ctrl.h"
#include "core/coins_manager.h"
#include "core/test_info_manager.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "progression/quest_manager.h"

namespace clockout {
namespace {
constexpr pf::Vec3 kUnit{1, 1, 1};
constexpr pf::Vec3 kFlinchScale{0.95f, 0.95f, 0.95f};
constexpr pf::Vec3 kNormalSpriteScale{0.8f, 0.8f, 0.8f};
constexpr pf::Vec3 kNormalSpritePos{0, -0.08f, 0};
constexpr float kFlinchShift = 0.05f;
constexpr float kFlinchSeconds = 0.05f;

EnemyButton* Level() {
  auto* edc = EnemyDataController::instance;
  return edc ? edc->enemyButton : nullptr;
}

// caption and number written over the line's own text.
void SetLine(pf::Text* line, std::string_view caption, const pf::BigNumber& number) {
  if (!line) return;
  line->text.assign(caption);
  number.AppendDecimal(line->text);
}
void SetLine(pf::Text* line, std::string_view caption, std::string_view digits) {
  if (!line) return;
  line->text.assign(caption);
  line->text += digits;
}
}  // namespace

// Dividing first drops the remainder: base 250 at 30 percent gives 2 × 30 = 60, so 310 gold, or
// 930 with the buff; a base under 100 earns no bonus. scratch must be an object of its own, since
// it is overwritten while base and bonusPercent are still to be read.
void EnemyInfo::KillGold(pf::BigNumber& gold, pf::BigNumber& scratch, const pf::BigNumber& base,
                         const pf::BigNumber& bonusPercent, bool goldbuff) {
  static const pf::BigNumber kHundred(100), kThree(3);
  scratch = base;
  scratch /= kHundred;
  scratch *= bonusPercent;
  gold = base;
  gold += scratch;
  if (goldbuff) gold *= kThree;
}

pf::Vec3 EnemyInfo::RestSpritePos() const {
  return enemyType == EnemyType::Normal ? kNormalSpritePos : bossSpritePos;
}

void EnemyInfo::OnDisable() {
  transform().localScale = kUnit;
  if (spriteObj) spriteObj->transform.localPosition = RestSpritePos();
}

void EnemyInfo::EnemyInfoStart() {
  transform().localScale = kUnit;
  EnemyButton* lv = Level();
  if (enemyType == EnemyType::Normal) {
    // With no enemy level to read, the HP is 0, and OnDamaged then passes over each hit without a
    // flinch or a payout.
    max = lv ? lv->norHpValueBig : pf::BigNumber(0);
    if (spriteObj) {
      spriteObj->transform.localScale = kNormalSpriteScale;
      spriteObj->transform.localPosition = kNormalSpritePos;
    }
  } else {
    max = lv ? lv->bossHpValueBig : pf::BigNumber(0);
  }
  current = max;
  UpdateUI();
  // The warrior tags it "Enemy" once it has taken it as target.
  gameObject->tag = "Untagged";
  if (auto* b = box()) b->SetEnabled(true);
}

pf::BoxCollider* EnemyInfo::box() {
  // Only a found collider is kept; while there is none, each call searches again and returns null.
  if (!box_) box_ = gameObject->GetComponent<pf::BoxCollider>();
  return box_;
}

EnemyMove* EnemyInfo::mover() {
  if (!mover_) mover_ = gameObject->GetComponent<EnemyMove>();
  return mover_;
}

void EnemyInfo::UpdateUI() {
  Bigvalue.SetPercentOf(current, max);
  if (!slider) return;
  slider->minValue = 0;
  slider->maxValue = 100;
  // A killing blow's negative percentage (or a huge one) lands on the bar's ends.
  mpz_srcptr v = Bigvalue.raw().get_mpz_t();
  // The fit is tested first because mpz_get_si would return only the low bits of a larger number.
  // What does not fit is judged by its sign, the rest is clamped: -40 shows as 0.
  long pct = mpz_fits_slong_p(v) ? mpz_get_si(v) : Bigvalue.sign() < 0 ? 0 : 100;
  if (pct < 0) pct = 0;
  if (pct > 100) pct = 100;
  slider->SetValueWithoutNotify(static_cast<float>(pct));
}

void EnemyInfo::OnDamaged(const std::string& power) {
  auto hit = pf::BigNumber::Parse(power);
  if (!hit && current.sign() > 0) pf::log::Warn("OnDamaged: '{}' is not a decimal number; no damage", power);
  // Unreadable text becomes a hit of 0 and not an early return, so a living enemy still flinches
  // and the bar is redrawn.
  OnDamaged(hit ? *hit : pf::BigNumber(0));
}

void EnemyInfo::OnDamaged(const pf::BigNumber& power) {
  // This test keeps the payout to one per life: after the killing blow current is 0 or less, so
  // further hits only reach UpdateUI.
  if (current.sign() > 0) {
    current -= power;
    DamageScale();
    if (current.sign() <= 0) {
      auto* warrior = SearchWarriorCtrl::instance;
      auto* build = BuildDataController::instance;
      static const pf::BigNumber kNone;
      // The kill's numbers are worked in storage kept from kill to kill.
      killBonus_ = pf::BigNumber(build ? build->buildGold : 0);
      // The percentages are summed, not compounded: 20 from buildings, 5 from shieldHold and 10
      // from shieldEquip make 35.
      if (warrior) {
        killBonus_ += warrior->shieldHold;
        killBonus_ += warrior->shieldEquip;
      }
      bool goldbuff = warrior && warrior->goldbuffbool;
      EnemyButton* lv = Level();
      auto* edc = EnemyDataController::instance;
      auto* info = TestInfoManager::instance;
      if (enemyType == EnemyType::Normal) {
        // OnClickbtn_BossCall hid this button; a normal kill brings it back, so the next boss call
        // has to wait for one.
        if (edc && edc->BossBtn && !edc->BossBtn->activeSelf()) edc->BossBtn->SetActive(true);
        const pf::BigNumber& base = lv ? lv->norGetgoldBig : kNone;
        KillGold(killGold_, killScratch_, base, killBonus_, goldbuff);
        killGoldText_.clear();
        killGold_.AppendDecimal(killGoldText_);
        if (info) {
          SetLine(info->EnemyText[1], "일반기본골드: ", base);
          SetLine(info->EnemyText[2], "일반골드획득: ", killGoldText_);
        }
      } else {
        // Paid from the stage being cleared, before it rises.
        const pf::BigNumber& base = lv ? lv->bossGetgoldBig : kNone;
        KillGold(killGold_, killScratch_, base, killBonus_, goldbuff);
        killGoldText_.clear();
        killGold_.AppendDecimal(killGoldText_);
        if (info) {
          SetLine(info->BossText[1], "보스기본골드: ", base);
          SetLine(info->BossText[2], "보스골드획득: ", killGoldText_);
        }
        // This call changes the very number that base refers to. The drop below is unaffected,
        // because killGold_ and its text already hold the cleared stage's sum.
        if (edc) edc->BossClearPanel_Call();
      }
      if (CoinsManager::instance) CoinsManager::instance->DropGold(3, killGold_, killGoldText_, enemyGoldPos, 0.2f);
      // Both kinds of enemy count towards a quest whose type contains "enemy".
      if (auto* quests = QuestManager::instance; quests && quests->QuestTypeStr.find("enemy") != std::string::npos) {
        quests->currentEnemy(quests->currentEnemy() + 1);
        quests->Addcurrent();
      }
    }
  }
  UpdateUI();
}

// The pose is set from the rest position, not added to the present one, so quick hits do not push
// the sprite further: a normal enemy's x is 0.05 after one hit or after five.
void EnemyInfo::DamageScale() {
  transform().localScale = kFlinchScale;
  if (spriteObj) spriteObj->transform.localPosition = RestSpritePos() + pf::Vec3{kFlinchShift, 0, 0};
  StartCoroutine(DamageScaleDelay());
}

pf::Routine EnemyInfo::DamageScaleDelay() {
  co_await pf::WaitSeconds{kFlinchSeconds};
  transform().localScale = kUnit;
  if (spriteObj) spriteObj->transform.localPosition = RestSpritePos();
}

}  // namespace clockout
