/*
 * Shows and pays the rewards of the level pass. The controller calls LvPassInfoStart on an entry,
 * which writes its labels, loads the claimed flag and then sets the button and cover through
 * UpdateUI. A press runs the listener added in Start and ends in the shared Claim; the two tracks
 * differ in their labels and in which controller methods load and save the flag.
 */
#include "progression/lv_pass_info.h"

#include "core/coins_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "progression/level_pass_controller.h"

namespace clockout {
namespace {
// Gem tokens that fly from the claim button, whatever the reward.
constexpr int kRewardTokens = 10;
}  // namespace

void LvPassEntry::UpdateUI() {
  LevelPassController* pass = LevelPassController::instance;
  const int playerLevel = pass ? pass->PlayerLevel() : 1;
  bool interactable = false;
  bool cover = isPurchased;
  // A row of level 10 is locked at 9 and claimable at 10. Locked and claimed rows both have a dead
  // button; the cover tells them apart.
  if (!isPurchased && playerLevel >= level) {
    interactable = true;
    if (pass && pass->Mark) pass->Mark->SetActive(true);
  }
  if (rewardBtn) rewardBtn->interactable = interactable;
  if (ClearBtn) ClearBtn->SetActive(cover);
}

void LvPassEntry::Claim() {
  // The level is not tested here: the button only takes presses from the row's level on.
  if (isPurchased) return;
  // Lives to the end of the method, so the claimed flag and the store writes made while paying
  // belong to one group.
  pf::SaveGroup claim(pf::Engine::Get().store());
  // Set before the refresh and the payment, so the button is already dead and a repeated call
  // returns at the top.
  isPurchased = true;
  UpdateUI();
  Save();
  if (CoinsManager* drops = CoinsManager::instance) {
    drops->MissionCoinList_call("dia", kRewardTokens, std::to_string(rewardCount),
                                rewardBtn ? rewardBtn->gameObject : gameObject, 1.0f, GemSource::LevelPass);
  } else {
    pf::log::Warn("level pass: no reward drops in the scene; {} gems of '{}' not paid", rewardCount, name);
  }
}

void LvPassInfo::Start() {
  if (rewardBtn) rewardBtn->AddListener([this] { PurchaseItem_Free(); });
}

void LvPassInfo::LvPassInfoStart() {
  if (levelText) levelText->text = std::to_string(level);
  if (RewardText) RewardText->text = std::to_string(rewardCount);
  // The flag has to be loaded before UpdateUI, which chooses the cover and button state from it.
  Load();
  UpdateUI();
}

void LvPassInfo::PurchaseItem_Free() { Claim(); }

void LvPassInfo::Load() {
  // Without a controller the flag keeps its present value.
  if (LevelPassController::instance) LevelPassController::instance->LoadLvPassInfo(this);
}

void LvPassInfo::Save() {
  if (LevelPassController::instance) LevelPassController::instance->SaveLvPassInfo(this);
}

void BuyLvPassInfo::Start() {
  if (rewardBtn) rewardBtn->AddListener([this] { PurchaseItem_Buy(); });
}

void BuyLvPassInfo::LvPassInfoStart() {
  if (RewardText) RewardText->text = std::to_string(rewardCount);
  Load();
  UpdateUI();
}

void BuyLvPassInfo::PurchaseItem_Buy() { Claim(); }

void BuyLvPassInfo::Load() {
  if (LevelPassController::instance) LevelPassController::instance->LoadBuyLvPassInfo(this);
}

void BuyLvPassInfo::Save() {
  if (LevelPassController::instance) LevelPassController::instance->SaveBuyLvPassInfo(this);
}

}  // namespace clockout
