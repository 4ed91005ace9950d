/*
 * Builds the draw part of the gear scene from the "pick" values: a draw panel with one block per
 * kind ("WP" and "SH"), a view for the drawn cards, and an odds panel. BuildPickScreen creates the
 * controllers and reads the prices first, because the later steps copy controller pointers into
 * button listeners and print the prices as fixed text. Labels left empty here go back to the
 * caller through the index arrays in GearObjects. The canvas, gear data, gacha table and free-draw
 * timers are read from that same struct, so they belong there before the call. All three views end
 * up inactive.
 */
#include "scenes/build_kit.h"
#include "scenes/play_01_gear.h"

#include "gear/gacha_table_input.h"
#include "gear/gear_data_controller.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "gear/random_select.h"
#include "platform/draw_order.h"
#include "tables/gacha_table_load.h"
#include "timers/pick_ads_timer.h"
#include "ads/ad_mob_manager.h"

namespace clockout {
namespace {

using namespace kit;

// A draw button: caption over a gem and the price.
pf::Button* DrawButton(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& b,
                       pf::Vec3 pos, pf::Color color, int price, pf::Text*& caption, std::function<void()> fn) {
  pf::GameObject* o = Node(s, name, parent, pos);
  const pf::Vec2 size = Size2(b.Vec("size"));
  pf::Button* btn = MakeButton(o, "UI/Button", size, color);
  btn->AddListener(std::move(fn));
  // The caption starts empty and goes back through the reference, so the caller can keep it in a
  // label slot or fill it at once.
  caption = AddText(s, name + "Caption", o, b.Vec("captionPos"), Size2(b.Vec("captionSize")), "",
                    b.Int("captionFontSize"), b.Color("textColor"));
  // The final false keeps the gem from taking presses, so a tap on the picture still reaches the
  // button beneath it.
  AddImage(Node(s, name + "Gem", o, b.Vec("gemPos")), "UI/Gem", Size2(b.Vec("gemSize")), pf::Color::White(), false);
  // The price becomes text once, at build time. Changing the controller's price later does not
  // update this label, so the price must be final before the button is made.
  AddText(s, name + "Price", o, b.Vec("pricePos"), Size2(b.Vec("priceSize")), std::to_string(price),
          b.Int("priceFontSize"), b.Color("priceColor"));
  return btn;
}

// Makes the level controller of one kind. The save name passed as myname must differ between the
// kinds, since BuildPickScreen also lists it in out.saveNames.
PickLevelCtrl* LevelCtrl(pf::Scene& s, pf::GameObject* parent, const std::string& name, const SceneValues& lv,
                         const std::string& myname) {
  auto* p = s.CreateObject(name, parent)->AddComponent<PickLevelCtrl>();
  p->myname = myname;
  p->startMax = lv.Int("startMax");
  // The current limit starts at the configured first limit, so the controller never begins with a
  // max that disagrees with startMax.
  p->max = p->startMax;
  return p;
}

// The free ten-draw offer: the ad control, the take control and the countdown in one place; the
// kind's free-draw timer shows the one that fits.
void BuildFreeOffer(pf::Scene& s, pf::GameObject* box, const SceneValues& p, const std::string& kind, pf::Vec3 pos,
                    int first, GearObjects& out, bool korean) {
  // Every kind other than "WP" falls to the shield timer; there is no check for an unknown kind.
  PickAdsTimer* timer = kind == "WP" ? out.freeDrawWP : out.freeDrawSH;
  // Without a timer nothing is built for this kind, and its label slots first + 4 to first + 7
  // keep whatever they held. Code that fills the labels has to accept unset ones.
  if (!timer) return;
  const SceneValues b = p.Table("drawButton");
  const SceneValues f = p.Table("free");
  const pf::Vec2 size = Size2(b.Vec("size"));
  const pf::Vec3 captionPos = b.Vec("captionPos");
  const pf::Vec2 captionSize = Size2(b.Vec("captionSize"));
  const int fontSize = b.Int("captionFontSize");
  const pf::Color textColor = b.Color("textColor");
  pf::GameObject* root = Node(s, "PickFree_" + kind, box, pos);

  // Available: watch an ad of this kind.
  pf::GameObject* ads = Node(s, "PickFreeAdsButton_" + kind, root, {});
  // The kind is reduced to a bool and stored by value, because the listener runs long after the
  // kind reference has gone. The ad manager is looked up at each press, not at build time, so it
  // may appear later; with no manager the press does nothing.
  MakeButton(ads, "UI/Button", size, f.Color("adsColor"))->AddListener([wp = kind == "WP"] {
    if (AdMobManager* a = AdMobManager::instance) wp ? a->AdMobVideoPlay_E() : a->AdMobVideoPlay_F();
  });
  // The offer owns four slots from first + 4: 5 to 8 for "WP" (first = 1) and 13 to 16 for "SH"
  // (first = 9).
  out.pickText[first + 4] =
      AddText(s, "PickFreeCaption_" + kind, ads, captionPos, captionSize, "", fontSize, textColor);
  AddImage(Node(s, "PickFreeAdIcon_" + kind, ads, f.Vec("adIconPos")), f.String("adIcon"), Size2(f.Vec("adIconSize")),
           pf::Color::White(), false);
  out.pickText[first + 5] = AddText(s, "PickFreeBadge_" + kind, ads, f.Vec("badgePos"), Size2(f.Vec("badgeSize")), "",
                                    fontSize, f.Color("badgeColor"));

  // After the ad: take it.
  pf::GameObject* get = Node(s, "PickFreeGetButton_" + kind, root, {});
  AddImage(Node(s, "PickFreeGlow_" + kind, get, {}), "UI/Button", Size2(f.Vec("glowSize")), f.Color("glowColor"),
           false);
  // The take button goes through the timer, not straight to the pick controller; the timer reaches
  // the draw through the freeTenDraw callback set below.
  MakeButton(get, "UI/Button", size, f.Color("getColor"))->AddListener([timer] { timer->OnClickButton_GetBtn(); });
  out.pickText[first + 6] = AddText(s, "PickFreeCount_" + kind, get, captionPos, captionSize, "", fontSize, textColor);
  out.pickText[first + 7] =
      AddText(s, "PickFreeGet_" + kind, get, f.Vec("getPos"), captionSize, "", f.Int("getFontSize"), textColor);

  // Taken: the countdown to the next one. The timer's own root and label move in here.
  pf::GameObject* wait = timer->TimerRoot ? timer->TimerRoot : s.CreateObject("PickFreeTimer_" + kind);
  wait->SetParent(root);
  // A reused root may carry a position from its former place, so it is reset to the centre of the
  // offer.
  wait->transform.localPosition = {};
  AddImage(wait, "UI/Button", size, f.Color("waitColor"), true);
  AddText(s, "PickFreeWaitCaption_" + kind, wait, captionPos, captionSize, Localized(f, "waitCaption", korean),
          fontSize, f.Color("waitCaptionColor"));
  pf::Text* t = timer->TimerText;
  // The label gets the same treatment: an existing text is moved under the countdown root, a
  // missing one is created. The styling below applies to both, so the result looks the same either
  // way.
  if (!t) t = Node(s, "PickFreeTimerText_" + kind, wait, {})->AddComponent<pf::Text>();
  t->gameObject->SetParent(wait);
  t->transform().localPosition = f.Vec("timerPos");
  t->size = Size2(f.Vec("timerSize"));
  t->fontSize = f.Int("timerFontSize");
  t->color = f.Color("timerColor");
  t->alignment = pf::TextAlign::Center;
  t->outline = true;

  // The timer switches between these three objects, so all of them must be handed over. TimerRoot
  // and TimerText are written back because either may have been created just above.
  timer->AdsBtn = ads;
  timer->GetBtn = get;
  timer->TimerRoot = wait;
  timer->TimerText = t;
  auto* pick = out.pick;
  // The view is copied into a string for the controller, and the controller's result is returned
  // to the timer. The pick pointer is captured by value, so out.pick must be set before this runs.
  timer->freeTenDraw = [pick](std::string_view k) { return pick->OnClickPick_10count_Free(std::string(k)); };
  // Until the timer's first check: the offer of a new game.
  wait->SetActive(false);
  get->SetActive(false);
}

// One kind's block: picture, name, what it raises, its gacha level, odds button and draw buttons.
void BuildBlock(pf::Scene& s, pf::GameObject* panel, const SceneValues& p, const std::string& kind, int first,
                PickLevelCtrl* level, GearObjects& out, bool korean) {
  // As in the free offer, any kind but "WP" reads the shield values.
  const SceneValues k = p.Table(kind == "WP" ? "weapon" : "shield");
  const SceneValues blk = p.Table("block");
  pf::GameObject* box = Node(s, "PickBlock_" + kind, panel, k.Vec("pos"));
  AddImage(box, "UI/Panel", Size2(blk.Vec("size")), k.Color("color"), false);
  AddImage(Node(s, "PickBlockPic_" + kind, box, blk.Vec("picPos")), k.String("picture"), Size2(blk.Vec("picSize")),
           pf::Color::White(), false);
  // Each block fills eight slots from first: name, info, ten-draw caption, 35-draw caption, then
  // the four of the free offer. A new label in a block would shift the second block's start and
  // the array size.
  out.pickText[first] = AddText(s, "PickBlockName_" + kind, box, blk.Vec("namePos"), Size2(blk.Vec("nameSize")), "",
                                blk.Int("nameFontSize"), blk.Color("nameColor"), pf::TextAlign::Left);
  out.pickText[first + 1] = AddText(s, "PickBlockInfo_" + kind, box, blk.Vec("infoPos"), Size2(blk.Vec("infoSize")),
                                    "", blk.Int("infoFontSize"), blk.Color("infoColor"), pf::TextAlign::Left);

  // The gacha level: badge, bar with the draw count, odds button.
  pf::GameObject* lv = Node(s, "PickLevel_" + kind, box, blk.Vec("levelPos"));
  AddImage(lv, "UI/Circle", Size2(blk.Vec("levelBadgeSize")), blk.Color("levelBadgeColor"), false);
  AddText(s, "PickLevelCaption_" + kind, lv, blk.Vec("levelCaptionPos"), Size2(blk.Vec("levelCaptionSize")), "Lv",
          blk.Int("levelCaptionFontSize"), pf::Color::White());
  level->levelText = AddText(s, "PickLevelText_" + kind, lv, blk.Vec("levelTextPos"), Size2(blk.Vec("levelTextSize")),
                             "1", blk.Int("levelFontSize"), pf::Color::White());
  pf::GameObject* bar = Node(s, "PickLevelBar_" + kind, box, blk.Vec("barPos"));
  const pf::Vec2 barSize = Size2(blk.Vec("barSize"));
  AddImage(bar, "UI/BarBack", barSize, blk.Color("barBackColor"), false);
  pf::Image* fill = AddImage(Node(s, "PickLevelBarFill_" + kind, bar, {}), "UI/BarFill", barSize,
                             blk.Color("barFillColor"), false);
  // The slider shows its value by filling this image sideways, so the fill has the full size of
  // the bar and needs no resizing.
  fill->fillMethod = pf::FillMethod::Horizontal;
  auto* slider = bar->AddComponent<pf::Slider>();
  slider->fillImage = fill;
  // The bar only displays progress; leaving it interactable would let the player drag it.
  slider->interactable = false;
  slider->wholeNumbers = true;
  slider->minValue = 0;
  slider->maxValue = 100;
  level->slider = slider;
  // The text box is 0.08 taller than the bar, so a bar 0.20 high gets a box 0.28 high. "0/1000" is
  // only the text before the controller writes its own.
  level->expText = AddText(s, "PickLevelExp_" + kind, bar, {}, {barSize.x, barSize.y + 0.08f}, "0/1000",
                           blk.Int("expFontSize"), pf::Color::White());
  {
    pf::GameObject* o = Node(s, "PickOddsButton_" + kind, box, blk.Vec("oddsPos"));
    // The kind is copied into the listener, which outlives this call, and tells the shared odds
    // panel which level controller's table to open.
    MakeButton(o, "UI/ButtonRound", Size2(blk.Vec("oddsSize")), blk.Color("oddsColor"))
        ->AddListener([odds = out.odds, kind] { odds->PickLvPanel_Open(kind); });
    AddText(s, "PickOddsText_" + kind, o, {}, Size2(blk.Vec("oddsSize")), "?", blk.Int("oddsFontSize"),
            pf::Color::White());
  }

  const SceneValues b = p.Table("drawButton");
  auto* pick = out.pick;
  // The caption slot is passed by reference and filled inside DrawButton. These buttons name their
  // kind, unlike the "again" buttons of the result view.
  DrawButton(s, "Pick10Button_" + kind, box, b, blk.Vec("draw10Pos"), b.Color("color10"), pick->PickDia10,
             out.pickText[first + 2], [pick, kind] { pick->OnClickPick_10count_Type(kind); });
  DrawButton(s, "Pick35Button_" + kind, box, b, blk.Vec("draw35Pos"), b.Color("color35"), pick->PickDia35,
             out.pickText[first + 3], [pick, kind] { pick->OnClickPick_35count_Type(kind); });

  BuildFreeOffer(s, box, p, kind, blk.Vec("freePos"), first, out, korean);
}

// The result card template: grade background, picture, level on upgrade cards.
pf::Prefab CardTemplate(const SceneValues& c) {
  // The card values are read once here, so a missing one fails while the scene is built and not at
  // the first draw.
  const pf::Vec2 size = Size2(c.Vec("size"));
  const pf::Vec2 pic = Size2(c.Vec("picSize"));
  const pf::Vec3 lvPos = c.Vec("levelPos");
  const pf::Vec2 lvSize = Size2(c.Vec("levelSize"));
  const int fontSize = c.Int("levelFontSize");
  const pf::Color lvColor = c.Color("levelColor");
  // The builder function runs later, once for each card, so it captures copies; a reference to
  // these locals would dangle by then.
  return pf::Prefab{"PickCard", [=](pf::GameObject& root) {
                      pf::Scene& s = root.scene();
                      auto* info = root.AddComponent<Pickinfo>();
                      info->bgimage = AddImage(&root, "UI/Panel", size, pf::Color::White(), false);
                      info->image = AddImage(Node(s, "PickCardPic", &root, {}), "", pic, pf::Color::White(), false);
                      info->LvText = AddText(s, "PickCardLv", &root, lvPos, lvSize, "", fontSize, lvColor);
                    }};
}

}  // namespace

void BuildPickScreen(pf::Scene& s, const SceneValues& v, GearObjects& out) {
  const SceneValues p = v.Table("pick");
  const bool korean = KoreanCaptions(v);

  pf::GameObject* managers = s.CreateObject("PickManagers");
  out.pick = s.CreateObject("PickCollectionCtrl", managers)->AddComponent<PickCollectionCtrl>();
  out.randomSelect = s.CreateObject("RandomSelect", managers)->AddComponent<RandomSelect>();
  out.odds = s.CreateObject("GachaTableInput", managers)->AddComponent<GachaTableInput>();
  out.pick->PickDia10 = p.Int("PickDia10");
  out.pick->PickDia35 = p.Int("PickDia35");
  // Checked before any button is made, since the prices are printed on the buttons. Zero is
  // allowed.
  if (out.pick->PickDia10 < 0 || out.pick->PickDia35 < 0)
    throw SceneValueError(p.source() + ": pick.PickDia10 / PickDia35: a price cannot be negative");

  // The deck: seven grade cards whose names carry their markers; weights come from the table.
  const std::vector<std::string> deck = p.Strings("deck");
  // The position in the deck is the grade number, so a missing or extra card would put the
  // positions out of step with the grades.
  if (deck.size() != static_cast<size_t>(kGrades))
    throw SceneValueError(p.source() + ": pick.deck: expected the 7 grade cards D to SSS");
  for (size_t i = 0; i < deck.size(); ++i) {
    // The marker in the name must give the same grade as the position. If the first two cards were
    // swapped, index 0 would yield grade 1 and the build would stop here.
    if (RandomSelect::GradeOfCard(deck[i]) != static_cast<int>(i))
      throw SceneValueError(p.source() + ": pick.deck[" + std::to_string(i) + "] \"" + deck[i] +
                            "\" must name grade " + GradeName(static_cast<int>(i)) + " by its marker alone");
    out.randomSelect->deck.emplace_back(deck[i], 0.0f);
  }
  out.randomSelect->gachaTableLoad = out.gachaTable;

  const SceneValues lv = p.Table("level");
  out.pickLevelWP = LevelCtrl(s, managers, "PickLevelCtrl_WP", lv, lv.String("weaponSaveName"));
  out.pickLevelSH = LevelCtrl(s, managers, "PickLevelCtrl_SH", lv, lv.String("shieldSaveName"));
  // The same two controllers are shared by the pick controller and the odds panel, so both work
  // from one level per kind.
  out.pick->pickLevelCtrl_WP = out.pickLevelWP;
  out.pick->pickLevelCtrl_SH = out.pickLevelSH;
  // The save names are collected from the controllers themselves, so the list cannot differ from
  // the names they use.
  out.saveNames.push_back(out.pickLevelWP->myname);
  out.saveNames.push_back(out.pickLevelSH->myname);
  out.odds->PickLevelCtrl_WP = out.pickLevelWP;
  out.odds->PickLevelCtrl_SH = out.pickLevelSH;
  out.odds->gachTableLoad = out.gachaTable;

  // The draw panel, over the gear screen.
  pf::GameObject* panel = Node(s, "PickPanel", out.canvas, p.Vec("panelPos"));
  AddImage(panel, "UI/White", Size2(p.Vec("panelSize")), p.Color("panelColor"), true);
  // Slot 0 is the panel title; the blocks start at 1 and 9, which brings the last slot used to 16.
  out.pickText[0] = AddText(s, "PickTitle", panel, p.Vec("titlePos"), Size2(p.Vec("titleSize")), "",
                            p.Int("titleFontSize"), p.Color("titleColor"));
  {
    const SceneValues c = p.Table("close");
    pf::GameObject* o = Node(s, "PickCloseButton", panel, c.Vec("pos"));
    pf::Button* close = MakeButton(o, "UI/ButtonRound", Size2(c.Vec("size")), c.Color("color"));
    close->AddListener([gdc = out.gearData] { gdc->OnClickPickPanel_Close(); });
    // The modal gets the same close button the player presses, so closing by either route runs the
    // gear controller's close handler.
    out.pickModal = MakeModal(panel, close);
    AddText(s, "PickCloseText", o, {}, Size2(c.Vec("size")), c.String("caption"), c.Int("fontSize"), pf::Color::White());
  }
  // Needs out.pick, out.odds and both level controllers, all created above. The two start slots
  // must stay eight apart.
  BuildBlock(s, panel, p, "WP", 1, out.pickLevelWP, out, korean);
  BuildBlock(s, panel, p, "SH", 9, out.pickLevelSH, out, korean);
  out.gearData->PickPanel = panel;
  // Hidden only after both blocks are complete; the gear controller now holds the panel to show
  // and hide it.
  panel->SetActive(false);

  // The result view: over both screens (upgrade-all shows its cards here too) and their draw buttons.
  {
    const SceneValues r = p.Table("result");
    pf::GameObject* view = Node(s, "PickScrollView", out.canvas, r.Vec("pos"));
    AddImage(view, "UI/White", Size2(r.Vec("size")), r.Color("color"), true);
    AddText(s, "PickResultTitle", view, r.Vec("titlePos"), Size2(r.Vec("titleSize")), Localized(r, "title", korean),
            r.Int("titleFontSize"), r.Color("titleColor"));
    pf::GameObject* content = Node(s, "PickContentRoot", view, r.Vec("contentPos"));
    out.pick->ContentRoot = content;
    out.pick->PickScrollView = view;
    out.pick->TemplatePick = CardTemplate(r.Table("card"));
    out.pick->cardsPerRow = r.Int("cardsPerRow");
    out.pick->firstCardPos = r.Vec("firstCardPos");
    out.pick->cardStep = Size2(r.Vec("cardStep"));
    const SceneValues b = p.Table("drawButton");
    auto* pick = out.pick;
    // These two captions have no slot in pickText, so they are caught in locals and written below
    // in the chosen language.
    pf::Text* t10 = nullptr;
    pf::Text* t35 = nullptr;
    // No kind is passed here: the controller itself has to know which kind is being drawn again.
    // The buttons are stored in the controller as well, so it can reach them.
    out.pick->Pick10Btn = DrawButton(s, "PickAgain10Button", view, b, r.Vec("again10Pos"), b.Color("color10"),
                                     pick->PickDia10, t10, [pick] { pick->OnClickPick_10count(); });
    out.pick->Pick35Btn = DrawButton(s, "PickAgain35Button", view, b, r.Vec("again35Pos"), b.Color("color35"),
                                     pick->PickDia35, t35, [pick] { pick->OnClickPick_35count(); });
    t10->text = Localized(r, "again10", korean);
    t35->text = Localized(r, "again35", korean);
    pf::GameObject* ok = Node(s, "PickOkBtn", view, r.Vec("okPos"));
    out.pick->PickOkBtn = MakeButton(ok, "UI/Button", Size2(r.Vec("okSize")), r.Color("okColor"));
    out.pick->PickOkBtn->AddListener([pick] { pick->OnClickPickOkBtn(); });
    // A batch being shown stays until its last card is out.
    MakeModal(view, out.pick->PickOkBtn)->mayClose = [pick] { return !pick->running(); };
    AddText(s, "PickOkText", ok, {}, Size2(r.Vec("okSize")), Localized(r, "ok", korean), r.Int("okFontSize"),
            pf::Color::White());
    view->SetActive(false);
  }

  // The odds panel.
  {
    const SceneValues o = p.Table("odds");
    pf::GameObject* oddsPanel = Node(s, "PickLvPanel", out.canvas, {});
    AddImage(oddsPanel, "UI/White", Size2(o.Vec("dimSize")), o.Color("dimColor"), true);
    pf::GameObject* box = Node(s, "PickLvBox", oddsPanel, o.Vec("boxPos"));
    AddImage(box, "UI/Panel", Size2(o.Vec("boxSize")), o.Color("boxColor"), true);
    out.pickLvText[0] = AddText(s, "PickLvTitle", box, o.Vec("titlePos"), Size2(o.Vec("titleSize")), "",
                                o.Int("titleFontSize"), o.Color("titleColor"));
    out.odds->pickLvText = AddText(s, "PickLvLevel", box, o.Vec("levelPos"), Size2(o.Vec("levelSize")), "Level 1",
                                   o.Int("levelFontSize"), o.Color("textColor"));
    // The lambda captures the locals by reference, which is fine because it is called only within
    // this block. The listener passed in is moved into the button and holds its own copy of the
    // odds pointer.
    auto arrow = [&](const std::string& name, pf::Vec3 pos, const std::string& caption, std::function<void()> fn) {
      pf::GameObject* a = Node(s, name, box, pos);
      MakeButton(a, "UI/ButtonRound", Size2(o.Vec("arrowSize")), o.Color("arrowColor"))->AddListener(std::move(fn));
      AddText(s, name + "Text", a, {}, Size2(o.Vec("arrowSize")), caption, o.Int("arrowFontSize"), pf::Color::White());
    };
    arrow("PickLvLeft", o.Vec("leftPos"), "<", [odds = out.odds] { odds->LwayButton(); });
    arrow("PickLvRight", o.Vec("rightPos"), ">", [odds = out.odds] { odds->RwayButton(); });
    out.pickLvText[1] = AddText(s, "PickLvClassHead", box, o.Vec("classHeadPos"), Size2(o.Vec("headSize")), "",
                                o.Int("headFontSize"), o.Color("headColor"));
    out.pickLvText[2] = AddText(s, "PickLvPercentHead", box, o.Vec("percentHeadPos"), Size2(o.Vec("headSize")), "",
                                o.Int("headFontSize"), o.Color("headColor"));
    const pf::Vec3 first = o.Vec("firstRowPos");
    const float step = o.Float("rowStep");
    for (int i = 0; i < kGrades; ++i) {
      const std::string n = std::to_string(i);
      // Rows go downwards by grade. With a first row at y = 1.0 and a step of 0.3, grade 2 sits at
      // 1.0 - 0.6 = 0.4.
      pf::GameObject* row = Node(s, "PickLvRow_" + n, box, {first.x, first.y - step * static_cast<float>(i), 0});
      // The colour comes from the gear list's values through v, not from the odds table, so a
      // grade has the same colour on both screens.
      AddImage(row, "UI/Button", Size2(o.Vec("rowSize")), v.Color("gear.list.gradeColors[" + n + "]"), false);
      AddText(s, "PickLvGrade_" + n, row, o.Vec("gradePos"), Size2(o.Vec("cellSize")), GradeName(i),
              o.Int("rowFontSize"), o.Color("textColor"));
      // Appended in grade order, so classText[i] is the cell of grade i. Reordering the loop would
      // put the odds beside the wrong grade.
      out.odds->classText.push_back(AddText(s, "PickLvOdds_" + n, row, o.Vec("oddsPos"), Size2(o.Vec("cellSize")), "",
                                            o.Int("rowFontSize"), o.Color("textColor")));
    }
    // The index picks the slot in pickScrollText and makes the object names unique: 0 for ten
    // draws, 1 for 35.
    auto price = [&](int i, pf::Vec3 pos, int gems) {
      pf::GameObject* r = Node(s, "PickLvPrice_" + std::to_string(i), box, pos);
      out.pickScrollText[i] = AddText(s, "PickLvPriceCaption_" + std::to_string(i), r, o.Vec("priceCaptionPos"),
                                      Size2(o.Vec("cellSize")), "", o.Int("rowFontSize"), o.Color("textColor"));
      AddImage(Node(s, "PickLvPriceGem_" + std::to_string(i), r, o.Vec("priceGemPos")), "UI/Gem",
               Size2(o.Vec("priceGemSize")), pf::Color::White(), false);
      AddText(s, "PickLvPriceValue_" + std::to_string(i), r, o.Vec("priceValuePos"), Size2(o.Vec("cellSize")),
              std::to_string(gems), o.Int("rowFontSize"), o.Color("priceColor"));
    };
    // Reads the same controller fields as the draw buttons, so the price listed here matches the
    // one on the buttons.
    price(0, o.Vec("price10Pos"), out.pick->PickDia10);
    price(1, o.Vec("price35Pos"), out.pick->PickDia35);
    pf::GameObject* close = Node(s, "PickLvCloseButton", box, o.Vec("closePos"));
    pf::Button* closeBtn = MakeButton(close, "UI/Button", Size2(o.Vec("closeSize")), o.Color("closeColor"));
    closeBtn->AddListener([odds = out.odds] { odds->PickLvPanel_Close(); });
    MakeModal(oddsPanel, closeBtn);
    AddText(s, "PickLvCloseText", close, {}, Size2(o.Vec("closeSize")), Localized(o, "close", korean),
            o.Int("headFontSize"), pf::Color::White());
    out.odds->PickLvPanel = oddsPanel;
    oddsPanel->SetActive(false);
  }
}

}  // namespace clockout
