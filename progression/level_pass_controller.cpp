/*
 * Drives the reward rows of both pass tracks and keeps their claimed flags in the save store. The
 * start check makes the rows load and draw themselves; the rows call back here for the flag and
 * for the player level. Awake must run before any flag is loaded or saved, since it sets the part
 * of the save key that the names are joined with.
 */
#include "progression/level_pass_controller.h"

#include "platform/engine.h"
#include "progression/lv_pass_info.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {

void LevelPassController::Awake() {
  instance = this;
  key = pf::Engine::Get().app().productName;
}

void LevelPassController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelPassController::Start() {
  if (Passbar) Passbar->SetActive(true);
}

void LevelPassController::LvPassInfoReward_StartCheck() {
  for (size_t i = 0; i < lvPassInfo.size(); ++i) {
    if (lvPassInfo[i]) lvPassInfo[i]->LvPassInfoStart();
    // The second list is guarded by its own length, so a shorter one leaves its missing rows out.
    if (i < buyLvPassInfo.size() && buyLvPassInfo[i]) buyLvPassInfo[i]->LvPassInfoStart();
  }
}

void LevelPassController::LevelPassStart() { LvPassInfoReward_StartCheck(); }

void LevelPassController::LvPassInfoReward_UpdateUICheck() {
  for (size_t i = 0; i < lvPassInfo.size(); ++i) {
    if (lvPassInfo[i]) lvPassInfo[i]->UpdateUI();
    if (i < buyLvPassInfo.size() && buyLvPassInfo[i]) buyLvPassInfo[i]->UpdateUI();
  }
}

void LevelPassController::LevelPassPanel_OnOff(pf::GameObject* panel) {
  if (!panel) return;
  if (panel->activeSelf()) {
    // Closing leaves the mark as it is; it is put out on opening.
    panel->SetActive(false);
    return;
  }
  panel->SetActive(true);
  if (Mark) Mark->SetActive(false);
}

int LevelPassController::PlayerLevel() const {
  // The level control assigned in the scene comes before the shared instance.
  if (myLevelCtrl) return myLevelCtrl->level;
  if (MyLevelCtrl::instance) return MyLevelCtrl::instance->level;
  return 1;
}

bool LevelPassController::LoadClaimed(const std::string& name) const {
  // The entry's name leads the key, so two entries with the same name would share one claimed
  // flag.
  return pf::Engine::Get().store().GetInt(name + key + "_isPurchased", 0) == 1;
}

void LevelPassController::SaveClaimed(const std::string& name, bool claimed) {
  pf::Engine::Get().store().SetInt(name + key + "_isPurchased", claimed ? 1 : 0);
}

void LevelPassController::LoadLvPassInfo(LvPassInfo* info) { info->isPurchased = LoadClaimed(info->name); }
void LevelPassController::SaveLvPassInfo(LvPassInfo* info) { SaveClaimed(info->name, info->isPurchased); }
void LevelPassController::LoadBuyLvPassInfo(BuyLvPassInfo* info) { info->isPurchased = LoadClaimed(info->name); }
void LevelPassController::SaveBuyLvPassInfo(BuyLvPassInfo* info) { SaveClaimed(info->name, info->isPurchased); }

}  // namespace clockout
