/*
 * Builds the building list, the album above it and the links between their widgets, the controller
 * and the bonus table. For each of the six kinds one pass of the loop makes a card and an album
 * row, both held by a single Buildinfo. The pass also registers where the table loader has to put
 * that building's data and texts. Only after all six are registered is the table loaded, and then
 * each building's lists are checked against the number of level costs. Wrong values throw
 * SceneValueError, and both panels end up hidden.
 */
#include <fmt/format.h>

#include <functional>
#include <string>

#include "board/build_data_controller.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_board.h"
#include "tables/build_table_load.h"

namespace clockout {
namespace {

using namespace kit;

}  // namespace

// Two rows of three building cards over a strip that says where bricks come from; the album
// lays out one row per building, one entry per level, over it.
void BuildBuildings(pf::Scene& s, const SceneValues& v, BuildDataController* build, const GearObjects& gear,
                    BoardObjects& out) {
  const SceneValues b = v.Table("build");
  const SceneValues a = b.Table("album");
  const bool korean = KoreanCaptions(v);
  out.build = build;
  build->levelMaxCount = b.Ints("levelMaxCount");
  build->startDelay = b.NonNegative("startDelay");
  for (int c : build->levelMaxCount)
    if (c < 1) throw SceneValueError(b.source() + ": build.levelMaxCount: every level costs at least 1 brick");
  // The position decides the kind, because index k is cast to BrickType. Swapping two names in the
  // table gives each the other's brick.
  const std::vector<std::string> names = b.Strings("saveNames");
  if (names.size() != 6) throw SceneValueError(b.source() + ": build.saveNames: expected 6 names, kinds A to F");
  const int maxlevel = b.Int("maxlevel", 1, 99);
  const pf::Color text = b.Color("textColor");

  pf::GameObject* canvasObj = s.CreateObject("BuildCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = SortingLayer(b, "sortingLayer");
  canvas->sortingOrder = b.Int("sortingOrder");
  // Both panels: a backdrop, the title and a round close button, in the same places.
  auto panelWithClose = [&](const std::string& stem, const pf::Color& color, pf::Text** title,
                            std::function<void()> close) {
    pf::GameObject* p = Node(s, stem + "Panel", canvasObj, b.Vec("panelPos"));
    AddImage(p, "UI/Panel", Size2(b.Size("panelSize")), color);
    *title = AddText(s, stem + "Title", p, b.Vec("titlePos"), Size2(b.Size("titleSize")), "Building List",
                     b.FontSize("titleFontSize"), b.Color("titleColor"));
    // The close button is also handed to MakeModal, so the panel is tied to the same button that
    // the player presses.
    MakeModal(p, MakeButton(s, stem + "CloseButton", p, b.Vec("closePos"), Size2(b.Size("closeSize")),
                            b.Color("closeColor"), std::move(close), "UI/ButtonRound"));
    AddText(s, stem + "CloseLabel", p, b.Vec("closePos"), Size2(b.Size("closeSize")), "X", b.FontSize("buttonFontSize"),
            text);
    return p;
  };
  pf::GameObject* panel =
      panelWithClose("Build", b.Color("panelColor"), &out.buildText[0], [build] { build->OnClickBuildPanel_Close(); });
  build->BuildPanel = panel;
  // The button is a child of the building panel, so the album can be opened only while that panel
  // is showing.
  pf::Button* albumBtn = MakeButton(s, "AlbumOpenButton", panel, b.Vec("albumButtonPos"),
                                    Size2(b.Size("albumButtonSize")), b.Color("albumButtonColor"),
                                    [build] { build->OnClickAlbumPanel_Open(); });
  AddText(s, "AlbumOpenLabel", albumBtn->gameObject, {}, Size2(b.Size("albumButtonSize")),
          Localized(b, "albumCaption", korean), b.FontSize("buttonFontSize"), text);
  AddText(s, "BuildHint", panel, b.Vec("hintPos"), Size2(b.Size("hintSize")), Localized(b, "hint", korean),
          b.FontSize("hintFontSize"), b.Color("hintColor"));

  // ---- the album, over the building panel ----
  pf::GameObject* album =
      panelWithClose("Album", a.Color("panelColor"), &out.buildText[1], [build] { build->OnClickAlbumPanel_Close(); });
  build->AlbumPanel = album;

  const pf::Vec3 first = b.Vec("cardFirstPos"), step = b.Vec("cardStep");
  const pf::Vec2 card = Size2(b.Size("cardSize"));
  const int columns = b.Int("cardColumns", 1, 6);
  // Used below without a null check, so the gear builder has to supply the table first.
  BuildTableLoad* table = gear.buildTable;
  for (int k = 0; k < 6; ++k) {
    const std::string n = names[static_cast<size_t>(k)];
    // Cards fill a row from left to right before starting the next: with 3 columns, k = 4 lands in
    // column 1 of row 1. The row step is subtracted, so a positive step moves down.
    const int col = k % columns, row = k / columns;
    pf::GameObject* o = Node(s, n, panel, {first.x + step.x * col, first.y - step.y * row, 0});
    AddImage(o, "UI/Panel", card, b.Color("cardColor"), false);
    auto* info = o->AddComponent<Buildinfo>();
    info->brickType = static_cast<BrickType>(k);
    info->SaveName = n;
    info->maxlevel = maxlevel;
    // The order inside both pairs matters: index 0 is the colour for available or reached, index 1
    // the one for locked or still ahead.
    info->btnColorList = {b.Color("buttonOnColor"), b.Color("buttonOffColor")};
    info->albumColorList = {a.Color("reachedColor"), a.Color("aheadColor")};
    // One picture for each level from 0 to maxlevel, so there is one more than there are levels to
    // buy: a maxlevel of 5 gives six. They lie on top of each other and only the unbuilt one is
    // visible at first.
    for (int l = 0; l <= maxlevel; ++l) {
      pf::GameObject* pic = Node(s, fmt::format("{}_Pic{}", n, l), o, b.Vec("picturePos"));
      info->imageList.push_back(AddImage(pic, "", Size2(b.Size("pictureSize")), pf::Color::White(), false));
      pic->SetActive(l == 0);
    }
    info->titleText = AddText(s, n + "_Title", o, b.Vec("cardTitlePos"), Size2(b.Size("cardTitleSize")), "",
                              b.FontSize("cardTitleFontSize"), b.Color("titleColor"));
    // BrickPath is asked of this building, so its kind has to be set before this line.
    info->brickimage =
        AddImage(Node(s, n + "_Brick", o, b.Vec("brickIconPos")), info->BrickPath(), Size2(b.Size("brickIconSize")), pf::Color::White(), false);
    // The owned count is aligned right and the needed count left, so both grow away from the slash
    // between them and never push into it as digits are added.
    build->brickCountText[static_cast<size_t>(k)] =
        AddText(s, n + "_Count", o, b.Vec("countPos"), Size2(b.Size("countSize")), "0", b.FontSize("countFontSize"),
                text, pf::TextAlign::Right);
    AddText(s, n + "_Slash", o, b.Vec("slashPos"), {0.2f, b.Size("countSize").y}, "/", b.FontSize("countFontSize"),
            b.Color("needColor"));
    info->MaxCountText = AddText(s, n + "_Need", o, b.Vec("needPos"), Size2(b.Size("countSize")), "",
                                 b.FontSize("countFontSize"), b.Color("needColor"), pf::TextAlign::Left);
    pf::Button* up = MakeButton(s, n + "_UpgradeButton", o, b.Vec("buttonPos"), Size2(b.Size("buttonSize")),
                                b.Color("buttonOnColor"), [info] { info->PurchaseUpgrade(); });
    AddText(s, n + "_UpgradeLabel", up->gameObject, {}, Size2(b.Size("buttonSize")), Localized(b, "buttonCaption", korean),
            b.FontSize("buttonFontSize"), text);
    // This list is also called for a press on a disabled button, which the normal listener is not
    // meant for. The test keeps the two apart: an enabled button buys the upgrade, a disabled one
    // only reports the locked press.
    up->onAnyPress.push_back([info, up] {
      if (!up->interactable) info->OnPressLocked();
    });
    info->upgradeBtn = up;
    info->upgradeClear = Node(s, n + "_Clear", o, b.Vec("clearPos"));
    AddImage(info->upgradeClear, "UI/ButtonRound", Size2(b.Size("clearSize")), b.Color("clearColor"), false);
    AddText(s, n + "_ClearLabel", info->upgradeClear, {}, Size2(b.Size("clearSize")), "MAX", b.FontSize("clearFontSize"),
            text);
    // The MAX badge starts hidden and is kept on the building, which decides when to show it.
    info->upgradeClear->SetActive(false);

    // The album row of this building: its title and bonus, one entry per level with its value.
    const pf::Vec3 rowPos{a.Vec("firstRowPos").x, a.Vec("firstRowPos").y - a.Float("rowStep") * k, 0};
    pf::GameObject* arow = Node(s, n + "_AlbumRow", album, rowPos);
    AddImage(arow, "UI/Panel", Size2(a.Size("rowSize")), a.Color("rowColor"), false);
    info->albumText = AddText(s, n + "_AlbumText", arow, a.Vec("textPos"), Size2(a.Size("textSize")), "",
                              a.FontSize("textFontSize"), b.Color("titleColor"), pf::TextAlign::Left);
    // Emptied first so that index l always means level l + 1 of this building and no pointers from
    // an earlier build stay in front.
    table->_albumText[static_cast<size_t>(k)].clear();
    // The album has no entry for level 0, so entry l stands for level l + 1. With a maxlevel of 5
    // the labels run from Lv 1 to Lv 5, one entry fewer than the card has pictures.
    for (int l = 0; l < maxlevel; ++l) {
      const pf::Vec3 at{a.Vec("entryFirstPos").x + a.Float("entryStep") * l, a.Vec("entryFirstPos").y, 0};
      pf::GameObject* e = Node(s, fmt::format("{}_Album{}", n, l), arow, at);
      AddImage(e, "UI/Panel", Size2(a.Size("entrySize")), a.Color("entryBackColor"), false);
      info->albumList.push_back(AddImage(Node(s, fmt::format("{}_AlbumPic{}", n, l), e, a.Vec("entryPicPos")), "",
                                         Size2(a.Size("entryPicSize")), a.Color("aheadColor"), false));
      AddText(s, fmt::format("{}_AlbumLv{}", n, l), e, a.Vec("entryLevelPos"), Size2(a.Size("entryTextSize")),
              fmt::format("Lv {}", l + 1), a.FontSize("entryFontSize"), text);
      table->_albumText[static_cast<size_t>(k)].push_back(
          AddText(s, fmt::format("{}_AlbumValue{}", n, l), e, a.Vec("entryValuePos"), Size2(a.Size("entryTextSize")), "",
                  a.FontSize("entryFontSize"), a.Color("valueColor")));
    }
    // The loader gets the address of the building's own table, so what it reads arrives in the
    // building directly. The component must not be moved or destroyed while the loader holds this
    // address.
    table->buildtable[static_cast<size_t>(k)] = &info->buildtable;
    build->buildinfo[static_cast<size_t>(k)] = info;
  }
  // Has to wait until the loop is done, since loading goes through the addresses and album texts
  // registered there.
  table->TableData_Load();
  for (Buildinfo* info : build->buildinfo) {
    // Checked after the load so that loaded data is covered as well. An empty answer means the
    // lists fit the number of costs in levelMaxCount.
    const std::string why = info->CheckLists(build->levelMaxCount.size());
    if (!why.empty()) throw SceneValueError(b.source() + ": build: building " + fmt::format("{:?}", info->SaveName) + ": " + why);
  }
  // The album is a sibling of the building panel and not its child, so hiding one doesn't hide the
  // other and each is switched off by itself.
  album->SetActive(false);
  panel->SetActive(false);
}

}  // namespace clockout
