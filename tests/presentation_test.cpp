// Sounds, button clicks, the loading bar, the small UI scripts, and the texts and warning strip
// of the real Play_01 scene in both languages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/widgets.h"
#include "presentation/Language_Ctrl.h"
#include "presentation/bg_sound_ctrl.h"
#include "presentation/circle_drag_script.h"
#include "presentation/key_button_listener.h"
#include "presentation/loading_cooltimer.h"
#include "presentation/sorting_layer_in_mesh_renderer.h"
#include "tests/play_harness.h"
#include "upgrades/attack_button.h"

namespace clockout {
namespace {

using testing::PlayHarness;

// Replaces the language alone; every other option keeps the default of WorldOptions.
pf::headless::WorldOptions Lang(const char* language) {
  pf::headless::WorldOptions o;
  o.language = language;
  return o;
}

// "Object" or "Object/child/path", hidden objects included.
pf::GameObject* Obj(pf::Scene& s, const std::string& path) {
  // Without a slash, find returns npos and substr(0, npos) is the whole path, so
  // "ExitPanelQuestion" is looked up as one object. For "AtkBuffButton/Title" the slash is at 13:
  // the object is "AtkBuffButton" and the child path starts at 14.
  const size_t slash = path.find('/');
  pf::GameObject* o = s.FindIncludingInactive(path.substr(0, slash));
  // Only the first slash splits the path; further ones go to FindChild as they are. A missing
  // object stays null and is not searched.
  if (o && slash != std::string::npos) o = o->FindChild(path.substr(slash + 1));
  return o;
}

// An object that does not exist counts as not showing, so a negative check also passes for a
// misspelt name. Pair it with a positive check of the same name where possible, as the mute test
// does for its two buttons.
bool Showing(pf::Scene& s, const std::string& path) {
  pf::GameObject* o = Obj(s, path);
  return o && o->activeInHierarchy();
}

// Past the loading cover, which takes every press while it shows.
void PastLoading(PlayHarness& h) { h.StepSeconds(2.1f); }

// Dereferences both lookups unchecked, so the scene must hold the object and its source. The
// reference belongs to the current scene: fetch it again after a Reload.
pf::AudioSource& SoundSource(pf::Scene& s) {
  return *s.FindIncludingInactive("BGSoundCtrl")->GetComponent<pf::AudioSource>();
}

// ---- music and mute ----------------------------------------------------------------------

TEST(BGSoundCtrlTest, MuteIsRememberedAcrossARestartAndUnmuteRestartsTheMusic) {
  PlayHarness h;
  PastLoading(h);
  pf::NullAudioDevice& audio = h.world().audio();
  {
    // The block ends the life of this reference before the Reload below, which builds the scene's
    // objects anew; the second half declares its own.
    pf::AudioSource& src = SoundSource(h.scene());
    ASSERT_NE(src.clip, nullptr);
    EXPECT_EQ(src.clip->path, "Sound/Music");
    EXPECT_TRUE(src.loop);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(BGSoundCtrl::instance->audioSource, &src);
    EXPECT_TRUE(Showing(h.scene(), "SoundOnButton"));
    EXPECT_FALSE(Showing(h.scene(), "SoundOffButton"));

    ASSERT_TRUE(h.world().Click("SoundOnButton"));
    h.Step();
    // The default of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(h.store().GetInt(h.Key("soundMuteCheck"), -1), 1);
    EXPECT_TRUE(src.mute());
    EXPECT_TRUE(src.isPlaying()) << "the music runs on silently";
    EXPECT_FALSE(Showing(h.scene(), "SoundOnButton"));
    EXPECT_TRUE(Showing(h.scene(), "SoundOffButton"));

    // Coins, hits and clicks share the muted source.
    const int plays = audio.playCount();
    BGSoundCtrl::instance->CoinSound_On();
    BGSoundCtrl::instance->HitSound_On(2);
    h.world().Click("OptionButton");
    h.Step();
    EXPECT_EQ(audio.playCount(), plays);
  }

  h.Reload();
  PastLoading(h);
  pf::AudioSource& src = SoundSource(h.scene());
  // Only the setting in the store crosses the reload. A mute during play leaves the running voice
  // going, while a muted start never begins one, hence the opposite isPlaying results in the two
  // halves.
  EXPECT_TRUE(src.mute());
  EXPECT_FALSE(src.isPlaying()) << "a muted start plays no music";
  EXPECT_FALSE(Showing(h.scene(), "SoundOnButton"));
  EXPECT_TRUE(Showing(h.scene(), "SoundOffButton"));

  // Seconds of fighting, coins and button presses: not a sound.
  const int plays = audio.playCount();
  h.StepSeconds(4);
  BGSoundCtrl::instance->CoinSound_On();
  for (int ran = 0; ran < 3; ++ran) BGSoundCtrl::instance->HitSound_On(ran);
  h.world().Click("OptionButton");
  h.Step();
  h.world().Click("OptionCloseButton");
  h.Step();
  EXPECT_EQ(audio.playCount(), plays);

  // The press of the unmute button is still muted; the click starts the music once.
  ASSERT_TRUE(h.world().Click("SoundOffButton"));
  h.Step();
  EXPECT_EQ(h.store().GetInt(h.Key("soundMuteCheck"), -1), 0);
  EXPECT_FALSE(src.mute());
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(audio.playCount(), plays + 1);
  EXPECT_TRUE(Showing(h.scene(), "SoundOnButton"));
  EXPECT_FALSE(Showing(h.scene(), "SoundOffButton"));

  // Now every one-shot sounds again.
  BGSoundCtrl::instance->CoinSound_On();
  BGSoundCtrl::instance->HitSound_On(0);
  // Three since the count was taken: the restarted music, the coin and the hit.
  EXPECT_EQ(audio.playCount(), plays + 3);

  // Muting and unmuting within a run starts the music over: a fresh voice.
  h.world().Click("SoundOnButton");
  h.Step();
  // Counted after the muting has been stepped, because the mute button's own press still happens
  // with the sound on and would otherwise be mixed into the difference.
  const int beforeUnmute = audio.playCount();
  h.world().Click("SoundOffButton");
  h.Step();
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(audio.playCount(), beforeUnmute + 1);
}

TEST(BGSoundCtrlTest, HitSoundsFollowTheAttackNumberAndIgnoreOthers) {
  PlayHarness h;
  h.Step();
  pf::AudioSource& src = SoundSource(h.scene());
  const std::string hits[] = {"Sound/Hit_0", "Sound/Hit_1", "Sound/Hit_2"};
  for (int ran = 0; ran < 3; ++ran) {
    ASSERT_NE(BGSoundCtrl::instance->HitSound[ran], nullptr);
    EXPECT_EQ(BGSoundCtrl::instance->HitSound[ran]->path, hits[ran]);
  }
  // No frame is stepped from here to the end of the test, so the fight in the scene cannot add
  // hits and each difference comes from the direct calls.
  const int before = src.oneShots();
  // -1 and 3 are the nearest numbers outside the valid indices 0 to 2; they must be dropped before
  // they index HitSound.
  BGSoundCtrl::instance->HitSound_On(-1);
  BGSoundCtrl::instance->HitSound_On(3);
  EXPECT_EQ(src.oneShots(), before);
  BGSoundCtrl::instance->HitSound_On(1);
  EXPECT_EQ(src.oneShots(), before + 1);
}

TEST(BGSoundCtrlTest, ABossCallSoundsTheAlarmAndTheLevelUpPanelItsFanfare) {
  PlayHarness h;
  PastLoading(h);
  pf::NullAudioDevice& audio = h.world().audio();
  EXPECT_EQ(audio.plays("Sound/BossAlarm") + audio.plays("Sound/LevelUp"), 0) << "nothing at start";
  h.warrior().attackButton[0]->currentValueBig = pf::BigNumber(1000000000);  // every hit kills
  // Gives up after 60 * 60 = 3600 frames, one minute of game time at 60 frames a second. It
  // returns what shows at the end, so a timeout fails the ASSERT around the call instead of
  // hanging the test.
  auto stepUntil = [&](const char* shown) {
    for (int i = 0; i < 60 * 60 && !Showing(h.scene(), shown); ++i) h.Step();
    return Showing(h.scene(), shown);
  };
  ASSERT_TRUE(stepUntil("BossButton"));
  ASSERT_TRUE(h.world().Click("BossButton"));
  h.Step();
  EXPECT_EQ(audio.plays("Sound/BossAlarm"), 1);
  // The clear comes first; the level-up panel waits until it is confirmed.
  ASSERT_TRUE(stepUntil("BossClearPanel"));
  ASSERT_TRUE(h.world().Click("BossClearOkButton"));
  // No separate step follows the click: the frames that stepUntil runs also handle the
  // confirmation.
  ASSERT_TRUE(stepUntil("LevelUpPanel"));
  EXPECT_EQ(audio.plays("Sound/LevelUp"), 1);
  // The alarm's total is still that of the one call, so neither the clear nor the level-up sounded
  // it again.
  EXPECT_EQ(audio.plays("Sound/BossAlarm"), 1);
}

// ---- button clicks -----------------------------------------------------------------------

TEST(KeyButtonListenerTest, EveryButtonOfTheSceneClicksOnThePress) {
  PlayHarness h;
  PastLoading(h);
  int buttons = 0;
  for (pf::GameObject* o : h.scene().Objects()) {
    if (!o->GetComponent<pf::Button>()) continue;
    ++buttons;
    auto* l = o->GetComponent<KeyButtonListener>();
    ASSERT_NE(l, nullptr) << o->name << " has no click";
    ASSERT_NE(l->aclip, nullptr) << o->name;
    EXPECT_EQ(l->aclip->path, "Sound/Click") << o->name;
    // A second listener on the same button would double the click of each press.
    EXPECT_EQ(o->GetComponents<KeyButtonListener>().size(), 1u) << o->name;
  }
  // Keeps the loop from passing on a scene in which it found few buttons or none.
  EXPECT_GE(buttons, 10);

  pf::NullAudioDevice& audio = h.world().audio();
  const int before = audio.playCount();
  // Press and release are sent in separate frames so that the count shows which of the two makes
  // the sound.
  ASSERT_TRUE(h.world().Press("OptionButton"));
  h.Step();
  EXPECT_EQ(audio.playCount(), before + 1) << "the click plays on the press";
  ASSERT_TRUE(h.world().Release("OptionButton"));
  h.Step();
  EXPECT_EQ(audio.playCount(), before + 1) << "the release is silent";
  ASSERT_TRUE(Showing(h.scene(), "OptionPanel"));

  // A button that was hidden at start finds the sound controller once it shows.
  h.world().Click("OptionCloseButton");
  h.Step();
  EXPECT_EQ(audio.playCount(), before + 2);
  // Escape opens the panel without a button press and adds no click. The total is thus 1 for the
  // option button, 2 with its close button and 3 with the exit panel's "No".
  h.world().Key(pf::Key::Escape);
  h.Step();
  ASSERT_TRUE(Showing(h.scene(), "ExitPanel"));
  h.world().Click("ExitNoButton");
  h.Step();
  EXPECT_EQ(audio.playCount(), before + 3);
}

TEST(KeyButtonListenerTest, ADisabledButtonStillClicksOnThePress) {
  PlayHarness h;
  PastLoading(h);
  pf::NullAudioDevice& audio = h.world().audio();
  // An upgrade the player cannot afford, and a button switched off by hand.
  h.store().SetString(h.Key("Gold"), "0");
  // The gold is written straight to the store, so some frames must run before the upgrade button
  // can reflect it.
  h.StepSeconds(0.2f);
  h.scene().Find("OptionButton")->GetComponent<pf::Button>()->interactable = false;
  for (const char* name : {"OptionButton", "UpgradeAttackBtn"}) {
    SCOPED_TRACE(name);
    const int before = audio.playCount();
    // A true result does not mean that the button acted: OptionButton is switched off here and its
    // panel stays closed, yet Click must still succeed.
    ASSERT_TRUE(h.world().Click(name));
    h.Step();
    EXPECT_EQ(audio.playCount(), before + 1);
  }
  EXPECT_FALSE(Showing(h.scene(), "OptionPanel")) << "the press did nothing else";
}

TEST(KeyButtonListenerTest, SilentWithoutAnObjectNamedBGSoundCtrl) {
  // The two scenes differ in this name alone. Neither holds a BGSoundCtrl component, just an
  // object with an AudioSource, so the result depends on the object's name: one play for the
  // first, none for the second.
  for (const char* controllerName : {"BGSoundCtrl", "SoundCtrl"}) {
    SCOPED_TRACE(controllerName);
    pf::headless::World w;
    w.engine().RegisterScene("Clicks", [controllerName](pf::Scene& s) {
      s.CreateObject(controllerName)->AddComponent<pf::AudioSource>();
      pf::GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<pf::Canvas>();
      pf::GameObject* b = s.CreateObject("Button", canvas);
      b->AddComponent<pf::Image>();
      b->AddComponent<pf::Button>();
      // Called last, once the canvas and its button are in the scene.
      AddClickToEveryButton(s, std::make_shared<pf::AudioClip>(pf::AudioClip{"Sound/Click", {}, 0.05f}));
    });
    w.engine().LoadSceneNow("Clicks");
    w.Step();
    ASSERT_TRUE(w.Click("Button"));
    w.Step();
    EXPECT_EQ(w.audio().playCount(), std::string(controllerName) == "BGSoundCtrl" ? 1 : 0);
  }
}

// ---- loading bar -------------------------------------------------------------------------

TEST(LoadingCooltimerTest, TheBarEasesInAndOutAndLiftsTheCoverWhenFull) {
  PlayHarness h;
  LoadingCooltimer* timer = h.scene().FindObjectOfType<LoadingCooltimer>(true);
  ASSERT_NE(timer, nullptr);
  ASSERT_FLOAT_EQ(timer->coolTime, 2.0f) << "the cases below are worked for a 2 s bar";
  // At this step the 2 s bar takes 2 * 60 = 120 frames. The frame numbers of the cases hold only
  // while both values stay as asserted.
  ASSERT_FLOAT_EQ(h.world().deltaTime(), 1.0f / 60);
  struct Case {
    int frame;  // frames since the scene's start
    // Worked for frame 30: t = 30 / 120 = 0.25, so 3 * 0.0625 - 2 * 0.015625 = 0.15625. At frame
    // 240 the bare formula would give 12 - 16 = -4; the expected 1 shows that the bar stops at
    // full.
    float value;
    // Also the expected canSlider, which must drop in the same frame as the cover.
    bool cover;
  };
  // s(t) = 3t² - 2t³ of t = frames / 120.
  const Case cases[] = {
      {1, 3 * std::pow(1 / 120.0f, 2.0f) - 2 * std::pow(1 / 120.0f, 3.0f), true},
      {30, 0.15625f, true},
      {60, 0.5f, true},
      {90, 0.84375f, true},
      {119, 3 * std::pow(119 / 120.0f, 2.0f) - 2 * std::pow(119 / 120.0f, 3.0f), true},
      {120, 1.0f, false},  // the frame at which 2 s have passed
      {240, 1.0f, false},
  };
  int frame = 0;
  for (const Case& c : cases) {
    // Steps only the difference to the previous case (1, 29, 30 and so on), so the cases must stay
    // in ascending order of frame.
    h.Step(c.frame - frame);
    frame = c.frame;
    SCOPED_TRACE("frame " + std::to_string(frame));
    // The tolerance has to stay below about 0.0002: that is how far frame 1 lies from 0 and frame
    // 119 from 1, and a wider one could not tell these frames from an empty or a full bar.
    EXPECT_NEAR(timer->itemSlider->value(), c.value, 1e-4f);
    EXPECT_EQ(Showing(h.scene(), "LoadingPanel"), c.cover);
    EXPECT_EQ(timer->canSlider, c.cover);
  }
}

// ---- small scripts -----------------------------------------------------------------------

TEST(SortingLayerInMeshRendererTest, PutsTheTextMeshIntoTheNamedLayerOnTheFirstFrame) {
  struct Case {
    const char* layer;
    int expectedIndex;
  };
  // "Front" has index 1 in the list set below. "Nowhere" is not in the list and must fall back to
  // 0, the place of "Default".
  for (const Case& c : {Case{"Front", 1}, Case{"Nowhere", 0}}) {
    SCOPED_TRACE(c.layer);
    pf::headless::World w;
    // Filled in by the scene's builder during LoadSceneNow. The scene owns the mesh, so the
    // pointer is good only while this World keeps that scene.
    pf::TextMesh* mesh = nullptr;
    w.engine().RegisterScene("Layers", [&](pf::Scene& s) {
      pf::SortingLayers::Set({"Default", "Front"});
      pf::GameObject* o = s.CreateObject("Label");
      mesh = o->AddComponent<pf::TextMesh>();
      auto* l = o->AddComponent<SortingLayerInMeshRenderer>();
      // The fields are set after AddComponent has returned, so the script can only use them later,
      // in the first frame; the check before the Step relies on this.
      l->sortingLayerName = c.layer;
      l->sortingOrder = 7;
    });
    w.engine().LoadSceneNow("Layers");
    EXPECT_EQ(mesh->sortingOrder, 0) << "not before the first frame";
    w.Step();
    EXPECT_EQ(mesh->sortingLayer, c.expectedIndex);
    EXPECT_EQ(mesh->sortingOrder, 7);
    // The layer list is static and outlives the World. The checks above are EXPECTs, so this reset
    // is reached even when one of them fails.
    pf::SortingLayers::Set({"Default"});
  }
}

TEST(CircleDragScriptTest, FollowsThePointerWhileDraggedAndLogsType0Triggers) {
  pf::headless::World w;
  pf::GameObject* circle = nullptr;
  w.engine().RegisterScene("Drag", [&](pf::Scene& s) {
    pf::GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<pf::Canvas>();
    circle = s.CreateObject("Circle", canvas);
    // Starts at a depth other than 0, so that the check of z after the drag proves that following
    // the pointer puts it to 0.
    circle->transform.localPosition = {0, 0, 3};
    circle->AddComponent<pf::Image>()->size = {1, 1};
    circle->AddComponent<pf::Button>();
    circle->AddComponent<CircleDragScript>();
    auto* box = circle->AddComponent<pf::BoxCollider2D>();
    box->isTrigger = true;
    // Both targets stand well away from the circle's start at the origin and differ only in name,
    // tag and place, so the tag decides whether a touch is logged.
    auto target = [&s](const char* name, const char* tag, pf::Vec3 pos) {
      pf::GameObject* o = s.CreateObject(name);
      o->tag = tag;
      o->transform.localPosition = pos;
      o->AddComponent<pf::BoxCollider2D>();
    };
    target("Type0", "Type_0", {3, 3, 0});
    target("Other", "Type_1", {-3, -3, 0});
  });
  w.engine().LoadSceneNow("Drag");
  w.Step();
  // The counts below are absolute, so whatever was logged before the drag must go first.
  pf::log::ClearHistory();

  // The press lands on the circle's centre and starts the drag. The move is queued behind it, and
  // the single Step handles both in that order.
  w.engine().PushPointer({pf::PointerEvent::Type::Down, {0, 0}});
  w.engine().PushPointer({pf::PointerEvent::Type::Move, {1.5f, -2.0f}});
  w.Step();
  const pf::Vec3 p = circle->transform.position();
  EXPECT_FLOAT_EQ(p.x, 1.5f);
  EXPECT_FLOAT_EQ(p.y, -2.0f);
  EXPECT_FLOAT_EQ(p.z, 0.0f);

  // Dragged onto the other tag: nothing; onto "Type_0": the log line.
  w.engine().PushPointer({pf::PointerEvent::Type::Move, {-3, -3}});
  w.Step(2);
  EXPECT_EQ(pf::log::CountContaining("Type_0"), 0);
  w.engine().PushPointer({pf::PointerEvent::Type::Move, {3, 3}});
  w.Step(2);
  EXPECT_EQ(pf::log::CountContaining("Type_0"), 1);

  // After the release the pointer no longer moves it.
  w.engine().PushPointer({pf::PointerEvent::Type::Up, {3, 3}});
  w.engine().PushPointer({pf::PointerEvent::Type::Move, {0, 0}});
  w.Step();
  // Had the release been missed, the last move would have taken x back to 0.
  EXPECT_FLOAT_EQ(circle->transform.position().x, 3.0f);
}

// ---- texts of the real scene -------------------------------------------------------------

struct Label {
  // An object path for Obj in the scene's table; the warning test below reuses the field for the
  // message type, written as a number.
  const char* path;
  const char* kr;
  const char* en;
};

// Compared character for character, line breaks included.
const Label kSceneLabels[] = {
    {"LoadingText", "게임 삭제 시 데이터가 초기화되오니 주의하시기 바랍니다.",
     "Please note that the data will be initialized \nwhen you delete the game."},
    {"ExitPanelQuestion", "정말 먼저 퇴근하시게요?", "Are you really leaving work first?"},
    {"ReviewPanelQuestion", "재미 있다면\n리뷰를 남기러 가시겠어요?",
     "If it's interesting,\nwould you like to leave a review?"},
    {"AtkBuffButton/Title", "공격력\n300%", "Atk\n300%"},
    {"GoldBuffButton/Title", "골드획득\n300%", "Gold\n300%"},
    {"SpeedBuffButton/Title", "공격속도\n2배", "Speed\nx2"},
    {"UpgradeAttackTitle", "공격력", "Attack"},
    {"UpgradeCriAtkTitle", "치명피해", "CriticalAtk"},
    {"UpgradeDouAtkTitle", "더블치명피해", "DoubleCriAtk"},
    {"UpgradeCriPerTitle", "치명확률", "Criticalper"},
    {"UpgradeDouPerTitle", "더블치명확률", "DoubleCriper"},
    // The covers name the upgrade and level that open them.
    {"UpgradeCriAtkLockText", "치명확률\nLv500", "Criticalper\nLv500"},
    {"UpgradeDouAtkLockText", "더블치명확률\nLv500", "DoubleCriper\nLv500"},
    {"UpgradeDouPerLockText", "치명확률\nLv2000", "Criticalper\nLv2000"},
};

TEST(Play01TextsTest, EveryWiredLabelShowsItsLanguage) {
  for (const char* lang : {"ko", "en"}) {
    SCOPED_TRACE(lang);
    const bool kr = std::string(lang) == "ko";
    // The language is given when the World is built, so each language needs its own harness.
    PlayHarness h(Lang(lang));
    ASSERT_NE(Language_Ctrl::instance, nullptr);
    EXPECT_EQ(Language_Ctrl::instance->LanguageCode, kr ? 23 : 200);
    // Checked after the first seconds too: no component's start-up overwrites a text.
    for (float seconds : {0.0f, 3.0f}) {
      // The first pass asks for no time and sees the texts as loaded. The second adds 3 s, enough
      // for the 2 s loading bar to finish.
      h.StepSeconds(seconds);
      for (const Label& l : kSceneLabels) {
        pf::GameObject* o = Obj(h.scene(), l.path);
        ASSERT_NE(o, nullptr) << l.path;
        auto* t = o->GetComponent<pf::Text>();
        ASSERT_NE(t, nullptr) << l.path;
        EXPECT_EQ(t->text, kr ? l.kr : l.en) << l.path << " after " << seconds << " s";
      }
      // activeSelf reads the logo's own switch, so the answer does not depend on a hidden parent.
      EXPECT_EQ(Obj(h.scene(), "LoadingLogo_kr")->activeSelf(), kr);
      EXPECT_EQ(Obj(h.scene(), "LoadingLogo_en")->activeSelf(), !kr);
    }
    EXPECT_EQ(Language_Ctrl::instance->QuestTitleStr, kr ? "퀘스트 " : "Quest ");
  }
}

TEST(Play01TextsTest, EveryWarningTypeShowsOnTheScenesStripInBothLanguages) {
  // Type 5 has no message: the label becomes empty, yet the strip is expected to show and hide
  // like the others.
  const Label messages[] = {
      {"0", "골드가 부족합니다.", "Not enough gold."},
      {"1", "주사위가 부족합니다.", "Not enough dice."},
      {"2", "보석이 부족합니다.", "Not enough gem."},
      {"3", "지금은 볼 수 있는 광고가 없어요. 잠시 후 다시 시도해 주세요.", "No ad is ready right now. Try again soon."},
      {"4", "벽돌이 부족합니다.", "Not enough bricks."},
      {"5", "", ""},
  };
  for (const char* lang : {"ko", "en"}) {
    const bool kr = std::string(lang) == "ko";
    PlayHarness h(Lang(lang));
    h.StepSeconds(2.5f);  // past the loading cover
    Language_Ctrl& c = *Language_Ctrl::instance;
    // Read from the scene's own timing, so the test follows a change of the hold or fade time.
    const float shown = c.warningbarTiming.holdSeconds + c.warningbarTiming.fadeSeconds;
    ASSERT_GT(c.warningbarTiming.holdSeconds, 0.0f);
    pf::Text* label = Obj(h.scene(), "WarningbarText")->GetComponent<pf::Text>();
    for (const Label& m : messages) {
      SCOPED_TRACE(std::string(lang) + " type " + m.path);
      // Each message must start from a hidden strip, which also confirms that the one before has
      // gone.
      EXPECT_FALSE(Showing(h.scene(), "WarningbarText"));
      c.WarningbarMessageOn(std::stoi(m.path));
      // The text is there as soon as the call returns; whether it shows is checked only after a
      // frame.
      EXPECT_EQ(label->text, kr ? m.kr : m.en);
      h.Step();
      EXPECT_TRUE(Showing(h.scene(), "WarningbarText"));
      // The extra 0.1 s is about 6 frames of margin beyond the end of the fade.
      h.StepSeconds(shown + 0.1f);
      EXPECT_FALSE(Showing(h.scene(), "Warningbar"));
    }
  }
}

}  // namespace
}  // namespace clockout
