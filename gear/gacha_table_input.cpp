/*
 * Opening the panel copies the level from the controller that type names, and the arrow buttons
 * then move only that copy, between 1 and kMaxLevel, so browsing never changes the real gacha
 * level. Each change goes through Show, which keeps the caption and the odds in step.
 */
#include "gear/gacha_table_input.h"

#include "gear/pick_level_ctrl.h"
#include "tables/gacha_table_load.h"

namespace clockout {

void GachaTableInput::PickLvPanel_Open(const std::string& type) {
  if (PickLvPanel) PickLvPanel->SetActive(true);
  if (type.find("WP") != std::string::npos && PickLevelCtrl_WP) {
    // The load has to come before level is read.
    PickLevelCtrl_WP->EnsureLoaded();
    level = PickLevelCtrl_WP->level;
    Show();
  }
  if (type.find("SH") != std::string::npos && PickLevelCtrl_SH) {
    PickLevelCtrl_SH->EnsureLoaded();
    level = PickLevelCtrl_SH->level;
    Show();
  }
}

void GachaTableInput::Show() {
  if (pickLvText) pickLvText->text = "Level " + std::to_string(level);
  GachaTable_ClassLoad(level);
}

void GachaTableInput::RwayButton() {
  if (level >= PickLevelCtrl::kMaxLevel) return;
  level += 1;
  Show();
}

void GachaTableInput::LwayButton() {
  if (level <= 1) return;
  level -= 1;
  Show();
}

void GachaTableInput::PickLvPanel_Close() {
  if (PickLvPanel) PickLvPanel->SetActive(false);
}

void GachaTableInput::GachaTable_ClassLoad(int lv) {
  if (!gachTableLoad) return;
  const std::vector<std::string>* list = gachTableLoad->Level(lv);
  if (!list) return;
  // The shorter of the two lists sets the end; labels beyond it keep their earlier text.
  for (size_t i = 0; i < list->size() && i < classText.size(); ++i)
    if (classText[i]) classText[i]->text = (*list)[i] + "%";
}

}  // namespace clockout
