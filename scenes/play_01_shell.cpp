/*
 * Creates the frame the game scene hangs on: managers, camera, HUD, buff buttons, reward drops,
 * options, prompts and loading cover. BuildShell works from top to bottom, collects what it makes
 * in ShellObjects, and passes those pointers to GameManager, UIManager, CoinsManager and the
 * loading timer. Creation order matters, because later siblings draw over earlier ones and because
 * listeners and templates capture objects that must already exist. The helpers before it build one
 * button, prompt, counter or drop template each. A bad value throws, which can leave the scene
 * partly built.
 */
#include "presentation/Language_Ctrl.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_shell.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "board/shop_manager.h"
#include "core/big_integer_ctrl_global.h"
#include "platform/camera.h"
#include "core/coins_manager.h"
#include "core/data_controller.h"
#include "core/game_manager.h"
#include "core/player_data_controller.h"
#include "core/ui_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "presentation/loading_cooltimer.h"
#include "progression/quest_manager.h"
#include "timers/buff_cool_timer.h"
#include "timers/go_home_timer_ctrl.h"

namespace clockout {
namespace {

using namespace kit;

// A sprite button with a centred caption; the listener is the scene's binding.
pf::Button* AddButton(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& look,
                      pf::Vec3 pos, const std::string& caption, pf::Color color, std::function<void()> onClick) {
  // The label is a child named after the button, so OptionButton gets OptionButtonLabel.
  pf::GameObject* o = Node(s, name, parent, pos);
  pf::Image* img = AddImage(o, look.String("sprite"), Size2(look.Size("size")), color);
  auto* b = o->AddComponent<pf::Button>();
  b->targetGraphic = img;
  // An empty function adds no listener, so a button may be built without an action.
  if (onClick) b->AddListener(std::move(onClick));
  // The label box is as large as the button, so the caption is laid out over its whole face.
  AddText(s, name + "Label", o, {}, Size2(look.Size("size")), caption, look.FontSize("fontSize"),
          look.Color("textColor"));
  return b;
}

// A full-screen prompt: a dim backdrop that swallows presses, a box, a question and two buttons.
pf::GameObject* BuildPrompt(pf::Scene& s, pf::GameObject* canvas, const std::string& name, bool korean,
                            const SceneValues& shell,
                            const SceneValues& prompt, std::function<void()> yes, std::function<void()> no,
                            pf::Text** question, pf::Modal::Arrival arrival) {
  // This one object is backdrop and switch in one: box, question and buttons are below it, so
  // toggling it shows or hides the whole prompt.
  pf::GameObject* panel = Node(s, name, canvas, {});
  AddImage(panel, "UI/White", {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit},
           shell.Color("dimColor"));
  pf::GameObject* box = Node(s, name + "Box", panel, shell.Vec("promptBoxPos"));
  AddImage(box, "UI/Panel", Size2(shell.Size("promptBoxSize")), shell.Color("promptBoxColor"));
  // The language table fills the question at start.
  *question = AddText(s, name + "Question", box, shell.Vec("promptQuestionPos"), Size2(shell.Size("promptQuestionSize")),
                      "", shell.FontSize("promptFontSize"), shell.Color("promptTextColor"));
  const SceneValues button = shell.Table("promptButton");
  // The name has to end in "Panel", because that many characters are cut off: ExitPanel leaves
  // Exit, and the buttons become ExitYesButton and ExitNoButton.
  const std::string stem = name.substr(0, name.size() - std::string("Panel").size());
  AddButton(s, stem + "YesButton", box, button, shell.Vec("promptYesPos"), Localized(prompt, "yes", korean),
            shell.Color("promptYesColor"), std::move(yes));
  pf::Button* noButton = AddButton(s, stem + "NoButton", box, button, shell.Vec("promptNoPos"),
                                   Localized(prompt, "no", korean), shell.Color("promptNoColor"), std::move(no));
  // The No button is also the modal's close button, so dismissing the prompt means the same as
  // answering No. The arrival decides how the prompt behaves towards panels that are already open.
  MakeModal(panel, noButton, arrival);
  panel->SetActive(false);
  return panel;
}

// One currency counter: icon, value label, and the spot where its "+amount" labels show.
struct Counter {
  // Parent of the three below, so moving it moves the whole counter.
  pf::GameObject* root;
  // Also the target that flying tokens head for, through cointarget and diatarget.
  pf::GameObject* icon;
  // Built empty; UIManager receives it as the gold or gem display.
  pf::Text* text;
  pf::GameObject* labelPos;
};

// c holds what differs between currencies (place, icon, text colour) and wallet what they share,
// so a change in wallet alters both counters alike.
Counter BuildCounter(pf::Scene& s, pf::GameObject* parent, const std::string& name, const SceneValues& c,
                     const SceneValues& wallet) {
  Counter out{};
  out.root = Node(s, name, parent, c.Vec("pos"));
  AddImage(out.root, "UI/BarBack", Size2(wallet.Size("backSize")), wallet.Color("backColor"), false);
  out.icon = Node(s, name + "Icon", out.root, wallet.Vec("iconPos"));
  AddImage(out.icon, c.String("icon"), Size2(wallet.Size("iconSize")), pf::Color::White(), false);
  out.text = AddText(s, name + "Text", out.root, wallet.Vec("textPos"), Size2(wallet.Size("textSize")), "",
                     wallet.FontSize("fontSize"), c.Color("textColor"), pf::TextAlign::Left);
  out.labelPos = Node(s, name + "LabelPos", out.root, wallet.Vec("labelPos"));
  return out;
}

// The kind is a key prefix: "coin" reads coinSprite and "dia" reads diaSprite. The values are read
// now and copied into the prefab's function, so a missing one fails while the scene is built and
// not at the first drop.
pf::Prefab TokenTemplate(const std::string& name, const SceneValues& coins, const std::string& kind) {
  const std::string sprite = coins.String(kind + "Sprite");
  const pf::Vec2 size = Size2(coins.Size("tokenSize"));
  const int order = coins.Int("tokenSortingOrder");
  const int layer = kit::SortingLayer(coins, "sortingLayer");
  return pf::Prefab{name, [sprite, size, order, layer](pf::GameObject& root) {
                      auto* r = root.AddComponent<pf::SpriteRenderer>();
                      r->sprite = Sprite(sprite);
                      r->size = size;
                      r->sortingLayer = layer;
                      r->sortingOrder = order;
                    }};
}

// As with the tokens, values are read here and captured by copy. The camera is captured as a bare
// pointer, so it must exist before this call and outlive the labels made from the template.
pf::Prefab LabelTemplate(const SceneValues& coins, pf::Camera* camera) {
  const int fontSize = coins.FontSize("labelFontSize");
  const pf::Color color = coins.Color("labelColor");
  const int order = coins.Int("labelSortingOrder");
  const int layer = kit::SortingLayer(coins, "sortingLayer");
  const pf::Vec3 offset = coins.Vec("labelTextOffset");
  return pf::Prefab{"CoinNum", [=](pf::GameObject& root) {
                      // The value component sits on the root and the text on a child, so the
                      // offset shifts the text without moving the root.
                      auto* value = root.AddComponent<CoinValue>();
                      value->coinNumObject = &root;
                      value->camSize = camera;
                      pf::GameObject* text = root.scene().CreateObject("Text", &root);
                      text->transform.localPosition = offset;
                      auto* t = text->AddComponent<pf::TextMesh>();
                      t->fontSize = fontSize;
                      t->color = color;
                      t->outline = true;
                      t->sortingLayer = layer;
                      t->sortingOrder = order;
                    }};
}

}  // namespace

// The sections below depend on each other: reward drops need the camera and both counters, panels
// need the GameManager, and the wiring at the end needs all of them.
ShellObjects BuildShell(pf::Scene& s, const SceneValues& v) {
  const SceneValues wallet = v.Table("wallet");
  const SceneValues coins = v.Table("coins");
  const SceneValues shell = v.Table("shell");
  const SceneValues hud = v.Table("hud");
  const SceneValues gohome = v.Table("gohome");
  // Captions the language table does not carry pick their language the way Language_Ctrl will.
  const bool korean = Language_Ctrl::DecideLanguageCode(v.Int("language.languageCode", 0, INT32_MAX),
                                                        pf::Engine::Get().app().systemLanguage()) ==
                      Language_Ctrl::kKorean;
  ShellObjects out;

  // Managers that others reach on creation come first.
  out.dataController = s.CreateObject("DataCountroller")->AddComponent<DataController>();
  out.bigInteger = s.CreateObject("BigIntegerCtrl_global")->AddComponent<BigIntegerCtrl_global>();
  out.playerData = s.CreateObject("PlayerDataController")->AddComponent<PlayerDataController>();
  out.questManager = s.CreateObject("QuestManager")->AddComponent<QuestManager>();

  // Created early because the label template further down captures it.
  pf::GameObject* cam = Node(s, "Main Camera", nullptr, {});
  out.mainCamera = cam->AddComponent<pf::Camera>();
  out.mainCamera->orthographicSize = shell.Positive("cameraSize");
  // The aspect comes from the canvas constants and not from the window, so the view keeps the
  // proportions the HUD is laid out in.
  out.mainCamera->aspect = pf::kCanvasWidth / pf::kCanvasHeight;

  // ---- HUD canvas ----
  out.hudCanvas = s.CreateObject("HudCanvas");
  {
    auto* canvas = out.hudCanvas->AddComponent<pf::Canvas>();
    canvas->sortingLayer = kit::SortingLayer(hud, "sortingLayer");
    canvas->sortingOrder = hud.Int("sortingOrder");
  }
  pf::GameObject* topBar = Node(s, "TopBar", out.hudCanvas, hud.Vec("barPos"));
  // This image takes presses, so a tap on the bar does not go through to the game below. The
  // counter backs on it are built with false and leave presses alone.
  AddImage(topBar, "UI/White", Size2(hud.Size("barSize")), hud.Color("barColor"));

  // Both counters must be built before the CoinsManager, which takes their icons and label spots.
  const Counter gold = BuildCounter(s, topBar, "GoldCounter", wallet.Table("gold"), wallet);
  const Counter dia = BuildCounter(s, topBar, "DiaCounter", wallet.Table("dia"), wallet);
  out.goldCounter = gold.root;
  out.diaCounter = dia.root;
  out.goldText = gold.text;
  out.diaText = dia.text;
  out.totalBuildText = AddText(s, "TotalbuildText", topBar, hud.Vec("totalPos"), Size2(hud.Size("totalSize")), "",
                               hud.FontSize("totalFontSize"), hud.Color("totalColor"), Align(hud, "totalAlign"));
  // The dice board screen shows the gem count too; its label waits here until that screen exists.
  out.dicediaText = AddText(s, "DicediaText", out.hudCanvas, {}, {1, 0.4f}, "", hud.FontSize("totalFontSize"),
                            hud.Color("totalColor"));
  out.dicediaText->gameObject->SetActive(false);

  // The brick shop's bar: the shell hides it at start.
  pf::GameObject* shopbar = Node(s, "Shopbar", out.hudCanvas, hud.Vec("shopbarPos"));
  AddImage(shopbar, "UI/BarBack", Size2(hud.Size("shopbarSize")), hud.Color("barColor"), false);
  out.shopManager = s.CreateObject("ShopManager")->AddComponent<ShopManager>();
  out.shopManager->Shopbar = shopbar;

  // ---- buff buttons: attack, gold, speed ----
  out.buffRoot = Node(s, "BuffRoot", out.hudCanvas, shell.Vec("buffRootPos"));
  {
    const SceneValues buff = shell.Table("buff");
    // This order (attack, gold, speed) is also the order of titles, icons and notes and of the
    // buffCoolTimer and buffText entries, so a new buff has to go into the same position
    // everywhere.
    const std::vector<std::string> names = {"AtkBuffButton", "GoldBuffButton", "SpeedBuffButton"};
    const std::vector<std::string> titles = buff.Strings("titles");
    const std::vector<std::string> icons = buff.Strings("icons");
    // Only the notes depend on the language here; the titles come from a single list.
    const std::vector<std::string> notes = buff.Strings(korean ? "notes.ko" : "notes.en");
    const pf::Vec2 size = Size2(buff.Size("size"));
    // Checked before the loop, so a short list gives one clear error naming all three counts and
    // no button is half built.
    if (titles.size() != names.size() || icons.size() != names.size() || notes.size() != names.size())
      throw SceneValueError(fmt::format("{}: titles, icons, notes: expected {} of each (attack, gold, speed), got {}, {} and {}",
                                        buff.source(), names.size(), titles.size(), icons.size(), notes.size()));
    for (size_t i = 0; i < names.size(); ++i) {
      // Buttons stand in a row one step apart: with firstPos x at -3 and a step of 1.2 they land
      // at -3, -1.8 and -0.6.
      pf::GameObject* b = Node(s, names[i], out.buffRoot, buff.Vec("firstPos") + buff.Vec("step") * float(i));
      pf::Image* img = AddImage(b, "UI/ButtonRound", size, buff.Color("color"));
      auto* button = b->AddComponent<pf::Button>();
      button->targetGraphic = img;
      // The buff is already on: a press says so on the strip.
      button->AddListener([note = notes.at(i)] {
        // The instance is looked up at the press and not at build time, so Language_Ctrl may be
        // created later; without one the press does nothing. The note is copied into the listener
        // because the list it comes from is gone after this block.
        if (auto* lang = Language_Ctrl::instance) lang->WarningbarShow(note);
      });
      auto* timer = b->AddComponent<BuffCoolTimer>();
      // The on and off looks are stacked on the same spot and both are left active here;
      // permanentLook alone starts hidden.
      timer->on = Node(s, "On", b, {});
      AddImage(timer->on, "UI/ButtonRound", size, buff.Color("onColor"), false);
      timer->off = Node(s, "Off", b, {});
      AddImage(timer->off, "UI/ButtonRound", size, buff.Color("offColor"), false);
      timer->permanentLook = Node(s, "PermanentLook", b, {});
      // The glow is the button size times glowScale, so a scale above 1 makes it stand out round
      // the button: size 1.0 and scale 1.3 give 1.3.
      AddImage(timer->permanentLook, "UI/Circle", size * buff.Positive("glowScale"), buff.Color("permanentColor"), false);
      // A child of the permanent look, so the icon appears only together with it.
      pf::GameObject* icon = Node(s, "Icon", timer->permanentLook, buff.Vec("iconPos"));
      AddImage(icon, icons.at(i), Size2(buff.Size("iconSize")), pf::Color::White(), false);
      timer->permanentLook->SetActive(false);
      timer->titleText = AddText(s, "Title", b, buff.Vec("titlePos"), Size2(buff.Size("titleSize")), titles.at(i),
                                 buff.FontSize("fontSize"), buff.Color("textColor"));
      out.buffCoolTimer[i] = timer;
      out.buffText[i] = timer->titleText;
    }
  }

  // ---- reward drops: tokens and labels above the fight, below the prompts ----
  out.coinRoot = s.CreateObject("CoinRoot");
  out.diaRoot = s.CreateObject("DiaRoot");
  out.labelRoot = s.CreateObject("CoinValueRoot");
  {
    pf::GameObject* list = s.CreateObject("CoinValueList");
    out.coinValueList = list->AddComponent<CoinValueList>();
    out.coinValueList->root = out.labelRoot;
    // The list receives a template and not an object: a label's parts are created when the
    // prefab's function runs.
    out.coinValueList->coinNumTemplate = LabelTemplate(coins, out.mainCamera);

    pf::GameObject* mgr = s.CreateObject("CoinsManager");
    CoinsManager* cm = mgr->AddComponent<CoinsManager>();
    cm->coinValueList = out.coinValueList;
    // A drop uses two places on its counter: the amount label shows at labelPos, while the token
    // flies to the icon.
    cm->goldTextPos = gold.labelPos;
    cm->diaTextPos = dia.labelPos;
    cm->CoinRoot = out.coinRoot;
    cm->DiaRoot = out.diaRoot;
    cm->animatedCoinTemplate = TokenTemplate("AnimatedCoin", coins, "coin");
    cm->animatedDiaTemplate = TokenTemplate("AnimatedDia", coins, "dia");
    cm->cointarget = gold.icon;
    cm->diatarget = dia.icon;
    cm->maxCoins = coins.Int("maxCoins", 1, 1000);
    cm->minAnimDuration = coins.Positive("minAnimDuration");
    cm->maxAnimDuration = coins.Positive("maxAnimDuration");
    // Equal durations are accepted and give a fixed time; a maximum below the minimum would leave
    // an empty range.
    if (cm->maxAnimDuration < cm->minAnimDuration)
      throw SceneValueError(fmt::format("{}: maxAnimDuration: {} is below minAnimDuration {}", coins.source(),
                                        cm->maxAnimDuration, cm->minAnimDuration));
    const std::string ease = coins.String("easeType");
    cm->easeType = pf::EaseFromName(ease);
    // EaseFromName has no error result of its own, so Linear for any other name is read as
    // unknown: "OutQuad" passes, "OutQad" comes back as Linear and is refused, and "Linear" itself
    // is let through by the second test.
    if (cm->easeType == pf::Ease::Linear && ease != "Linear")
      throw SceneValueError(fmt::format("{}: easeType: {:?} is no easing (Linear, InQuad, OutQuad, InOutQuad, ...)",
                                        coins.source(), ease));
    out.coinsManager = cm;
  }

  // ---- prompts and the loading cover, above everything ----
  pf::GameObject* popup = s.CreateObject("PopupCanvas");
  {
    auto* canvas = popup->AddComponent<pf::Canvas>();
    canvas->sortingLayer = kit::SortingLayer(shell, "sortingLayer");
    canvas->sortingOrder = shell.Int("popupSortingOrder");
  }
  out.shellObject = Node(s, "GameManager", nullptr, shell.Vec("shellPos"));
  // Created before the panels because their buttons capture it. Its panel fields are filled at the
  // end of this function, which is early enough, since the listeners read them at the press.
  GameManager* gm = out.shellObject->AddComponent<GameManager>();
  out.gameManager = gm;

  // Options: opened from the top bar, closed from inside; other features put their controls in it.
  // Built before the prompts, which draw (and take presses) over it: Escape over the options
  // brings the exit prompt on top.
  out.optionPanel = Node(s, "OptionPanel", popup, {});
  {
    const SceneValues opt = shell.Table("option");
    AddImage(out.optionPanel, "UI/White",
             {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit}, shell.Color("dimColor"));
    pf::GameObject* box = Node(s, "OptionBox", out.optionPanel, opt.Vec("boxPos"));
    AddImage(box, "UI/Panel", Size2(opt.Size("boxSize")), shell.Color("promptBoxColor"));
    out.optionText = AddText(s, "OptionTitle", box, opt.Vec("titlePos"), Size2(opt.Size("titleSize")),
                             Localized(opt, "title", korean), shell.FontSize("promptFontSize"), shell.Color("promptTextColor"));
    // The close button and the button in the top bar make the same PanelOnOff call, which switches
    // the panel to its other state. Registering the close button with the modal ties dismissal to
    // that same path.
    MakeModal(out.optionPanel,
              AddButton(s, "OptionCloseButton", box, shell.Table("promptButton"), opt.Vec("closePos"),
                        Localized(opt, "close", korean), shell.Color("promptNoColor"),
                        [gm] { gm->PanelOnOff(gm->OptionPanel); }));
    AddButton(s, "OptionTitleButton", box, shell.Table("promptButton"), opt.Vec("titleButtonPos"),
              Localized(opt, "titleButton", korean), shell.Color("promptYesColor"), [gm] { gm->ResetScene(); });
    out.optionPanel->SetActive(false);
    // Belongs to the top bar and not to the panel, so it remains available while the options are
    // closed.
    out.optionButton =
        AddButton(s, "OptionButton", topBar, hud.Table("optionButton"), hud.Vec("optionButton.pos"),
                  hud.String("optionButton.caption"), hud.Color("optionButton.color"),
                  [gm] { gm->PanelOnOff(gm->OptionPanel); })
            ->gameObject;
  }

  // Yes leaves through the GameManager, while No switches the panel off again. This prompt answers
  // a direct request, so it comes up over whatever is open.
  out.exitPanel = BuildPrompt(s, popup, "ExitPanel", korean, shell, shell.Table("exit"), [gm] { gm->ExitPanel_Yes(); },
                              [gm] { gm->PanelOnOff(gm->ExitPanel); }, &out.exitText, pf::Modal::Arrival::OnTop);
  // Built even when there is no review address; whether it can be offered is decided below, where
  // the GameManager gets the panel or a null.
  out.reviewPanel = BuildPrompt(s, popup, "ReviewPanel", korean, shell, shell.Table("review"), [gm] { gm->ReviewLinkurl(); },
                                [gm] { gm->PanelOnOff(gm->ReviewPanel); }, &out.reviewText,
                                pf::Modal::Arrival::Waits);  // it asks by itself, after a clear
  // A canvas of its own gives the cover a sorting order separate from the prompts, though both use
  // the same sorting layer.
  pf::GameObject* loadingCanvas = s.CreateObject("LoadingCanvas");
  {
    auto* canvas = loadingCanvas->AddComponent<pf::Canvas>();
    canvas->sortingLayer = kit::SortingLayer(shell, "sortingLayer");
    canvas->sortingOrder = shell.Int("loadingSortingOrder");
  }
  const SceneValues loading = shell.Table("loading");
  out.loadingPanel = Node(s, "LoadingPanel", loadingCanvas, {});
  // The image takes presses, so nothing under the cover can be tapped while it is up.
  AddImage(out.loadingPanel, loading.String("backSprite"),
           {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit}, loading.Color("backColor"));
  // Both titles occupy the same place, so one must be hidden whenever the other shows; the Korean
  // one starts hidden.
  out.enLogo = AddText(s, "LoadingLogo_en", out.loadingPanel, loading.Vec("titlePos"), Size2(loading.Size("titleSize")),
                       loading.String("title"), loading.FontSize("titleFontSize"), loading.Color("titleColor"))
                   ->gameObject;
  out.krLogo = AddText(s, "LoadingLogo_kr", out.loadingPanel, loading.Vec("titlePos"), Size2(loading.Size("titleSize")),
                       loading.String("titleKo"), loading.FontSize("titleFontSize"), loading.Color("titleColor"))
                   ->gameObject;
  out.krLogo->SetActive(false);
  out.loadingText = AddText(s, "LoadingText", out.loadingPanel, loading.Vec("noticePos"), Size2(loading.Size("noticeSize")),
                            "", loading.FontSize("noticeFontSize"), loading.Color("titleColor"));
  pf::GameObject* bar = Node(s, "LoadingBar", out.loadingPanel, loading.Vec("barPos"));
  AddImage(bar, "UI/BarBack", Size2(loading.Size("barSize")), loading.Color("barBackColor"), false);
  pf::GameObject* fill = Node(s, "LoadingBarFill", bar, {});
  pf::Image* fillImage = AddImage(fill, "UI/BarFill", Size2(loading.Size("barSize")), loading.Color("barFillColor"), false);
  // The bar grows by revealing more of the image from one side and not by resizing it, and 0
  // starts it empty.
  fillImage->fillMethod = pf::FillMethod::Horizontal;
  fillImage->fillAmount = 0;
  auto* slider = bar->AddComponent<pf::Slider>();
  // The slider only displays progress: it drives the fill image, and with interactable off the
  // player cannot drag it.
  slider->fillImage = fillImage;
  slider->interactable = false;
  // Sets the starting value without calling change listeners, so building the bar does not look
  // like progress.
  slider->SetValueWithoutNotify(0);
  out.loadingPanel->SetActive(false);  // the shell shows it on its first frame
  s.modals().cover = out.loadingPanel;
  // Zero is accepted here, unlike the camera size and the loading time, which have to be positive.
  s.modals().calmSeconds = shell.NonNegative("panelCalmSeconds");

  pf::GameObject* loadingTimer = s.CreateObject("LoadingCooltimer");
  // Lives outside the loading panel, so it is active even though the panel starts hidden.
  out.loadingCooltimer = loadingTimer->AddComponent<LoadingCooltimer>();
  out.loadingCooltimer->itemSlider = slider;
  out.loadingCooltimer->canSlider = true;
  out.loadingCooltimer->coolTime = loading.Positive("coolTime");
  out.loadingCooltimer->LoadingPanel = out.loadingPanel;

  // ---- go-home timer and the shell's wiring ----
  out.goHomeTimer = s.CreateObject("GoHomeTimerCtrl")->AddComponent<GoHomeTimerCtrl>();
  out.goHomeTimer->MaxTime = gohome.Positive("MaxTime");

  // From here on the GameManager learns its panels and timers. This has to stay below the code
  // that builds them, because the pointers are copied as they are now.
  gm->LoadingPanel = out.loadingPanel;
  gm->OptionPanel = out.optionPanel;
  // A desktop game has no store page of its own: without an address the review is not offered.
  gm->reviewUrl = shell.String("reviewUrl");
  // A null panel is how the GameManager is told that there is no review, even though the prompt
  // object exists in the scene.
  gm->ReviewPanel = gm->reviewUrl.empty() ? nullptr : out.reviewPanel;
  gm->ExitPanel = out.exitPanel;
  // Handed over after the loop above has filled the attack, gold and speed entries.
  gm->buffCoolTimer = out.buffCoolTimer;
  gm->goHomeTimerCtrl = out.goHomeTimer;
  if (!gm->reviewUrl.empty() && gm->reviewUrl.rfind("https://", 0) != 0 && gm->reviewUrl.rfind("http://", 0) != 0)
    throw SceneValueError(fmt::format("{}: reviewUrl: {:?} is no web address, expected https://… or \"\" (no review)",
                                      shell.source(), gm->reviewUrl));

  // Comes last because it receives texts made in several sections; the labels were created empty
  // and get their numbers through these fields.
  out.uiManager = s.CreateObject("UIManager")->AddComponent<UIManager>();
  out.uiManager->goldDisplayer = out.goldText;
  out.uiManager->DiaDisplayer = out.diaText;
  out.uiManager->dicediaText = out.dicediaText;
  out.uiManager->TotalbuildText = out.totalBuildText;
  return out;
}

}  // namespace clockout
