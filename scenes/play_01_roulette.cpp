/*
 * Builds the daily roulette: a main-screen button, a modal window with the wheel, and the two
 * controllers that run them. ReadSlots turns the values into checked slots, and BuildRoulette
 * creates the timer, the button, the window, the wheel and the window's buttons in that order.
 * Opening, closing and spinning go to the RouleTimer_Ctrl, collecting the prize goes to the
 * DailyBonusController, and the timer holds a pointer to the wheel. Both controllers live outside
 * the window, which starts inactive. The listeners keep bare pointers to them, so they must
 * outlive the buttons.
 */
#include "scenes/play_01_roulette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/physics.h"
#include "presentation/Language_Ctrl.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_timers.h"
#include "timers/daily_bonus_controller.h"
#include "timers/probability_controller.h"
#include "timers/roule_timer_ctrl.h"

namespace clockout {

using namespace kit;

namespace {

// Angles in the values are in degrees, while std::sin and std::cos take radians.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A place at `radius` from the centre, `degrees` clockwise from the top.
pf::Vec3 OnCircle(float radius, float degrees) {
  // Sine goes to x and cosine to y, which puts 0 at the top and counts clockwise: radius 2 gives
  // (2, 0) at 90 degrees and (0, -2) at 180.
  return {radius * std::sin(degrees * kDegToRad), radius * std::cos(degrees * kDegToRad), 0};
}

// Slots keep the order of the values, and BuildRoulette relies on that when it goes back to
// slots[i] for the colour of item i.
std::vector<BonusItem> ReadSlots(const SceneValues& r) {
  std::vector<BonusItem> items;
  const size_t n = r.ArraySize("slots");
  for (size_t i = 0; i < n; ++i) {
    const SceneValues slot = r.Table("slots[" + std::to_string(i) + "]");
    BonusItem it;
    it.ID = slot.Int("id");
    it.Angle = slot.Float("angle");
    it.ProbabilityPercent = slot.Float("weight");
    it.Prize = slot.Int("prize");
    items.push_back(it);
  }
  // An empty result means the slots passed; otherwise it holds the reason, which becomes the end
  // of the error text.
  if (auto why = ProbabilityController::CheckSlots(items))
    throw SceneValueError(r.source() + ": roulette.slots: " + *why);
  return items;
}

}  // namespace

RouletteObjects BuildRoulette(pf::Scene& s, const SceneValues& v, pf::GameObject* mainCanvas) {
  const SceneValues r = v.Table("roulette");
  const SceneValues b = r.Table("button");
  const SceneValues w = r.Table("window");
  const SceneValues ap = r.Table("adPanel");
  const bool korean =
      Language_Ctrl::DecideLanguageCode(v.Int("language.languageCode"), pf::Engine::Get().app().systemLanguage()) ==
      Language_Ctrl::kKorean;
  // Read and checked before the first object is created, so a bad wheel fails before this function
  // has added anything to the scene.
  const std::vector<BonusItem> slots = ReadSlots(r);
  const pf::Color text = r.Color("textColor");
  RouletteObjects out;

  // The timer gets an object of its own, so hiding the window or the glow does not switch it off.
  auto* timer = s.CreateObject("RouleTimer_Ctrl")->AddComponent<RouleTimer_Ctrl>();
  timer->MaxTime = PeriodSeconds(r, "MaxTime");
  timer->Maxcount = r.Int("Maxcount");
  timer->AdsMaxcount = r.Int("AdsMaxcount");
  // Both counts must be at least 1; a zero in either is an error, not a way to turn that kind of
  // spin off.
  if (timer->Maxcount < 1 || timer->AdsMaxcount < 1)
    throw SceneValueError(r.source() + ": roulette: Maxcount and AdsMaxcount need at least 1");
  out.timer = timer;

  // ---- the main-screen button: glow while the free spin waits, countdown or "Full" below ----
  pf::GameObject* root = Node(s, "RouletteRoot", mainCanvas, b.Vec("pos"));
  // Created ahead of the button, so it lies behind it and shows only where glowSize reaches past
  // the button's size.
  timer->ButtonGlow = Node(s, "RouletteGlow", root, {});
  AddImage(timer->ButtonGlow, "UI/Circle", Size2(b.Vec("glowSize")), b.Color("glowColor"), false);
  timer->ButtonGlow->SetActive(false);
  pf::Button* open = MakeButton(s, "RouletteButton", root, {}, Size2(b.Vec("size")),
                                b.Color("color"), [timer] { timer->OnClick_RouleWindowOn(); }, b.String("sprite"));
  out.button = open->gameObject;
  AddImage(Node(s, "RouletteIcon", out.button, {}), b.String("icon"), Size2(b.Vec("iconSize")), pf::Color::White(),
           false);
  AddText(s, "RouletteCaption", root, b.Vec("captionPos"), Size2(b.Vec("captionSize")), Localized(b, "caption", korean),
          b.Int("captionFontSize"), text);
  // The countdown text is a sibling at the same place and not a child, so hiding the bar leaves
  // the text visible.
  timer->Timerbar = Node(s, "RouletteTimerbar", root, b.Vec("timerPos"));
  AddImage(timer->Timerbar, "UI/BarBack", Size2(b.Vec("timerSize")), b.Color("timerBackColor"), false);
  timer->Timerbar->SetActive(false);
  timer->TimerText = AddText(s, "RouletteTimerText", root, b.Vec("timerPos"), Size2(b.Vec("timerSize")), "",
                             b.Int("timerFontSize"), text);

  // ---- the window, on its own canvas over the HUD ----
  pf::GameObject* canvasObj = s.CreateObject("RouletteCanvas");
  {
    auto* c = canvasObj->AddComponent<pf::Canvas>();
    c->sortingLayer = pf::SortingLayers::Index("Default");
    c->sortingOrder = r.Int("sortingOrder");
  }
  pf::GameObject* window = Node(s, "RouleWindow", canvasObj, {});
  // Canvas pixels divided by pixels per unit give the canvas size in scene units, so the backdrop
  // spans the whole screen. A canvas 700 pixels wide at 100 pixels per unit would give 7 units.
  AddImage(window, "UI/White", {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit},
           r.Color("dimColor"));  // takes the presses meant for the game below
  pf::GameObject* box = Node(s, "RouleBox", window, w.Vec("boxPos"));
  AddImage(box, "UI/Panel", Size2(w.Vec("boxSize")), w.Color("boxColor"));
  AddText(s, "RouleTitle", box, w.Vec("titlePos"), Size2(w.Vec("titleSize")), Localized(w, "title", korean),
          w.Int("titleFontSize"), w.Color("titleColor"));

  // Outside the window, so it wakes at start (a prize still owed is found) and its turn runs.
  auto* wheel = s.CreateObject("DailyBonusController")->AddComponent<DailyBonusController>();
  wheel->BonusItems = slots;
  wheel->speed = r.Float("speed");
  wheel->fullTurns = r.Int("fullTurns");
  // Written as a negated comparison so that a NaN speed is refused as well: NaN > 0 is false, and
  // speed <= 0 would let it through.
  if (!(wheel->speed > 0) || wheel->fullTurns < 1)
    throw SceneValueError(r.source() + ": roulette: speed must be above 0 and fullTurns at least 1");
  out.wheel = wheel;
  timer->dailyBonusController = wheel;

  // The wheel: a disc, a coloured place and the prize of every slot, bars and ticks between them.
  pf::GameObject* wheelRoot = Node(s, "Wheel", box, w.Vec("wheelPos"));
  // Slots, edges, ticks, arrow and hub are children of this disc, so their positions are measured
  // from its centre.
  AddImage(wheelRoot, w.String("wheelSprite"), Size2(w.Vec("wheelSize")), pf::Color::White(), false);
  std::vector<float> angles;
  for (size_t i = 0; i < slots.size(); ++i) {
    const BonusItem& it = slots[i];
    // BonusItem carries no colour, so the slot's table is read a second time under the same index.
    const SceneValues cfg = r.Table("slots[" + std::to_string(i) + "]");
    const std::string n = std::to_string(it.ID);
    pf::GameObject* slot = Node(s, "RouleSlot_" + n, wheelRoot, OnCircle(w.Float("slotRadius"), it.Angle));
    AddImage(slot, "UI/Circle", Size2(w.Vec("slotSize")), cfg.Color("color"), false);
    AddImage(Node(s, "RouleSlotGem_" + n, slot, w.Vec("slotGemPos")), "UI/Gem", Size2(w.Vec("slotGemSize")),
             pf::Color::White(), false);
    AddText(s, "RouleSlotText_" + n, slot, w.Vec("slotTextPos"), Size2(w.Vec("slotTextSize")), std::to_string(it.Prize),
            w.Int("slotFontSize"), text);
    angles.push_back(it.Angle);
  }
  // Slots may be listed in any order, but an edge belongs between neighbours on the circle, so the
  // angles are sorted first.
  std::sort(angles.begin(), angles.end());
  // A single slot has no neighbour, so it gets neither edge nor tick.
  for (size_t i = 0; i < angles.size() && angles.size() > 1; ++i) {
    // Halfway to the next slot clockwise, round the circle at the end.
    const float next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 360;
    // Slots at 60, 180 and 330 give edges at 120, 255 and (330 + 420) / 2 = 375. A result past 360
    // needs no wrapping, since sine and cosine treat 375 like 15.
    const float edge = (angles[i] + next) / 2;
    pf::GameObject* bar = Node(s, "RouleEdge_" + std::to_string(i), wheelRoot, OnCircle(w.Float("edgeRadius"), edge));
    // Rotation counts counter-clockwise while edge counts clockwise, hence the minus; it lays the
    // bar along the radius.
    bar->transform.localRotation = -edge;
    AddImage(bar, "UI/White", Size2(w.Vec("edgeSize")), w.Color("edgeColor"), false);
    // A tick has no image: it is a tagged collider standing on the edge for the arrow's tip to run
    // into.
    pf::GameObject* tick = Node(s, "RouleTick_" + std::to_string(i), wheelRoot, OnCircle(w.Float("tickRadius"), edge));
    tick->tag = "rouletteColl";
    tick->AddComponent<pf::CircleCollider2D>()->radius = w.Float("tickSize");
  }

  // The arrow turns about the hub; its tip flaps at each tick and glows when it rests.
  pf::GameObject* arrow = Node(s, "RouleArrow", wheelRoot, {});
  AddImage(Node(s, "RouleArrowNeedle", arrow, w.Vec("arrowOffset")), w.String("arrowSprite"), Size2(w.Vec("arrowSize")),
           pf::Color::White(), false);
  pf::GameObject* tip = Node(s, "RouleArrowTip", arrow, {0, w.Float("tipRadius"), 0});
  auto* tipCollider = tip->AddComponent<pf::CircleCollider2D>();
  // Tip and ticks share one collider radius, so they touch when their centres are within twice
  // tickSize. With tickSize 0.1, a tipRadius of 2.0 meets ticks at 2.15 but misses ticks at 2.3.
  tipCollider->radius = w.Float("tickSize");
  tipCollider->isTrigger = true;
  // The visible flap is a child of its own, so the animation can turn it without turning the tip,
  // its collider or the pointer glow.
  pf::GameObject* flap = Node(s, "Flap", tip, {});
  AddImage(flap, "UI/Circle", {w.Float("tickSize") * 2, w.Float("tickSize") * 2}, w.Color("hubColor"), false);
  auto* anim = tip->AddComponent<pf::Animator>();
  {
    pf::AnimationClip idle{"Idle", 1, true, {{"Flap", false, true, {{0, {}, 0}, {1, {}, 0}}}}, {}};
    const float deg = w.Float("tickDegrees"), t = w.Float("tickSeconds");
    // The flap snaps out in the first third and falls back in the other two: with 0.15 seconds and
    // 20 degrees it reaches 20 at 0.05 and 0 at 0.15. The clip does not loop.
    pf::AnimationClip flick{
        "ArrowTick", t, false, {{"Flap", false, true, {{0, {}, 0}, {t / 3, {}, deg}, {t, {}, 0}}}}, {}};
    anim->clips = {idle, flick};
    anim->defaultClip = "Idle";
    // The trigger is matched by name, so renaming it here means renaming it wherever it is fired.
    anim->triggerToClip["ArrowTrigger"] = "ArrowTick";
  }
  tip->AddComponent<ArrowAniCtrl>();
  wheel->Pointer = Node(s, "RoulePointer", tip, {});
  AddImage(wheel->Pointer, "UI/Circle", Size2(w.Vec("pointerSize")), w.Color("pointerColor"), false);
  // Created after the arrow, so the hub covers the inner end of the needle.
  AddImage(Node(s, "RouleHub", wheelRoot, {}), "UI/Circle", Size2(w.Vec("hubSize")), w.Color("hubColor"), false);
  wheel->Arrow = arrow;

  // Spins used in this period.
  AddText(s, "RouleSpinsCaption", box, w.Vec("spinsCaptionPos"), Size2(w.Vec("spinsSize")),
          Localized(w, "spinsCaption", korean), w.Int("spinsFontSize"), text, pf::TextAlign::Right);
  timer->AdsCountStr = AddText(s, "RouleAdsCountText", box, w.Vec("spinsPos"), {1.0f, w.Vec("spinsSize").y}, "",
                               w.Int("spinsFontSize"), w.Color("titleColor"), pf::TextAlign::Left);

  // The spin, ad-spin and prize buttons share one place; under them, what shows when none does.
  const pf::Vec3 at = w.Vec("buttonPos");
  const pf::Vec2 bsize = Size2(w.Vec("buttonSize"));
  // The notice is larger than the buttons it stands in for: a 2.0 by 0.6 button gives a 3.6 by 0.8
  // text box. The field takes the object and not the text, because the whole notice is switched on
  // and off.
  wheel->NoSpinNotice = AddText(s, "RouleNoneText", box, at, {bsize.x + 1.6f, bsize.y + 0.2f},
                                Localized(w, "none", korean), w.Int("noneFontSize"), w.Color("noneColor"))
                            ->gameObject;
  wheel->NoSpinNotice->SetActive(false);
  // Of the three buttons sharing this place, this one is left active; the ad-spin and prize
  // buttons are switched off below, so they do not overlap at the start.
  pf::Button* spin = MakeButton(s, "RouleSpinButton", box, at, bsize, w.Color("spinColor"),
                                [timer] { timer->KeyUse(0); }, w.String("buttonSprite"));
  AddText(s, "RouleSpinLabel", spin->gameObject, {}, bsize, Localized(w, "spin", korean), w.Int("buttonFontSize"),
          text);
  wheel->SpineButton = spin->gameObject;
  pf::Button* ads = MakeButton(s, "RouleAdsButton", box, at, bsize, w.Color("adsColor"),
                               [timer] { timer->OnClick_AdsButton(); }, w.String("buttonSprite"));
  AddImage(Node(s, "RouleAdsIcon", ads->gameObject, w.Vec("adsIconPos")), w.String("adsIcon"),
           Size2(w.Vec("adsIconSize")), pf::Color::White(), false);
  // Moved right by half the icon's width to make room for the icon: an icon 0.5 wide shifts the
  // label by 0.25. The font is 4 smaller than on the spin button.
  AddText(s, "RouleAdsLabel", ads->gameObject, {w.Vec("adsIconSize").x / 2, 0, 0}, bsize, Localized(w, "ads", korean),
          w.Int("buttonFontSize") - 4, text);
  ads->gameObject->SetActive(false);
  wheel->AdsButton = ads->gameObject;
  // Collecting goes straight to the wheel, unlike the other buttons here, which call the timer.
  pf::Button* prize = MakeButton(s, "RouleRewardButton", box, at, bsize,
                                 w.Color("prizeColor"), [wheel] { wheel->RouletteReward_Ok(); }, w.String("buttonSprite"));
  AddText(s, "RouleRewardCaption", prize->gameObject, w.Vec("prizeCaptionPos"), {bsize.x / 2, bsize.y},
          Localized(w, "prize", korean), w.Int("buttonFontSize"), text);
  AddImage(Node(s, "RouleRewardGem", prize->gameObject, w.Vec("prizeGemPos")), "UI/Gem", Size2(w.Vec("prizeGemSize")),
           pf::Color::White(), false);
  wheel->RouleRewardText = AddText(s, "RouleRewardText", prize->gameObject, w.Vec("prizeTextPos"), {1.0f, bsize.y}, "0",
                                   w.Int("buttonFontSize"), text);
  prize->gameObject->SetActive(false);
  wheel->RouleRewardButton = prize->gameObject;

  pf::Button* close =
      MakeButton(s, "RouleCloseButton", box, w.Vec("closePos"), Size2(w.Vec("closeSize")),
                 w.Color("closeColor"), [timer] { timer->RouleWindowOff(); }, w.String("buttonSprite"));
  AddText(s, "RouleCloseLabel", close->gameObject, {}, Size2(w.Vec("closeSize")), Localized(w, "close", korean),
          w.Int("closeFontSize"), text);
  wheel->BackButton = close->gameObject;
  // The window stays while the arrow turns or its prize waits (the close refuses then too).
  MakeModal(window, close)->mayClose = [wheel] { return !wheel->Busy(); };

  // The panel after a watched ad.
  pf::GameObject* panel = Node(s, "AdsRoulePanel", box, ap.Vec("pos"));
  AddImage(panel, "UI/Panel", Size2(ap.Vec("size")), ap.Color("color"));
  timer->bar_0Text = AddText(s, "AdsRouleText", panel, ap.Vec("textPos"), Size2(ap.Vec("textSize")), "",
                             ap.Int("fontSize"), ap.Color("textColor"));
  pf::Button* take =
      MakeButton(s, "AdsRouleSpinButton", panel, ap.Vec("buttonPos"),
                 Size2(ap.Vec("buttonSize")), ap.Color("buttonColor"), [timer] { timer->RewardVideo_Key(); }, w.String("buttonSprite"));
  AddText(s, "AdsRouleSpinLabel", take->gameObject, {}, Size2(ap.Vec("buttonSize")), Localized(ap, "caption", korean),
          w.Int("buttonFontSize"), text);
  panel->SetActive(false);
  timer->AdsRoulePanel = panel;

  // Box, wheel and buttons are all below this object, so they are hidden together, while the two
  // controllers stay active.
  window->SetActive(false);
  timer->RouleWindow = window;
  out.window = window;
  return out;
}

}  // namespace clockout
