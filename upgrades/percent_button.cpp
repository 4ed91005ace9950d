/*
 * Sells levels of a percentage chance for gold, one press at a time or on every frame while the
 * button stays held. Awake sets the fresh-game values and Start then has the data controller load
 * the button before the first drawing, so that order matters. Both ways of buying end in Purchase,
 * which checks the gold, applies the shared growth steps, saves, and may open covers on other
 * buttons. A coroutine redraws the row after the store has changed, since gold can also move
 * elsewhere.
 */
#include "upgrades/percent_button.h"

#include <bit>
#include <cstdint>

#include "core/data_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "progression/quest_manager.h"
#include "upgrades/attack_button.h"
#include "upgrades/image_scaler.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {
namespace {

void Hide(pf::GameObject* cover) {
  if (cover) cover->SetActive(false);
}

}  // namespace

void PercentButton::Awake() {
  currentValuefloat = 0;
  auto cost = pf::BigNumber::Parse(startCurrentCost);
  if (!cost) pf::log::Warn("PercentButton '{}': start cost '{}' is not a decimal number", btnSaveName, startCurrentCost);
  // An unreadable start cost becomes 0, and GrowPrice keeps 0 at 0, so no growth step raises the
  // price from there.
  currentCostBig = cost.value_or(pf::BigNumber(0));
  level = 1;
}

void PercentButton::Start() {
  if (DataController* wallet = DataController::Instance()) wallet->LoadPercentButton(this);
  UpdateUI();
  StartCoroutine(UpdateLoop());
  Lock_Check();  // a saved level opens its covers at once
}

void PercentButton::Update() {
  if (!isDownbool) {
    // PointerUp only clears the flag and the component switches itself off here, so PointerDown
    // has to enable it again or the hold timer would not run.
    SetEnabled(false);  // not held: nothing to do each frame until the next press
    return;
  }
  timer += pf::Time::deltaTime;
  // The timer is not reset after a buy, so once it passes waitingTime each further frame buys
  // again until release.
  if (timer > waitingTime) PurchaseUpgrade();
}

void PercentButton::PointerDown() {
  if (!upgradeBtn || !upgradeBtn->interactable) return;
  timer = 0;
  waitingTime = kHoldWaitingTime;
  isDownbool = true;
  SetEnabled(true);
}

void PercentButton::PointerUp() { isDownbool = false; }

void PercentButton::PurchaseUpgrade() { Purchase(BulkWant()); }

LevelsPrice PercentButton::NextPurchase() const {
  DataController* wallet = DataController::Instance();
  return NextPurchase(wallet ? wallet->gold() : pf::BigNumber(0));
}

LevelsPrice PercentButton::NextPurchase(const pf::BigNumber& gold) const {
  return PriceOfLevels(currentCostBig, percent, level, maxlevel, BulkWant(), gold);
}

void PercentButton::Purchase(int want) {
  DataController* wallet = DataController::Instance();
  if (!wallet) return;
  const pf::BigNumber gold = wallet->gold();
  const LevelsPrice buy = PriceOfLevels(currentCostBig, percent, level, maxlevel, want, gold);
  if (gold < buy.cost) {
    WarnNotEnoughGold();
    return;
  }
  if (buy.levels == 0) {
    if (upgradeClear) upgradeClear->SetActive(true);
    return;
  }
  pf::SaveGroup purchase(pf::Engine::Get().store());
  level += buy.levels;
  wallet->gold(gold - buy.cost);
  // One step per level, because each price step truncates: 250 at 10 percent goes to 270 and then
  // 290, not to 250 × 1.21 = 302.
  for (int i = 0; i < buy.levels; ++i) UpdateUpgrade();
  UpdateUI();
  wallet->SavePercentButton(this);
  if (imageScaler) imageScaler->Pulse();
  QuestHook({"criper", "douper"});
  Lock_Check();
}

void PercentButton::UpdateUpgrade() {
  currentValuefloat = GrowChance(currentValuefloat);  // summed steps, not level × 0.01
  currentCostBig = GrowPrice(currentCostBig, percent);
}

void PercentButton::UpdateUI() {
  if (currentValueText) {
    // The chance changes on a purchase only; the same float makes the same text.
    if (!valueMade_ || std::bit_cast<uint32_t>(valueShownOf_) != std::bit_cast<uint32_t>(currentValuefloat)) {
      valueShown_ = ChanceText(currentValuefloat);
      valueShownOf_ = currentValuefloat;
      // Needed because a fresh chance of 0 equals the initial valueShownOf_; without the flag its
      // text would not be made.
      valueMade_ = true;
    }
    ShowText(currentValueText, valueShown_);
  }
  DataController* wallet = DataController::Instance();
  const pf::BigNumber gold = wallet ? wallet->gold() : pf::BigNumber(0);
  LevelsPrice next = NextPurchase(gold);
  if (Lock && Lock->activeSelf()) next.levels = 1;  // a covered row shows its level only
  RefreshFace({currentCostText, levelText, upgradeBtn, upgradeClear, &btnColorList}, faceShown_, next, level, maxlevel,
              wallet ? &gold : nullptr);
}

pf::Routine PercentButton::UpdateLoop() {
  pf::StoreWatch watch;
  for (;;) {
    co_await pf::WaitSeconds{kFaceRefreshSeconds};
    if (watch.Changed(pf::Engine::Get().store())) UpdateUI();
  }
}

void PercentButton::Lock_Check() {
  // The covers are reached through the quest manager's references to the buttons.
  QuestManager* q = QuestManager::instance;
  if (!q) return;
  if (perBtnType == PerBtnType::CriPer) {
    // At or above rather than equal, since a bulk buy can jump past the mark, for instance from
    // 495 to 505.
    if (level >= kUnlockLevel && q->criatkButton) Hide(q->criatkButton->Lock);
    if (level >= kDoubleChanceLevel && q->douperButton) Hide(q->douperButton->Lock);
  } else if (perBtnType == PerBtnType::DouPer) {
    if (level >= kUnlockLevel && q->douatkButton) Hide(q->douatkButton->Lock);
  }
}

}  // namespace clockout
