/*
 * Builds the lifetime statistics component and the page that shows its figures, from the
 * [statistics] table. The page hangs under the options panel in the given shell objects, so the
 * shell has to be built first. BuildStatistics fills a StatisticsPanel with empty value labels,
 * unit words and formats, and returns it with the page hidden. The open button sits on the options
 * box and the close button on the page, and both hand the same panel to the GameManager.
 */
#include "scenes/play_01_statistics.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "presentation/statistics_panel.h"
#include "progression/statistics.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_gear.h"

namespace clockout {

using namespace kit;

namespace {

// Callers index the result or copy it into a fixed array without checking again, so the count must
// match n exactly. With path "durationUnits", n 4 and korean false it reads "durationUnits.en" and
// throws for 3 or 5 texts.
std::vector<std::string> LocalizedList(const SceneValues& v, const std::string& path, bool korean, size_t n) {
  std::vector<std::string> out = v.Strings(path + (korean ? ".ko" : ".en"));
  if (out.size() != n)
    throw SceneValueError(fmt::format("{}: {}: expected {} texts, got {}", v.source(), path, n, out.size()));
  return out;
}

// The caption hangs under the button with the button's own size and no offset, so it moves and
// hides with it.
pf::Button* PageButton(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& b,
                       const std::string& caption, std::function<void()> onClick) {
  pf::Button* button = MakeButton(s, name, parent, b.Vec("pos"), Size2(b.Size("size")), b.Color("color"),
                                  std::move(onClick), b.String("sprite"));
  AddText(s, name + "Label", button->gameObject, {}, Size2(b.Size("size")), caption, b.FontSize("fontSize"),
          b.Color("textColor"));
  return button;
}

}  // namespace

StatisticsPanel* BuildStatistics(pf::Scene& s, const SceneValues& v, const ShellObjects& shell) {
  const SceneValues t = v.Table("statistics");
  const bool korean = KoreanCaptions(v);
  auto* stats = s.CreateObject("Statistics")->AddComponent<Statistics>();
  stats->saveEverySeconds = t.Float("saveEverySeconds", 1.0f, 600.0f);

  // Covers both a shell without an options panel and a panel without a child named "OptionBox";
  // the open button needs that box as its parent.
  pf::GameObject* box = shell.optionPanel ? shell.optionPanel->FindChild("OptionBox") : nullptr;
  if (!box) throw SceneValueError(t.source() + ": the options panel has no box for the statistics button");

  // The page lies over the options box, inside the options panel: it closes with them.
  pf::GameObject* panel = Node(s, "StatsPanel", shell.optionPanel, {});
  AddImage(panel, "UI/White", {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit},
           t.Color("dimColor"));
  pf::GameObject* page = Node(s, "StatsBox", panel, t.Vec("boxPos"));
  AddImage(page, "UI/Panel", Size2(t.Size("boxSize")), t.Color("boxColor"));
  AddText(s, "StatsTitle", page, t.Vec("titlePos"), Size2(t.Size("titleSize")), Localized(t, "title", korean),
          t.FontSize("titleFontSize"), t.Color("titleColor"));

  auto* ctrl = panel->AddComponent<StatisticsPanel>();
  ctrl->panel = panel;
  const std::vector<std::string> labels = LocalizedList(t, "rows", korean, kStatRows);
  const pf::Vec3 first = t.Vec("firstRowPos");
  const float step = t.Float("rowStep", 0.1f, 2.0f);
  const pf::Vec2 labelSize = Size2(t.Size("labelSize")), valueSize = Size2(t.Size("valueSize"));
  for (int r = 0; r < kStatRows; ++r) {
    // Rows run downwards: with a first y of 3 and a step of 0.5, row 2 stands at y 2.
    pf::GameObject* row = Node(s, fmt::format("StatsRow{}", r), page, {first.x, first.y - step * float(r), 0});
    AddText(s, fmt::format("StatsLabel{}", r), row, t.Vec("labelPos"), labelSize, labels[static_cast<size_t>(r)],
            t.FontSize("fontSize"), t.Color("labelColor"), pf::TextAlign::Left);
    // Labels and values meet by row index alone, so the order of the "rows" texts has to follow
    // the order in which the panel fills its values.
    ctrl->values[static_cast<size_t>(r)] =
        AddText(s, fmt::format("StatsValue{}", r), row, t.Vec("valuePos"), valueSize, "", t.FontSize("fontSize"),
                t.Color("valueColor"), pf::TextAlign::Right);
  }
  const std::vector<std::string> units = LocalizedList(t, "durationUnits", korean, 4);
  ctrl->words = {units[0], units[1], units[2], units[3]};
  ctrl->bossesFormat = Localized(t, "bosses", korean);
  const std::vector<std::string> sources = LocalizedList(t, "gemSources", korean, kGemSources);
  std::copy(sources.begin(), sources.end(), ctrl->gemSourceWords.begin());

  PageButton(s, "StatsCloseButton", page, t.Table("close"), Localized(t, "close.caption", korean),
             [panel] {
               // The manager is looked up at the press, not captured while building; without one
               // the press does nothing.
               if (auto* gm = GameManager::instance) gm->PanelOnOff(panel);
             });
  PageButton(s, "OptionStatsButton", box, t.Table("open"), Localized(t, "open.caption", korean), [panel] {
    if (auto* gm = GameManager::instance) gm->PanelOnOff(panel);
  });
  // The open button is a child of the box and not of this page, so hiding the page leaves it in
  // place.
  panel->SetActive(false);
  return ctrl;
}

}  // namespace clockout
