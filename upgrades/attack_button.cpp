/*
 * Runs one damage upgrade from its starting figures to its purchases. Awake sets the fresh values
 * first, so that the wallet's load in Start can replace them before anything is drawn. Pressing
 * and releasing only set the hold's state; Update turns a long hold into purchases. Taps and holds
 * both end in Purchase, which gets its price from the same PriceOfLevels that feeds the button's
 * face.
 */
#include "upgrades/attack_button.h"

#include "core/data_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "upgrades/image_scaler.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {

void AttackButton::Awake() {
  currentValueBig = pf::BigNumber(startCurrentValue);
  auto cost = pf::BigNumber::Parse(startCurrentCost);
  if (!cost) pf::log::Warn("AttackButton '{}': start cost '{}' is not a decimal number", btnSaveName, startCurrentCost);
  currentCostBig = cost.value_or(pf::BigNumber(0));
  level = 1;
}

void AttackButton::Start() {
  if (DataController* wallet = DataController::Instance()) wallet->LoadAttackButton(this);
  UpdateUI();
  StartCoroutine(UpdateLoop());
}

void AttackButton::Update() {
  if (!isDownbool) {
    SetEnabled(false);  // not held: nothing to do each frame until the next press
    return;
  }
  timer += pf::Time::deltaTime;
  if (timer > waitingTime) PurchaseUpgrade();  // every frame once the hold is long enough
}

void AttackButton::PointerDown() {
  if (!upgradeBtn || !upgradeBtn->interactable) return;
  // Each hold counts from zero, so time left over from an earlier press cannot trigger the repeat
  // early.
  timer = 0;
  waitingTime = kHoldWaitingTime;
  isDownbool = true;
  SetEnabled(true);
}

// The component stays enabled here; the next Update sees the cleared flag and switches it off.
void AttackButton::PointerUp() { isDownbool = false; }

void AttackButton::PurchaseUpgrade() { Purchase(BulkWant()); }

LevelsPrice AttackButton::NextPurchase() const {
  DataController* wallet = DataController::Instance();
  return NextPurchase(wallet ? wallet->gold() : pf::BigNumber(0));
}

LevelsPrice AttackButton::NextPurchase(const pf::BigNumber& gold) const {
  return PriceOfLevels(currentCostBig, percent, level, maxlevel, BulkWant(), gold);
}

void AttackButton::Purchase(int want) {
  DataController* wallet = DataController::Instance();
  if (!wallet) return;
  // One reading of the gold serves the pricing, the check and the deduction, so all three agree.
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
  // Growing once per level bought repeats the steps PriceOfLevels summed, leaving currentCostBig
  // at the price of the next level.
  for (int i = 0; i < buy.levels; ++i) UpdateUpgrade();
  UpdateUI();
  wallet->SaveAttackButton(this);
  if (imageScaler) imageScaler->Pulse();
  QuestHook({"attack", "criatk", "douatk"});
}

void AttackButton::UpdateUpgrade() {
  currentValueBig = GrowAttackValue(currentValueBig);
  currentCostBig = GrowPrice(currentCostBig, percent);
}

void AttackButton::UpdateUI() {
  if (currentValueText) ShowText(currentValueText, valueShown_.Of(currentValueBig));
  DataController* wallet = DataController::Instance();
  const pf::BigNumber gold = wallet ? wallet->gold() : pf::BigNumber(0);
  LevelsPrice next = NextPurchase(gold);
  if (Lock && Lock->activeSelf()) next.levels = 1;  // a covered row shows its level only
  RefreshFace({currentCostText, levelText, upgradeBtn, upgradeClear, &btnColorList}, faceShown_, next, level, maxlevel,
              wallet ? &gold : nullptr);
}

pf::Routine AttackButton::UpdateLoop() {
  pf::StoreWatch watch;
  for (;;) {
    co_await pf::WaitSeconds{kFaceRefreshSeconds};
    // Gold can change without a purchase here, so the face is redrawn when the store has changed.
    if (watch.Changed(pf::Engine::Get().store())) UpdateUI();
  }
}

}  // namespace clockout
