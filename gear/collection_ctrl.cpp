/*
 * Two parallel controllers hold the weapon and shield lists, and the free functions pick between
 * them by PickType. The equipped index isn't cached: each read and write goes to the store under a
 * name that ends in key. Awake sets both key and instance, so it must have run before the lookups
 * give anything real; without a controller they return an empty list, null or 0.
 */
#include "gear/collection_ctrl.h"

#include <algorithm>

#include "platform/engine.h"

namespace clockout {

void WPCollectionCtrl::Awake() {
  key = pf::Engine::Get().app().productName;
  instance = this;
}
void WPCollectionCtrl::OnDestroy() {
  // Only the registered object clears the pointer, so destroying an older copy leaves a newer one
  // registered.
  if (instance == this) instance = nullptr;
}
int WPCollectionCtrl::WeaponNumber() const { return pf::Engine::Get().store().GetInt("WeaponNumber_" + key, 0); }
void WPCollectionCtrl::WeaponNumber(int v) { pf::Engine::Get().store().SetInt("WeaponNumber_" + key, v); }
void WPCollectionCtrl::select_ALL_false() {
  // The list's entries must not be null; only their select marker may be.
  for (WPinfo* w : wpinfo)
    if (w->select) w->select->SetActive(false);
}

void SHCollectionCtrl::Awake() {
  key = pf::Engine::Get().app().productName;
  instance = this;
}
void SHCollectionCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}
int SHCollectionCtrl::ShieldNumber() const { return pf::Engine::Get().store().GetInt("ShieldNumber_" + key, 0); }
void SHCollectionCtrl::ShieldNumber(int v) { pf::Engine::Get().store().SetInt("ShieldNumber_" + key, v); }
void SHCollectionCtrl::select_ALL_false() {
  for (SHinfo* s : shinfo)
    if (s->select) s->select->SetActive(false);
}

// The result is a new vector because the lists hold derived pointers. Changing it leaves the
// controller's list alone, but the items are shared.
std::vector<GearInfo*> GearItems(PickType kind) {
  std::vector<GearInfo*> out;
  if (kind == PickType::pick_wp) {
    if (auto* c = WPCollectionCtrl::instance) out.assign(c->wpinfo.begin(), c->wpinfo.end());
  } else if (auto* c = SHCollectionCtrl::instance) {
    out.assign(c->shinfo.begin(), c->shinfo.end());
  }
  return out;
}

int BestGradeOwned() {
  int best = -1;
  for (PickType kind : {PickType::pick_wp, PickType::pick_sh})
    for (GearInfo* item : GearItems(kind))
      if (item->isPurchased) best = std::max(best, item->grade());
  return best;
}

GearInfo* GearItem(PickType kind, int num) {
  if (num < 0) return nullptr;
  if (kind == PickType::pick_wp) {
    auto* c = WPCollectionCtrl::instance;
    return c && num < static_cast<int>(c->wpinfo.size()) ? c->wpinfo[num] : nullptr;
  }
  auto* c = SHCollectionCtrl::instance;
  return c && num < static_cast<int>(c->shinfo.size()) ? c->shinfo[num] : nullptr;
}

// The stored index isn't range checked here; GearItem does that. A 0 can mean item 0 or no
// controller.
int EquippedNumber(PickType kind) {
  if (kind == PickType::pick_wp) return WPCollectionCtrl::instance ? WPCollectionCtrl::instance->WeaponNumber() : 0;
  return SHCollectionCtrl::instance ? SHCollectionCtrl::instance->ShieldNumber() : 0;
}

}  // namespace clockout
