/*
 * Button handlers here open the gear and draw panels and switch tabs, and the load and save pairs
 * move items and gacha levels between memory and the store. A tab switch repaints both tabs,
 * raises its list, sets the current kind and then selects the equipped item. Stored names are
 * built from the object's own name, key and a suffix, so Awake must run before any load or save,
 * and each pair must keep its suffixes and value types the same.
 */
#include "gear/gear_data_controller.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "gear/collection_ctrl.h"
#include "gear/gear_common_ctrl.h"
#include "gear/gear_info.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "gear/random_select.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "presentation/Language_Ctrl.h"

namespace clockout {
namespace {

PickType CurrentKind() {
  return PickCollectionCtrl::instance ? PickCollectionCtrl::instance->pickType : PickType::pick_wp;
}

std::string GearStr(int i) {
  return Language_Ctrl::instance ? Language_Ctrl::instance->gearStr[i] : std::string();
}

void SetBar(ParentsTextCtrl* bar, const std::string& text) {
  // The bar is switched on even if it has no text child to fill.
  if (!bar) return;
  bar->gameObject->SetActive(true);
  if (bar->childText) bar->childText->text = text;
}

void SetCaptionsActive(pf::GameObject* o, bool on) {
  if (!o) return;
  const auto& children = o->children();
  for (size_t i = 0; i < children.size() && i < 2; ++i) children[i]->SetActive(on);
}

void SetColour(pf::GameObject* o, pf::Color c) {
  if (!o) return;
  if (auto* img = o->GetComponent<pf::Image>()) img->color = c;
}

void ShowChild(pf::GameObject* o, size_t i) {
  if (o && i < o->children().size()) o->children()[i]->SetActive(true);
}

// A stored decimal text as a 32-bit integer; anything else reads as the default.
// Far above anything play reaches, far enough below the int limit that adding to it is safe.
constexpr int kMostStoredCount = 1'000'000'000;

int ParseStoredInt(const std::string& key, const std::string& text, int def) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Both tests are needed: "12a" parses as 12 but stops before the end, and 3000000000 is all
  // digits but doesn't fit an int. Each gives the default and a warning. A minus sign is accepted,
  // so callers must bound the result themselves.
  if (ec != std::errc() || end != text.data() + text.size()) {
    pf::log::Warn("gacha level: stored {:?} under {:?} is not a whole number; reading {}", text, key, def);
    return def;
  }
  return v;
}

}  // namespace

void GearDataController::Awake() {
  key = pf::Engine::Get().app().productName;
  instance = this;
}

void GearDataController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GearDataController::Selectbar_true(int num) { Selectbar_true(num, CurrentKind()); }

void GearDataController::Selectbar_true(int num, PickType kind) {
  GearInfo* item = GearItem(kind, num);
  if (!item) return;
  const std::string hold = item->holdAtk.ToString(), equip = item->equipAtk.ToString();
  SetBar(Holdbar, GearStr(2) + " " + hold + "%");
  // The weapon equip bar ends with " % ", the shield one with "%".
  SetBar(Equipbar, GearStr(3) + " " + equip + (kind == PickType::pick_wp ? " % " : "%"));
}

void GearDataController::TapReset() {
  for (pf::GameObject* tab : {TapBtn_WP, TapBtn_SH}) {
    // ColorList needs at least two entries: 1 is the idle colour, 0 the chosen one.
    SetColour(tab, ColorList[1]);
    // Only the two captions: a red mark sits on the tab as a later child and keeps its own state.
    SetCaptionsActive(tab, false);
  }
}

void GearDataController::BringToFront(pf::GameObject* list) {
  if (!list || !ScrollRoot) return;
  // The list leaves ScrollRoot and joins it again instead of just being given the parent it may
  // already have. Without ScrollFake only the second step runs.
  if (ScrollFake) list->SetParent(ScrollFake);
  list->SetParent(ScrollRoot);
  // The scale is set after both parent changes, so the list ends at full size whatever they did to
  // it.
  list->transform.localScale = {1, 1, 1};
}

void GearDataController::OnClickTapButton_WP() {
  TapReset();
  // Each tab has two captions: child 0 for when it is chosen, child 1 for when it isn't. TapReset
  // has just hidden all four, so exactly one per tab is turned on.
  ShowChild(TapBtn_WP, 0);
  ShowChild(TapBtn_SH, 1);
  SetColour(TapBtn_WP, ColorList[0]);
  BringToFront(ScrollView_WP);
  // The kind is switched before the item below is selected, so code that asks for the current kind
  // during that selection gets weapons.
  if (PickCollectionCtrl::instance) PickCollectionCtrl::instance->pickType = PickType::pick_wp;
  // The equipped item is selected as if it had been clicked. An index outside the list gives null
  // and the old selection stays.
  if (auto* c = WPCollectionCtrl::instance)
    if (GearInfo* w = GearItem(PickType::pick_wp, c->WeaponNumber())) w->OnClickBtn_Select();
  if (GoldPerbar) GoldPerbar->gameObject->SetActive(false);
  if (AtkPerbar) AtkPerbar->gameObject->SetActive(true);
  if (auto* g = GearCommonCtrl::instance) {
    if (g->AllUpgradeBtn_WP) g->AllUpgradeBtn_WP->gameObject->SetActive(true);
    if (g->AllUpgradeBtn_SH) g->AllUpgradeBtn_SH->gameObject->SetActive(false);
  }
}

