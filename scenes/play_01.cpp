/*
 * Builds the whole fight scene from the "Play_01" values. The helpers in the unnamed namespace
 * make the backdrop, the warrior, the enemy and damage-number templates and the auto switch;
 * BuildPlay01 calls them along with the builders of the other panels and wires the results
 * together. Parts find each other through plain pointers set here, and the `gear` and `board`
 * structs are handed from builder to builder, so the order of the calls matters. A value that
 * fails one of the checks here throws SceneValueError with its source, which stops the build.
 */
#include "scenes/bot.h"
#include "scenes/build_kit.h"
#include "scenes/play_01.h"

#include "presentation/hotkeys.h"
#include "scenes/play_01_statistics.h"
#include "scenes/play_01_options.h"
#include "timers/dice_count_ctrl.h"
#include "timers/offline_timer_ctrl.h"
#include "timers/pick_ads_timer.h"
#include "timers/roule_timer_ctrl.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/build_data_controller.h"
#include "board/shop_manager.h"
#include "combat/atk_collider.h"
#include "combat/auto_controller.h"
#include "combat/bg_scrolling.h"
#include "combat/damage_list_ctrl.h"
#include "combat/damage_text.h"
#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/enemy_info.h"
#include "combat/enemy_list_ctrl.h"
#include "combat/enemy_move.h"
#include "combat/percent_manager.h"
#include "combat/search_warrior_ctrl.h"
#include "combat/warrior_ani.h"
#include "gear/gear_data_controller.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "progression/lv_pass_info.h"
#include "scenes/play_01_ads.h"
#include "scenes/play_01_board.h"
#include "scenes/play_01_dev.h"
#include "scenes/play_01_gear.h"
#include "scenes/play_01_presentation.h"
#include "scenes/play_01_quests.h"
#include "scenes/play_01_roulette.h"
#include "scenes/play_01_save_notice.h"
#include "scenes/play_01_timers.h"
#include "scenes/play_01_level.h"
#include "scenes/play_01_offline.h"
#include "scenes/play_01_shell.h"
#include "scenes/play_01_stages.h"
#include "scenes/play_01_upgrades.h"
#include "scenes/scene_values.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"
#include "upgrades/percent_button.h"

