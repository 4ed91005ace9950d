/*
 * Builds the objects of the boss fight: the boss itself, its HP and time bars, the button that
 * calls it, and the two result panels. The boss, bars, button and panels are created switched off,
 * and the EnemyDataController receives pointers to them at the end so that it can show them.
 * Presses on the boss button and on the panels' OK buttons go back to that controller. Labels are
 * made without words, and a small component fills them in once the language is known. The blocks
 * of BuildStages depend on their order, since later ones use the boss and label pointers stored by
 * earlier ones.
 */
#include "scenes/build_kit.h"
#include "scenes/play_01_stages.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "combat/boss_timer_slider.h"
#include "combat/enemy_data_controller.h"
#include "combat/enemy_info.h"
#include "combat/search_warrior_ctrl.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "presentation/Language_Ctrl.h"

namespace clockout {
namespace {

using namespace kit;

// Sets no string: the labels made here stay blank until StageTexts writes them. Text is centred
// and outlined in each case.
pf::Text* AddText(pf::Scene& s, const std::string& name, pf::GameObject* parent, pf::Vec3 pos, pf::Vec2 size,
                  int fontSize, pf::Color color) {
  auto* t = Node(s, name, parent, pos)->AddComponent<pf::Text>();
  t->size = size;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = pf::TextAlign::Center;
  t->outline = true;
  return t;
}

// Makes a display-only bar: a back image with an equally large fill image as its child, which the
// slider fills horizontally. The range starts at 0 and the bar starts full.
pf::Slider* AddBar(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& bar,
                   float maxValue, bool wholeNumbers) {
  pf::GameObject* o = Node(s, name, parent, bar.Vec("pos"));
  const pf::Vec2 size = Size2(bar.Size("size"));
  AddImage(o, bar.String("backSprite"), size, bar.Color("backColor"), false);
  pf::Image* fill =
      AddImage(Node(s, name + "Fill", o, {}), bar.String("fillSprite"), size, bar.Color("fillColor"), false);
  fill->fillMethod = pf::FillMethod::Horizontal;
  auto* slider = o->AddComponent<pf::Slider>();
  slider->fillImage = fill;
  slider->interactable = false;
  slider->minValue = 0;
  slider->maxValue = maxValue;
  slider->wholeNumbers = wholeNumbers;
  // Set after the range, so the full value lies inside it, and without notifying, so building the
  // bar does not look like a change of value.
  slider->SetValueWithoutNotify(maxValue);
  return slider;
}

// Texts of the boss fight in both languages; the first frame writes the one the language
// component chose (or the device's language when the scene has none).
class StageTexts : public pf::Component {
 public:
  // A null label is allowed and skipped. The labels are borrowed from the scene, not owned.
  struct Entry {
    pf::Text* label;
    std::string ko, en;
  };
  std::vector<Entry> entries;

