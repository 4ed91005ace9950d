#pragma once
// The wallet: gold (a big number) and gems, kept only in the store under keys built from the
// save prefix. Every read goes to the store and every write goes to it at once.
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"

namespace clockout {

class AttackButton;
class MyLevelCtrl;
class PercentButton;

class DataController : public pf::Component {
 public:
  DataController();

  std::string key;  // the save prefix

  // The wallet in use: the remembered one, else the scene's, else one made on an object
  // "DataCountroller".
  static DataController* Instance();

  pf::BigNumber gold() const;
  void gold(const pf::BigNumber& value);
  // The gold as decimal text, without printing the number again when the store holds its text.
  std::string goldText() const;
  int Dia() const;
  void Dia(int value);

  std::string GoldKey() const { return "Gold" + key; }
  std::string DiaKey() const { return "DiaCount_" + key; }

  // The player level's four keys: myname + prefix + "_level", "_max", "_current", "_addcurrent".
  // An unreadable or impossible stored value reads as the fresh-game value and is logged.
  void LoadMyLevel(MyLevelCtrl* level);
  void SaveMyLevel(MyLevelCtrl* level);

  // An upgrade button's three keys: btnSaveName + prefix + "_level", "_value", "_cost". A stored
  // value that cannot be read (not a number, negative, a level below 1) reads as the fresh-game
  // value and is logged; the store keeps it until the next purchase replaces it.
  void LoadAttackButton(AttackButton* button);
  void SaveAttackButton(AttackButton* button);
  void LoadPercentButton(PercentButton* button);
  void SavePercentButton(PercentButton* button);

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline DataController* instance_ = nullptr;
};

}  // namespace clockout
