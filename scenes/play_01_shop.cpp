/*
 * Builds the gem shop as scene objects and connects its buttons to the ShopManager that the shell
 * already made. One panel holds two tab views: a list read from the scene values whose buttons
 * lead to other screens, and a grid of six brick buttons. Pressing a button runs a small handler
 * that calls the manager, which received pointers to the views, tabs and labels while they were
 * built. The flying tokens get a canvas of their own. The building data in `out` must be filled
 * before this runs, because the token targets are taken from it.
 */
#include <fmt/format.h>

#include "board/brick_get_manager.h"
#include "board/build_data_controller.h"
#include "board/dice_player_ctrl.h"
#include "board/shop_manager.h"
#include "gear/gear_data_controller.h"
#include "gear/pick_collection_ctrl.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_board.h"
#include "timers/roule_timer_ctrl.h"

namespace clockout {
namespace {

using namespace kit;

}  // namespace

// The shop sits over the lower part of the screen; on its brick tab the buildings show above it.
// Tab A: the game sells no gems, so it lists what gems buy and where they come from, each with a
// button that goes there.
void BuildShop(pf::Scene& s, const SceneValues& v, const ShellObjects& shell, const GearObjects& gear,
               RouleTimer_Ctrl* roulette, BoardObjects& out) {
  const SceneValues p = v.Table("shop");
  const SceneValues g = p.Table("gems");
  const bool korean = KoreanCaptions(v);
  const pf::Color text = p.Color("textColor");
  // Must not be null: it is written to at once. The button handlers keep this raw pointer by value
  // and use it long after BuildShop has returned, so the manager has to live as long as the
  // buttons.
  ShopManager* shop = shell.shopManager;
  out.shop = shop;
  // The hook lets the pick screen open tab A without knowing the shop. Scenes without a pick
  // screen skip it.
  if (gear.pick) gear.pick->openGemShop = [shop] { shop->OnClickTap_A_Oepn(); };
  shop->brickGemPrice = p.Int("brickGemPrice", 1, 1000000);
  shop->tokensPerBuy = p.Int("tokensPerBuy", 0, 1000);
  // Order matters: the selected colour first, then the unselected one. Both tabs are built below
  // in the unselected colour.
  shop->color = {p.Color("tabOnColor"), p.Color("tabOffColor")};

  pf::GameObject* canvasObj = s.CreateObject("ShopCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = SortingLayer(p, "sortingLayer");
  canvas->sortingOrder = p.Int("sortingOrder");
  pf::GameObject* panel = Node(s, "ShopPanel", canvasObj, p.Vec("panelPos"));
  AddImage(panel, "UI/Panel", Size2(p.Size("panelSize")), p.Color("panelColor"));
  shop->ShopPanel = panel;

  // Captions start empty. Each label is appended to out.shopText in call order, so tab A's label
  // comes before tab B's. The cast relies on MakeButton using an Image as the button's target
  // graphic.
  auto tab = [&](const std::string& name, pf::Vec3 pos, std::function<void()> fn) {
    pf::Button* b = MakeButton(s, name, panel, pos, Size2(p.Size("tabSize")), p.Color("tabOffColor"), std::move(fn));
    out.shopText.push_back(AddText(s, name + "Text", b->gameObject, {}, Size2(p.Size("tabSize")), "",
                                   p.FontSize("tabFontSize"), text));
    return static_cast<pf::Image*>(b->targetGraphic);
  };
  shop->Tap_A = tab("ShopTapA", p.Vec("tabAPos"), [shop] { shop->OnClickTap_A_Oepn(); });
  shop->Tap_B = tab("ShopTapB", p.Vec("tabBPos"), [shop] { shop->OnClickTap_B_Oepn(); });
  pf::Button* plus = MakeButton(s, "ShopTapPlus", panel, p.Vec("plusPos"), Size2(p.Size("plusSize")),
                                p.Color("plusColor"), [shop] { shop->OnClickTap_Plus(); });
  shop->Tap_Plus = plus->gameObject;
  shop->Tap_PlusText = AddText(s, "ShopTapPlusText", plus->gameObject, {}, Size2(p.Size("plusSize")), "x10",
                               p.FontSize("tabFontSize"), text);
  MakeModal(panel, MakeButton(s, "ShopCloseButton", panel, p.Vec("closePos"), Size2(p.Size("closeSize")),
                              p.Color("closeColor"), [shop] { shop->OnClickPanel_Off(); }, "UI/ButtonRound"));
  // The X hangs on the panel, not on the button, so it reads the same closePos to stay on top of
  // it.
  AddText(s, "ShopCloseLabel", panel, p.Vec("closePos"), Size2(p.Size("closeSize")), "X", p.FontSize("tabFontSize"),
          text);

  // ---- tab A: what gems buy, and where gems come from ----
  pf::GameObject* viewA = Node(s, "ScrollView_A", panel, p.Vec("viewPos"));
  shop->ScrollView_A = viewA;
  // May be null, as may the roulette. The handlers test for that at press time, and then a press
  // just closes the shop.
  GearDataController* gdc = gear.gearData;
  const size_t rows = g.ArraySize("rows");
  for (size_t i = 0; i < rows; ++i) {
    const SceneValues r = g.Table("rows[" + std::to_string(i) + "]");
    const std::string go = r.String("goTo");
    // Chosen once per row from its goTo word; an unknown word stops the build with an error naming
    // the row. Handlers that lead to another screen close the shop first, while "bricks" stays in
    // it and switches tab.
    std::function<void()> fn;
    if (go == "draws") fn = [shop, gdc] { shop->OnClickPanel_Off(); if (gdc) gdc->OnClickPickPanel_On(); };
    else if (go == "bricks") fn = [shop] { shop->OnClickTap_B_Oepn(); };
    else if (go == "roulette") fn = [shop, roulette] { shop->OnClickPanel_Off(); if (roulette) roulette->OnClick_RouleWindowOn(); };
    else if (go == "board") fn = [shop] {
        shop->OnClickPanel_Off();
        // The instance is looked up when pressed, not when built, so the board's controller need
        // not exist yet while the shop is being made.
        if (DicePlayerCtrl::instance) DicePlayerCtrl::instance->OnClickBoardOpen();
      };
    else throw SceneValueError(g.source() + ": shop.gems.rows[" + std::to_string(i) + "].goTo: \"" + go +
                               "\" is none of \"draws\", \"bricks\", \"roulette\", \"board\"");
    // Rows run downwards from firstPos at a fixed x. With firstPos.y 2 and step 1.5, row 2 sits at
    // 2 - 1.5 * 2 = -1.
    const pf::Vec3 at{g.Vec("firstPos").x, g.Vec("firstPos").y - g.Float("step") * static_cast<float>(i), 0};
    pf::GameObject* row = Node(s, fmt::format("ShopGemRow_{}", i), viewA, at);
    AddImage(row, "UI/Panel", Size2(g.Size("rowSize")), g.Color("rowColor"), false);
    AddImage(Node(s, fmt::format("ShopGemRowIcon_{}", i), row, g.Vec("iconPos")), r.String("icon"),
             Size2(g.Size("iconSize")), pf::Color::White(), false);
    AddText(s, fmt::format("ShopGemRowText_{}", i), row, g.Vec("textPos"), Size2(g.Size("textSize")),
            Localized(r, "text", korean), g.FontSize("fontSize"), text, pf::TextAlign::Left);
    pf::Button* b = MakeButton(s, fmt::format("ShopGemGo_{}", i), row, g.Vec("buttonPos"), Size2(g.Size("buttonSize")),
                               g.Color("buttonColor"), fn);
    AddText(s, fmt::format("ShopGemGoLabel_{}", i), b->gameObject, {}, Size2(g.Size("buttonSize")),
            Localized(g, "buttonCaption", korean), g.FontSize("fontSize"), text);
  }

  // ---- the brick tab: one buy button per kind ----
  pf::GameObject* viewB = Node(s, "ScrollView_B", panel, p.Vec("viewPos"));
  shop->ScrollView_B = viewB;
  const pf::Vec3 first = p.Vec("buyFirstPos"), step = p.Vec("buyStep");
  // The lower bound of 1 matters because the column count divides k below.
  const int columns = p.Int("buyColumns", 1, 6);
  for (int k = 0; k < 6; ++k) {
    // Fills the grid left to right, then down. With 3 columns, kind 4 gets column 1 and row 1: one
    // step.x right of the first button and one step.y below it.
    const int col = k % columns, row = k / columns;
    const pf::Vec3 at{first.x + step.x * col, first.y - step.y * row, 0};
    // k is captured by value, so each button keeps its own kind after the loop has moved on.
    pf::Button* b = MakeButton(s, fmt::format("BrickBuyButton_{}", k), viewB, at, Size2(p.Size("buySize")),
                               p.Color("buyColor"), [shop, k] { shop->OnClickBrickGemBuy(k); });
    shop->brickStartPos[static_cast<size_t>(k)] = b->gameObject;
    AddImage(Node(s, fmt::format("BrickBuyIcon_{}", k), b->gameObject, p.Vec("buyIconPos")),
             "Brick/Brick_" + std::to_string(k), Size2(p.Size("buyIconSize")), pf::Color::White(), false);
    // "+10" here and "50" below are fixed starting texts, not computed from tokensPerBuy or
    // brickGemPrice. The manager gets both labels and can rewrite them.
    shop->brickCountText[static_cast<size_t>(k)] =
        AddText(s, fmt::format("BrickBuyCount_{}", k), b->gameObject, p.Vec("buyCountPos"), Size2(p.Size("buyTextSize")),
                "+10", p.FontSize("buyFontSize"), text);
    AddImage(Node(s, fmt::format("BrickBuyGem_{}", k), b->gameObject, p.Vec("buyGemPos")), "UI/Gem",
             Size2(p.Size("buyGemSize")), pf::Color::White(), false);
    shop->GemPriceText[static_cast<size_t>(k)] =
        AddText(s, fmt::format("BrickBuyPrice_{}", k), b->gameObject, p.Vec("buyPricePos"), Size2(p.Size("buyTextSize")),
                "50", p.FontSize("buyFontSize"), p.Color("priceColor"), pf::TextAlign::Left);
  }
  // Only the brick view is switched off inside the panel, so tab A's list is the view left on when
  // the panel is first activated.
  viewB->SetActive(false);
  panel->SetActive(false);

  // ---- the flying brick and dice tokens, over the open panels ----
  pf::GameObject* tokenCanvas = s.CreateObject("BrickTokenCanvas");
  // Separate from ShopCanvas, so closing the shop panel does not hide tokens still in flight. It
  // shares the shop's sorting layer, so tokenSortingOrder has to be above sortingOrder for tokens
  // to be drawn over the panel.
  auto* tc = tokenCanvas->AddComponent<pf::Canvas>();
  tc->sortingLayer = SortingLayer(p, "sortingLayer");
  tc->sortingOrder = p.Int("tokenSortingOrder");
  auto* fly = s.CreateObject("BrickGetManager")->AddComponent<BrickGetManager>();
  fly->root = Node(s, "BrickTokenRoot", tokenCanvas, {});
  fly->poolSize = p.Int("tokenPool", 0, 1000);
  // Computed here and captured by value: the prefab's builder can run after this function's locals
  // are gone.
  const pf::Vec2 tokenSize = Size2(p.Size("tokenSize"));
  fly->tokenTemplate = pf::Prefab{"BrickToken", [tokenSize](pf::GameObject& root) {
                                    AddImage(&root, "", tokenSize, pf::Color::White(), false);
                                  }};
  // Bricks fly to their building's brick icon; dice to the dice counter (set by the board).
  for (int k = 0; k < 6; ++k)
    if (out.build && out.build->buildinfo[static_cast<size_t>(k)])
      fly->endPosList[static_cast<size_t>(k)] = out.build->buildinfo[static_cast<size_t>(k)]->brickimage->gameObject;
}

}  // namespace clockout
