#include "combat/enemy_data_controller.h"

#include "combat/enemy_button.h"
#include "core/test_info_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }

// A stored number that does not read back (edited or foreign) falls back to the start value, and
// is logged; the stored text itself is left alone until the next save.
pf::BigNumber ReadBig(const std::string& key, int start) {
  std::string def = std::to_string(start);
  std::string text = Store().GetString(key, def);
  if (auto v = pf::BigNumber::Parse(text)) return *v;
  pf::log::Warn("'{}' holds '{}', not a decimal number; using {}", key, text, def);
  return pf::BigNumber(start);
}
}  // namespace

void EnemyDataController::Awake() {
  instance = this;
  key = pf::Engine::Get().app().productName;
}

void EnemyDataController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int EnemyDataController::ImageCount() const { return Store().GetInt("BossImageCount_" + key, 0); }
void EnemyDataController::ImageCount(int value) { Store().SetInt("BossImageCount_" + key, value); }
float EnemyDataController::BossTimer() const { return Store().GetFloat("BossTimer_" + key, 5.0f); }
void EnemyDataController::BossTimer(float value) { Store().SetFloat("BossTimer_" + key, value); }
int EnemyDataController::OfflineReward() const { return Store().GetInt("OfflineReward_" + key, 50); }
void EnemyDataController::OfflineReward(int value) { Store().SetInt("OfflineReward_" + key, value); }

void EnemyDataController::LoadEnemyButton(EnemyButton* b) {
  if (!b) return;
  const std::string k = b->btnSaveName + key;
  b->level = Store().GetInt(k + "_level", 1);
  b->norHpValueBig = ReadBig(k + "_norHpValue", b->startnorHpValue);
  b->bossHpValueBig = ReadBig(k + "_bossHpValue", b->startbossHpValue);
  b->norGetgoldBig = ReadBig(k + "_norGetgold", b->startnorGetgold);
  b->bossGetgoldBig = ReadBig(k + "_bossGetgold", b->startbossGetgold);
  b->defenseValueBig = ReadBig(k + "_defenseValue", b->startdefenseValue);
}

void EnemyDataController::SaveEnemyButton(EnemyButton* b) {
  if (!b) return;
  const std::string k = b->btnSaveName + key;
  Store().SetInt(k + "_level", b->level);
  Store().SetString(k + "_norHpValue", b->norHpValueBig.ToString());
  Store().SetString(k + "_bossHpValue", b->bossHpValueBig.ToString());
  Store().SetString(k + "_norGetgold", b->norGetgoldBig.ToString());
  Store().SetString(k + "_bossGetgold", b->bossGetgoldBig.ToString());
  Store().SetString(k + "_defenseValue", b->defenseValueBig.ToString());
}

void EnemyDataController::BossClearPanel_Call() {
  if (enemyButton) enemyButton->PurchaseUpgrade();
  if (BossHpbar) BossHpbar->SetActive(false);
  if (BossClearPanel) BossClearPanel->SetActive(true);
}

}  // namespace clockout

namespace clockout {

void EnemyDataController::TestInfoPanel_Load() {
  auto* info = TestInfoManager::instance;
  if (!info || !enemyButton) return;
  auto set = [](pf::Text* line, const std::string& text) {
    if (line) line->text = text;
  };
  set(info->CommonText[0], "공통 방어력: " + enemyButton->defenseValueBig.ToString());
  if (MyLevelCtrl::instance) set(info->CommonText[1], "경험치획득: " + MyLevelCtrl::instance->addcurrent.ToString());
  set(info->EnemyText[0], "일반체력: " + enemyButton->norHpValueBig.ToString());
  set(info->BossText[0], "보스체력: " + enemyButton->bossHpValueBig.ToString());
}

}  // namespace clockout
