/*
 * Builds the player-level part of the scene: the level bar, the level-up panel with its three
 * reward buttons, the level pass panel with its rows, and the button that opens the pass.
 * BuildLevel creates the two controllers and the text component first, then passes them to the
 * builders, which store widget pointers in them and attach listeners that call back into them.
 * Bilingual labels are registered with LevelTexts while building and get their final language on
 * its Start. The pass panel has to be built before the pass button, which needs the finished panel
 * and the list geometry it returns.
 */
#include "scenes/build_kit.h"
#include "scenes/play_01_level.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "ads/ad_mob_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "presentation/Language_Ctrl.h"
#include "progression/level_pass_controller.h"
#include "progression/lv_pass_info.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
namespace {

using namespace kit;

// Fixed texts in Korean and English, written on the first frame once the language is decided.
class LevelTexts : public pf::Component {
 public:
  // One label with both of its texts. AddLocalText fills it by position, so the order label,
  // Korean, English must not change.
  struct Entry {
    // Not owned; the label has to stay alive until Start has run.
    pf::Text* label;
    std::string ko, en;
  };
  // Filled while the scene is built. An entry added after Start would keep its English text.
  std::vector<Entry> entries;

  // Runs once, on an object of its own that is not part of any panel, so labels inside panels that
  // are still hidden get their text too.
  void Start() override {
    const bool korean = Language_Ctrl::KoreanInUse();
    for (const Entry& e : entries) e.label->text = korean ? e.ko : e.en;
  }
};

// A text of the form { en = "…", ko = "…" } on a label; English until the first frame.
pf::Text* AddLocalText(pf::Scene& s, LevelTexts* texts, std::vector<pf::Text*>& list, const std::string& name,
                       pf::GameObject* parent, pf::Vec3 pos, pf::Vec2 size, const SceneValues& v,
                       const std::string& path, int fontSize, pf::Color color) {
  const std::string en = v.String(path + ".en");
  pf::Text* t = AddText(s, name, parent, pos, size, en, fontSize, color);
  // Both languages are read while building, so Start needs no access to the scene values.
  texts->entries.push_back({t, v.String(path + ".ko"), en});
  // The same label also goes into the caller's list, which is how LevelObjects comes to know every
  // text made here.
  list.push_back(t);
  return t;
}

// A full-screen (or below-the-HUD) backdrop that dims the game and takes the presses meant for it.
void AddBackdrop(pf::GameObject* panel, const SceneValues& p) {
  AddImage(panel, "UI/White", Size2(p.Size("dimSize")), p.Color("dimColor"), true);
}

// A flat box with a thin edge: the panel sprite's corners do not survive stretching to panel size.
void AddBox(pf::Scene& s, pf::GameObject* box, const SceneValues& p) {
  const pf::Vec2 size = Size2(p.Size("boxSize"));
  const float edge = p.NonNegative("boxEdge");
  // The outer image is the edge and the one that takes presses; the fill on top does not. The fill
  // is smaller by the edge on both sides: a 6 by 4 box with an edge of 0.05 gets a 5.9 by 3.9
  // fill. An edge of 0 hides the outer image completely.
  AddImage(box, "UI/White", size, p.Color("boxEdgeColor"), true);
  AddImage(Node(s, box->name + "Fill", box, {}), "UI/White", {size.x - 2 * edge, size.y - 2 * edge}, p.Color("boxColor"),
           false);
}

// ---- the level bar: badge with the level, bar with the experience figures ----
void BuildLevelBar(pf::Scene& s, pf::GameObject* canvas, const SceneValues& b, MyLevelCtrl* level,
                   LevelObjects& out) {
  pf::GameObject* bar = Node(s, "LevelBar", canvas, b.Vec("pos"));
  out.levelBar = bar;
  AddImage(bar, "UI/BarBack", Size2(b.Size("backSize")), b.Color("backColor"), false);

  pf::GameObject* badge = Node(s, "LevelBadge", bar, b.Vec("badgePos"));
  AddImage(badge, "UI/Circle", Size2(b.Size("badgeSize")), b.Color("badgeColor"), false);
  AddText(s, "LevelCaption", badge, b.Vec("captionPos"), Size2(b.Size("captionSize")), b.String("caption"),
          b.FontSize("captionFontSize"), b.Color("badgeTextColor"));
  // "1" is a start text; the controller writes the level through this pointer.
  level->levelText = AddText(s, "LevelText", badge, b.Vec("levelTextPos"), Size2(b.Size("levelTextSize")), "1",
                             b.FontSize("levelFontSize"), b.Color("badgeTextColor"));

  pf::GameObject* sliderObj = Node(s, "LevelSlider", bar, b.Vec("sliderPos"));
  const pf::Vec2 sliderSize = Size2(b.Size("sliderSize"));
  AddImage(sliderObj, "UI/BarBack", sliderSize, b.Color("sliderBackColor"), false);
  pf::GameObject* fill = Node(s, "LevelSliderFill", sliderObj, {});
  pf::Image* fillImage = AddImage(fill, "UI/BarFill", sliderSize, b.Color("sliderFillColor"), false);
  fillImage->fillMethod = pf::FillMethod::Horizontal;
  auto* slider = sliderObj->AddComponent<pf::Slider>();
  slider->fillImage = fillImage;
  // The bar only displays experience, so the player must not be able to drag it.
  slider->interactable = false;
  slider->wholeNumbers = true;
  slider->minValue = 0;
  slider->maxValue = 100;
  // An empty bar to start with, set without calling the slider's change listeners.
  slider->SetValueWithoutNotify(0);
  level->slider = slider;
  // Added after the fill and as large as the slider, so the figures lie centred on top of the bar.
  level->expText = AddText(s, "ExpText", sliderObj, {}, sliderSize, "", b.FontSize("expFontSize"), b.Color("expTextColor"));
}

// ---- the level-up panel: the new level and its three gem rewards ----
void BuildLevelUpPanel(pf::Scene& s, pf::GameObject* canvas, const SceneValues& p, MyLevelCtrl* level,
                       LevelTexts* texts, LevelObjects& out) {
  pf::GameObject* panel = Node(s, "LevelUpPanel", canvas, {});
  // The backdrop goes on the panel itself and the box is a child, so the box and its buttons lie
  // above the dimming.
  AddBackdrop(panel, p);
  pf::GameObject* box = Node(s, "LevelUpBox", panel, p.Vec("boxPos"));
  AddBox(s, box, p);
  AddImage(Node(s, "LevelUpIcon", box, p.Vec("iconPos")), "UI/Icon_Level", Size2(p.Size("iconSize")),
           pf::Color::White(), false);
  AddLocalText(s, texts, out.localisedTexts, "LevelUpTitle", box, p.Vec("titlePos"), Size2(p.Size("titleSize")), p,
               "title", p.FontSize("titleFontSize"), p.Color("titleColor"));
  level->LevelUpText = AddText(s, "LevelUpText", box, p.Vec("levelPos"), Size2(p.Size("levelSize")), "",
                               p.FontSize("levelFontSize"), p.Color("textColor"));
  AddLocalText(s, texts, out.localisedTexts, "LevelUpPrompt", box, p.Vec("promptPos"), Size2(p.Size("promptSize")), p,
               "prompt", p.FontSize("promptFontSize"), p.Color("textColor"));
  level->moreWaitingText = AddText(s, "LevelUpMoreWaiting", box, p.Vec("moreWaitingPos"),
                                   Size2(p.Size("moreWaitingSize")), "", p.FontSize("moreWaitingFontSize"),
                                   p.Color("moreWaitingColor"));
  // Starts hidden, as it has something to say only when further rewards are waiting.
  level->moreWaitingText->gameObject->SetActive(false);
  const std::string moreKo = p.String("moreWaiting.ko"), moreEn = p.String("moreWaiting.en");
  // Both languages are checked at build time. Without the check, a text lacking {n} would make
  // find return npos, and the replace in the caption function would throw in the middle of a
  // level-up.
  for (const std::string* f : {&moreKo, &moreEn})
    if (f->find("{n}") == std::string::npos)
      throw SceneValueError(p.source() + ": moreWaiting: each text needs {n}, the number of rewards still waiting");
  // The texts are captured by copy because the function is called long after this builder has
  // returned. The language is asked for on each call, unlike the fixed labels.
  level->moreWaitingCaption = [moreKo, moreEn](int more) {
    std::string t = Language_Ctrl::KoreanInUse() ? moreKo : moreEn;
    // 3 is the length of "{n}". With more = 2, "{n} more" becomes "2 more"; a second {n} in the
    // same text would stay as it is.
    t.replace(t.find("{n}"), 3, std::to_string(more));
    return t;
  };

  const SceneValues look = p.Table("button");
  const pf::Vec2 size = Size2(look.Size("size"));
  // One reward button: its object name, the key of its own value table, the figure shown on it and
  // the controller method behind it.
  struct Choice {
    const char* name;
    const char* values;
    // Used for the label alone; the controller pays from its own constants. Taking the figure from
    // those same constants keeps label and payment in step.
    int gems;
    void (MyLevelCtrl::*op)();
  };
  // The ad button and the "reOk" button show the same figure, because both stand for the bigger
  // reward.
  const Choice choices[] = {
      {"LvUpOkButton", "ok", MyLevelCtrl::kOkReward, &MyLevelCtrl::LvUpReward_OkBtn},
      {"LvUpAdsButton", "ads", MyLevelCtrl::kReOkReward, &MyLevelCtrl::LvUpReward_AdsBtn},
      {"LvUpReOkButton", "reOk", MyLevelCtrl::kReOkReward, &MyLevelCtrl::LvUpReward_ReOkBtn},
  };
  for (const Choice& c : choices) {
    const SceneValues one = p.Table(c.values);
    pf::GameObject* o = Node(s, c.name, box, one.Vec("pos"));
    pf::Button* b = MakeButton(o, look.String("sprite"), size, one.Color("color"));
    // Copied so that the listener can hold it by value; c refers to an element of a local array
    // that is gone once the builder returns.
    auto op = c.op;
    // For the ad button the method pointer serves as a tag to recognise it and is not called from
    // the press. The press just asks for the ad, and does nothing while there is no ad manager.
    if (op == &MyLevelCtrl::LvUpReward_AdsBtn) {
      // The bigger reward after a rewarded ad; the ad manager pays it once the ad was watched.
      b->AddListener([] {
        if (AdMobManager::instance) AdMobManager::instance->AdMobVideoPlay_I();
      });
    } else {
      b->AddListener([level, op] { (level->*op)(); });
    }
    // Cuts the last six characters, so "LvUpOkButton" gives "LvUpOk" and the children become
    // "LvUpOkGem", "LvUpOkAmount" and "LvUpOkCaption". A new choice needs a name ending in
    // "Button", or its stem is cut in the wrong place.
    const std::string stem = std::string(c.name).substr(0, std::string(c.name).size() - 6);  // without "Button"
    AddImage(Node(s, stem + "Gem", o, look.Vec("gemPos")), "UI/Gem", Size2(look.Size("gemSize")), pf::Color::White(),
             false);
    AddText(s, stem + "Amount", o, look.Vec("amountPos"), Size2(look.Size("amountSize")), "+" + std::to_string(c.gems),
            look.FontSize("amountFontSize"), look.Color("textColor"));
    AddLocalText(s, texts, out.localisedTexts, stem + "Caption", o, look.Vec("captionPos"),
                 Size2(look.Size("captionSize")), one, "caption", look.FontSize("captionFontSize"), look.Color("textColor"));
  }
  // Its rewards wait to be taken: it comes by itself, only over the bare fight, and Escape leaves it.
  MakeModal(panel, nullptr, pf::Modal::Arrival::Waits);
  panel->SetActive(false);
  level->LevelUpPanel = panel;
  out.levelUpPanel = panel;
}

// ---- the level pass panel: a scrolling list of rows, each with a reward on both tracks ----
struct PassList {
  // ScrollToOpenRow does nothing while this is null.
  pf::ScrollRect* scroll = nullptr;
  // Distance from one row's centre to the next, in the content's local units.
  float rowStep = 0;
  float contentTop = 0;  // the content's local y when scrolled to the top
};

// The claim button of one track: gem icon, reward figure, and the cover a claimed reward shows.
template <class Entry>
Entry* BuildClaim(pf::Scene& s, pf::GameObject* row, const std::string& name, const SceneValues& r,
                  const SceneValues& track, pf::Vec3 pos, LevelTexts* texts, LevelObjects& out) {
  pf::GameObject* o = Node(s, name, row, pos);
  const pf::Vec2 size = Size2(r.Size("claimSize"));
  pf::Button* b = MakeButton(o, r.String("claimSprite"), size, track.Color("color"));
  // The component goes on the row, not on the button. A row thus carries one LvPassInfo and one
  // BuyLvPassInfo, told apart by their type.
  auto* entry = row->AddComponent<Entry>();
  entry->rewardBtn = b;
  AddImage(Node(s, name + "Gem", o, r.Vec("gemPos")), "UI/Gem", Size2(r.Size("gemSize")), pf::Color::White(), false);
  entry->RewardText = AddText(s, name + "Reward", o, r.Vec("rewardPos"), Size2(r.Size("rewardSize")), "",
                              r.FontSize("rewardFontSize"), r.Color("textColor"));
  // Built last and as large as the button, so once shown it covers the gem and the figure as well.
  pf::GameObject* cover = Node(s, name + "Clear", o, {});
  AddImage(cover, r.String("claimSprite"), size, r.Color("clearColor"), false);
  AddLocalText(s, texts, out.localisedTexts, name + "ClearText", cover, {}, size, r, "clear", r.FontSize("clearFontSize"),
               r.Color("clearTextColor"));
  cover->SetActive(false);
  entry->ClearBtn = cover;
  return entry;
}

// Builds the pass panel, gives the controller its rows and returns what ScrollToOpenRow needs to
// work out a scroll position. Throws SceneValueError if a save name is empty or repeated.
PassList BuildLevelPassPanel(pf::Scene& s, pf::GameObject* canvas, const SceneValues& p, LevelPassController* pass,
                             LevelTexts* texts, LevelObjects& out) {
  pf::GameObject* panel = Node(s, "LevelPassPanel", canvas, p.Vec("panelPos"));
  AddBackdrop(panel, p);
  pf::GameObject* box = Node(s, "LevelPassBox", panel, p.Vec("boxPos"));
  AddBox(s, box, p);
  AddImage(Node(s, "LevelPassIcon", box, p.Vec("iconPos")), "UI/Icon_Pass", Size2(p.Size("iconSize")),
           pf::Color::White(), false);
  AddLocalText(s, texts, out.localisedTexts, "LevelPassTitle", box, p.Vec("titlePos"), Size2(p.Size("titleSize")), p,
               "title", p.FontSize("titleFontSize"), p.Color("titleColor"));

  // Column heads: the level, the first track, and the second track's bar.
  const SceneValues head = p.Table("head");
  AddText(s, "LevelPassHeadLevel", box, head.Vec("levelPos"), Size2(head.Size("size")), head.String("level"),
          head.FontSize("fontSize"), head.Color("textColor"));
  pf::GameObject* freeHead = Node(s, "LevelPassHeadFree", box, head.Vec("freePos"));
  AddImage(freeHead, "UI/BarFill", Size2(head.Size("size")), p.Color("free.color"), false);
  AddLocalText(s, texts, out.localisedTexts, "LevelPassHeadFreeText", freeHead, {}, Size2(head.Size("size")), p,
               "free.head", head.FontSize("fontSize"), head.Color("textColor"));
  pf::GameObject* passbar = Node(s, "Passbar", box, head.Vec("passPos"));
  AddImage(passbar, "UI/BarFill", Size2(head.Size("size")), p.Color("buy.color"), false);
  AddLocalText(s, texts, out.localisedTexts, "PassbarText", passbar, {}, Size2(head.Size("size")), p, "buy.head",
               head.FontSize("fontSize"), head.Color("textColor"));
  passbar->SetActive(false);  // the controller shows it on its first frame
  pass->Passbar = passbar;

  // The rows, in a list that scrolls when they do not all fit.
  const SceneValues r = p.Table("row");
  const pf::Vec2 viewSize = Size2(p.Size("viewSize"));
  pf::GameObject* view = Node(s, "LevelPassView", box, p.Vec("viewPos"));
  AddImage(view, "UI/White", viewSize, p.Color("viewColor"), true);
  auto* scroll = view->AddComponent<pf::ScrollRect>();
  PassList list;
  list.scroll = scroll;
  list.rowStep = r.Positive("step");
  // Rows hang downwards from the content's origin, so the origin has to sit at the viewport's
  // upper edge: a view 6 high gives 3.
  list.contentTop = viewSize.y / 2;
  pf::GameObject* content = Node(s, "LevelPassContent", view, {0, list.contentTop, 0});
  scroll->content = content;

  // One set for both tracks, so a name may not be shared between the free and the bought reward
  // either.
  std::set<std::string> names;
  auto uniqueName = [&](const std::string& row, const std::string& name) {
    // insert reports false in second when the name is already in the set, so one call both tests
    // and records it.
    if (name.empty() || !names.insert(name).second)
      throw SceneValueError(p.source() + ": " + row + ": save name '" + name +
                            "' is empty or used by another entry; every entry of both tracks needs its own");
  };
  const size_t rows = p.ArraySize("rows");
  for (size_t i = 0; i < rows; ++i) {
    const std::string at = "rows[" + std::to_string(i) + "]";
    const SceneValues row = p.Table(at);
    // Held to the same upper limit as the player's maxLevel in BuildLevel.
    const int level = row.Int("level", 1, kMostLevels);
    const int freeReward = row.Int("free", 0, INT32_MAX);
    const int buyReward = row.Int("buy", 0, INT32_MAX);
    const std::string freeName = row.String("freeName");
    const std::string buyName = row.String("buyName");
    // Checked before any object of this row is created.
    uniqueName(at, freeName);
    uniqueName(at, buyName);

    const std::string n = std::to_string(i);
    // The extra half step puts the first row's upper edge at the content's origin. With a step of
    // 1.2, row 0 is centred at -0.6 and row 1 at -1.8.
    pf::GameObject* rowObj = Node(s, "LvPassRow_" + n, content, {0, -list.rowStep * (float(i) + 0.5f), 0});
    AddImage(rowObj, "UI/White", Size2(r.Size("size")), r.Color("color"), false);
    pf::GameObject* badge = Node(s, "LvPassLevel_" + n, rowObj, r.Vec("levelPos"));
    AddImage(badge, "UI/Circle", Size2(r.Size("levelBadgeSize")), r.Color("levelBadgeColor"), false);

    auto* free = BuildClaim<LvPassInfo>(s, rowObj, "LvPassFreeButton_" + n, r, p.Table("free"), r.Vec("freePos"),
                                        texts, out);
    // This is the save name from the values, not the name of the scene object, which is built from
    // the row number.
    free->name = freeName;
    free->level = level;
    free->rewardCount = freeReward;
    free->levelText = AddText(s, "LvPassLevelText_" + n, badge, {}, Size2(r.Size("levelBadgeSize")),
                              std::to_string(level), r.FontSize("levelFontSize"), r.Color("textColor"));
    auto* buy = BuildClaim<BuyLvPassInfo>(s, rowObj, "LvPassBuyButton_" + n, r, p.Table("buy"), r.Vec("buyPos"),
                                          texts, out);
    buy->name = buyName;
    buy->level = level;
    buy->rewardCount = buyReward;
    // Both lists grow together, so the same index means the same row in each; ScrollToOpenRow
    // depends on it.
    pass->lvPassInfo.push_back(free);
    pass->buyLvPassInfo.push_back(buy);
  }
  // Exactly the space the rows take: 10 rows with a step of 1.2 make 12. With no rows it is 0.
  scroll->contentHeight = list.rowStep * float(rows);

  const SceneValues close = p.Table("close");
  pf::GameObject* closeObj = Node(s, "LevelPassCloseButton", box, close.Vec("pos"));
  pf::Button* closeBtn = MakeButton(closeObj, close.String("sprite"), Size2(close.Size("size")), close.Color("color"));
  closeBtn->AddListener([pass, panel] { pass->LevelPassPanel_OnOff(panel); });
  // This also gives the panel the Modal that BuildPassButton fetches later to add its button as a
  // companion.
  MakeModal(panel, closeBtn);
  AddLocalText(s, texts, out.localisedTexts, "LevelPassCloseText", closeObj, {}, Size2(close.Size("size")), close,
               "caption", close.FontSize("fontSize"), close.Color("textColor"));

  panel->SetActive(false);
  // Has to be set before BuildPassButton runs, because that reads the panel from the controller.
  pass->LevelPassPanel = panel;
  out.levelPassPanel = panel;
  return list;
}

// Opening the pass brings the first reward waiting to be claimed to the top of the list (or the
// first one still locked), so it is never scrolled out of sight.
void ScrollToOpenRow(const PassList& list, const LevelPassController* pass) {
  if (!list.scroll || !list.scroll->content) return;
  const int playerLevel = pass->PlayerLevel();
  // The size of the list stands for "nothing found yet", as it can never be a valid index.
  size_t target = pass->lvPassInfo.size();
  for (size_t i = 0; i < pass->lvPassInfo.size(); ++i) {
    // A row counts as open while at least one of its two rewards is unclaimed. The index test
    // covers a second track shorter than the first.
    bool open = !pass->lvPassInfo[i]->isPurchased ||
                (i < pass->buyLvPassInfo.size() && !pass->buyLvPassInfo[i]->isPurchased);
    // An open row the player has reached wins at once. With player level 5 and rows for levels 2
    // (both claimed), 4 (one unclaimed) and 8, the target is index 1.
    if (open && pass->lvPassInfo[i]->level <= playerLevel) {
      target = i;
      break;
    }
    // Remembers the first open row that is still locked, but keeps looking, since a reachable one
    // further down takes precedence. If levels 2 and 4 above were both fully claimed, the target
    // would be index 2.
    if (open && target == pass->lvPassInfo.size()) target = i;
  }
  // Everything is claimed, or there are no rows: go to the top.
  if (target == pass->lvPassInfo.size()) target = 0;
  // Moving the content up by one step per row brings the target to the upper edge. With contentTop
  // 3, a step of 1.2 and target 2, want is 5.4.
  const float want = list.contentTop + list.rowStep * float(target);
  // ScrollBy takes a distance, not a position, so the current position is subtracted: from 3 to
  // 5.4 it is 2.4, and scrolling back gives a negative value.
  list.scroll->ScrollBy({0, want - list.scroll->content->transform.localPosition.y});
}

// ---- the bottom menu row's level pass button with its mark ----
void BuildPassButton(pf::Scene& s, pf::GameObject* canvas, const SceneValues& b, LevelPassController* pass,
                     PassList list, LevelTexts* texts, LevelObjects& out) {
  pf::GameObject* o = Node(s, "LevelPassButton", canvas, b.Vec("pos"));
  pf::Button* button = MakeButton(o, b.String("sprite"), Size2(b.Size("size")), b.Color("color"));
  pf::GameObject* panel = pass->LevelPassPanel;
  // list is captured by value because it is a parameter of this builder; the scroll object it
  // points to belongs to the scene.
  button->AddListener([pass, panel, list] {
    pass->LevelPassPanel_OnOff(panel);
    // Tested after the toggle, so the list is moved when the press opened the pass and left alone
    // when it closed it.
    if (panel->activeSelf()) ScrollToOpenRow(list, pass);
  });
  AddImage(Node(s, "LevelPassButtonIcon", o, b.Vec("iconPos")), "UI/Icon_Pass", Size2(b.Size("iconSize")),
           pf::Color::White(), false);
  AddLocalText(s, texts, out.localisedTexts, "LevelPassButtonText", o, b.Vec("captionPos"), Size2(b.Size("captionSize")),
               b, "caption", b.FontSize("fontSize"), b.Color("textColor"));
  pf::GameObject* mark = Node(s, "LevelPassMark", o, b.Vec("markPos"));
  AddImage(mark, "UI/Circle", Size2(b.Size("markSize")), b.Color("markColor"), false);
  AddText(s, "LevelPassMarkText", mark, {}, Size2(b.Size("markSize")), "!", b.FontSize("markFontSize"), b.Color("textColor"));
  // Starts hidden; the controller gets the mark on the next line and shows it from there.
  mark->SetActive(false);
  pass->Mark = mark;
  // A second press closes the open pass.
  panel->GetComponent<pf::Modal>()->companions.push_back(o);
  out.levelPassButton = o;
  out.mark = mark;
}

}  // namespace

