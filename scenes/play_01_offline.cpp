/*
 * Builds the two offline earnings panels and connects them to one OfflineTimerCtrl, whose limits,
 * captions and text pointers are filled in here from the scene values. The take and ad buttons
 * call that component directly, and the ad manager's offlineReward callback opens the second
 * panel. The callbacks hold its plain pointer, so the component must outlive the buttons and the
 * ad manager's use of the callback. The amounts are left empty here, and both panels end up
 * inactive.
 */
#include "scenes/play_01_offline.h"

#include <fmt/format.h>

#include <functional>
#include <string>

#include "ads/ad_mob_manager.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_gear.h"
#include "timers/offline_timer_ctrl.h"

namespace clockout {

using namespace kit;

namespace {

// Gives the button its picture and its press callback but no caption, so callers hang labels or
// icons under the returned button's object.
pf::Button* MakeButton(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& b,
                       pf::Color color, std::function<void()> onClick) {
  pf::GameObject* o = Node(s, name, parent, b.Vec("pos"));
  pf::Image* img = AddImage(o, b.String("sprite"), Size2(b.Vec("size")), color);
  auto* button = o->AddComponent<pf::Button>();
  button->targetGraphic = img;
  button->AddListener(std::move(onClick));
  return button;
}

// A full-screen dim that takes the presses meant for the game below, and the panel's box.
pf::GameObject* PanelBox(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& o,
                         const SceneValues& p, bool korean) {
  // Returns the box, not the dim around it. Callers reach the dim through parent() to move it,
  // make it modal or switch it off together with everything inside.
  pf::GameObject* panel = Node(s, name, parent, {});
  AddImage(panel, "UI/White", {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit},
           o.Color("dimColor"));
  pf::GameObject* box = Node(s, name + "Box", panel, p.Vec("boxPos"));
  AddImage(box, "UI/Panel", Size2(p.Vec("boxSize")), o.Color("boxColor"));
  AddText(s, name + "Title", box, p.Vec("titlePos"), Size2(p.Vec("titleSize")), Localized(p, "title", korean),
          o.Int("titleFontSize"), o.Color("titleColor"));
  return box;
}

// A coin and an amount on a dark strip.
pf::Text* AmountLine(pf::Scene& s, const std::string& name, pf::GameObject* box, const SceneValues& o,
                     pf::Vec3 pos) {
  // Coin and text are children of the strip, so pos moves all three. Sizes and colours come from
  // the shared offline table, which keeps the line alike on both panels.
  pf::GameObject* strip = Node(s, name + "Strip", box, pos);
  AddImage(strip, "UI/BarBack", Size2(o.Vec("amountSize")), o.Color("amountBackColor"), false);
  AddImage(Node(s, name + "Coin", strip, o.Vec("coinPos")), "UI/Coin", Size2(o.Vec("coinSize")), pf::Color::White(),
           false);
  return AddText(s, name, strip, o.Vec("amountTextPos"), Size2(o.Vec("amountTextSize")), "",
                 o.Int("amountFontSize"), o.Color("amountColor"));
}

}  // namespace

// ads may be null, in which case the panels are still built but nothing opens the second one from
// an ad. Throws SceneValueError when the list of time units has the wrong length.
OfflineTimerCtrl* BuildOffline(pf::Scene& s, const SceneValues& v, AdMobManager* ads) {
  const SceneValues o = v.Table("offline");
  const SceneValues offer = o.Table("offer");
  const SceneValues after = o.Table("after");
  // Read once, so the captions stored below stay in the language in use at build time.
  const bool korean = KoreanCaptions(v);
  const pf::Color text = o.Color("textColor");

  pf::GameObject* canvasObj = s.CreateObject("OfflineCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = SortingLayer(o, "sortingLayer");
  canvas->sortingOrder = o.Int("sortingOrder");

  // The payout's coins fly from this object; its first child is the offer, its second the panel
  // after the ad.
  pf::GameObject* root = Node(s, "OfflineTimerCtrl", canvasObj, o.Vec("coinStartPos"));
  auto* off = root->AddComponent<OfflineTimerCtrl>();
  off->MaxTime = o.Float("MaxTime", 1.0f, 3.0e7f);
  off->AdsMultiply = o.Int("AdsMultiply", 1, 1000);
  off->fillDelay = o.Float("fillDelay", 0.0f, 60.0f);
  off->payTokens = o.Int("payTokens", 1, 100);
  off->paySpread = o.Float("paySpread", 0.0f, 10.0f);
  // Cancels the root's own offset: with coinStartPos at (2, -3), the panels get (-2, 3) and land
  // on (0, 0) of the canvas. Without it the dim would be shifted off the screen's edge.
  const pf::Vec3 back = o.Vec("coinStartPos") * -1.0f;  // the panels themselves sit at the canvas's centre

  // ---- the offer ----
  pf::GameObject* offerBox = PanelBox(s, "OfflinePanel", root, o, offer, korean);
  // Moving the dim carries the box, title and controls along, since they all hang under it.
  offerBox->parent()->transform.localPosition = back;
  off->offText_0 = AddText(s, "OfflineKillText", offerBox, offer.Vec("killPos"), Size2(offer.Vec("killSize")), "",
                           o.Int("killFontSize"), o.Color("dimTextColor"));
  off->offText_1 = AmountLine(s, "OfflineGoldText", offerBox, o, offer.Vec("amountPos"));
  {
    const SceneValues a = offer.Table("away");
    off->awayText = AddText(s, "OfflineAwayText", offerBox, a.Vec("pos"), Size2(a.Vec("size")), "", a.Int("fontSize"),
                            a.Color("color"));
    off->awayFormat = Localized(a, "caption", korean);
    const std::vector<std::string> units = a.Strings(korean ? "units.ko" : "units.en");
    // The words are taken by position below, so a shorter list would be read past its end and a
    // longer one would lose words silently.
    if (units.size() != 4)
      throw SceneValueError(fmt::format("{}: offline.offer.away.units: expected 4 words (day, hour, minute, second)",
                                        a.source()));
    off->awayWords = {units[0], units[1], units[2], units[3]};
  }
  {
    const SceneValues r = offer.Table("refill");
    off->refillText = AddText(s, "OfflineRefillText", offerBox, r.Vec("pos"), Size2(r.Vec("size")), "",
                              r.Int("fontSize"), r.Color("color"));
    off->refillTitle = Localized(r, "title", korean);
    off->diceWord = Localized(r, "dice", korean);
    off->keyWord = Localized(r, "keys", korean);
    off->drawWord = Localized(r, "draws", korean);
  }
  {
    const SceneValues b = offer.Table("take");
    // The button is kept on the component as well as wired to it, and its label sits at the
    // button's centre with the button's own size.
    off->takeButton = MakeButton(s, "OfflineTakeButton", offerBox, b, b.Color("color"), [off] { off->OffPanel_Off(); });
    AddText(s, "OfflineTakeLabel", off->takeButton->gameObject, {}, Size2(b.Vec("size")),
            Localized(b, "caption", korean), o.Int("buttonFontSize"), text);
  }
  {
    const SceneValues b = offer.Table("ads");
    off->adsButton = MakeButton(s, "OfflineAdsButton", offerBox, b, b.Color("color"), [off] { off->OnClick_AdsButton(); });
    pf::GameObject* btn = off->adsButton->gameObject;
    AddImage(Node(s, "OfflineAdsIcon", btn, b.Vec("iconPos")), "UI/Icon_Ad", Size2(b.Vec("iconSize")),
             pf::Color::White(), false);
    // Only the icon and coin are fixed here; the multiplier and the multiplied amount start empty
    // and are reached through the component's pointers.
    off->AdsMultiplyText = AddText(s, "OfflineAdsMultiplyText", btn, b.Vec("multiplyPos"), Size2(b.Vec("multiplySize")),
                                   "", o.Int("buttonFontSize"), o.Color("titleColor"));
    AddImage(Node(s, "OfflineAdsCoin", btn, b.Vec("coinPos")), "UI/Coin", Size2(b.Vec("coinSize")),
             pf::Color::White(), false);
    off->offText_2 = AddText(s, "OfflineAdsGoldText", btn, b.Vec("amountPos"), Size2(b.Vec("amountSize")), "",
                             b.Int("amountFontSize"), text);
  }
  // Earnings wait on both panels: Escape leaves them.
  MakeModal(offerBox->parent(), nullptr);
  // Switched off through the dim, so that the box goes with it, and only after its contents exist
  // and are stored.
  offerBox->parent()->SetActive(false);

  // ---- after the ad ----
  pf::GameObject* afterBox = PanelBox(s, "OfflineAdsPanel", root, o, after, korean);
  afterBox->parent()->transform.localPosition = back;
  off->offText_3 = AmountLine(s, "OfflineAdsRewardText", afterBox, o, after.Vec("amountPos"));
  {
    const SceneValues b = after.Table("take");
    // Unlike the offer's two buttons, this one is not stored on the component; its press callback
    // is the only link.
    pf::Button* take =
        MakeButton(s, "OfflineAdsTakeButton", afterBox, b, b.Color("color"), [off] { off->AdsRewardPanel_Off(); });
    AddText(s, "OfflineAdsTakeLabel", take->gameObject, {}, Size2(b.Vec("size")), Localized(b, "caption", korean),
            o.Int("buttonFontSize"), text);
  }
  MakeModal(afterBox->parent(), nullptr);
  afterBox->parent()->SetActive(false);

  // Assigned rather than added, so building again replaces the earlier callback instead of paying
  // out through both.
  if (ads) ads->offlineReward = [off] { off->AdsRewardPanel_On(); };
  return off;
}

}  // namespace clockout
