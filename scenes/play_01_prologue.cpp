/*
 * Builds the story pages on a canvas of their own and the button in the options panel that replays
 * them. Each picture becomes one hidden page, added in order to the PrologueCtrl, which the next
 * button and the replay button then drive. The weapon table is linked to that controller in both
 * directions, so it should be in GearObjects before the call. Page texts and the replay caption
 * are left empty and handed back through the same struct.
 */
#include "scenes/build_kit.h"
#include "scenes/play_01_gear.h"

#include "platform/draw_order.h"
#include "progression/prologue_ctrl.h"
#include "tables/weapon_table_load.h"

namespace clockout {
namespace {
using namespace kit;
}  // namespace

// The story pages, over the game and under the loading cover; the options panel replays them.
void BuildPrologue(pf::Scene& s, const SceneValues& v, const ShellObjects& shell, GearObjects& out) {
  const SceneValues p = v.Table("prologue");
  const bool korean = KoreanCaptions(v);
  pf::GameObject* canvasObj = s.CreateObject("PrologueCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = pf::SortingLayers::Index(p.String("sortingLayer"));
  canvas->sortingOrder = p.Int("sortingOrder");

  auto* ctrl = s.CreateObject("PrologueCtrl")->AddComponent<PrologueCtrl>();
  ctrl->weaponTableLoad = out.weaponTable;
  // The table may be absent; then the controller keeps a null pointer and no link back is made.
  if (out.weaponTable) out.weaponTable->prologueCtrl = ctrl;
  out.prologue = ctrl;

  pf::GameObject* panel = Node(s, "ProloguePanel", canvasObj, {});
  // This backdrop takes presses, so taps beside the next button do not reach the game below. The
  // page images do not take them.
  AddImage(panel, "UI/White", Size2(p.Vec("size")), p.Color("backColor"), true);
  const std::vector<std::string> pictures = p.Strings("pictures");
  // Every picture needs a text slot. The check comes before the loop because pictures[i] and
  // out.prologueText[i] share an index.
  if (pictures.size() != out.prologueText.size())
    throw SceneValueError(p.source() + ": prologue.pictures: expected " + std::to_string(out.prologueText.size()) +
                          " pages");
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string n = std::to_string(i);
    pf::GameObject* page = Node(s, "ProloguePage_" + n, panel, {});
    AddImage(page, "UI/White", Size2(p.Vec("size")), p.Color("backColor"), false);
    AddImage(Node(s, "ProloguePicture_" + n, page, p.Vec("picturePos")), pictures[i], Size2(p.Vec("pictureSize")),
             pf::Color::White(), false);
    pf::GameObject* box = Node(s, "PrologueTextBox_" + n, page, p.Vec("textPos"));
    AddImage(box, "UI/Panel", Size2(p.Vec("textBoxSize")), p.Color("textBoxColor"), false);
    out.prologueText[i] = AddText(s, "PrologueText_" + n, box, {}, Size2(p.Vec("textSize")), "", p.Int("fontSize"),
                                  p.Color("textColor"));
    // Page numbers count from one: with four pictures, index 0 shows "1 / 4".
    AddText(s, "ProloguePageNumber_" + n, page, p.Vec("pageNumberPos"), Size2(p.Vec("pageNumberSize")),
            std::to_string(i + 1) + " / " + std::to_string(pictures.size()), p.Int("pageNumberFontSize"),
            p.Color("pageNumberColor"));
    page->SetActive(false);
    // The order of insertion is the reading order.
    ctrl->Prologue.push_back(page);
  }
  {
    const SceneValues b = p.Table("next");
    pf::GameObject* o = Node(s, "PrologueNextButton", panel, b.Vec("pos"));
    pf::Image* img = AddImage(o, "UI/Button", Size2(b.Vec("size")), b.Color("color"), true);
    auto* btn = o->AddComponent<pf::Button>();
    btn->targetGraphic = img;
    btn->AddListener([ctrl] { ctrl->OnClickBtn_Next(); });
    AddText(s, "PrologueNextText", o, {}, Size2(b.Vec("size")), Localized(b, "caption", korean), b.Int("fontSize"),
            b.Color("textColor"));
  }
  ctrl->ProloguePanel = panel;
  MakeModal(panel, nullptr);  // the story is read to its end
  panel->SetActive(false);

  // The options panel's replay button, labelled by the language component.
  if (shell.optionPanel) {
    // Without an options panel or its "OptionBox" child the replay button is left out and
    // out.optionText is not set.
    if (pf::GameObject* box = shell.optionPanel->FindChild("OptionBox")) {
      const SceneValues b = p.Table("optionButton");
      pf::GameObject* o = Node(s, "OptionPrologueButton", box, b.Vec("pos"));
      pf::Image* img = AddImage(o, "UI/Button", Size2(b.Vec("size")), b.Color("color"), true);
      auto* btn = o->AddComponent<pf::Button>();
      btn->targetGraphic = img;
      pf::GameObject* options = shell.optionPanel;
      btn->AddListener([ctrl, options] {
        // The options panel is hidden first, so it does not stay open alongside the story.
        options->SetActive(false);
        ctrl->PrologueStart();
      });
      out.optionText = AddText(s, "OptionPrologueText", o, {}, Size2(b.Vec("size")), "", b.Int("fontSize"),
                               b.Color("textColor"));
    }
  }
}

}  // namespace clockout
