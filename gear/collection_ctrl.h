#pragma once
// The two gear lists and which item of each is equipped.
#include <string>
#include <vector>

#include "gear/gear_info.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class WPCollectionCtrl : public pf::Component {
 public:
  static inline WPCollectionCtrl* instance = nullptr;

  std::string key;
  std::vector<WPinfo*> wpinfo;
  pf::Image* weaponPos = nullptr;
  pf::Image* weaponSlot = nullptr;
  pf::Image* WeaponSlotBg = nullptr;
  pf::SpriteRenderer* WpSprite = nullptr;

  int WeaponNumber() const;
  void WeaponNumber(int v);
  void select_ALL_false();

  void Awake() override;
  void OnDestroy() override;
};

class SHCollectionCtrl : public pf::Component {
 public:
  static inline SHCollectionCtrl* instance = nullptr;

  std::string key;
  std::vector<SHinfo*> shinfo;
  pf::Image* shieldPos = nullptr;
  pf::Image* shieldSlot = nullptr;
  pf::Image* shieldSlotBg = nullptr;
  pf::SpriteRenderer* ShSprite = nullptr;

  int ShieldNumber() const;
  void ShieldNumber(int v);
  void select_ALL_false();

  void Awake() override;
  void OnDestroy() override;
};

// The items of one kind in index order (empty when that list is not in the scene).
std::vector<GearInfo*> GearItems(PickType kind);
// The best grade owned of either kind, -1 for none.
int BestGradeOwned();
// Item `num` of a kind, or null when out of range.
GearInfo* GearItem(PickType kind, int num);
// The equipped index of a kind, as stored.
int EquippedNumber(PickType kind);

}  // namespace clockout
