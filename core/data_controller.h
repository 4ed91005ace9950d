#pragma once
// The wallet: gold (a big number) and gems, kept only in the store under keys built from the
// save prefix. Every read goes to the store and every write goes to it at once.
#include <string>
#include <string_view>

#include "core/save_key.h"
#include "platform/big_number.h"
#include "platform/object.h"

namespace clockout {

class AttackButton;
class MyLevelCtrl;
class PercentButton;

// A stored level: absent reads 1; outside 1..maxLevel reads as the nearer end and is logged.
int ReadLevel(std::string_view what, const std::string& key, int maxLevel);
// Logs a stored value that is present but not `expected`, the value its level gives.
void CheckDerived(std::string_view what, const std::string& key, const std::string& expected);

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

  const pf::StoreKey& GoldKey() const { return goldKey_.Of(key); }
  const pf::StoreKey& DiaKey() const { return diaKey_.Of(key); }

  // The player level's four keys: myname + prefix + "_level", "_max", "_current", "_addcurrent".
  // The need ("_max") is rebuilt from the level, the experience per kill ("_addcurrent") from the
  // stage. An unreadable or impossible stored experience reads 0; all are logged.
  void LoadMyLevel(MyLevelCtrl* level);
  void SaveMyLevel(MyLevelCtrl* level);

  // An upgrade button's three keys: btnSaveName + prefix + "_level", "_value", "_cost". The value
  // and the price follow from the level and the scene values and are rebuilt from it; a stored
  // value or price that is unreadable or differs is logged and kept in the store until the next
  // purchase replaces it. A level outside 1..maxlevel reads as the nearest of the two.
  void LoadAttackButton(AttackButton* button);
  void SaveAttackButton(AttackButton* button);
  void LoadPercentButton(PercentButton* button);
  void SavePercentButton(PercentButton* button);

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline DataController* instance_ = nullptr;
  SaveKey goldKey_{"Gold"}, diaKey_{"DiaCount_"};
  // The player level's, written at every kill.
  SaveKey levelKey_{"", "_level"}, maxKey_{"", "_max"}, currentKey_{"", "_current"}, addKey_{"", "_addcurrent"},
      waitingKey_{"", "_rewardsWaiting"};
};

}  // namespace clockout
