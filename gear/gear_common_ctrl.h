#pragma once
// The equip button, the pictures of the equipped items, and the gear bonuses handed to the fight.
#include "gear/gear_types.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class GearCommonCtrl : public pf::Component {
 public:
  static inline GearCommonCtrl* instance = nullptr;

  pf::Button* AllUpgradeBtn_WP = nullptr;
  pf::Button* AllUpgradeBtn_SH = nullptr;
  pf::Button* EquipBtn = nullptr;

  // An owned item was selected: it becomes the equip candidate of its own kind.
  void SelectNumber(int num, PickType kind);
  void SelectNumber(int num);  // of the current kind
  void OnClickBtn_Equip();
  void EquipSprite_Load(int num);  // of the current kind
  void EquipSprite_Load(int num, PickType kind);
  void TotalAtkPer_Load();  // of the current kind
  void TotalAtkPer_Load(PickType kind);

  int number() const { return number_; }
  PickType numberKind() const { return numberKind_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  int number_ = 0;
  PickType numberKind_ = PickType::pick_wp;
};

}  // namespace clockout
