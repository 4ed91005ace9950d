/*
 * Sells bricks for gems in a panel with two tabs. OnClickTap_Plus picks the bundle size in
 * tapPlus, and BrickCountLoop rewrites the price and amount labels to match it. OnClickBrickGemBuy
 * checks and takes the gems, then BrickGet adds the same tapPlus bricks to the building of that
 * kind, so the size must not change between the two.
 */
#include "board/shop_manager.h"

#include "board/brick_get_manager.h"
#include "board/build_data_controller.h"
#include "core/data_controller.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "presentation/Language_Ctrl.h"

namespace clockout {
namespace {
void Show(pf::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void ShopManager::Start() {
  tapPlus = 10;
  if (Tap_PlusText) Tap_PlusText->text = "x10";
  BrickCountLoop(10);
}

void ShopManager::OnClickPanel_Off() { Show(ShopPanel, false); }

void ShopManager::OnClickTap_A_Oepn() {
  if (Tap_A) Tap_A->color = color[0];
  if (Tap_B) Tap_B->color = color[1];
  Show(Tap_Plus, false);
  Show(ScrollView_A, true);
  Show(ScrollView_B, false);
  Show(ShopPanel, true);
  // The brick tab may have opened the building panel beside the shop; this tab closes it.
  if (auto* b = BuildDataController::instance) b->OnClickBuildPanel_Close();
}

void ShopManager::OnClickTap_B_Oepn() {
  if (Tap_A) Tap_A->color = color[1];
  if (Tap_B) Tap_B->color = color[0];
  Show(Tap_Plus, true);
  Show(ScrollView_A, false);
  Show(ScrollView_B, true);
  // The buildings show beside the bricks, so a buy shows where it lands: under the shop, which
  // takes the presses (a panel opened later would lie over it).
  if (auto* b = BuildDataController::instance; b && b->BuildPanel && !b->BuildPanel->activeSelf()) {
    Show(ShopPanel, false);
    b->OnClickBuildPanel_Open();
  }
  Show(ShopPanel, true);
}

// Goes 10, 50, 100 and back to 10; any other value is left as it is, labels included.
void ShopManager::OnClickTap_Plus() {
  if (tapPlus == 10) tapPlus = 50;
  else if (tapPlus == 50) tapPlus = 100;
  else if (tapPlus == 100) tapPlus = 10;
  else return;
  if (Tap_PlusText) Tap_PlusText->text = "x" + std::to_string(tapPlus);
  BrickCountLoop(tapPlus);
}

void ShopManager::BrickCountLoop(int count) {
  // A bundle of 50 at 5 gems a brick shows 250 and "+50".
  for (size_t j = 0; j < GemPriceText.size(); ++j) {
    if (GemPriceText[j]) GemPriceText[j]->text = std::to_string(count * brickGemPrice);
    if (brickCountText[j]) brickCountText[j]->text = "+" + std::to_string(count);
  }
}

void ShopManager::OnClickBrickGemBuy(int type) {
  if (type < 0 || type >= 6) return;
  DataController* wallet = DataController::Instance();
  const int price = tapPlus * brickGemPrice;
  // A balance equal to the price is enough.
  if (!wallet || wallet->Dia() < price) {
    if (Language_Ctrl::instance) Language_Ctrl::instance->WarningbarMessageOn(2);
    return;
  }
  // Taking the gems and saving the bricks count as one change of the store.
  pf::SaveGroup g(pf::Engine::Get().store());
  wallet->Dia(wallet->Dia() - price);
  BrickGet(type);
}

// Indexes by type without a check of its own, so callers must pass 0 … 5.
void ShopManager::BrickGet(int type) {
  auto* build = BuildDataController::instance;
  Buildinfo* b = build ? build->buildinfo[static_cast<size_t>(type)] : nullptr;
  if (!b) return;
  // The tokens are display only: type 2 flies as "C", and their number does not affect the bricks
  // added below.
  if (auto* fly = BrickGetManager::instance)
    fly->OnClickBrick_Call(std::string(1, static_cast<char>('A' + type)), brickStartPos[static_cast<size_t>(type)],
                           fly->endPosList[static_cast<size_t>(type)], tokensPerBuy);
  // Raised before current_Save and UpdateUI, so that both work with the new count.
  b->current += tapPlus;
  bought_ += tapPlus;
  b->current_Save();
  b->UpdateUI();
}

}  // namespace clockout
