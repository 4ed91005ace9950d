#pragma once
// The player level: one step of experience per kill, a level-up when the need is reached.
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class MyLevelCtrl : public pf::Component {
 public:
  static inline MyLevelCtrl* instance = nullptr;

  pf::Slider* slider = nullptr;  // 0 to 100
  int level = 1;
  pf::BigNumber addcurrent;
  pf::BigNumber current;
  pf::BigNumber max;
  int startaddcurrent = 0;
  int startMax = 1000;
  std::string myname;
  pf::Text* levelText = nullptr;
  pf::Text* expText = nullptr;
  pf::Text* LevelUpText = nullptr;
  pf::GameObject* LevelUpPanel = nullptr;
  pf::BigNumber Bigvalue;
  std::string Bigvaluestring;

  // The experience of one kill; levels up at most once.
  void PurchaseExp();
  // Every later kill is worth a quarter more (truncating).
  void addcurentUpgrade();
  void UpdateUpgrade();
  void UpdateUI();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // myname + prefix + "_level", "_max", "_current", "_addcurrent".
  void Load();
  void Save();
};

}  // namespace clockout
