#pragma once
// The story pages at the very first start; the enemies start when they end. Watched again from
// the options panel.
#include <string>
#include <vector>

#include "platform/object.h"

namespace clockout {

class WeaponTableLoad;

class PrologueCtrl : public pf::Component {
 public:
  pf::GameObject* ProloguePanel = nullptr;
  std::vector<pf::GameObject*> Prologue;  // the pages in reading order
  // Shares the "enemies started" flag of the start-up sequence.
  WeaponTableLoad* weaponTableLoad = nullptr;

  int prologueClear() const;
  void prologueClear(int v);

  void PrologueStart();
  void OnClickBtn_Next();
  int page() const { return count; }

  void Awake() override;
  void Start() override;

 private:
  std::string key;
  int count = 0;
};

}  // namespace clockout
