#pragma once
// A chance upgrade (critical chance, double critical chance), in percent: each level adds 0.01 in
// single precision. Bought like an AttackButton; its levels also open the lock covers of three
// buttons. The warrior reads currentValuefloat at every hit.
#include <array>
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/widgets.h"
#include "upgrades/bulk_buy.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {

class ImageScaler;

enum class PerBtnType { CriPer = 0, DouPer = 1 };

class PercentButton : public pf::Component {
 public:
  // Levels at which the chance buttons open the covers.
  static constexpr int kUnlockLevel = 500;       // critical damage, double critical damage
  static constexpr int kDoubleChanceLevel = 2000;  // double critical chance

  PerBtnType perBtnType = PerBtnType::CriPer;  // drives the unlock rule
  std::string btnSaveName;
  float currentValuefloat = 0;  // percent
  pf::BigNumber currentCostBig;
  std::string startCurrentCost = "0";
  int level = 1;
  int maxlevel = 0;
  int percent = 0;
  pf::Text* titleText = nullptr;
  pf::Text* currentValueText = nullptr;
  pf::Text* currentCostText = nullptr;
  pf::Text* levelText = nullptr;
  bool isDownbool = false;  // held, as on AttackButton (Update runs only while held)
  std::array<pf::Color, 2> btnColorList{};
  pf::Button* upgradeBtn = nullptr;
  pf::GameObject* upgradeClear = nullptr;
  ImageScaler* imageScaler = nullptr;
  pf::GameObject* Lock = nullptr;

  void PurchaseUpgrade();
  // Buys `want` levels in one change of the store (0: as many as the gold pays for); nothing
  // when the gold does not pay for them all.
  void Purchase(int want);
  // What a press buys now, with the chooser's amount.
  LevelsPrice NextPurchase() const;
  LevelsPrice NextPurchase(const pf::BigNumber& gold) const;  // with the gold already read
  void PointerDown();
  void PointerUp();

  // The values of a fresh game: chance 0, price startCurrentCost, level 1.
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void UpdateUpgrade();
  void UpdateUI();
  pf::Routine UpdateLoop();
  void Lock_Check();

  std::string valueShown_;  // ChanceText(valueShownOf_)
  float valueShownOf_ = 0;
  bool valueMade_ = false;
  FaceShown faceShown_;
  float timer = 0;
  float waitingTime = 0;
};

}  // namespace clockout
