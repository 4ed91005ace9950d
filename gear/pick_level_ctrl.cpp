/*
 * Tracks the gacha level of one gear kind and draws its progress bar. PurchaseExp loads the stored
 * state if needed, adds the draws, raises the level when the threshold is met, then saves and
 * redraws. The count carries over a level-up instead of restarting, while the threshold triples.
 */
#include "gear/pick_level_ctrl.h"

#include <cstdint>

#include "gear/gear_data_controller.h"
#include "gear/random_select.h"

namespace clockout {

void PickLevelCtrl::Start() {
  EnsureLoaded();
  UpdateUI();
}

void PickLevelCtrl::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  if (GearDataController::instance) GearDataController::instance->LoadPickLevel(this);
}

void PickLevelCtrl::PurchaseExp(int count, const std::string& type) {
  EnsureLoaded();
  if (level >= kMaxLevel) return;
  if (current < max) {
    current = current + count;
    if (current >= max) {
      // A call with 0 draws takes the else branch to level up: 995 + 10 of 1000 becomes level 2
      // with 1005 of 3000.
      if (type.find("wp") != std::string::npos) PurchaseExp(0, "wp");
      if (type.find("sh") != std::string::npos) PurchaseExp(0, "sh");
    }
  } else {
    level = level + 1;
    current = current + count;
    max = max * 3;
    if (RandomSelect::instance) {
      if (type.find("wp") != std::string::npos) RandomSelect::instance->GachaTableInput_WP();
      if (type.find("sh") != std::string::npos) RandomSelect::instance->GachaTableInput_SH();
    }
  }
  if (GearDataController::instance) GearDataController::instance->SavePickLevel(this);
  UpdateUI();
}

void PickLevelCtrl::UpdateUI() {
  // At the top level the bar is full and reads "Clear"; `current` keeps the real count.
  const bool top = level >= kMaxLevel;
  if (expText) expText->text = top ? "Clear" : std::to_string(current) + "/" + std::to_string(max);
  if (levelText) levelText->text = std::to_string(level);
  // current x 100 leaves 32 bits at the top levels.
  const int64_t shown = top ? max : current;
  // Whole percent, rounded down: 999 of 1000 shows 99, and a max of 0 gives 0 instead of a
  // division by zero.
  Bigvalue = max > 0 ? static_cast<int>(shown * int64_t{100} / max) : 0;
  Bigvaluestring = std::to_string(Bigvalue);
  if (slider) {
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->SetValueWithoutNotify(static_cast<float>(Bigvalue));
  }
}

}  // namespace clockout
