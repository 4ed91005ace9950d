#include "combat/enemy_button.h"

#include "combat/enemy_data_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "progression/quest_manager.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
EnemyButton::EnemyButton() : norHpconst(50), bossHpconst(51), defconst(2) {}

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

void EnemyButton::GrowOneStage() {
  norHpValueBig = Grow(norHpValueBig, norHpconst);
  bossHpValueBig = Grow(bossHpValueBig, bossHpconst);
  norGetgoldBig = Grow(norGetgoldBig, kGoldGrowth);
  bossGetgoldBig = Grow(bossGetgoldBig, kGoldGrowth);
  defenseValueBig = Grow(defenseValueBig, defconst);
}

void EnemyButton::SetLevel(int stage) {
  level = stage;
  norHpValueBig = pf::BigNumber(startnorHpValue);
  bossHpValueBig = pf::BigNumber(startbossHpValue);
  norGetgoldBig = pf::BigNumber(startnorGetgold);
  bossGetgoldBig = pf::BigNumber(startbossGetgold);
  defenseValueBig = pf::BigNumber(startdefenseValue);
  for (int i = 1; i < stage; ++i) GrowOneStage();
}

void EnemyButton::PurchaseUpgrade() {
  pf::SaveGroup clear(pf::Engine::Get().store());
  if (level >= maxLevel) {
    pf::log::Info("enemy level: stage {} is the last; the clear raises nothing", level);
    return;
  }
  level += 1;
  if (auto* edc = EnemyDataController::instance) edc->ImageCount(edc->ImageCount() >= kLastPicture ? 0 : edc->ImageCount() + 1);
  GrowOneStage();
  if (MyLevelCtrl::instance) MyLevelCtrl::instance->addcurentUpgrade();
  UpdateUI();
  if (EnemyDataController::instance) EnemyDataController::instance->SaveEnemyButton(this);
}

}  // namespace clockout
