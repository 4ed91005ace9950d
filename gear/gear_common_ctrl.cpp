/*
 * Selecting an item only remembers it as a candidate, by index and kind. The equip button then
 * stores the index, swaps the pictures and recomputes the bonuses, which are summed afresh from
 * the whole list and handed to the fight and the bar. Overloads without a kind use the one picked
 * in PickCollectionCtrl, or weapons if there is none.
 */
#include "gear/gear_common_ctrl.h"

#include "combat/search_warrior_ctrl.h"
#include "gear/collection_ctrl.h"
#include "gear/gear_data_controller.h"
#include "gear/pick_collection_ctrl.h"
#include "platform/engine.h"
#include "presentation/Language_Ctrl.h"

namespace clockout {
namespace {

PickType CurrentKind() {
  return PickCollectionCtrl::instance ? PickCollectionCtrl::instance->pickType : PickType::pick_wp;
}

void CopyPicture(pf::Image* to, const GearInfo& item) {
  // An item without a picture leaves the previous one in place.
  if (to && item.image) to->sprite = item.image->sprite;
}

}  // namespace

void GearCommonCtrl::Awake() { instance = this; }
void GearCommonCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GearCommonCtrl::SelectNumber(int num) { SelectNumber(num, CurrentKind()); }

void GearCommonCtrl::SelectNumber(int num, PickType kind) {
  number_ = num;
  numberKind_ = kind;
  // The button is off for the item that is already equipped.
  if (EquipBtn) EquipBtn->interactable = num != EquippedNumber(kind);
}

void GearCommonCtrl::OnClickBtn_Equip() {
  // The candidate's own kind, and only an owned item: the tab may have changed since it was picked.
  const PickType kind = numberKind_;
  GearInfo* item = GearItem(kind, number_);
  if (!item || !item->isPurchased) return;
  if (kind == PickType::pick_wp) {
    if (!WPCollectionCtrl::instance) return;
    WPCollectionCtrl::instance->WeaponNumber(number_);
  } else {
    if (!SHCollectionCtrl::instance) return;
    SHCollectionCtrl::instance->ShieldNumber(number_);
  }
  EquipSprite_Load(number_, kind);
  if (EquipBtn) EquipBtn->interactable = false;
  // This reads the equipped index back from the store, so it must come after the new number is
  // written above.
  TotalAtkPer_Load(kind);
}

void GearCommonCtrl::EquipSprite_Load(int num) { EquipSprite_Load(num, CurrentKind()); }

void GearCommonCtrl::EquipSprite_Load(int num, PickType kind) {
  GearInfo* item = GearItem(kind, num);
  if (!item) return;
  // With no background image the slot turns white, so the last item's colour doesn't linger.
  const pf::Color bg = item->bgimage ? item->bgimage->color : pf::Color::White();
  if (kind == PickType::pick_wp) {
    auto* c = WPCollectionCtrl::instance;
    if (!c) return;
    CopyPicture(c->weaponPos, *item);
    CopyPicture(c->weaponSlot, *item);
    if (c->WpSprite && item->image) c->WpSprite->sprite = item->image->sprite;
    if (c->WeaponSlotBg) c->WeaponSlotBg->color = bg;
  } else {
    auto* c = SHCollectionCtrl::instance;
    if (!c) return;
    CopyPicture(c->shieldPos, *item);
    CopyPicture(c->shieldSlot, *item);
    if (c->ShSprite && item->image) c->ShSprite->sprite = item->image->sprite;
    if (c->shieldSlotBg) c->shieldSlotBg->color = bg;
  }
}

void GearCommonCtrl::TotalAtkPer_Load() { TotalAtkPer_Load(CurrentKind()); }

void GearCommonCtrl::TotalAtkPer_Load(PickType kind) {
  pf::BigNumber hold(0);
  // Every owned item adds its hold bonus, the equipped one included, while only the equipped item
  // adds its equip bonus. With owned holds of 5 and 10 and an equip bonus of 20, the fight gets 15
  // and 20 separately and the bar shows 35%.
  for (GearInfo* item : GearItems(kind))
    if (item->isPurchased) hold = hold + item->holdAtk;
  GearInfo* equipped = GearItem(kind, EquippedNumber(kind));
  const pf::BigNumber equip = equipped ? equipped->equipAtk : pf::BigNumber(0);
  const bool weapon = kind == PickType::pick_wp;
  if (auto* w = SearchWarriorCtrl::instance) {
    (weapon ? w->weaponHold : w->shieldHold) = hold;
    (weapon ? w->weaponEquip : w->shieldEquip) = equip;
  }
  auto* gdc = GearDataController::instance;
  // The shield total goes to GoldPerbar, the weapon total to AtkPerbar.
  ParentsTextCtrl* bar = gdc ? (weapon ? gdc->AtkPerbar : gdc->GoldPerbar) : nullptr;
  if (bar && bar->childText) {
    const std::string prefix = Language_Ctrl::instance ? Language_Ctrl::instance->gearStr[weapon ? 0 : 1] : "";
    bar->childText->text = prefix + " " + (hold + equip).ToString() + "%";
  }
}

}  // namespace clockout