// Builds everything from the "level" and "levelpass" tables and returns the pointers other
// builders need. The objects belong to the scene, not to the returned struct.
LevelObjects BuildLevel(pf::Scene& s, const SceneValues& v) {
  const SceneValues lv = v.Table("level");
  const SceneValues lp = v.Table("levelpass");
  LevelObjects out;

  auto* level = s.CreateObject("MyLevelCtrl")->AddComponent<MyLevelCtrl>();
  level->myname = lv.String("myname");
  level->startaddcurrent = lv.Int("startaddcurrent", 0, INT32_MAX);
  // At least 1, unlike startaddcurrent above, which may be 0.
  level->startMax = lv.Int("startMax", 1, INT32_MAX);
  level->maxLevel = lv.Int("maxLevel", 1, kMostLevels);
  out.level = level;

  auto* pass = s.CreateObject("LevelPassController")->AddComponent<LevelPassController>();
  // The pass controller is tied to the level controller before any row or listener exists.
  pass->myLevelCtrl = level;
  out.pass = pass;

  // Created ahead of the builders, which add their labels to it as they go.
  auto* texts = s.CreateObject("LevelTexts")->AddComponent<LevelTexts>();

  out.canvas = s.CreateObject("LevelCanvas");
  auto* canvas = out.canvas->AddComponent<pf::Canvas>();
  canvas->sortingLayer = kit::SortingLayer(lv, "sortingLayer");
  canvas->sortingOrder = lv.Int("sortingOrder");

  BuildLevelBar(s, out.canvas, lv.Table("bar"), level, out);
  // Drawn in this order: the pass button stays over the open pass (a second press closes it), and
  // a level-up shows its panel over everything, taking the presses until a reward is picked.
  const PassList list = BuildLevelPassPanel(s, out.canvas, lp, pass, texts, out);
  // Needs pass->LevelPassPanel and the returned list, both set by the call above.
  BuildPassButton(s, out.canvas, lp.Table("button"), pass, list, texts, out);
  BuildLevelUpPanel(s, out.canvas, lv.Table("panel"), level, texts, out);
  return out;
}

}  // namespace clockout