  // Writes the texts once. This component does not follow a language change made after that.
  void Start() override {
    const bool korean = Language_Ctrl::KoreanInUse();
    for (const Entry& e : entries)
      if (e.label) e.label->text = korean ? e.ko : e.en;
  }
};

// A labelled button; `onClick` is the scene's binding.
pf::Text* AddButton(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& look,
                    pf::Vec3 pos, std::function<void()> onClick) {
  // Returns the label, not the button. The label is a direct child of the button's object, and
  // BuildPanel relies on that to get back to the button.
  pf::GameObject* o = Node(s, name, parent, pos);
  pf::Image* img = AddImage(o, look.String("sprite"), Size2(look.Size("size")), look.Color("color"), true);
  auto* b = o->AddComponent<pf::Button>();
  b->targetGraphic = img;
  b->AddListener(std::move(onClick));
  return AddText(s, name + "Label", o, {}, Size2(look.Size("size")), look.FontSize("fontSize"), look.Color("textColor"));
}

// A result panel: a dim backdrop that swallows presses, a box with a title, a message and the
// confirming button.
struct Panel {
  // Switching this object on or off shows or hides the whole panel, since the box, texts and
  // button all hang below it. `ok` is the caption of the confirming button, not the button.
  pf::GameObject* root;
  pf::Text* title;
  pf::Text* message;
  pf::Text* ok;
};

// `panel` holds the layout shared by both results; `kind` supplies just the title colour that
// tells them apart.
Panel BuildPanel(pf::Scene& s, pf::GameObject* canvas, const std::string& name, const std::string& okName,
                 const SceneValues& panel, const SceneValues& kind, std::function<void()> onOk) {
  Panel out{};
  out.root = Node(s, name, canvas, {});
  // Sprite sizes are in world units, so the canvas size is divided by the pixels per unit. For
  // example, 1000 pixels at 100 per unit would give 10 units.
  AddImage(out.root, "UI/White", {pf::kCanvasWidth / pf::kPixelsPerUnit, pf::kCanvasHeight / pf::kPixelsPerUnit},
           panel.Color("dimColor"), true);
  pf::GameObject* box = Node(s, name + "Box", out.root, panel.Vec("boxPos"));
  AddImage(box, panel.String("boxSprite"), Size2(panel.Size("boxSize")), panel.Color("boxColor"), true);
  out.title = AddText(s, name + "Title", box, panel.Vec("titlePos"), Size2(panel.Size("titleSize")),
                      panel.FontSize("titleFontSize"), kind.Color("titleColor"));
  out.message = AddText(s, name + "Message", box, panel.Vec("messagePos"), Size2(panel.Size("messageSize")),
                        panel.FontSize("messageFontSize"), panel.Color("messageColor"));
  out.ok = AddButton(s, okName, box, panel.Table("okButton"), panel.Vec("okPos"), std::move(onOk));
  // A fight's result comes by itself: it waits until the player is back on the fight.
  MakeModal(out.root, out.ok->gameObject->parent()->GetComponent<pf::Button>(), pf::Modal::Arrival::Waits);
  out.root->SetActive(false);
  return out;
}

}  // namespace

// `edc` and `warrior` must not be null. The button handlers keep `edc` as a raw pointer, so it
// must outlive the buttons. The layer check runs before any object is created, and a mask holding
// both layers fails just like one holding neither.
StagesObjects BuildStages(pf::Scene& s, const SceneValues& v, EnemyDataController* edc, pf::GameObject* fightCanvas,
                          SearchWarriorCtrl* warrior) {
  const SceneValues st = v.Table("stages");
  const SceneValues texts = st.Table("texts");
  StagesObjects out;

  // The fight relies on these two layers; a scene that mixes them up would give an untouchable
  // boss or a lost fight that goes on being hit.
  if (!(warrior->searchMask & pf::Physics::LayerBit(BossTimerSlider::kFightLayer)) ||
      (warrior->searchMask & pf::Physics::LayerBit(BossTimerSlider::kOutLayer)))
    throw SceneValueError(v.source() + ": warrior.searchLayers: must contain layer " +
                          std::to_string(BossTimerSlider::kFightLayer) + " and not layer " +
                          std::to_string(BossTimerSlider::kOutLayer));

  // The lower bound keeps the boss timer above zero, while the offline reward may be 0.
  edc->startBossTimer = st.Float("startBossTimer", 0.1f, 3600.0f);
  edc->startOfflineReward = st.Int("startOfflineReward", 0, INT32_MAX);

  // ---- the boss: a standing enemy in the warrior's reach; out of it until called ----
  {
    // The boss has no parent and stands in the world, unlike its bars and button, which hang on
    // the fight canvas.
    const SceneValues b = st.Table("boss");
    pf::GameObject* root = Node(s, "BossEnemy", nullptr, b.Vec("pos"));
    // Starts on the layer the warrior's search mask leaves out, as checked above. Being called
    // into the fight means moving to kFightLayer.
    root->layer = BossTimerSlider::kOutLayer;
    auto* info = root->AddComponent<EnemyInfo>();
    info->enemyType = EnemyType::Boss;
    auto* box = root->AddComponent<pf::BoxCollider>();
    const pf::Vec3 boxSize = b.Size("boxSize");
    // A depth of 0 would make a flat box, so it becomes 1: a size of 2, 3, 0 turns into 2, 3, 1.
    // Any other depth is kept as given.
    box->size = {boxSize.x, boxSize.y, boxSize.z == 0 ? 1.0f : boxSize.z};
    box->center = b.Vec("boxCenter");
    pf::GameObject* pic = Node(s, "BossSprite", root, b.Vec("spritePos"));
    auto* r = pic->AddComponent<pf::SpriteRenderer>();
    r->sprite = Sprite(b.String("firstPicture"));
    r->size = Size2(b.Size("spriteSize"));
    r->sortingOrder = b.Int("sortingOrder");
    info->spriteObj = pic;
    // Must match the position the picture was created at above, so both read the same key.
    info->bossSpritePos = b.Vec("spritePos");
    info->enemyDamagePos = Node(s, "BossDamagePos", root, b.Vec("damagePos"));
    info->enemyGoldPos = Node(s, "BossGoldPos", root, b.Vec("goldPos"));
    root->SetActive(false);
    out.bossEnemy = root;
    out.boss = info;
  }

  // ---- the boss's bars: HP over the time left ----
  {
    const SceneValues bar = st.Table("hpbar");
    out.bossHpbar = Node(s, "BossHpbar", fightCanvas, bar.Vec("pos"));
    AddImage(out.bossHpbar, bar.String("backSprite"), Size2(bar.Size("size")), bar.Color("backColor"), false);
    AddImage(Node(s, "BossHpbarIcon", out.bossHpbar, bar.Vec("iconPos")), bar.String("icon"),
             Size2(bar.Size("iconSize")), pf::Color::White(), false);
    // Needs out.boss from the block above. The HP bar starts with a range of 0 to 100 in whole
    // steps, while the time bar below runs from 0 to 1 in fractions.
    out.boss->slider = AddBar(s, "BossHpSlider", out.bossHpbar, bar.Table("hp"), 100, true);
    // The timer component sits on an object of its own, not under the bars, so hiding the bars
    // does not switch it off.
    auto* timer = s.CreateObject("BossTimerSlider")->AddComponent<BossTimerSlider>();
    timer->itemSlider = AddBar(s, "BossTimerBar", out.bossHpbar, bar.Table("timer"), 1, false);
    out.bossTimerSlider = timer;
    out.bossHpbar->SetActive(false);
  }

  // ---- the boss button: shows after a normal kill ----
  {
    const SceneValues b = st.Table("button");
    out.bossButton = Node(s, "BossButton", fightCanvas, b.Vec("pos"));
    pf::Image* img = AddImage(out.bossButton, b.String("sprite"), Size2(b.Size("size")), b.Color("color"), true);
    auto* button = out.bossButton->AddComponent<pf::Button>();
    button->targetGraphic = img;
    button->AddListener([edc] { edc->OnClickbtn_BossCall(); });
    AddImage(Node(s, "BossButtonIcon", out.bossButton, b.Vec("iconPos")), b.String("icon"),
             Size2(b.Size("iconSize")), pf::Color::White(), false);
    out.bossButtonText = AddText(s, "BossButtonText", out.bossButton, b.Vec("captionPos"), Size2(b.Size("captionSize")),
                                 b.FontSize("fontSize"), b.Color("textColor"));
    out.bossButton->SetActive(false);
  }

  // ---- the result panels, over the HUD and under the shell's prompts ----
  {
    const SceneValues panel = st.Table("panel");
    pf::GameObject* canvas = s.CreateObject("BossPanelCanvas");
    // A separate canvas lets the panels be sorted independently of the fight canvas that carries
    // the bars and the button.
    auto* c = canvas->AddComponent<pf::Canvas>();
    c->sortingLayer = kit::SortingLayer(panel, "sortingLayer");
    c->sortingOrder = panel.Int("sortingOrder");
    // Both panels share one layout table and differ in their title colour, object names and the
    // controller method their OK button calls.
    const Panel clear = BuildPanel(s, canvas, "BossClearPanel", "BossClearOkButton", panel, panel.Table("clear"),
                                   [edc] { edc->OnClickbtn_BossClearPanel_Ok(); });
    const Panel over = BuildPanel(s, canvas, "BossOverPanel", "BossOverOkButton", panel, panel.Table("over"),
                                  [edc] { edc->OnClickbtn_BossOverPanel_Ok(); });
    out.clearPanel = clear.root;
    out.overPanel = over.root;
    out.clearTitleText = clear.title;
    out.clearMessageText = clear.message;
    out.overTitleText = over.title;
    out.overMessageText = over.message;

    // Placed on its own active object because the labels it fills sit under objects that start
    // switched off.
    auto* words = s.CreateObject("StageTexts")->AddComponent<StageTexts>();
    // Builds two keys from one path: "clearTitle" reads clearTitle_ko and clearTitle_en. Both
    // languages are read during the build, so both must be present whichever one is shown. The two
    // OK buttons share the "ok" texts.
    auto entry = [&](pf::Text* label, const std::string& path) {
      words->entries.push_back({label, texts.String(path + "_ko"), texts.String(path + "_en")});
    };
    entry(out.bossButtonText, "bossButton");
    entry(clear.title, "clearTitle");
    entry(clear.message, "clearMessage");
    entry(clear.ok, "ok");
    entry(over.title, "overTitle");
    entry(over.message, "overMessage");
    entry(over.ok, "ok");
  }

  // Handed over last, when all the objects exist. The controller gets the same pointers as the
  // returned struct; the title and message labels are passed on only through that struct.
  edc->BossBtn = out.bossButton;
  edc->BossHpbar = out.bossHpbar;
  edc->BossEnemy = out.bossEnemy;
  edc->BossOverPanel = out.overPanel;
  edc->BossClearPanel = out.clearPanel;
  edc->bossTimerSlider = out.bossTimerSlider;
  return out;
}

}  // namespace clockout
