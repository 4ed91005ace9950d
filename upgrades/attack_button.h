#pragma once
// A damage stat upgrade (attack, critical damage, double critical damage). A tap on the buy
// button buys one level; a hold longer than half a second buys one level every frame until
// release. The warrior copies currentValueBig every frame while it has a target.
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

enum class BtnType { AtkBtn = 0, CriBtn = 1, DouBtn = 2 };

class AttackButton : public pf::Component {
 public:
  BtnType btnType = BtnType::AtkBtn;  // informational
  std::string btnSaveName;            // this button's part of its save keys
  pf::BigNumber currentValueBig;
  int startCurrentValue = 1;
  pf::BigNumber currentCostBig;
  std::string startCurrentCost = "0";  // decimal text
  int level = 1;
  int maxlevel = 0;
  int percent = 0;  // price growth per level
  pf::Text* titleText = nullptr;
  pf::Text* currentValueText = nullptr;
  pf::Text* currentCostText = nullptr;
  pf::Text* levelText = nullptr;
  bool isDownbool = false;  // the buy button is held; the hold is counted in Update, which runs
                            // only from a press until the frame after the release
  std::array<pf::Color, 2> btnColorList{};  // [0] affordable, [1] not
  pf::Button* upgradeBtn = nullptr;
  pf::GameObject* upgradeClear = nullptr;  // shown once the last level is reached
  ImageScaler* imageScaler = nullptr;
  pf::GameObject* Lock = nullptr;  // the cover; only the chance buttons' unlock rule hides it

  // Buys one level (the buy button's click).
  void PurchaseUpgrade();
  // Buys `want` levels in one change of the store (0: as many as the gold pays for); nothing
  // when the gold does not pay for them all.
  void Purchase(int want);
  // What a press buys now, with the chooser's amount.
  LevelsPrice NextPurchase() const;
  LevelsPrice NextPurchase(const pf::BigNumber& gold) const;  // with the gold already read
  // The buy button's press and release: a press on a usable button starts a hold.
  void PointerDown();
  void PointerUp();

  // The values of a fresh game until the stored ones are loaded on the first frame.
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void UpdateUpgrade();
  void UpdateUI();
  pf::Routine UpdateLoop();

  ShortTextCache valueShown_;
  FaceShown faceShown_;
  float timer = 0;        // how long the present hold has lasted
  float waitingTime = 0;  // how long a hold lasts before it repeats
};

}  // namespace clockout
