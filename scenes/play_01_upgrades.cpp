/*
 * Builds the upgrade canvas with three attack rows, two percent rows and the chooser for the bulk
 * amount. For each row BuildRow creates the widgets, then WireCommon ties them to the AttackButton
 * or PercentButton on the row object. Once the five rows stand, BuildUpgrades checks their save
 * names, sorts them by height to assign the keys, and hands the buttons to the quest manager if
 * there is one. Shared looks come from the "upgrades" table itself, while texts, icons, prices and
 * limits come from each row's own subtable. A bad value throws in the middle of the build, leaving
 * the objects created so far in the scene.
 */
#include "scenes/build_kit.h"
#include "scenes/play_01_upgrades.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "platform/engine.h"
#include "platform/big_number.h"
#include "progression/quest_manager.h"
#include "scenes/play_01_gear.h"
#include "upgrades/attack_button.h"
#include "upgrades/bulk_buy.h"
#include "upgrades/image_scaler.h"
#include "upgrades/percent_button.h"

namespace clockout {
namespace {

using namespace kit;

// A label from the layout table: <name>Pos, <name>Size, <name>FontSize, <name>Color, <name>Align.
pf::Text* AddLabel(pf::Scene& s, const SceneValues& layout, const std::string& part, const std::string& name,
                   pf::GameObject* parent, const std::string& text) {
  // The part picks the layout keys and the name only names the object, so five rows share one set
  // of keys: "title" reads titlePos, titleSize and so on for each row's own title object.
  auto* t = Node(s, name, parent, layout.Vec(part + "Pos"))->AddComponent<pf::Text>();
  t->text = text;
  t->size = Size2(layout.Size(part + "Size"));
  t->fontSize = layout.FontSize(part + "FontSize");
  t->color = layout.Color(part + "Color");
  t->alignment = Align(layout, part + "Align");
  t->outline = true;
  return t;
}

// The widgets of one row, shared by both kinds of button.
struct RowWidgets {
  pf::GameObject* row = nullptr;
  pf::Text* title = nullptr;
  pf::Text* level = nullptr;
  pf::Text* value = nullptr;
  pf::Text* cost = nullptr;
  pf::Button* buy = nullptr;
  // Child of the buy button, inactive until the last level is reached.
  pf::GameObject* clear = nullptr;
  ImageScaler* scaler = nullptr;
  // Null, like lockText, for a row whose table does not set "locked".
  pf::GameObject* lock = nullptr;
  pf::Text* lockText = nullptr;
};

// Uses two tables: layout for what the rows have in common, b for what is this row's own. The stem
// from b prefixes the names of the child objects, so two rows with the same stem would have
// children of the same names.
RowWidgets BuildRow(pf::Scene& s, pf::GameObject* canvas, const SceneValues& layout, const SceneValues& b) {
  RowWidgets w;
  const std::string stem = b.String("stem");
  const pf::Vec3 first = layout.Vec("firstRowPos");
  const pf::Vec3 step = layout.Vec("rowStep");
  // The row number is a multiplier and need not be contiguous. With a first y of -1 and a step of
  // -1.2, row 2 stands at -1 - 2.4 = -3.4. Two tables giving the same number are caught later in
  // BuildUpgrades.
  const float row = static_cast<float>(b.Int("row", 0, 9));
  w.row = Node(s, b.String("object"), canvas, {first.x + step.x * row, first.y + step.y * row, 0});
  AddImage(w.row, layout.String("rowSprite"), Size2(layout.Size("rowSize")), layout.Color("rowColor"), true);

  pf::GameObject* iconBack = Node(s, stem + "IconBack", w.row, layout.Vec("iconPos"));
  AddImage(iconBack, layout.String("iconBackSprite"), Size2(layout.Size("iconBackSize")), b.Color("accent"), false);
  AddImage(Node(s, stem + "Icon", iconBack, {}), b.String("icon"), Size2(layout.Size("iconSize")), pf::Color::White(),
           false);
  w.title = AddLabel(s, layout, "title", stem + "Title", w.row, b.String("title"));
  w.level = AddLabel(s, layout, "level", stem + "Level", w.row, "");
  w.value = AddLabel(s, layout, "value", stem + "Value", w.row, "");
  // Replaces the shared colour AddLabel has just set, so the value matches the icon's backing; it
  // has to come after that call.
  w.value->color = b.Color("accent");

  // The buy button: price with a coin; it pulses on every purchase.
  pf::GameObject* buy = Node(s, stem + "Btn", w.row, layout.Vec("buyPos"));
  pf::Image* buyImage = AddImage(buy, layout.String("buySprite"), Size2(layout.Size("buySize")),
                                 layout.Color("affordableColor"), true);
  w.buy = buy->AddComponent<pf::Button>();
  w.buy->targetGraphic = buyImage;
  w.buy->colors.disabled = layout.Color("disabledTint");
  w.scaler = buy->AddComponent<ImageScaler>();
  const SceneValues pulse = layout.Table("pulse");
  w.scaler->scaleSpeed = pulse.Positive("scaleSpeed");
  w.scaler->maxSize = pulse.Positive("maxSize");
  w.scaler->minSize = pulse.Positive("minSize");
  // Equal sizes pass and give a pulse without any change in size. Both values are already known to
  // be above 0.
  if (w.scaler->maxSize < w.scaler->minSize)
    throw SceneValueError(fmt::format("{}: maxSize: {} is below minSize {}", pulse.source(), w.scaler->maxSize,
                                      w.scaler->minSize));
  AddImage(Node(s, stem + "Coin", buy, layout.Vec("coinPos")), layout.String("coinSprite"),
           Size2(layout.Size("coinSize")), pf::Color::White(), false);
  w.cost = AddLabel(s, layout, "cost", stem + "Cost", buy, "");

  // The finished marker covers the price once the last level is reached.
  w.clear = Node(s, stem + "Clear", buy, {});
  // Same sprite and size as the buy button, and no offset from it, so the marker covers it
  // exactly; the coin and the price are created before it.
  AddImage(w.clear, layout.String("buySprite"), Size2(layout.Size("buySize")), layout.Color("clearBackColor"), false);
  AddLabel(s, layout, "clear", stem + "ClearText", w.clear, layout.String("clearText"));
  w.clear->SetActive(false);

  // The cover: drawn last, it takes the presses meant for the row below it.
  if (b.Bool("locked")) {
    // Created after the row's other children, which is what puts it on top of them; new widgets of
    // the row belong above this block.
    w.lock = Node(s, stem + "Lock", w.row, layout.Vec("lockPos"));
    AddImage(w.lock, layout.String("lockSprite"), Size2(layout.Size("lockSize")), layout.Color("lockColor"), true);
    AddImage(Node(s, stem + "LockIcon", w.lock, layout.Vec("lockIconPos")), layout.String("lockIcon"),
             Size2(layout.Size("lockIconSize")), pf::Color::White(), false);
    w.lockText = AddLabel(s, layout, "lockText", stem + "LockText", w.lock, b.String("lockText"));
  }
  return w;
}

// The number is parsed only to check it; the text goes on as written, so no digits are lost for
// large prices. "0" passes, "-5" throws.
std::string StartCost(const SceneValues& b) {
  std::string cost = b.String("startCurrentCost");
  auto parsed = pf::BigNumber::Parse(cost);
  if (!parsed || *parsed < pf::BigNumber(0))
    throw SceneValueError(b.source() + ": startCurrentCost: expected a non-negative decimal number, got \"" + cost +
                          "\"");
  return cost;
}

// A template because the two button classes are filled through members of the same names; a new
// kind of button has to offer all of them. BuildRow must have run for w, since its buy button is
// used here without a null check.
template <class Button>
void WireCommon(Button* c, const SceneValues& layout, const SceneValues& b, const RowWidgets& w) {
  c->btnSaveName = b.String("btnSaveName");
  c->startCurrentCost = StartCost(b);
  c->maxlevel = b.Int("maxlevel", 1, kMostLevels);
  c->percent = b.Int("percent", 0, 1000);
  c->titleText = w.title;
  c->currentValueText = w.value;
  c->currentCostText = w.cost;
  c->levelText = w.level;
  // The order matters: index 0 is the affordable colour and index 1 the unaffordable one.
  c->btnColorList = {layout.Color("affordableColor"), layout.Color("unaffordableColor")};
  c->upgradeBtn = w.buy;
  c->upgradeClear = w.clear;
  c->imageScaler = w.scaler;
  // Null for a row without a cover.
  c->Lock = w.lock;
  // The three handlers hold the bare component pointer. The component sits on the row and the buy
  // button below it, so both go together when the row is destroyed.
  w.buy->AddListener([c] { c->PurchaseUpgrade(); });
  w.buy->onPress.push_back([c] { c->PointerDown(); });
  w.buy->onRelease.push_back([c] { c->PointerUp(); });
}

}  // namespace

// The order of the steps counts: the rows must exist before they can be sorted for the keys, and
// the lists at the end rely on the fixed order of the tables, not on the order on screen.
UpgradeObjects BuildUpgrades(pf::Scene& s, const SceneValues& v, QuestManager* quests) {
  const SceneValues layout = v.Table("upgrades");
  UpgradeObjects out;
  out.canvas = s.CreateObject("UpgradeCanvas");
  auto* canvas = out.canvas->AddComponent<pf::Canvas>();
  canvas->sortingLayer = kit::SortingLayer(layout, "sortingLayer");
  canvas->sortingOrder = layout.Int("sortingOrder");

  // The table and type arrays run in parallel: index i picks the table, the button type and the
  // slot in out.attack, so a change to one needs the same change in the other.
  const char* attackTables[] = {"upgrades.attack", "upgrades.criAtk", "upgrades.douAtk"};
  const BtnType attackTypes[] = {BtnType::AtkBtn, BtnType::CriBtn, BtnType::DouBtn};
  std::array<RowWidgets, 3> attackRows;
  for (int i = 0; i < 3; ++i) {
    const SceneValues b = v.Table(attackTables[i]);
    attackRows[i] = BuildRow(s, out.canvas, layout, b);
    auto* c = attackRows[i].row->AddComponent<AttackButton>();
    c->btnType = attackTypes[i];
    // Only the attack rows read a start value; the percent tables need none.
    c->startCurrentValue = b.Int("startCurrentValue", 0, INT32_MAX);
    WireCommon(c, layout, b, attackRows[i]);
    out.attack[i] = c;
  }
  const char* percentTables[] = {"upgrades.criPer", "upgrades.douPer"};
  const PerBtnType percentTypes[] = {PerBtnType::CriPer, PerBtnType::DouPer};
  std::array<RowWidgets, 2> percentRows;
  for (int i = 0; i < 2; ++i) {
    const SceneValues b = v.Table(percentTables[i]);
    percentRows[i] = BuildRow(s, out.canvas, layout, b);
    auto* c = percentRows[i].row->AddComponent<PercentButton>();
    c->perBtnType = percentTypes[i];
    WireCommon(c, layout, b, percentRows[i]);
    out.percent[i] = c;
  }

  // Two buttons under one save name would share their stored level, value and price.
  std::set<std::string> saveNames;
  for (const auto* table : {"upgrades.attack", "upgrades.criAtk", "upgrades.douAtk", "upgrades.criPer", "upgrades.douPer"}) {
    // The insert reports false for a name already in the set, so the second of two equal names
    // throws, and the message names its table.
    const std::string name = v.Table(table).String("btnSaveName");
    if (name.empty() || !saveNames.insert(name).second)
      throw SceneValueError(fmt::format("{}: {}: btnSaveName {:?} is empty or used by another button", v.source(), table,
                                        name));
  }

  // The keys 1 to 5 follow the rows as they stand on screen, top to bottom; a desktop shows them.
  std::array<const RowWidgets*, 5> rows = {&attackRows[0], &attackRows[1], &attackRows[2], &percentRows[0],
                                           &percentRows[1]};
  // Sorts pointers and leaves the row arrays as they are, since later code compares against their
  // addresses. The highest y comes first: rows at y -2, 1 and -0.5 come out as 1, -0.5, -2 and get
  // the keys 1, 2 and 3.
  std::stable_sort(rows.begin(), rows.end(), [](const RowWidgets* a, const RowWidgets* b) {
    return a->row->transform.localPosition.y > b->row->transform.localPosition.y;
  });
  // After the sort equal heights are neighbours, so comparing adjacent pairs finds them all. Only
  // y counts: two rows side by side at one height are refused too, as neither would be clearly
  // above the other.
  for (size_t i = 0; i + 1 < rows.size(); ++i)
    if (rows[i]->row->transform.localPosition.y == rows[i + 1]->row->transform.localPosition.y)
      throw SceneValueError(fmt::format("{}: upgrades: {:?} and {:?} stand on one row", v.source(), rows[i]->row->name,
                                        rows[i + 1]->row->name));
  const bool desktop = pf::Engine::Get().app().platform == pf::PlatformKind::Desktop;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Slot i belongs to the key i + 1.
    out.buyButtonsByKey[i] = rows[i]->buy;
    // Shift with the key: the most the gold pays for, on the same row.
    for (size_t k = 0; k < 3; ++k)
      if (rows[i] == &attackRows[k]) out.buyMostByKey[i] = [c = out.attack[k]] { c->Purchase(0); };
    // A row matches in exactly one of the two loops. The lambda copies the component pointer,
    // because the row arrays end with this function while the callback lives on in the result.
    for (size_t k = 0; k < 2; ++k)
      if (rows[i] == &percentRows[k]) out.buyMostByKey[i] = [c = out.percent[k]] { c->Purchase(0); };
    // The key slots above are filled on every platform; just the hints depend on the desktop.
    if (!desktop) continue;
    pf::GameObject* hint = Node(s, rows[i]->row->name + "KeyHint", rows[i]->row, layout.Vec("keyHintPos"));
    AddImage(hint, layout.String("keyHintSprite"), Size2(layout.Size("keyHintSize")), layout.Color("keyHintBackColor"),
             false);
    // AddLabel turns the outline on for its labels; the digit on its own backing goes without.
    AddLabel(s, layout, "keyHintText", rows[i]->row->name + "KeyHintText", hint, std::to_string(i + 1))->outline = false;
  }

