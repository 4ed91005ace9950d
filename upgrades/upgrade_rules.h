#pragma once
// Rules both kinds of upgrade button share: the price growth, the chance text, the face refresh,
// the gold warning and the quest hook.
#include <array>
#include <initializer_list>
#include <string>

#include "platform/big_number.h"
#include "platform/widgets.h"
#include "upgrades/bulk_buy.h"

namespace clockout {

// How long a press must last before the button buys on every frame, and how often the face
// follows the gold (price, level and gold are all stored: it refreshes after a change only).
inline constexpr float kHoldWaitingTime = 0.5f;
inline constexpr float kFaceRefreshSeconds = 0.5f;

// The growth of one level. A purchase applies it once; loading applies it level − 1 times to the
// fresh-game values, so what a level is worth is the same whichever way it is reached.
// v + (v / 100) × percent, the division first: a price below 100 never grows.
pf::BigNumber GrowPrice(const pf::BigNumber& cost, int percent);
pf::BigNumber GrowAttackValue(const pf::BigNumber& value);  // one more point
float GrowChance(float percentValue);                       // 0.01 more, in single precision

// What a button holds at `level` (1 = a fresh game): its growth applied level − 1 times.
pf::BigNumber AttackValueAt(int startValue, int level);
float ChanceAt(int level);
pf::BigNumber PriceAt(const pf::BigNumber& startCost, int percent, int level);

// Two decimals with digit grouping, then "%": 0.01 -> "0.01%", 1234.5 -> "1,234.50%".
std::string ChanceText(float percentValue);

// The short text form of a big number (the number itself when no formatter is in the scene).
std::string ShortText(const pf::BigNumber& v);

// ShortText of the last number asked, made again only when the number or the notation changes: a
// face refreshes after nearly every change of the store, its numbers change on a purchase.
class ShortTextCache {
 public:
  const std::string& Of(const pf::BigNumber& v);

 private:
  pf::BigNumber value_;
  const void* formatter_ = nullptr;
  int notation_ = -1;  // -1: nothing made yet
  std::string text_;
};

// Puts `text` on `t` where it differs (others may have written it).
void ShowText(pf::Text* t, const std::string& text);

// The parts of the face both buttons refresh the same way.
struct UpgradeFace {
  pf::Text* currentCostText = nullptr;
  pf::Text* levelText = nullptr;
  pf::Button* upgradeBtn = nullptr;
  pf::GameObject* upgradeClear = nullptr;
  const std::array<pf::Color, 2>* btnColorList = nullptr;
};
// What a face's texts were made from, kept by its button.
struct FaceShown {
  ShortTextCache cost;
  int level = -1, levels = -1;
  std::string levelText;
};
// The price of what a press buys, "Lv n" (with "+k" when a press buys k > 1 levels), the buy
// button's state and tint by `gold` (nothing without a wallet), and the finished marker at the
// last level (never hidden again).
void RefreshFace(const UpgradeFace& face, FaceShown& shown, const LevelsPrice& next, int level, int maxlevel,
                 const pf::BigNumber* gold);

// "Not enough gold." on the warning strip.
void WarnNotEnoughGold();

// Calls the quest hook once for each word the current quest type contains, testing each word
// again right before its call.
void QuestHook(std::initializer_list<const char*> words);

}  // namespace clockout
