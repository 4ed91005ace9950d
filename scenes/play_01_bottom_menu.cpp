/*
 * Builds the row of menu buttons and decides which screens give way when one is pressed. Each
 * press first notes what is showing where that matters, then closes the competing screens, then
 * opens its own or leaves it closed. The buildings, shop and dice board are looked up through
 * their instances at the time of the press, so they may be built later than the menu. The gear
 * controller and the marks are taken from the gear objects at build time and have to be there
 * already.
 */
#include "scenes/build_kit.h"
#include "scenes/play_01_gear.h"

#include "board/build_data_controller.h"
#include "board/dice_player_ctrl.h"
#include "board/shop_manager.h"
#include "gear/gear_data_controller.h"
#include "gear/mark_manager.h"
#include "gear/pick_collection_ctrl.h"
#include "platform/draw_order.h"

namespace clockout {
namespace {

using namespace kit;

// A null panel counts as not showing. The test reads the object's own flag and ignores whether a
// parent is hidden.
bool Showing(pf::GameObject* o) { return o && o->activeSelf(); }

// The buildings, the shop and the dice board give way to the screen a menu button opens.
void CloseBoardScreens() {
  // The album lies over the building panel, so it is closed first.
  if (auto* b = BuildDataController::instance) {
    b->OnClickAlbumPanel_Close();
    b->OnClickBuildPanel_Close();
  }
  if (auto* shop = ShopManager::instance) shop->OnClickPanel_Off();
  // A rolling board is left open, because its prize is still on the way; the same rule guards the
  // board's own close button.
  if (auto* board = DicePlayerCtrl::instance; board && !board->rolling()) board->OnClickBoardClose();
}

// The close handlers run only for panels that are showing, so a press from another menu button
// doesn't trigger them needlessly.
void CloseGearScreens(GearDataController* gdc) {
  if (Showing(gdc->PickPanel)) gdc->OnClickPickPanel_Close();
  if (Showing(gdc->GearPanel)) gdc->OnClickGearPanel_Close();
}

}  // namespace

// Four of the five slots of the bottom row: gear, draws, buildings and shop (the level pass takes
// the fifth). A button opens its screen, or closes it when it is already the one showing.
void BuildBottomMenu(pf::Scene& s, const SceneValues& v, GearObjects& out) {
  const SceneValues m = v.Table("bottommenu");
  pf::GameObject* canvasObj = s.CreateObject("BottomMenuCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = pf::SortingLayers::Index(m.String("sortingLayer"));
  canvas->sortingOrder = m.Int("sortingOrder");
  pf::GameObject* row = Node(s, "BottomMenu", canvasObj, m.Vec("pos"));
  out.bottomMenu = row;

  const std::vector<std::string> names = {"BottomGearButton", "BottomPickButton", "BottomBuildButton",
                                          "BottomShopButton"};
  const std::vector<std::string> icons = m.Strings("icons");
  if (icons.size() != names.size()) throw SceneValueError(m.source() + ": bottommenu.icons: expected 4 pictures");
  const pf::Vec2 size = Size2(m.Vec("size"));
  const float step = m.Float("step");
  GearDataController* gdc = out.gearData;
  // The order has to match names and icons, since all three are read with the same index.
  std::vector<std::function<void()>> actions = {
      [gdc] {
        CloseBoardScreens();
        // The gear button closes the gear screen only when no pick panel is showing as well. With
        // both showing, the press hides the pick panel and leads back to the gear screen.
        if (Showing(gdc->GearPanel) && !Showing(gdc->PickPanel)) {
          gdc->OnClickGearPanel_Close();
          return;
        }
        if (gdc->PickPanel) gdc->PickPanel->SetActive(false);
        gdc->OnClickGearPanel_On();
      },
      [gdc] {
        CloseBoardScreens();
        if (Showing(gdc->PickPanel)) gdc->OnClickPickPanel_Close();
        else gdc->OnClickPickPanel_On();
      },
      [gdc] {
        auto* build = BuildDataController::instance;
        auto* shop = ShopManager::instance;
        if (!build) return;
        // Read before anything is closed; afterwards both screens would look closed and the button
        // could never close its own. With the shop open as well, alone is false, so the press
        // closes the shop and brings the buildings back.
        const bool alone = Showing(build->BuildPanel) && !(shop && shop->open());
        CloseGearScreens(gdc);
        CloseBoardScreens();
        if (!alone) build->OnClickBuildPanel_Open();
      },
      [gdc] {
        auto* shop = ShopManager::instance;
        if (!shop) return;
        // Remembered before the closing calls for the same reason: they shut the shop too, and it
        // is reopened only if it was closed when the press came.
        const bool open = shop->open();
        CloseGearScreens(gdc);
        CloseBoardScreens();
        if (!open) shop->OnClickTap_A_Oepn();
      },
  };
  std::vector<pf::GameObject*> buttons;
  for (size_t i = 0; i < names.size(); ++i) {
    pf::GameObject* o = Node(s, names[i], row, {step * static_cast<float>(i), 0, 0});
    pf::Image* img = AddImage(o, "UI/Button", size, m.Color("color"), true);
    auto* b = o->AddComponent<pf::Button>();
    b->targetGraphic = img;
    if (actions[i]) b->AddListener(actions[i]);
    else b->interactable = false;
    AddImage(Node(s, names[i] + "Icon", o, m.Vec("iconPos")), icons[i], Size2(m.Vec("iconSize")), pf::Color::White(),
             false);
    // The captions start empty and are kept in button order, so that the text can be set later for
    // the current language.
    out.bottomBtnText[i] = AddText(s, names[i] + "Text", o, m.Vec("captionPos"), Size2(m.Vec("captionSize")), "",
                                   m.Int("fontSize"), m.Color("textColor"));
    buttons.push_back(o);
  }
  // Makes a hidden "!" badge as a child of a button, so it moves and hides together with that
  // button.
  auto mark = [&](const std::string& name, pf::GameObject* parent) {
    pf::GameObject* o = Node(s, name, parent, m.Vec("markPos"));
    AddImage(o, "UI/Circle", Size2(m.Vec("markSize")), m.Color("markColor"), false);
    AddText(s, name + "Text", o, {}, Size2(m.Vec("markSize")), "!", m.Int("markFontSize"), pf::Color::White());
    o->SetActive(false);
    return o;
  };
  // Indices 0 and 1 are the gear and draws buttons; reordering names would put the badges on the
  // wrong ones.
  out.marks->gearTap = mark("MarkGearTap", buttons[0]);
  out.marks->pickTap = mark("MarkPickTap", buttons[1]);
}

}  // namespace clockout
