#pragma once
// A chance upgrade (critical chance, double critical chance), in percent. The warrior reads
// currentValuefloat at every hit.
#include <array>
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class ImageScaler;

enum class PerBtnType { CriPer = 0, DouPer = 1 };

class PercentButton : public pf::Component {
 public:
  PerBtnType perBtnType = PerBtnType::CriPer;
  std::string btnSaveName;
  float currentValuefloat = 0;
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

  // The values of a fresh game: chance 0, price startCurrentCost, level 1.
  void Awake() override;
};

}  // namespace clockout
