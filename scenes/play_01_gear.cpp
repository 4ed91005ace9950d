/*
 * Builds the gear screen under its own canvas from the "gear" table: the showcase of the equipped
 * pair, the bonus bars, the two item lists, the tabs and the action buttons. BuildGearScreen first
 * creates the controllers on a separate branch of the scene, then builds the widgets and stores
 * pointers to them in the controllers' fields and in GearObjects. Presses travel the other way,
 * through listeners that hold a controller or entry pointer. Parents have to exist before what
 * hangs on them, so the red marks come after the buttons and tabs. The panel is hidden as the last
 * step.
 */
#include "scenes/build_kit.h"
#include "scenes/play_01_gear.h"

#include "combat/search_warrior_ctrl.h"
#include "gear/collection_ctrl.h"
#include "gear/gear_common_ctrl.h"
#include "gear/gear_data_controller.h"
#include "gear/mark_manager.h"
#include "gear/pick_collection_ctrl.h"
#include "platform/draw_order.h"

namespace clockout {
namespace {

using namespace kit;

// A red dot in a corner of its parent; hidden until the marks show it.
pf::GameObject* AddMark(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& m,
                        pf::Vec3 pos) {
  pf::GameObject* o = Node(s, name, parent, pos);
  AddImage(o, "UI/Circle", Size2(m.Vec("size")), m.Color("color"), false);
  AddText(s, name + "Text", o, {}, Size2(m.Vec("size")), "!", m.Int("fontSize"), pf::Color::White());
  o->SetActive(false);
  return o;
}

// A bar with its label, written through ParentsTextCtrl.
ParentsTextCtrl* AddBar(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& b,
                        pf::Vec3 pos, pf::Vec2 size) {
  pf::GameObject* o = Node(s, name, parent, pos);
  AddImage(o, "UI/BarBack", size, b.Color("color"), false);
  auto* bar = o->AddComponent<ParentsTextCtrl>();
  // The label is 0.1 narrower than the bar, so a long text keeps clear of the bar's two ends; a
  // bar 3 wide gets a label 2.9 wide.
  bar->childText = AddText(s, name + "Text", o, {}, {size.x - 0.1f, size.y}, "", b.Int("fontSize"), b.Color("textColor"));
  return bar;
}

// Four thin edges around an entry: the selection frame.
pf::GameObject* AddFrame(pf::Scene& s, const std::string& name, pf::GameObject* parent, pf::Vec2 size, float w,
                         pf::Color c) {
  pf::GameObject* o = Node(s, name, parent, {});
  // Moving an edge in by half its own thickness keeps the frame inside the entry. With a height of
  // 1 and w = 0.1 the top strip is centred at 0.45 and covers 0.4 to 0.5.
  AddImage(Node(s, name + "T", o, {0, size.y / 2 - w / 2, 0}), "UI/White", {size.x, w}, c, false);
  AddImage(Node(s, name + "B", o, {0, -size.y / 2 + w / 2, 0}), "UI/White", {size.x, w}, c, false);
  AddImage(Node(s, name + "L", o, {-size.x / 2 + w / 2, 0, 0}), "UI/White", {w, size.y}, c, false);
  AddImage(Node(s, name + "R", o, {size.x / 2 - w / 2, 0, 0}), "UI/White", {w, size.y}, c, false);
  o->SetActive(false);
  return o;
}

// The look of a list entry, read once from gear.list and used for both the weapon and the shield
// list, so a change to the table moves both alike.
struct ListLook {
  // Has to be at least 1: BuildEntry and BuildList both divide by it.
  int columns;
  pf::Vec2 step, cell, picSize;
  pf::Vec3 firstPos, picPos, levelPos, barPos, markPos;
  pf::Vec2 barSize;
  int levelFontSize, countFontSize;
  pf::Color levelColor, barBack, barFill, frameColor;
  float frameWidth;
  // Index 0 is the tint for an item not owned, index 1 for one that is owned.
  std::array<pf::Color, 2> onColor;
  // One background colour per grade, lowest first; BuildEntry picks from it by the entry's
  // position in the list.
  std::array<pf::Color, 7> typeColor;
};

// Builds the list cell number k and hands its parts to a new Info component, which then drives
// them. Info is WPinfo or SHinfo here; both have to offer the same field names and
// OnClickBtn_Select for the template to compile.
template <class Info>
Info* BuildEntry(pf::Scene& s, pf::GameObject* content, const std::string& name, int k, const ListLook& L,
                 const SceneValues& marks) {
  // Cells fill row by row from the top left. With 5 columns, k = 7 gives column 2, row 1: two
  // steps to the right of firstPos and one step down, hence the minus on y.
  const int col = k % L.columns, row = k / L.columns;
  pf::GameObject* o = Node(s, name, content, {L.firstPos.x + L.step.x * col, L.firstPos.y - L.step.y * row, 0});
  // Fully transparent, but as large as the cell and the button's target graphic, so the whole cell
  // can be pressed and not just the picture.
  auto* hit = AddImage(o, "UI/White", L.cell, pf::Color{1, 1, 1, 0}, true);
  auto* button = o->AddComponent<pf::Button>();
  button->targetGraphic = hit;
  auto* info = o->AddComponent<Info>();
  info->SaveName = name;  // also taken again on its Awake; set now for a draw before the list was ever shown
  // Five entries in a row share a grade: k = 0 to 4 take colour 0, k = 34 takes colour 6. The 5 is
  // the size of a grade group and does not follow L.columns; the % 7 keeps the index inside the
  // array.
  info->bgimage = AddImage(Node(s, name + "Bg", o, {}), "UI/Panel", L.cell, L.typeColor[k / 5 % 7], false);
  // The picture starts with the not-owned tint, matching the "Lv 1" and "0/1" start texts.
  info->image = AddImage(Node(s, name + "Pic", o, L.picPos), "", L.picSize, L.onColor[0], false);
  info->levelText = AddText(s, name + "Lv", o, L.levelPos, {L.cell.x, 0.3f}, "Lv 1", L.levelFontSize, L.levelColor);
  pf::GameObject* bar = Node(s, name + "Bar", o, L.barPos);
  AddImage(bar, "UI/BarBack", L.barSize, L.barBack, false);
  pf::Image* fill = AddImage(Node(s, name + "BarFill", bar, {}), "UI/BarFill", L.barSize, L.barFill, false);
  fill->fillMethod = pf::FillMethod::Horizontal;
  auto* slider = bar->AddComponent<pf::Slider>();
  slider->fillImage = fill;
  // The slider is a display: it shows a share from 0 to 1 and must not react to dragging.
  slider->interactable = false;
  slider->minValue = 0;
  slider->maxValue = 1;
  info->slider = slider;
  info->countText = AddText(s, name + "Count", bar, {}, {L.barSize.x, L.barSize.y + 0.06f}, "0/1", L.countFontSize,
                            pf::Color::White());
  info->select = AddFrame(s, name + "Select", o, L.cell, L.frameWidth, L.frameColor);
  info->redmark = AddMark(s, name + "Mark", o, marks, L.markPos);
  info->OnColor = L.onColor;
  info->TypeColor = L.typeColor;
  // The listener keeps a plain pointer to info. That holds because the button and the info are
  // components of the same object.
  button->AddListener([info] { info->OnClickBtn_Select(); });
  return info;
}

// One scrolling list of 35 entries; returns the viewport (the object the tabs bring to the front).
template <class Info>
pf::GameObject* BuildList(pf::Scene& s, pf::GameObject* root, const std::string& name, const SceneValues& g,
                          const ListLook& L, const std::vector<std::string>& saveNames, std::vector<Info*>& items) {
  const SceneValues list = g.Table("list");
  pf::GameObject* view = Node(s, name, root, {});
  const pf::Vec2 viewSize = Size2(list.Vec("viewSize"));
  AddImage(view, "UI/White", viewSize, list.Color("viewColor"), true);
  auto* scroll = view->AddComponent<pf::ScrollRect>();
  pf::GameObject* content = Node(s, name + "Content", view, {});
  scroll->content = content;
  // Division rounded up, so a last row that is only partly filled still counts: 35 names in 4
  // columns give (35 + 3) / 4 = 9 rows, in 5 columns 39 / 5 = 7.
  const int rows = (static_cast<int>(saveNames.size()) + L.columns - 1) / L.columns;
  // The scroll range follows from the row count; 7 rows with a step of 1.5 and a padding of 0.5
  // make 11.
  scroll->contentHeight = L.step.y * static_cast<float>(rows) + list.Float("contentPadding");
  // Entries are appended in the order of the names, so the position in items is also the k that
  // chose the cell and the grade colour.
  for (size_t k = 0; k < saveNames.size(); ++k)
    items.push_back(BuildEntry<Info>(s, content, saveNames[k], static_cast<int>(k), L, g.Table("mark")));
  return view;
}

// Builds one tab with two captions on the same spot. The order in which the captions are added is
// part of the contract, because they are told apart by child index, not by name.
pf::GameObject* BuildTab(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& t,
                         pf::Vec3 pos, const std::string& caption, std::function<void()> onClick) {
  pf::GameObject* o = Node(s, name, parent, pos);
  const pf::Vec2 size = Size2(t.Vec("size"));
  pf::Button* b = MakeButton(o, "UI/Button", size, t.Color("inactiveColor"));
  b->AddListener(std::move(onClick));
  // Child 0 shows while the tab is active, child 1 while it is not.
  AddText(s, name + "On", o, {}, size, caption, t.Int("fontSize"), t.Color("activeTextColor"));
  // The two captions overlap exactly, so one of them has to be hidden at any time.
  AddText(s, name + "Off", o, {}, size, caption, t.Int("fontSize"), t.Color("inactiveTextColor"))
      ->gameObject->SetActive(false);
  return o;
}

// Reads a list of save names and insists on the expected count, because the number of names
// decides how many entries a list gets. A wrong count stops the build with an error naming the
// source, the path and both numbers.
std::vector<std::string> Names(const SceneValues& g, const std::string& path, size_t expected) {
  std::vector<std::string> names = g.Strings(path);
  if (names.size() != expected)
    throw SceneValueError(g.source() + ": gear." + path + ": expected " + std::to_string(expected) + " save names, got " +
                          std::to_string(names.size()));
  return names;
}

}  // namespace

// Fills the gear part of out and leaves the rest of it alone. warrior may be null; the screen is
// then built without the link to the sprites in his hands. Throws SceneValueError when a name list
// or the grade colours have the wrong length.
void BuildGearScreen(pf::Scene& s, const SceneValues& v, SearchWarriorCtrl* warrior, GearObjects& out) {
  const SceneValues g = v.Table("gear");
  const bool korean = KoreanCaptions(v);

  // The screens draw over the HUD and under the level's canvas and the prompts.
  out.canvas = s.CreateObject("GearCanvas");
  auto* canvas = out.canvas->AddComponent<pf::Canvas>();
  canvas->sortingLayer = pf::SortingLayers::Index(g.String("sortingLayer"));
  canvas->sortingOrder = g.Int("sortingOrder");

  // The controllers hang on their own root and not under the panel, so hiding the panel does not
  // deactivate them.
  pf::GameObject* managers = s.CreateObject("GearManagers");
  out.gearData = s.CreateObject("GearDataController", managers)->AddComponent<GearDataController>();
  out.gearCommon = s.CreateObject("GearCommonCtrl", managers)->AddComponent<GearCommonCtrl>();
  out.marks = s.CreateObject("MarkManager", managers)->AddComponent<MarkManager>();
  out.weapons = s.CreateObject("WPCollectionCtrl", managers)->AddComponent<WPCollectionCtrl>();
  out.shields = s.CreateObject("SHCollectionCtrl", managers)->AddComponent<SHCollectionCtrl>();

  pf::GameObject* panel = Node(s, "GearPanel", out.canvas, g.Vec("panelPos"));
  out.gearData->GearPanel = panel;
  AddImage(panel, "UI/White", Size2(g.Vec("panelSize")), g.Color("panelColor"), true);
  out.gearText[0] = AddText(s, "GearTitle", panel, g.Vec("titlePos"), Size2(g.Vec("titleSize")), "Gear",
                            g.Int("titleFontSize"), g.Color("titleColor"));
  {
    const SceneValues c = g.Table("close");
    pf::GameObject* o = Node(s, "GearCloseButton", panel, c.Vec("pos"));
    pf::Button* close = MakeButton(o, "UI/ButtonRound", Size2(c.Vec("size")), c.Color("color"));
    // The pointer is copied into the listener, which outlives this call; capturing out by
    // reference would tie it to the caller's object.
    close->AddListener([gdc = out.gearData] { gdc->OnClickGearPanel_Close(); });
    // The modal is stored so that the bottom menu can treat this screen as one of those it
    // switches between.
    out.gearModal = MakeModal(panel, close);
    AddText(s, "GearCloseText", o, {}, Size2(c.Vec("size")), c.String("caption"), c.Int("fontSize"), pf::Color::White());
  }

  // The equipped pair: the warrior holding them between the two slots.
  {
    const SceneValues e = g.Table("equipped");
    pf::GameObject* show = Node(s, "GearShowcase", panel, e.Vec("pos"));
    AddImage(show, "UI/Circle", Size2(e.Vec("haloSize")), e.Color("haloColor"), false);
    AddImage(Node(s, "GearShowcaseBody", show, e.Vec("bodyPos")), e.String("bodySprite"), Size2(e.Vec("bodySize")),
             pf::Color::White(), false);
    out.shields->shieldPos = AddImage(Node(s, "GearShowcaseShield", show, e.Vec("shieldPos")), "",
                                      Size2(e.Vec("shieldSize")), pf::Color::White(), false);
    // The rotation is set on the weapon's own node, so the controller can change the picture there
    // without having to restore the angle.
    pf::GameObject* wpPivot = Node(s, "GearShowcaseWeapon", show, e.Vec("weaponPos"));
    wpPivot->transform.localRotation = e.Float("weaponRotation");
    out.weapons->weaponPos = AddImage(wpPivot, "", Size2(e.Vec("weaponSize")), pf::Color::White(), false);
    // Builds one slot. bg and pic are references to pointers, so the lambda writes straight into
    // the collection controllers' fields passed below.
    auto slot = [&](const std::string& name, pf::Vec3 pos, pf::Image*& bg, pf::Image*& pic, const std::string& cap) {
      pf::GameObject* o = Node(s, name, panel, pos);
      bg = AddImage(o, "UI/Panel", Size2(e.Vec("slotSize")), pf::Color::White(), false);
      pic = AddImage(Node(s, name + "Pic", o, {}), "", Size2(e.Vec("slotPicSize")), pf::Color::White(), false);
      AddText(s, name + "Caption", o, e.Vec("slotCaptionPos"), Size2(e.Vec("slotCaptionSize")), cap,
              e.Int("slotFontSize"), e.Color("slotTextColor"));
    };
    slot("WeaponSlot", e.Vec("weaponSlotPos"), out.weapons->WeaponSlotBg, out.weapons->weaponSlot,
         Localized(e, "weaponCaption", korean));
    slot("ShieldSlot", e.Vec("shieldSlotPos"), out.shields->shieldSlotBg, out.shields->shieldSlot,
         Localized(e, "shieldCaption", korean));
  }

  // Bonus bars: the kind's total, the selected item's hold and equip bonuses.
  {
    const SceneValues b = g.Table("bars");
    // The attack and gold totals lie on the same spot, so just one of them may show. Attack starts
    // visible, in step with the weapon list in front and the weapon upgrade button showing.
    out.gearData->AtkPerbar = AddBar(s, "AtkPerbar", panel, b, b.Vec("totalPos"), Size2(b.Vec("totalSize")));
    out.gearData->GoldPerbar = AddBar(s, "GoldPerbar", panel, b, b.Vec("totalPos"), Size2(b.Vec("totalSize")));
    out.gearData->GoldPerbar->gameObject->SetActive(false);
    out.gearData->Holdbar = AddBar(s, "Holdbar", panel, b, b.Vec("holdPos"), Size2(b.Vec("itemSize")));
    out.gearData->Equipbar = AddBar(s, "Equipbar", panel, b, b.Vec("equipPos"), Size2(b.Vec("itemSize")));
  }

  // The two lists, one over the other under ScrollRoot; a tab brings its list to the front.
  ListLook L{};
  {
    const SceneValues l = g.Table("list");
    L.columns = l.Int("columns");
    L.step = Size2(l.Vec("step"));
    L.cell = Size2(l.Vec("cellSize"));
    L.picSize = Size2(l.Vec("picSize"));
    L.firstPos = l.Vec("firstPos");
    L.picPos = l.Vec("picPos");
    L.levelPos = l.Vec("levelPos");
    L.barPos = l.Vec("barPos");
    L.markPos = l.Vec("markPos");
    L.barSize = Size2(l.Vec("barSize"));
    L.levelFontSize = l.Int("levelFontSize");
    L.countFontSize = l.Int("countFontSize");
    L.levelColor = l.Color("levelColor");
    L.barBack = l.Color("barBackColor");
    L.barFill = l.Color("barFillColor");
    L.frameColor = l.Color("selectColor");
    L.frameWidth = l.Float("selectWidth");
    // The order matters: the entries index this array with 0 for not owned and 1 for owned.
    L.onColor = {l.Color("notOwnedColor"), l.Color("ownedColor")};
    const std::vector<std::string> grades = l.Strings("gradeColors");
    // Checked before the loop below, which writes into a fixed array of seven: an eighth colour
    // would land past its end, and a missing one would leave a grade without its colour.
    if (grades.size() != L.typeColor.size())
      throw SceneValueError(l.source() + ": gear.list.gradeColors: expected 7 colours, D to SSS");
    // Each colour is read through its indexed path, such as gradeColors[0] for the lowest grade.
    for (size_t i = 0; i < grades.size(); ++i) L.typeColor[i] = l.Color("gradeColors[" + std::to_string(i) + "]");
  }
  // Both lists are built under ScrollRoot. ScrollFake sits at the same position, gets no children
  // here and is simply handed to the controller.
  pf::GameObject* scrollRoot = Node(s, "ScrollRoot", panel, g.Vec("list.viewPos"));
  pf::GameObject* scrollFake = Node(s, "ScrollFake", panel, g.Vec("list.viewPos"));
  // Both name lists are checked before the first entry is built.
  const std::vector<std::string> wpNames = Names(g, "weaponSaveNames", kGearItems);
  const std::vector<std::string> shNames = Names(g, "shieldSaveNames", kGearItems);
  // The shield list is added first, so the weapon list, added after it, starts in front. Swapping
  // the two lines would put shields in front while the other weapon controls are showing.
  out.gearData->ScrollView_SH = BuildList<SHinfo>(s, scrollRoot, "ScrollView_SH", g, L, shNames, out.shields->shinfo);
  out.gearData->ScrollView_WP = BuildList<WPinfo>(s, scrollRoot, "ScrollView_WP", g, L, wpNames, out.weapons->wpinfo);
  out.gearData->ScrollRoot = scrollRoot;
  out.gearData->ScrollFake = scrollFake;
  // Appended rather than assigned, because the same vector also gathers names from other parts of
  // the scene for the check that no name is used twice.
  out.saveNames.insert(out.saveNames.end(), wpNames.begin(), wpNames.end());
  out.saveNames.insert(out.saveNames.end(), shNames.begin(), shNames.end());

  // Tabs.
  {
    const SceneValues t = g.Table("tabs");
    // Active colour first, inactive second; the controller receives them by position.
    out.gearData->ColorList = {t.Color("activeColor"), t.Color("inactiveColor")};
    out.gearData->TapBtn_WP = BuildTab(s, "TapBtn_WP", panel, t, t.Vec("weaponPos"), Localized(t, "weapon", korean),
                                       [gdc = out.gearData] { gdc->OnClickTapButton_WP(); });
    out.gearData->TapBtn_SH = BuildTab(s, "TapBtn_SH", panel, t, t.Vec("shieldPos"), Localized(t, "shield", korean),
                                       [gdc = out.gearData] { gdc->OnClickTapButton_SH(); });
  }

  // All-upgrade (one per kind, on one spot) and equip.
  {
    const SceneValues b = g.Table("buttons");
    const pf::Vec2 size = Size2(b.Vec("size"));
    // Builds one action button and returns it. The label comes back through the reference
    // parameter and starts empty, because the language component fills it.
    auto button = [&](const std::string& name, pf::Vec3 pos, pf::Color color, pf::Text*& label,
                      std::function<void()> fn) {
      pf::GameObject* o = Node(s, name, panel, pos);
      pf::Button* btn = MakeButton(o, "UI/Button", size, color);
      btn->AddListener(std::move(fn));
      label = AddText(s, name + "Text", o, {}, size, "", b.Int("fontSize"), b.Color("textColor"));
      return btn;
    };
    // The slots of gearText are fixed by position: 0 is the title, 1 the weapon upgrade, 2 the
    // shield upgrade and 3 equip. Reordering them would put texts on the wrong buttons.
    out.gearCommon->AllUpgradeBtn_WP = button("AllUpgradeBtn_WP", b.Vec("allUpgradePos"), b.Color("allUpgradeColor"),
                                              out.gearText[1], [] {
                                                // The draw controller is not created by this
                                                // builder, so it is looked up at the moment of the
                                                // press. While there is none, the press does
                                                // nothing.
                                                if (auto* p = PickCollectionCtrl::instance) p->OnClickButton_AllUpgrade_WP();
                                              });
    out.gearCommon->AllUpgradeBtn_SH = button("AllUpgradeBtn_SH", b.Vec("allUpgradePos"), b.Color("allUpgradeColor"),
                                              out.gearText[2], [] {
                                                if (auto* p = PickCollectionCtrl::instance) p->OnClickButton_AllUpgrade_SH();
                                              });
    // The three action buttons start disabled, so nothing can be upgraded or equipped until other
    // code enables them.
    out.gearCommon->AllUpgradeBtn_WP->interactable = false;
    out.gearCommon->AllUpgradeBtn_SH->interactable = false;
    // Shares its spot with the weapon button, so it stays hidden while the weapon list is in
    // front.
    out.gearCommon->AllUpgradeBtn_SH->gameObject->SetActive(false);
    out.gearCommon->EquipBtn = button("EquipBtn", b.Vec("equipPos"), b.Color("equipColor"), out.gearText[3],
                                      [c = out.gearCommon] { c->OnClickBtn_Equip(); });
    out.gearCommon->EquipBtn->interactable = false;
  }

  // Red marks on the all-upgrade buttons and the tabs; the bottom menu adds the gear button's.
  {
    const SceneValues m = g.Table("mark");
    const pf::Vec3 corner = m.Vec("buttonCorner");
    // Each mark is a child of the button or tab it belongs to, so it moves and hides with it; the
    // shield mark cannot be seen while its button is hidden.
    out.marks->AllUpgradeBtn_WP = AddMark(s, "MarkAllUpgrade_WP", out.gearCommon->AllUpgradeBtn_WP->gameObject, m, corner);
    out.marks->AllUpgradeBtn_SH = AddMark(s, "MarkAllUpgrade_SH", out.gearCommon->AllUpgradeBtn_SH->gameObject, m, corner);
    out.marks->TapBtn_WP = AddMark(s, "MarkTap_WP", out.gearData->TapBtn_WP, m, m.Vec("tabCorner"));
    out.marks->TapBtn_SH = AddMark(s, "MarkTap_SH", out.gearData->TapBtn_SH, m, m.Vec("tabCorner"));
  }

  // The equipped pair in the warrior's hands.
  if (warrior) {
    // The path has to match the node names under the warrior. If the child is not found, WpSprite
    // keeps the value it had.
    if (pf::GameObject* w = warrior->gameObject->FindChild("Body/WeaponPivot/Weapon"))
      out.weapons->WpSprite = w->GetComponent<pf::SpriteRenderer>();
    if (pf::GameObject* sh = warrior->gameObject->FindChild("Body/ShieldPivot/Shield"))
      out.shields->ShSprite = sh->GetComponent<pf::SpriteRenderer>();
  }
  // Hidden only once everything is wired. An entry's Awake may therefore come long after this
  // call, which is why BuildEntry sets SaveName itself.
  panel->SetActive(false);
}

}  // namespace clockout