  // The amount a press buys, shared by the five rows: a press on the chooser goes to the next.
  {
    // Read through layout, so the paths below are relative to upgrades.bulk.
    const SceneValues b = layout.Table("bulk");
    const bool korean = KoreanCaptions(v);
    auto* bulk = s.CreateObject("BulkBuy")->AddComponent<BulkBuy>();
    const std::vector<std::string> captions = b.Strings(korean ? "captions.ko" : "captions.en");
    if (captions.size() != bulk->captions.size())
      throw SceneValueError(fmt::format("{}: upgrades.bulk.captions: expected {} captions (one, ten, a hundred, the most), got {}",
                                        b.source(), bulk->captions.size(), captions.size()));
    // The target array has a fixed size, so the count has to be checked before this copy.
    std::copy(captions.begin(), captions.end(), bulk->captions.begin());
    pf::Button* chooser = MakeButton(s, "BulkBuyButton", out.canvas, b.Vec("pos"), Size2(b.Size("size")), b.Color("color"),
                                     [bulk] { bulk->Cycle(); }, b.String("sprite"));
    bulk->label = AddText(s, "BulkBuyLabel", chooser->gameObject, {}, Size2(b.Size("size")), "", b.FontSize("fontSize"),
                          b.Color("textColor"));
    out.bulk = bulk;
  }

  // Follows the order the language component expects, whatever order the rows have on screen.
  out.mainBtnText = {attackRows[0].title, attackRows[1].title, attackRows[2].title, percentRows[0].title,
                     percentRows[1].title};
  // An entry is null when its row's table does not set "locked".
  out.mainLockText = {attackRows[1].lockText, attackRows[2].lockText, percentRows[1].lockText};

  // The quest manager is optional; without one the rows are built just the same.
  if (QuestManager* q = quests) {
    q->attackButton = out.attack[0];
    q->criatkButton = out.attack[1];
    q->douatkButton = out.attack[2];
    q->criperBUtton = out.percent[0];
    q->douperButton = out.percent[1];
  }
  return out;
}

}  // namespace clockout