// The mirror image of the weapon handler: a step added to one tab nearly always belongs in the
// other.
void GearDataController::OnClickTapButton_SH() {
  TapReset();
  ShowChild(TapBtn_SH, 0);
  ShowChild(TapBtn_WP, 1);
  SetColour(TapBtn_SH, ColorList[0]);
  BringToFront(ScrollView_SH);
  if (PickCollectionCtrl::instance) PickCollectionCtrl::instance->pickType = PickType::pick_sh;
  if (auto* c = SHCollectionCtrl::instance)
    if (GearInfo* s = GearItem(PickType::pick_sh, c->ShieldNumber())) s->OnClickBtn_Select();
  if (GoldPerbar) GoldPerbar->gameObject->SetActive(true);
  if (AtkPerbar) AtkPerbar->gameObject->SetActive(false);
  if (auto* g = GearCommonCtrl::instance) {
    if (g->AllUpgradeBtn_SH) g->AllUpgradeBtn_SH->gameObject->SetActive(true);
    if (g->AllUpgradeBtn_WP) g->AllUpgradeBtn_WP->gameObject->SetActive(false);
  }
}

void GearDataController::OnClickGearPanel_On() {
  if (GearPanel) GearPanel->SetActive(true);
  // Going through the tab handler reopens the screen on the last kind used and refreshes its tabs,
  // list and selection.
  if (CurrentKind() == PickType::pick_wp) OnClickTapButton_WP();
  else OnClickTapButton_SH();
}

void GearDataController::OnClickGearPanel_Close() {
  if (GearPanel) GearPanel->SetActive(false);
}

void GearDataController::OnClickPickPanel_On() {
  // The gear screen first: the draws open over it.
  if (GearPanel) GearPanel->SetActive(true);
  if (PickPanel) PickPanel->SetActive(true);
  if (RandomSelect::instance) RandomSelect::instance->GachaTableInput_WP();
}

// Both panels close, even if the gear screen was already open before the draws were.
void GearDataController::OnClickPickPanel_Close() {
  if (PickPanel) PickPanel->SetActive(false);
  if (GearPanel) GearPanel->SetActive(false);
}

void GearDataController::LoadItem(GearInfo* w) {
  pf::SaveStore& st = pf::Engine::Get().store();
  const std::string S = w->SaveName + key;
  w->level = st.GetInt(S + "_level", 1, 1, kMostStoredCount);
  w->count = st.GetInt(S + "_count", 0, 0, kMostStoredCount);
  // There are two ways to the starting value: nothing stored uses it silently, while text that
  // doesn't parse uses it with a warning. The numbers are kept as text because a BigNumber can
  // outgrow an int.
  auto big = [&](const std::string& k, int start) {
    const std::string text = st.GetString(k, std::to_string(start));
    if (auto v = pf::BigNumber::Parse(text)) return *v;
    pf::log::Warn("gear: stored {:?} under {:?} is not a number; reading {}", text, k, start);
    return pf::BigNumber(start);
  };
  w->holdAtk = big(S + "_holdAtk", w->startholdatk);
  w->equipAtk = big(S + "_equipAtk", w->startequipatk);
  // The flag is written before it is read back below, and only when it isn't 1 yet, so later loads
  // don't write again. The count is read a second time with a default of 1: a new game starts with
  // one copy, but a stored 0 stays 0.
  if (w->num == 0) {
    // Item 0 of each kind is owned from the start, whatever was stored.
    if (st.GetInt(S + "_isPurchased", 0) != 1) st.SetInt(S + "_isPurchased", 1);
    w->count = st.GetInt(S + "_count", 1, 0, kMostStoredCount);
  }
  // Only exactly 1 means owned; any other stored number reads as not owned.
  w->isPurchased = st.GetInt(S + "_isPurchased", 0) == 1;
}

void GearDataController::SaveItem(GearInfo* w) {
  pf::SaveStore& st = pf::Engine::Get().store();
  const std::string S = w->SaveName + key;
  // The five values describe one item, so one group covers them all, up to the end of the
  // function.
  pf::SaveGroup group(st);
  st.SetInt(S + "_level", w->level);
  st.SetInt(S + "_count", w->count);
  st.SetString(S + "_holdAtk", w->holdAtk.ToString());
  st.SetString(S + "_equipAtk", w->equipAtk.ToString());
  st.SetInt(S + "_isPurchased", w->isPurchased ? 1 : 0);
}

// Both texts are parsed first and bounded afterwards. For max the upper bound is 2147483647 / 3 =
// 715827882, and three times that is 2147483646, which still fits an int. The lower bound of 1
// keeps the bar's size from being zero or negative, and it applies to startMax as well.
void GearDataController::LoadPickLevel(PickLevelCtrl* p) {
  pf::SaveStore& st = pf::Engine::Get().store();
  const std::string N = p->myname + key;
  p->level = st.GetInt(N + "_level", 1, 1, PickLevelCtrl::kMaxLevel);
  // The bar's size triples with each level: bounded so that it can triple once more.
  p->max = std::clamp(ParseStoredInt(N + "_max", st.GetString(N + "_max", std::to_string(p->startMax)), p->startMax), 1,
                      std::numeric_limits<int>::max() / 3);
  // A stored "-5" becomes 0 and "2000000000" becomes 1000000000, both without a warning.
  // "5000000000" doesn't fit an int, so it reads as 0 with a warning and isn't cut to the limit.
  p->current = std::clamp(ParseStoredInt(N + "_current", st.GetString(N + "_current", "0"), 0), 0, kMostStoredCount);
}

void GearDataController::SavePickLevel(PickLevelCtrl* p) {
  pf::SaveStore& st = pf::Engine::Get().store();
  const std::string N = p->myname + key;
  pf::SaveGroup group(st);
  st.SetInt(N + "_level", p->level);
  // max and current are written as text because LoadPickLevel reads them with GetString; only the
  // level is stored as an int.
  st.SetString(N + "_max", std::to_string(p->max));
  st.SetString(N + "_current", std::to_string(p->current));
}

}  // namespace clockout
