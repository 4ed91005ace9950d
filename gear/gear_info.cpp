/*
 * Keeps one gear entry's numbers, widgets and stored state in step. Enabling loads the entry
 * through GearDataController before anything is drawn, and sliderInput then turns the numbers into
 * labels, bar and bonus strings. A level-up changes the numbers, adds a card, redraws and saves,
 * while selecting moves the highlight and the bonus bars here.
 */
#include "gear/gear_info.h"

#include "gear/collection_ctrl.h"
#include "gear/gear_common_ctrl.h"
#include "gear/gear_data_controller.h"
#include "gear/pick_collection_ctrl.h"

namespace clockout {

// The object's name becomes the stem of the stored keys, so renaming the object detaches it from
// its saved state.
void GearInfo::Awake() { SaveName = gameObject->name; }

void GearInfo::OnEnable() {
  if (auto* gdc = GearDataController::instance) gdc->LoadItem(this);
  sliderInput();
  RefreshColours();
}

void GearInfo::RefreshColours() {
  if (image) image->color = OnColor[isPurchased ? 1 : 0];
  const int g = grade();
  if (bgimage && g >= 0 && g < static_cast<int>(TypeColor.size())) bgimage->color = TypeColor[g];
}

void GearInfo::sliderInput() {
  // The shown figures start at -1, so the first call writes both labels.
  if (levelText && shownLevel_ != level) levelText->text = "Lv " + std::to_string(level);
  if (countText && (shownCount_ != count || shownMax_ != maxcount))
    countText->text = std::to_string(count) + "/" + std::to_string(maxcount);
  shownLevel_ = level;
  shownCount_ = count;
  shownMax_ = maxcount;
  // maxcount is at least 1 (the table check); more copies than needed show a full bar.
  if (slider) slider->SetValueWithoutNotify(maxcount > 0 ? static_cast<float>(count) / static_cast<float>(maxcount) : 0);
  holdAtkstr = holdAtk.ToString();
  equipAtkstr = equipAtk.ToString();
}

void GearInfo::LevelUpgrade() {
  level = level + 1;
  // maxcount - 1 copies are spent: with 7 held and a maxcount of 5, 3 remain.
  count = count - maxcount + 1;
  holdAtk = holdAtk + pf::BigNumber(3);
  equipAtk = equipAtk + pf::BigNumber(3);
  const bool weapon = kind() == PickType::pick_wp;
  if (auto* pick = PickCollectionCtrl::instance)
    pick->PickPanelResult(weapon ? "upgrade_wp" : "upgrade_sh", std::to_string(level), num);
  sliderInput();
  if (auto* gdc = GearDataController::instance) gdc->SaveItem(this);
}

void GearInfo::OnClickBtn_Select() {
  const bool weapon = kind() == PickType::pick_wp;
  if (weapon) {
    if (WPCollectionCtrl::instance) WPCollectionCtrl::instance->select_ALL_false();
  } else if (SHCollectionCtrl::instance) {
    SHCollectionCtrl::instance->select_ALL_false();
  }
  // The bars follow the kind of this item, whatever kind the screen was last set to.
  if (auto* gdc = GearDataController::instance) gdc->Selectbar_true(num, kind());
  if (select) select->SetActive(true);
  // An entry not owned can be highlighted and its bars shown, but its number is not passed on as
  // the choice.
  if (isPurchased && GearCommonCtrl::instance) GearCommonCtrl::instance->SelectNumber(num, kind());
}

}  // namespace clockout
