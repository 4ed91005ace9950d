#include "upgrades/upgrade_rules.h"

#include <fmt/format.h>

#include <cmath>

#include "core/big_integer_ctrl_global.h"
#include "core/data_controller.h"
#include "presentation/Language_Ctrl.h"
#include "progression/quest_manager.h"

namespace clockout {

pf::BigNumber GrowPrice(const pf::BigNumber& cost, int percent) {
  return cost + (cost / pf::BigNumber(100)) * pf::BigNumber(percent);
}

pf::BigNumber GrowAttackValue(const pf::BigNumber& value) { return value + pf::BigNumber(1); }

float GrowChance(float percentValue) { return percentValue + 0.01f; }

pf::BigNumber AttackValueAt(int startValue, int level) {
  pf::BigNumber v(startValue);
  for (int i = 1; i < level; ++i) v = GrowAttackValue(v);
  return v;
}

float ChanceAt(int level) {
  float v = 0;  // summed steps, not level × 0.01: that is what the purchases add up to
  for (int i = 1; i < level; ++i) v = GrowChance(v);
  return v;
}

pf::BigNumber PriceAt(const pf::BigNumber& startCost, int percent, int level) {
  pf::BigNumber v = startCost;
  for (int i = 1; i < level; ++i) v = GrowPrice(v, percent);
  return v;
}

std::string ChanceText(float percentValue) {
  std::string digits = fmt::format("{:.2f}", static_cast<double>(percentValue));
  const bool negative = !digits.empty() && digits[0] == '-';
  const size_t intStart = negative ? 1 : 0;
  size_t point = digits.find('.');
  if (point == std::string::npos) point = digits.size();
  if (std::isfinite(percentValue))
    for (size_t at = point; at > intStart + 3; at -= 3) digits.insert(at - 3, ",");
  return digits + "%";
}

std::string ShortText(const pf::BigNumber& v) {
  const std::string text = v.ToString();
  if (auto* fmt = BigIntegerCtrl_global::bigInteger) return fmt->ChangeMoney(text);
  return text;
}

void RefreshFace(const UpgradeFace& face, const LevelsPrice& next, int level, int maxlevel) {
  if (face.currentCostText) face.currentCostText->text = ShortText(next.cost);
  if (face.levelText)
    face.levelText->text = next.levels > 1 ? fmt::format("Lv {} +{}", level, next.levels) : "Lv " + std::to_string(level);
  DataController* wallet = DataController::Instance();
  const bool affordable = wallet && wallet->gold() >= next.cost;
  if (face.upgradeBtn) {
    face.upgradeBtn->interactable = affordable;
    if (face.btnColorList)
      if (pf::Graphic* g = face.upgradeBtn->Target()) g->color = (*face.btnColorList)[affordable ? 0 : 1];
  }
  if (level >= maxlevel && face.upgradeClear) face.upgradeClear->SetActive(true);
}

void WarnNotEnoughGold() {
  if (auto* lang = Language_Ctrl::instance) lang->WarningbarMessageOn(0);
}

void QuestHook(std::initializer_list<const char*> words) {
  for (const char* word : words) {
    QuestManager* quests = QuestManager::instance;
    if (quests && quests->QuestTypeStr.find(word) != std::string::npos) quests->Addcurrent();
  }
}

}  // namespace clockout