namespace clockout {
namespace {

using namespace kit;

// An empty path leaves the renderer without a picture. The warrior's parts pass an empty size and
// are sized through their transform's scale instead.
pf::SpriteRenderer* AddSprite(pf::GameObject* o, const std::string& sprite, pf::Vec2 size, int order,
                              pf::Color color = pf::Color::White()) {
  auto* r = o->AddComponent<pf::SpriteRenderer>();
  r->sprite = Sprite(sprite);
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return r;
}

// Looks the layer up by name, so the layer list must already be set; BuildPlay01 does that before
// it builds anything.
pf::Canvas* AddCanvas(pf::GameObject* o, int order) {
  auto* c = o->AddComponent<pf::Canvas>();
  c->sortingLayer = pf::SortingLayers::Index("Default");
  c->sortingOrder = order;
  return c;
}

// [t, x, y, t, x, y, ...] or [t, deg, t, deg, ...] into keyframes; times run from 0 to the clip's
// length and never go back.
std::vector<pf::Keyframe> Keys(const SceneValues& v, const std::string& path, bool rotation, float length) {
  std::vector<float> f = v.Floats(path);
  // A position key takes three numbers and a rotation key two. Ten numbers fail as positions (10 %
  // 3 is 1) but make five rotation keys. An empty list needs its own test, because 0 % stride is 0
  // and would pass.
  const size_t stride = rotation ? 2 : 3;
  if (f.size() % stride != 0 || f.empty())
    throw SceneValueError(v.source() + ": " + path + ": expected groups of " + std::to_string(stride) + " numbers");
  std::vector<pf::Keyframe> keys;
  for (size_t i = 0; i < f.size(); i += stride) {
    pf::Keyframe k;
    k.time = f[i];
    // Compared with the key before it, so equal times are allowed and only a step back fails. With
    // length 0.5, the times 0, 0.2, 0.2 pass, while 0, 0.3, 0.2 throw at the third key and 0.6
    // throws as past the end.
    if (f[i] < 0 || f[i] > length || (!keys.empty() && f[i] < keys.back().time))
      throw SceneValueError(v.source() + ": " + path + ": key time " + std::to_string(f[i]) +
                            " is out of range, expected times from 0 to the length " + std::to_string(length) +
                            " in order");
    // Only the field this kind of track uses is filled; the other keeps its default, and positions
    // stay at z 0.
    if (rotation) k.rotation = f[i + 1];
    else k.position = {f[i + 1], f[i + 2], 0};
    keys.push_back(k);
  }
  return keys;
}

// Makes one clip with two tracks, positions from "bodyKeys" and rotations from "weaponKeys". Both
// are checked against the same length, so the length must be read before the keys.
pf::AnimationClip MakeClip(const SceneValues& c, const std::string& name, bool loop) {
  pf::AnimationClip clip;
  clip.name = name;
  clip.loop = loop;
  clip.length = c.Positive("length");
  pf::AnimTrack body{"", true, false, Keys(c, "bodyKeys", false, clip.length)};
  // The track finds its target by name: this must match the "WeaponPivot" object that BuildWarrior
  // puts under the body, where the animator sits. Renaming one without the other breaks the swing.
  pf::AnimTrack sword{"WeaponPivot", false, true, Keys(c, "weaponKeys", true, clip.length)};
  clip.tracks = {body, sword};
  // Optional: a clip without "hitTime" gets no event. When given, it must lie between 0 and the
  // clip's length, since an event past the end would have no moment to fire.
  if (c.Has("hitTime")) clip.events.push_back({c.Float("hitTime", 0.0f, clip.length), "AttackHitAni"});
  return clip;
}

// ---- the background: a static sky, two scrolling layers, the lower panel ----
struct Backdrop {
  // The two layers are kept apart because BuildPlay01 hands them to the warrior separately, far as
  // bgScrolling1 and near as bgScrolling2.
  BgScrolling* far = nullptr;
  BgScrolling* near = nullptr;
};

// Makes a scrolling root with its tiles as children. The tiles are also listed in `backgrounds`,
// from left to right, for the scroller to work on.
BgScrolling* BuildLayer(pf::Scene& s, const std::string& name, const SceneValues& layer) {
  pf::GameObject* root = s.CreateObject(name);
  auto* scroll = root->AddComponent<BgScrolling>();
  scroll->speed = layer.Positive("speed");
  const std::vector<std::string> sprites = layer.Strings("sprites");
  // One tile leaves the screen half empty while it wraps round.
  if (sprites.size() < 2)
    throw SceneValueError(layer.source() + ": sprites: expected at least two tiles, got " + std::to_string(sprites.size()));
  // All tiles share this size, and its x is also the step between them: at a width of 7.2, three
  // tiles stand at 0, 7.2 and 14.4. A wrong width therefore shows as gaps or overlaps as well as a
  // stretched picture.
  const pf::Vec3 size = layer.Size("size");
  for (size_t i = 0; i < sprites.size(); ++i) {
    // Side by side, one screen width apart, starting at the screen's centre.
    pf::GameObject* tile = Node(s, name + "_" + std::to_string(i), root, {size.x * float(i), layer.Float("y"), 0});
    AddSprite(tile, sprites[i], Size2(size), layer.Int("sortingOrder"));
    scroll->backgrounds.push_back(tile);
  }
  return scroll;
}

Backdrop BuildBackdrop(pf::Scene& s, const SceneValues& v) {
  const SceneValues battle = v.Table("battle");
  AddSprite(Node(s, "Sky", nullptr, battle.Vec("skyPos")), battle.String("skySprite"), Size2(battle.Size("skySize")),
            battle.Int("skySortingOrder"));
  Backdrop out;
  out.far = BuildLayer(s, "BgFar", v.Table("background.far"));
  out.near = BuildLayer(s, "BgNear", v.Table("background.near"));
  pf::GameObject* panel = Node(s, "LowerPanel", nullptr, battle.Vec("panelPos"));
  AddSprite(panel, battle.String("panelSprite"), Size2(battle.Size("panelSize")), battle.Int("panelSortingOrder"),
            battle.Color("panelColor"));
  // The edge reuses the panel's picture in another size and colour, and sits one order higher so
  // that the panel can't cover it.
  AddSprite(Node(s, "LowerPanelEdge", nullptr, battle.Vec("panelEdgePos")), battle.String("panelSprite"),
            Size2(battle.Size("panelEdgeSize")), battle.Int("panelSortingOrder") + 1, battle.Color("panelEdgeColor"));
  return out;
}

// ---- the warrior: body, shield and sword on a pivot that the attack clips swing ----
SearchWarriorCtrl* BuildWarrior(pf::Scene& s, const SceneValues& w) {
  // The spot is an object of its own and no child of the warrior, so it keeps marking the starting
  // place when the warrior moves.
  pf::GameObject* spot = Node(s, "MyObjSpot", nullptr, w.Vec("spot"));
  pf::GameObject* root = Node(s, "Warrior", nullptr, w.Vec("spot"));
  auto* warrior = root->AddComponent<SearchWarriorCtrl>();
  warrior->MyObjSpot = spot;
  warrior->attackRadius = w.Positive("attackRadius");
  // Each listed layer adds its bit to the mask; naming a layer twice changes nothing.
  for (int layer : w.Layers("searchLayers")) warrior->searchMask |= pf::Physics::LayerBit(layer);

  // The picture, shield, sword and animator hang on this child, so the body's scale reaches them
  // but not the root. Scales multiply down the tree: a bodyScale of 0.5 and a weaponScale of 2
  // draw the sword at its own size.
  pf::GameObject* body = Node(s, "Body", root, {});
  const float scale = w.Positive("bodyScale");
  body->transform.localScale = {scale, scale, scale};
  AddSprite(body, w.String("bodySprite"), {}, w.Int("sortingOrder"));

  pf::GameObject* shieldPivot = Node(s, "ShieldPivot", body, w.Vec("shieldPivot"));
  pf::GameObject* shield = Node(s, "Shield", shieldPivot, w.Vec("shieldOffset"));
  const float ss = w.Positive("shieldScale");
  shield->transform.localScale = {ss, ss, ss};
  AddSprite(shield, w.String("shieldSprite"), {}, w.Int("shieldSortingOrder"));

  // The sword hangs at an offset from this pivot, so turning the pivot swings it in an arc instead
  // of spinning it about its own centre.
  pf::GameObject* pivot = Node(s, "WeaponPivot", body, w.Vec("weaponPivot"));
  pivot->transform.localRotation = w.Float("restRotation", -360.0f, 360.0f);
  pf::GameObject* weapon = Node(s, "Weapon", pivot, w.Vec("weaponOffset"));
  const float ws = w.Positive("weaponScale");
  weapon->transform.localScale = {ws, ws, ws};
  AddSprite(weapon, w.String("weaponSprite"), {}, w.Int("weaponSortingOrder"));
  // The hit area is on the sword object itself, so it follows the swing. Its AtkCollider is passed
  // to WarriorAni below.
  auto* blade = weapon->AddComponent<pf::SphereCollider>();
  blade->isTrigger = true;
  blade->radius = w.Positive("weaponHitRadius");
  auto* atk = weapon->AddComponent<AtkCollider>();

  auto* anim = body->AddComponent<pf::Animator>();
  anim->clips.push_back(MakeClip(w.Table("idle"), "Idle", true));
  anim->defaultClip = "Idle";
  const size_t attacks = w.ArraySize("attacks");
  // The warrior picks one of three attacks at random ("AtkTrigger0" to "AtkTrigger2").
  if (attacks != 3)
    throw SceneValueError(w.source() + ": attacks: expected 3 attack clips, got " + std::to_string(attacks));
  for (size_t i = 0; i < attacks; ++i) {
    const std::string n = std::to_string(i);
    // Clip and trigger share the index: "attacks[1]" becomes the clip "Attack1", started by
    // "AtkTrigger1". Attack clips don't loop, unlike "Idle".
    anim->clips.push_back(MakeClip(w.Table("attacks[" + n + "]"), "Attack" + n, false));
    anim->triggerToClip["AtkTrigger" + n] = "Attack" + n;
  }
  // With the speed buff a swing comes every 0.75 s / factor and its clip plays at twice its speed:
  // the interval must leave the longest hit frame twice its own time to land.
  float longestHit = 0;
  for (size_t i = 0; i < attacks; ++i)
    longestHit = std::max(longestHit, w.Float("attacks[" + std::to_string(i) + "].hitTime"));
  warrior->maxAttackSpeed = w.Positive("maxAttackSpeed");
  // With a longest hit time of 0.3 s, a limit of 2 gives 0.75 / 2 = 0.375 s and passes, while 3
  // gives 0.25 s and throws, naming 0.75 / 0.3 = 2.5 as the most. Hit times of 0 skip the test,
  // which also keeps the division in the message away from zero.
  if (longestHit > 0 && 0.75f / warrior->maxAttackSpeed < longestHit)
    throw SceneValueError(w.source() + ": warrior.maxAttackSpeed: " + std::to_string(warrior->maxAttackSpeed) +
                          " swings faster than the hit frames land; at most " + std::to_string(0.75f / longestHit));
  // Ties the animator's speed to a named parameter and starts it at 1, so clips run at their
  // written pace until something sets it.
  anim->SetSpeedParameter("AttackSpeed");
  anim->SetFloat("AttackSpeed", 1.0f);
  body->AddComponent<WarriorAni>()->atkCollider = atk;
  warrior->anim = anim;
  return warrior;
}

// ---- the enemy template: picture, box, HP bar, mover ----
pf::Prefab EnemyTemplate(const SceneValues& e, pf::GameObject* start, pf::GameObject* end) {
  // The values are read here, outside the builder below, so a bad one throws while the scene is
  // built and not at some later spawn. The builder copies them and no longer needs the table.
  const int layer = e.Layer("layer");
  const float speed = e.Positive("speed");
  const pf::Vec2 spriteSize = Size2(e.Size("spriteSize"));
  const int order = e.Int("sortingOrder");
  const pf::Vec3 boxSize = e.Size("boxSize");
  const pf::Vec3 boxCenter = e.Vec("boxCenter");
  const pf::Vec3 damagePos = e.Vec("damagePos");
  const pf::Vec3 goldPos = e.Vec("goldPos");
  const pf::Vec3 barPos = e.Vec("hpBarPos");
  const pf::Vec2 barSize = Size2(e.Size("hpBarSize"));
  const std::string barBackSprite = e.String("hpBarBackSprite");
  const std::string barFillSprite = e.String("hpBarFillSprite");
  const std::string firstPicture = e.String("firstPicture");
  const pf::Color barBack = e.Color("hpBarBackColor");
  const pf::Color barFill = e.Color("hpBarFillColor");
  const int barOrder = e.Int("hpBarSortingOrder");
  // Runs on the root of an enemy being made. The numbers, strings and colours are captured as
  // copies, but `start` and `end` are pointers, so those two objects must live as long as the
  // template is used.
  return pf::Prefab{"Enemy", [=](pf::GameObject& root) {
                      pf::Scene& s = root.scene();
                      root.layer = layer;
                      auto* info = root.AddComponent<EnemyInfo>();
                      info->enemyType = EnemyType::Normal;
                      auto* box = root.AddComponent<pf::BoxCollider>();
                      // A depth of 0 in the values becomes 1, so a size written with only width
                      // and height, such as 1.2 by 1.8, still gives a box with volume.
                      box->size = {boxSize.x, boxSize.y, boxSize.z == 0 ? 1.0f : boxSize.z};
                      box->center = boxCenter;
                      auto* mover = root.AddComponent<EnemyMove>();
                      // Enemies made from this template share the same two spots; moving a spot
                      // affects them all.
                      mover->StartSpots = start;
                      mover->EndSpots = end;
                      mover->speed = speed;

                      // Scale and offset of the picture are set again at every spawn.
                      pf::GameObject* pic = Node(s, "Sprite", &root, {});
                      AddSprite(pic, firstPicture, spriteSize, order);
                      info->spriteObj = pic;
                      // Empty marker objects under the root, so the places for damage and gold
                      // move along with the enemy.
                      info->enemyDamagePos = Node(s, "DamagePos", &root, damagePos);
                      info->enemyGoldPos = Node(s, "GoldPos", &root, goldPos);

                      pf::GameObject* bar = Node(s, "HpBar", &root, barPos);
                      // The bar has a canvas of its own so that it can be sorted by
                      // hpBarSortingOrder, apart from the enemy's picture. Both of its images
                      // ignore presses.
                      AddCanvas(bar, barOrder);
                      AddImage(bar, barBackSprite, barSize, barBack, false);
                      pf::GameObject* fill = Node(s, "Fill", bar, {});
                      pf::Image* fillImage = AddImage(fill, barFillSprite, barSize, barFill, false);
                      fillImage->fillMethod = pf::FillMethod::Horizontal;
                      auto* slider = bar->AddComponent<pf::Slider>();
                      slider->fillImage = fillImage;
                      slider->interactable = false;
                      // The bar counts in whole steps from 0 to 100, whatever the enemy's real
                      // health is. The range is set before the value, and the bar starts full
                      // without telling listeners.
                      slider->minValue = 0;
                      slider->maxValue = 100;
                      slider->wholeNumbers = true;
                      slider->SetValueWithoutNotify(100);
                      info->slider = slider;
                    }};
}

pf::Prefab DamageTextTemplate(const SceneValues& d) {
  // As with the enemy, values are read once here and copied into the builder, so a faulty one
  // shows up at scene build.
  const int fontSize = d.FontSize("fontSize");
  const float moveSpeed = d.Positive("moveSpeed");
  const float alphaSpeed = d.Positive("alphaSpeed");
  const float falseTime = d.Positive("falseTime");
  const pf::Color normal = d.Color("normalColor");
  const pf::Color critical = d.Color("criticalColor");
  const int order = d.Int("sortingOrder");
  return pf::Prefab{"DamageText", [=](pf::GameObject& root) {
                      auto* t = root.AddComponent<pf::TextMesh>();
                      t->fontSize = fontSize;
                      t->color = normal;
                      t->outline = true;
                      t->sortingOrder = order;
                      auto* dt = root.AddComponent<DamageText>();
                      dt->moveSpeed = moveSpeed;
                      dt->alphaSpeed = alphaSpeed;
                      dt->falseTime = falseTime;
                      dt->numberText = t;
                      // The order is part of the contract: index 0 is the normal colour and index
                      // 1 the critical one. The text itself starts out normal.
                      dt->ColorList = {normal, critical};
                    }};
}

// Makes the controller and its button together and returns the button, which BuildPlay01 passes on
// to the hotkeys.
pf::Button* BuildAutoSwitch(pf::Scene& s, pf::GameObject* canvas, const SceneValues& a) {
  auto* ctrl = s.CreateObject("AutoController")->AddComponent<AutoController>();
  // The starting state must be set before the end of this method, where it decides which of the
  // two pictures is shown.
  ctrl->autobool = a.Bool("startOn");
  pf::GameObject* btn = Node(s, "AutoButton", canvas, a.Vec("pos"));
  const pf::Vec2 size = Size2(a.Size("size"));
  pf::Image* img = AddImage(btn, a.String("sprite"), size, a.Color("color"), true);
  auto* button = btn->AddComponent<pf::Button>();
  button->targetGraphic = img;
  button->AddListener([ctrl] { ctrl->OnClick_AutoBtn(); });
  // The on and off pictures lie over the button at its full size. They don't take raycasts, so a
  // press still reaches the button's own image.
  ctrl->Objecton = Node(s, "AutoOn", btn, {});
  AddImage(ctrl->Objecton, a.String("sprite"), size, a.Color("onColor"), false);
  ctrl->Objectoff = Node(s, "AutoOff", btn, {});
  AddImage(ctrl->Objectoff, a.String("sprite"), size, a.Color("offColor"), false);
  AddImage(Node(s, "AutoIcon", btn, {}), a.String("icon"), Size2(a.Size("iconSize")), pf::Color::White(), false);
  AddText(s, "AutoCaption", btn, a.Vec("captionPos"), Size2(a.Size("captionSize")), a.String("caption"),
          a.FontSize("fontSize"), a.Color("textColor"));
  // Exactly one of the two pictures starts active, in step with `autobool`.
  ctrl->Objecton->SetActive(ctrl->autobool);
  ctrl->Objectoff->SetActive(!ctrl->autobool);
  return button;
}


}  // namespace

void BuildPlay01(pf::Scene& s, bool bot, bool dev, pf::SaveRecovery* recovery) {
  const SceneValues v = SceneValues::Load(pf::Engine::Get().resources(), "Play_01");
  // Comes before any canvas is made, because AddCanvas asks for the index of "Default".
  pf::SortingLayers::Set({"Default"});
  const ShellObjects shell = BuildShell(s, v);
  // The four tables, read and checked before anything else is made.
  GearObjects gear;
  BuildTables(s, v, gear);

  // Managers the fight reaches on creation.
  s.CreateObject("PercentManager")->AddComponent<PercentManager>();
  // Kept for later: BuildBuildings gets it, and the loops further down read its `buildinfo`.
  auto* buildData = s.CreateObject("BuildDataController")->AddComponent<BuildDataController>();

  const Backdrop backdrop = BuildBackdrop(s, v);
  pf::GameObject* fightCanvas = s.CreateObject("FightCanvas");
  // The stage text, auto switch, timers, roulette, stages and quests are all handed this canvas,
  // so it has to exist before them.
  AddCanvas(fightCanvas, v.Int("battle.widgetSortingOrder"));

  // The enemy level and the stage controller.
  const SceneValues startup = v.Table("startup");
  auto* edc = s.CreateObject("EnemyDataController")->AddComponent<EnemyDataController>();
  {
    const SceneValues lv = v.Table("enemy.level");
    auto* eb = s.CreateObject("EnemyButton")->AddComponent<EnemyButton>();
    eb->btnSaveName = lv.String("btnSaveName");
    // Health must start at 1 or more, while gold and defence may start at 0. The three growth
    // constants below are held to 0 through 1000.
    eb->startnorHpValue = lv.Int("startnorHpValue", 1, INT32_MAX);
    eb->startbossHpValue = lv.Int("startbossHpValue", 1, INT32_MAX);
    eb->startnorGetgold = lv.Int("startnorGetgold", 0, INT32_MAX);
    eb->startbossGetgold = lv.Int("startbossGetgold", 0, INT32_MAX);
    eb->startdefenseValue = lv.Int("startdefenseValue", 0, INT32_MAX);
    eb->maxLevel = lv.Int("maxStage", 1, kMostLevels);
    eb->norHpconst = lv.Int("norHpconst", 0, 1000);
    eb->bossHpconst = lv.Int("bossHpconst", 0, 1000);
    eb->defconst = lv.Int("defconst", 0, 1000);
    edc->enemyButton = eb;
    // Starts with an empty text; the controller holds the label so that it can be filled later.
    edc->stageLevelText = AddText(s, "StageLevelText", fightCanvas, startup.Vec("stageTextPos"),
                                  Size2(startup.Size("stageTextSize")), "", startup.FontSize("stageFontSize"),
                                  startup.Color("stageTextColor"));
  }
  const LevelObjects level = BuildLevel(s, v);
  const UpgradeObjects upgrades = BuildUpgrades(s, v, shell.questManager);

  // The warrior.
  SearchWarriorCtrl* warrior = BuildWarrior(s, v.Table("warrior"));
  // The warrior is built without knowing the upgrades or the backdrop, so these links are made
  // here, once both exist.
  warrior->attackButton = upgrades.attack;
  warrior->percentButton = upgrades.percent;
  warrior->bgScrolling1 = backdrop.far;
  warrior->bgScrolling2 = backdrop.near;

  // The pool of normal enemies and their spots.
  {
    const SceneValues e = v.Table("enemy");
    // The spots have no parent and are made before the template, which captures their pointers.
    pf::GameObject* start = Node(s, "StartSpots", nullptr, e.Vec("startSpot"));
    pf::GameObject* end = Node(s, "EndSpots", nullptr, e.Vec("endSpot"));
    pf::GameObject* root = s.CreateObject("EnemyRoot");
    auto* pool = s.CreateObject("EnemyListCtrl")->AddComponent<EnemyListCtrl>();
    pool->root = root;
    pool->enemyTemplate = EnemyTemplate(e, start, end);
    // Closes the chain: the data controller reaches the pool, and the pool holds the template and
    // the root object for its enemies.
    edc->enemyListCtrl = pool;
  }

  // The damage numbers, over the fight.
  {
    pf::GameObject* root = s.CreateObject("DamageTextRoot");
    auto* list = s.CreateObject("DamageListCtrl")->AddComponent<DamageListCtrl>();
    list->root = root;
    list->damageTextTemplate = DamageTextTemplate(v.Table("damage"));
    // The warrior gets the list, not the template, so damage numbers go through this one object.
    warrior->damageListCtrl = list;
  }

  pf::Button* autoButton = BuildAutoSwitch(s, fightCanvas, v.Table("auto"));
  const TimerObjects timers = BuildTimers(s, v, fightCanvas, shell);
  const RouletteObjects roulette = BuildRoulette(s, v, fightCanvas);
  // Ads need the timers, and the offline part just below needs the ads, so these calls can't trade
  // places.
  AdMobManager* ads = BuildAds(s, v, shell, timers);
  {
    OfflineTimerCtrl* off = BuildOffline(s, v, ads);
    // The offline controller gets the same timer objects that the dice, roulette and draws use,
    // not copies, so it has to come after they are all built.
    off->diceTimer = timers.dice;
    off->keyTimer = roulette.timer;
    off->drawTimers = {timers.pickWP, timers.pickSH};
  }
  BuildDevPanels(s, v, dev);
  BuildStages(s, v, edc, fightCanvas, warrior);

  // Gear and draws, the bottom menu, the prologue.
  BuildGearScreen(s, v, warrior, gear);
  // Set before BuildPickScreen, which receives the free-draw timers through `gear`.
  gear.freeDrawWP = timers.pickWP;
  gear.freeDrawSH = timers.pickSH;
  BuildPickScreen(s, v, gear);
  BuildBottomMenu(s, v, gear);
  // The buildings, the shop and the dice board.
  BoardObjects board;
  // Must come before the loop below, which walks the building list.
  BuildBuildings(s, v, buildData, gear, board);
  for (Buildinfo* b : buildData->buildinfo)
    if (b && b->brickType == BrickType::Brick_D) timers.dice->buildingBonus = [b] { return b->ReachedBonus(); };
  // Takes the roulette's timer and the same `board` struct that BuildBuildings was given and
  // BuildBoard gets next.
  BuildShop(s, v, shell, gear, roulette.timer, board);
  BuildBoard(s, v, shell, timers, ads, board);
  BuildPrologue(s, v, shell, gear);
  // The bottom menu switches between its screens: it takes presses with the one on top, and the
  // pass button in its row opens the pass over them. The pass button draws over the open pass.
  // The options button of the top bar, seen over every one of these screens, opens the options
  // over them.
  for (pf::GameObject* screen : {gear.gearData->GearPanel, gear.gearData->PickPanel, buildData->BuildPanel,
                                 shell.shopManager->ShopPanel})
    if (auto* m = screen ? screen->GetComponent<pf::Modal>() : nullptr) {
      // Reached only for a screen that exists and has a modal; a null panel or one without a modal
      // is passed over.
      m->companions.push_back(gear.bottomMenu);
      m->companions.push_back(level.levelPassButton);
      m->companions.push_back(shell.optionButton);
    }
  if (auto* m = level.levelPassPanel ? level.levelPassPanel->GetComponent<pf::Modal>() : nullptr)
    m->companions.push_back(shell.optionButton);
  // Without a bottom menu, or with one that has no parent, the pass button stays where BuildLevel
  // put it.
  if (pf::GameObject* menuCanvas = gear.bottomMenu ? gear.bottomMenu->parent() : nullptr)
    level.levelPassButton->SetParent(menuCanvas);
  // The quest bar, after every control its hint marks sit on.
  BuildQuests(s, v, shell.questManager, edc->enemyButton, fightCanvas);
  // Buildings and level-pass entries store their keys with the same pattern as the gear.
  std::vector<std::string> saveNames = gear.saveNames;
  // Works on a copy of the gear's names, so the gear's own list stays as it was. Empty slots in
  // the building list are skipped.
  for (Buildinfo* b : buildData->buildinfo)
    if (b) saveNames.push_back(b->SaveName);
  // Pass entries are collected by object name, since that name serves as their save name. This has
  // to run after the builders that make them, or their names would miss the check.
  for (auto* e : s.FindObjectsOfType<LvPassInfo>(true)) saveNames.push_back(e->name);
  for (auto* e : s.FindObjectsOfType<BuyLvPassInfo>(true)) saveNames.push_back(e->name);
  // One combined list is checked, so a clash between two kinds, such as a building and a pass
  // entry with the same name, counts too, not only one within the gear.
  CheckSaveNamesUnique(v, saveNames);

  {
    auto* keys = s.CreateObject("Hotkeys")->AddComponent<Hotkeys>();
    // The keys are given the very buttons seen on screen, so a key and a tap share the same
    // listeners.
    keys->autoButton = autoButton;
    keys->upgradeButtons = upgrades.buyButtonsByKey;
    keys->buyMost = upgrades.buyMostByKey;
  }
  BuildOptions(s, v, shell);
  BuildStatistics(s, v, shell);
  // Last: it wires the labels and buttons every other part has made.
  BuildSaveNotice(s, v, recovery);
  // Gathers label lists from the upgrades, gear and board results. They are copied only now, after
  // the last builder that receives `gear` or `board` has run; a label added later would not be
  // passed on.
  PresentationLabels labels;
  labels.mainBtnText = upgrades.mainBtnText;
  labels.mainLockText = upgrades.mainLockText;
  labels.bottomBtnText = gear.bottomBtnText;
  labels.gearText = gear.gearText;
  labels.pickText = gear.pickText;
  labels.pickLvText = gear.pickLvText;
  labels.pickScrollText = gear.pickScrollText;
  labels.prologueText = gear.prologueText;
  labels.optionText = gear.optionText;
  labels.buildText = board.buildText;
  labels.shopText = board.shopText;
  BuildPresentation(s, v, shell, labels);
  // The bot comes after everything else, so it meets a finished scene.
  if (bot) AddBot(s, v);
}

}  // namespace clockout
