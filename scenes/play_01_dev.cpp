/*
 * Builds the developer panels on a canvas of their own. The info panel is made in every case and
 * its manager returned, while the tester panel and the button that opens it are made only in
 * developer mode. Buttons share one look from the dev table and act on the components through
 * small callbacks. The enemy controller is searched for in the scene while building, so the fight
 * has to exist before this runs if the info panel is to have its load button.
 */
#include "scenes/play_01_dev.h"

#include <functional>
#include <string>
#include <vector>

#include "combat/enemy_data_controller.h"
#include "core/big_integer_ctrl_kr.h"
#include "core/game_manager.h"
#include "core/test_01.h"
#include "core/test_info_manager.h"
#include "core/test_inspector.h"
#include "platform/log.h"
#include "presentation/Language_Ctrl.h"
#include "scenes/build_kit.h"

namespace clockout {
namespace {

using namespace kit;

// A button in the panels' common look, `look` giving its size; the listener is the scene's binding.
pf::Button* DevButton(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& button,
                      const SceneValues& look, const std::string& caption, std::function<void()> onClick) {
  // The two tables share the work: look gives position and size, while button gives the sprite,
  // colours and font size. A caller may pass the same table for both, as the button that opens the
  // tester panel does.
  pf::GameObject* o = Node(s, name, parent, look.Vec("pos"));
  const pf::Vec2 size = Size2(look.Vec("size"));
  pf::Image* img = AddImage(o, button.String("sprite"), size, button.Color("color"));
  auto* b = o->AddComponent<pf::Button>();
  b->targetGraphic = img;
  b->AddListener(std::move(onClick));
  AddText(s, name + "Label", o, {}, size, caption, button.Int("fontSize"), button.Color("textColor"));
  return b;
}

// The switch goes through the game manager, which is looked up on each press. Without one the
// press does nothing.
void Toggle(pf::GameObject* panel) {
  if (auto* gm = GameManager::instance) gm->PanelOnOff(panel);
}

// edc may be null. The panel is then built without its load button, as there would be nothing to
// load from.
TestInfoManager* BuildInfoPanel(pf::Scene& s, pf::GameObject* canvas, const SceneValues& d, bool korean,
                                EnemyDataController* edc) {
  const SceneValues t = d.Table("info");
  auto* info = s.CreateObject("TestInfoManager")->AddComponent<TestInfoManager>();
  pf::GameObject* panel = Node(s, "TestInfoPanel", canvas, t.Vec("pos"));
  const pf::Vec2 size = Size2(t.Vec("size"));
  AddImage(panel, t.String("sprite"), size, t.Color("color"), true);
  const float step = t.Float("lineHeight");
  int line = 0;
  auto label = [&](const std::string& text) {
    // Lines count down from the top edge, the first a full step below it: with a height of 6 and a
    // step of 0.5 they sit at 2.5, 2.0, 1.5 and so on. The counter is raised before the name is
    // made, so names start at TestInfoLine1.
    float y = size.y / 2 - step * (float(line) + 1);
    ++line;
    return AddText(s, "TestInfoLine" + std::to_string(line), panel, {t.Float("lineX"), y, 0},
                   {t.Float("lineWidth"), step}, text, t.Int("fontSize"), t.Color("textColor"), pf::TextAlign::Left);
  };
  // Each call to label takes the next line down, so the order of these calls is the order on the
  // panel. It holds inside the braces too, because a braced list is evaluated from left to right;
  // plain function arguments would not promise that.
  info->PlayerText = {label("공격력 최종댐: "), label("치명피해 최종댐: "), label("더블치명 최종댐: ")};
  info->CommonText = {label("공통 방어력: "), label("경험치획득: ")};
  info->EnemyText = {label("일반체력: "), label("일반기본골드: "), label("일반골드획득: ")};
  info->BossText = {label("보스체력: "), label("보스기본골드: "), label("보스골드획득: ")};
  if (edc)
    DevButton(s, "TestInfoLoadButton", panel, d.Table("button"), t.Table("load"), Localized(t, "load.caption", korean),
              [edc] { edc->TestInfoPanel_Load(); });
  MakeModal(panel, DevButton(s, "TestInfoCloseButton", panel, d.Table("button"), t.Table("close"),
                             Localized(t, "close.caption", korean), [info] { info->OnClickTestInfoPanel_Close(); }));
  // The manager keeps the panel so that its close handler and the developer panel's info button
  // can reach it. It starts hidden.
  info->TestInfoPanel = panel;
  panel->SetActive(false);
  return info;
}

void BuildTesters(pf::Scene& s, pf::GameObject* canvas, const SceneValues& d, bool korean, pf::GameObject* infoPanel) {
  const SceneValues button = d.Table("button");
  const SceneValues p = d.Table("panel");
  pf::GameObject* panel = Node(s, "DevPanel", canvas, p.Vec("pos"));
  AddImage(panel, p.String("sprite"), Size2(p.Vec("size")), p.Color("color"), true);
  // Gives each caption and value on this panel its place and font from its own small table;
  // centred unless the caller says otherwise.
  auto text = [&](const std::string& name, pf::GameObject* parent, const SceneValues& look, const std::string& caption,
                  pf::TextAlign align = pf::TextAlign::Center) {
    return AddText(s, name, parent, look.Vec("pos"), Size2(look.Vec("size")), caption, look.Int("fontSize"),
                   look.Color("textColor"), align);
  };
  text("DevPanelTitle", panel, p.Table("title"), Localized(p, "title.caption", korean));

  // Korean units: counts in steps of 1억, holding S counts up while the panel shows.
  {
    const SceneValues k = d.Table("kr");
    // The tester sits on a child of the panel, so it is inactive whenever the panel is hidden.
    pf::GameObject* o = Node(s, "KoreanUnitsTester", panel, {});
    auto* kr = o->AddComponent<BigIntegerCtrl_kr>();
    kr->BigData = k.Int("startAmount");
    text("KoreanUnitsCaption", o, k.Table("caption"), Localized(k, "caption.caption", korean), pf::TextAlign::Left);
    // The value text starts empty and belongs to the component, which fills it in; the caption
    // beside it is fixed.
    kr->MyText = text("KoreanUnitsText", o, k.Table("value"), "");
    DevButton(s, "KoreanUnitsMinusButton", o, button, k.Table("minus"), Localized(k, "minus.caption", korean),
              [kr] { kr->BtnMinus(); });
    DevButton(s, "KoreanUnitsPlusButton", o, button, k.Table("plus"), Localized(k, "plus.caption", korean),
              [kr] { kr->BtnPlus(); });
    DevButton(s, "KoreanUnitsSaveButton", o, button, k.Table("save"), Localized(k, "save.caption", korean),
              [kr] { kr->SaveMoney(); });
    DevButton(s, "KoreanUnitsLoadButton", o, button, k.Table("load"), Localized(k, "load.caption", korean),
              [kr] { kr->LoadMoney(); });
  }

  // The short form of the amount both testers store. Its counting buttons do nothing, so the
  // scene gives it none; its input field is not read, so the scene leaves it unwired.
  {
    const SceneValues t = d.Table("short");
    pf::GameObject* o = Node(s, "ShortFormTester", panel, {});
    auto* t01 = o->AddComponent<TEST_01>();
    text("ShortFormCaption", o, t.Table("caption"), Localized(t, "caption.caption", korean), pf::TextAlign::Left);
    t01->MyText = text("ShortFormText", o, t.Table("value"), "");
    DevButton(s, "ShortFormSaveButton", o, button, t.Table("save"), Localized(t, "save.caption", korean),
              [t01] { t01->SaveMoney(); });
    DevButton(s, "ShortFormLoadButton", o, button, t.Table("load"), Localized(t, "load.caption", korean),
              [t01] { t01->LoadMoney(); });
  }

  // The inspector records of this file, lowest Percent first.
  {
    const SceneValues i = d.Table("inspector");
    std::vector<Test_Inspector> records;
    // Records are collected in the order of the table, and any sorting is left to InspectorLines.
    // An empty list is allowed and simply adds no records.
    for (size_t n = 0; n < i.ArraySize("records"); ++n) {
      const SceneValues r = i.Table("records[" + std::to_string(n) + "]");
      records.push_back({r.Float("TEST_A"), r.Float("TEST_B")});
    }
    text("InspectorCaption", panel, i.Table("caption"), Localized(i, "caption.caption", korean), pf::TextAlign::Left);
    // The text is composed once, while the scene is built, so it shows the values the table had at
    // that moment.
    text("InspectorText", panel, i.Table("value"), InspectorLines(records), pf::TextAlign::Left);
  }

  // Opens or closes the info panel, which lives on the canvas and not in this panel, so it can
  // stay open after this one is closed.
  DevButton(s, "DevInfoButton", panel, button, p.Table("info"), Localized(p, "info.caption", korean),
            [infoPanel] { Toggle(infoPanel); });
  MakeModal(panel, DevButton(s, "DevCloseButton", panel, button, p.Table("close"), Localized(p, "close.caption", korean),
                             [panel] { panel->SetActive(false); }));
  panel->SetActive(false);

  const SceneValues open = d.Table("open");
  // Placed on the canvas and not in the panel, because a button inside the hidden panel could
  // never open it.
  DevButton(s, "DevButton", canvas, open, open, Localized(open, "caption", korean), [panel] { Toggle(panel); });
}

}  // namespace

// Without dev the info panel still exists but stays hidden, and no button made here opens it.
// Callers get its manager either way.
TestInfoManager* BuildDevPanels(pf::Scene& s, const SceneValues& v, bool dev) {
  const SceneValues d = v.Table("dev");
  // The language is decided once for all developer captions. The line labels of the info panel
  // don't depend on it, as they are fixed Korean text.
  const bool korean = Language_Ctrl::DecideLanguageCode(v.Int("language.languageCode"),
                                                        pf::Engine::Get().app().systemLanguage()) ==
                      Language_Ctrl::kKorean;
  pf::GameObject* canvasObj = s.CreateObject("DevCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = pf::SortingLayers::Index(d.String("sortingLayer"));
  canvas->sortingOrder = d.Int("sortingOrder");
  // The search includes inactive objects, so a controller that is switched off at this point is
  // still found.
  TestInfoManager* info = BuildInfoPanel(s, canvasObj, d, korean, s.FindObjectOfType<EnemyDataController>(true));
  if (dev) {
    BuildTesters(s, canvasObj, d, korean, info->TestInfoPanel);
    pf::log::Info("developer panels on");
  }
  return info;
}

}  // namespace clockout
