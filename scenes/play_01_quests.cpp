/*
 * Builds the quest bar, its finger and the hint badges from the [quests] values and hands them to
 * the QuestManager through its public fields. BuildQuests makes the bar first, hangs the finger on
 * it, and then lets MarkOn find each marked control by name and HintMark put a badge on it. Bar,
 * claim mark, finger and badges all start inactive; showing them later is left to the manager. The
 * marked controls have to be in the scene already, because a name that finds nothing ends the
 * build with an exception.
 */
#include "scenes/play_01_quests.h"

#include <fmt/format.h>

#include <string>

#include "platform/animator.h"
#include "progression/quest_manager.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_gear.h"

namespace clockout {

using namespace kit;

namespace {

// A badge with "!" on a control: the quest is served there.
pf::GameObject* HintMark(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& q,
                         pf::Vec3 pos) {
  // The badge becomes a child of its control, so pos is relative to the control and the badge is
  // hidden along with it.
  pf::GameObject* o = Node(s, name, parent, pos);
  // The false keeps the image from taking presses, so a tap on the badge still reaches the
  // control.
  AddImage(o, "UI/Circle", Size2(q.Vec("markSize")), q.Color("markColor"), false);
  // Dark on gold without an outline: an outline would close the gap between the bar and the dot.
  AddText(s, name + "Text", o, {}, Size2(q.Vec("markSize")) * 1.6f, "!", q.Int("markFontSize"), q.Color("markTextColor"))
      ->outline = false;
  o->SetActive(false);
  return o;
}

// Controls are looked up among inactive objects too, since one may sit in a closed window while
// the scene is built. The key serves only the error text.
pf::GameObject* MarkOn(pf::Scene& s, const SceneValues& q, const SceneValues& entry, const std::string& name,
                       const std::string& key) {
  const std::string parentName = entry.String("parent");
  pf::GameObject* parent = s.FindIncludingInactive(parentName);
  if (!parent)
    throw SceneValueError(fmt::format("{}: {}: parent {:?} is no object of the scene", q.source(), key, parentName));
  return HintMark(s, name, parent, q, entry.Vec("pos"));
}

}  // namespace

void BuildQuests(pf::Scene& s, const SceneValues& v, QuestManager* quests, EnemyButton* stage,
                 pf::GameObject* canvas) {
  // Without a manager there is nothing to drive the bar, so nothing is built and the [quests]
  // values are not even read.
  if (!quests) return;
  const SceneValues q = v.Table("quests");
  const SceneValues bar = q.Table("bar");
  quests->enemyButton = stage;
  quests->rewardTokens = q.Int("rewardTokens", 1, 100);
  quests->rewardSpread = q.Float("rewardSpread", 0.0f, 10.0f);
  quests->fingerLastIndex = q.Int("fingerLastIndex", -1, INT32_MAX);

  // ---- the bar: a button over the road; a tap claims a complete quest ----
  pf::GameObject* root = Node(s, "QuestBar", canvas, bar.Vec("pos"));
  const pf::Vec2 size = Size2(bar.Vec("size"));
  pf::Image* back = AddImage(root, bar.String("sprite"), size, bar.Color("color"));
  auto* button = root->AddComponent<pf::Button>();
  button->targetGraphic = back;
  // The listener keeps the bare pointer, so the manager must live as long as the bar can be
  // tapped.
  button->AddListener([quests] { quests->OnClickComplete(); });
  // Under the texts: the bar lights up while its quest can be claimed.
  quests->mark = Node(s, "QuestMark", root, {});
  // Same sprite and size as the bar, so the mark covers it exactly; the claim caption is its child
  // and comes and goes with it.
  AddImage(quests->mark, bar.String("sprite"), size, bar.Color("completeColor"), false);
  AddText(s, "QuestMarkText", quests->mark, bar.Vec("claimPos"), Size2(bar.Vec("claimSize")),
          Localized(bar, "claim", KoreanCaptions(v)), bar.Int("claimFontSize"), bar.Color("claimColor"));
  quests->mark->SetActive(false);
  AddImage(Node(s, "QuestIcon", root, bar.Vec("iconPos")), bar.String("icon"), Size2(bar.Vec("iconSize")),
           pf::Color::White(), false);
  quests->questIndexText = AddText(s, "QuestIndexText", root, bar.Vec("indexPos"), Size2(bar.Vec("indexSize")), "",
                                   bar.Int("indexFontSize"), bar.Color("indexColor"), pf::TextAlign::Left);
  quests->questNameText = AddText(s, "QuestNameText", root, bar.Vec("namePos"), Size2(bar.Vec("nameSize")), "",
                                  bar.Int("nameFontSize"), bar.Color("textColor"), pf::TextAlign::Left);
  AddImage(Node(s, "QuestGem", root, bar.Vec("gemPos")), "UI/Gem", Size2(bar.Vec("gemSize")), pf::Color::White(),
           false);
  quests->questdiaText = AddText(s, "QuestDiaText", root, bar.Vec("diaPos"), Size2(bar.Vec("diaSize")), "",
                                 bar.Int("diaFontSize"), bar.Color("diaColor"), pf::TextAlign::Left);
  quests->questRoot = root;
  root->SetActive(false);  // shown with the first quest

  // ---- the finger: points at the bar and nudges towards it ----
  const SceneValues f = q.Table("finger");
  quests->fingerObj = Node(s, "QuestFinger", root, f.Vec("pos"));
  pf::GameObject* hand = Node(s, "QuestFingerHand", quests->fingerObj, {});
  AddImage(hand, f.String("sprite"), Size2(f.Vec("size")), pf::Color::White(), false);
  {
    const float t = f.Float("period", 0.1f, 10.0f);
    const pf::Vec3 nudge = f.Vec("nudge");
    auto* anim = quests->fingerObj->AddComponent<pf::Animator>();
    // The clip moves the child hand, found by its name, and leaves the finger's own position
    // alone. With a period of 0.8 the hand rests at 0, reaches the nudge at 0.4 and is back at
    // 0.8, so the loop has no jump.
    pf::AnimationClip clip{"Nudge", t, true,
                           {{"QuestFingerHand", true, false, {{0, {}, 0}, {t / 2, nudge, 0}, {t, {}, 0}}}}, {}};
    anim->clips = {clip};
    anim->defaultClip = "Nudge";
  }
  quests->fingerObj->SetActive(false);

  // ---- the hint marks: build, draws, stage, then the five upgrades; the two draw blocks ----
  const size_t n = q.ArraySize("marks");
  // The list is positional: index 2 is the stage mark, 3 to 7 are the upgrades. A short or long
  // list is refused before a badge is made.
  if (n != QuestManager::kMarks)
    throw SceneValueError(fmt::format("{}: quests.marks: expected {} marks (build, draws, stage, attack, critical "
                                      "damage, double critical damage, critical chance, double critical chance), got {}",
                                      q.source(), QuestManager::kMarks, n));
  // Emptied first, so that entry i of the list is the badge read from marks[i].
  quests->questMarks.clear();
  for (size_t i = 0; i < n; ++i) {
    const std::string k = "marks[" + std::to_string(i) + "]";
    // For i = 2 this reads marks[2], names the badge QuestHint_2 and reports errors under
    // quests.marks[2].
    quests->questMarks.push_back(MarkOn(s, q, q.Table(k), "QuestHint_" + std::to_string(i), "quests." + k));
  }
  quests->pickwpMark = MarkOn(s, q, q.Table("pickwpMark"), "QuestHintPickWP", "quests.pickwpMark");
  quests->pickshMark = MarkOn(s, q, q.Table("pickshMark"), "QuestHintPickSH", "quests.pickshMark");
}

}  // namespace clockout
