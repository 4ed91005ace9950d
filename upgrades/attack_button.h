#pragma once
// A damage stat upgrade (attack, critical damage, double critical damage). The warrior copies
// currentValueBig every frame while it has a target.
#include <array>
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class ImageScaler;

enum class BtnType { AtkBtn = 0, CriBtn = 1, DouBtn = 2 };

class AttackButton : public pf::Component {
 public:
  BtnType btnType = BtnType::AtkBtn;
  std::string btnSaveName;
  pf::BigNumber currentValueBig;
  int startCurrentValue = 1;
  pf::BigNumber currentCostBig;
  std::string startCurrentCost = "0";
  int level = 1;
  int maxlevel = 0;
  int percent = 0;
  pf::Text* titleText = nullptr;
  pf::Text* currentValueText = nullptr;
  pf::Text* currentCostText = nullptr;
  pf::Text* levelText = nullptr;
  bool isDownbool = false;
  std::array<pf::Color, 2> btnColorList{};
  pf::Button* upgradeBtn = nullptr;
  pf::GameObject* upgradeClear = nullptr;
  ImageScaler* imageScaler = nullptr;
  pf::GameObject* Lock = nullptr;

  // The values of a fresh game: value startCurrentValue, price startCurrentCost, level 1.
  void Awake() override;
};

}  // namespace clockout
