#pragma once
// Rules both kinds of upgrade button share: the price growth, the chance text, the face refresh,
// the gold warning and the quest hook.
#include <array>
#include <initializer_list>
#include <string>

#include "platform/big_number.h"
#include "platform/widgets.h"

namespace clockout {

// How long a press must last before the button buys on every frame, and how often the face
// follows the gold.
inline constexpr float kHoldWaitingTime = 0.5f;
inline constexpr float kFaceRefreshSeconds = 0.5f;

// v + (v / 100) × percent, the division first: a price below 100 never grows.
pf::BigNumber GrowPrice(const pf::BigNumber& cost, int percent);

// Two decimals with digit grouping, then "%": 0.01 -> "0.01%", 1234.5 -> "1,234.50%".
std::string ChanceText(float percentValue);

// The short text form of a big number (the number itself when no formatter is in the scene).
std::string ShortText(const pf::BigNumber& v);

// The parts of the face both buttons refresh the same way.
struct UpgradeFace {
  pf::Text* currentCostText = nullptr;
  pf::Text* levelText = nullptr;
  pf::Button* upgradeBtn = nullptr;
  pf::GameObject* upgradeClear = nullptr;
  const std::array<pf::Color, 2>* btnColorList = nullptr;
};
// Price, "Lv n", the buy button's state and tint by the gold, and the finished marker at the
// last level (never hidden again).
void RefreshFace(const UpgradeFace& face, const pf::BigNumber& cost, int level, int maxlevel);

// "Not enough gold." on the warning strip.
void WarnNotEnoughGold();

// Calls the quest hook once for each word the current quest type contains, testing each word
// again right before its call.
void QuestHook(std::initializer_list<const char*> words);

}  // namespace clockout
