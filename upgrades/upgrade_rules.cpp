/*
 * Computes what upgrade levels cost and are worth, and draws the result on a button's row. The
 * functions that take a level replay the single growth steps from the starting value, because
 * truncated prices and rounded floats would come out differently from a closed formula. The
 * drawing side keeps finished texts in state owned by the button, so they are formatted again only
 * when their inputs change.
 */
#include "upgrades/upgrade_rules.h"

#include <fmt/format.h>

#include <cmath>

#include "core/big_integer_ctrl_global.h"
#include "core/data_controller.h"
#include "presentation/Language_Ctrl.h"
#include "progression/quest_manager.h"

namespace clockout {

pf::BigNumber GrowPrice(const pf::BigNumber& cost, int percent) {
  // With 1234 at 7 percent, 1234 / 100 gives 12 and 12 × 7 adds 84, making 1318; multiplying first
  // would add 86.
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
  // Commas go in from right to left, so the positions still to come stay valid: 1234567.00 gets
  // one at 4, then one at 1. Leaving the sign out of the count keeps -123.00 from becoming
  // -,123.00.
  if (std::isfinite(percentValue))
    for (size_t at = point; at > intStart + 3; at -= 3) digits.insert(at - 3, ",");
  return digits + "%";
}

std::string ShortText(const pf::BigNumber& v) {
  const std::string text = v.ToString();
  if (auto* fmt = BigIntegerCtrl_global::bigInteger) return fmt->ChangeMoney(text);
  return text;
}

const std::string& ShortTextCache::Of(const pf::BigNumber& v) {
  const BigIntegerCtrl_global* f = BigIntegerCtrl_global::bigInteger;
  // kNotationCount stands for having no formatter. It differs from the initial -1, so the first
  // call makes a text even for a number equal to the default value_.
  const int notation = f ? static_cast<int>(f->notation()) : kNotationCount;
  if (notation_ != notation || formatter_ != f || !(value_ == v)) {
    text_ = ShortText(v);
    value_ = v;
    formatter_ = f;
    notation_ = notation;
  }
  return text_;
}

void ShowText(pf::Text* t, const std::string& text) {
  if (t && t->text != text) t->text = text;
}

void RefreshFace(const UpgradeFace& face, FaceShown& shown, const LevelsPrice& next, int level, int maxlevel,
                 const pf::BigNumber* gold) {
  if (face.currentCostText) ShowText(face.currentCostText, shown.cost.Of(next.cost));
  if (face.levelText) {
    const int levels = next.levels > 1 ? next.levels : 1;
    if (shown.level != level || shown.levels != levels) {
      shown.levelText = levels > 1 ? fmt::format("Lv {} +{}", level, levels) : "Lv " + std::to_string(level);
      shown.level = level;
      shown.levels = levels;
    }
    ShowText(face.levelText, shown.levelText);
  }
  // A null gold counts as not affordable even at price 0, which a gold of 0 would still pay.
  const bool affordable = gold && *gold >= next.cost;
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
    // The word may sit anywhere in the type, and its case must match.
    if (quests && quests->QuestTypeStr.find(word) != std::string::npos) quests->Addcurrent();
  }
}

}  // namespace clockout
