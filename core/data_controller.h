#pragma once
// The wallet: gold (a big number) and gems, kept only in the store under keys built from the
// save prefix. Every read goes to the store and every write goes to it at once.
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"

namespace clockout {

class DataController : public pf::Component {
 public:
  DataController();

  std::string key;  // the save prefix

  // The wallet in use: the remembered one, else the scene's, else one made on an object
  // "DataCountroller".
  static DataController* Instance();

  pf::BigNumber gold() const;
  void gold(const pf::BigNumber& value);
  int Dia() const;
  void Dia(int value);

  std::string GoldKey() const { return "Gold" + key; }
  std::string DiaKey() const { return "DiaCount_" + key; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline DataController* instance_ = nullptr;
  mutable std::string reportedBadGold_;  // the unreadable text already logged, to log it once
};

}  // namespace clockout
