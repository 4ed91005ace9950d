/*
 * Holds the enemy values of the current stage and raises them by fixed percentages at a stage
 * clear. Start fills them through EnemyDataController; PurchaseUpgrade grows them, moves on to the
 * next picture and hands them back for storing.
 */
#include "combat/enemy_button.h"

#include "combat/enemy_data_controller.h"
#include "platform/engine.h"
#include "progression/quest_manager.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
namespace {
constexpr int kGoldGrowth = 80;  // percent per stage, both kinds of gold
constexpr int kLastPicture = 29;
}  // namespace

EnemyButton::EnemyButton() : norHpconst(50), bossHpconst(51), defconst(2) {}

// Whole-number division drops the part below 100: 250 at 50 percent grows by 2 × 50 to 350, and a
// value under 100 does not grow.
pf::BigNumber EnemyButton::Grow(const pf::BigNumber& v, int k) { return v + (v / pf::BigNumber(100)) * pf::BigNumber(k); }

void EnemyButton::Start() {
  if (EnemyDataController::instance) EnemyDataController::instance->LoadEnemyButton(this);
  UpdateUI();
}

void EnemyButton::UpdateUI() {
  if (auto* edc = EnemyDataController::instance; edc && edc->stageLevelText)
    edc->stageLevelText->text = "Stage " + std::to_string(level);
  if (auto* q = QuestManager::instance; q && q->QuestTypeStr.find("stage") != std::string::npos) q->Addcurrent();
}

void EnemyButton::PurchaseUpgrade() {
  // The group stays open to the end of the method, so it spans both the picture count and the
  // level's six keys.
  pf::SaveGroup clear(pf::Engine::Get().store());
  level += 1;
  if (auto* edc = EnemyDataController::instance) edc->ImageCount(edc->ImageCount() >= kLastPicture ? 0 : edc->ImageCount() + 1);
  norHpValueBig = Grow(norHpValueBig, norHpconst);
  bossHpValueBig = Grow(bossHpValueBig, bossHpconst);
  norGetgoldBig = Grow(norGetgoldBig, kGoldGrowth);
  bossGetgoldBig = Grow(bossGetgoldBig, kGoldGrowth);
  defenseValueBig = Grow(defenseValueBig, defconst);
  if (MyLevelCtrl::instance) MyLevelCtrl::instance->addcurentUpgrade();
  UpdateUI();
  if (EnemyDataController::instance) EnemyDataController::instance->SaveEnemyButton(this);
}

}  // namespace clockout
