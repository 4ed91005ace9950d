// Language choice, the fixed texts in both languages and the warning strip, on a small scene of
// labels wired to a Language_Ctrl.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/world.h"
#include "platform/widgets.h"
#include "platform/log.h"
#include "presentation/Language_Ctrl.h"
#include "presentation/options_ctrl.h"
#include "tests/play_harness.h"

namespace {

using clockout::Language_Ctrl;
using pf::headless::World;

// Sets the locale variables for one test and puts the old ones back.
class LocaleEnv {
 public:
  // Copies the present value of all four variables before it changes one. A null argument removes
  // its variable, so a test that passes null for LC_ALL doesn't inherit the value of the machine
  // it runs on.
  LocaleEnv(const char* lcAll, const char* lcMessages, const char* lang, const char* language = nullptr) {
    for (const char* v : kVars) {
      const char* old = std::getenv(v);
      // The value is copied into a string because a later setenv may overwrite the memory getenv
      // points to. nullopt records that the variable was absent, which is different from being set
      // to an empty text.
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
    }
    Set("LC_ALL", lcAll);
    Set("LC_MESSAGES", lcMessages);
    Set("LANG", lang);
    Set("LANGUAGE", language);
  }
  ~LocaleEnv() {
    // saved_ was filled in the order of kVars, so index i names the same variable in both. An
    // absent one passes nullptr and is removed again.
    for (size_t i = 0; i < saved_.size(); ++i) Set(kVars[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  // Null removes the variable, while an empty text sets it to empty. The LANGUAGE cases further
  // down use both, and the 1 makes setenv replace a value that is already there.
  static void Set(const char* var, const char* value) {
    if (value) setenv(var, value, 1);
    else unsetenv(var);
  }
  static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  std::vector<std::optional<std::string>> saved_;
};

// Build hands these two to warningbarTiming, so a message stays whole for 1.0 s and is gone after
// 1.5 s. The strip tests compute their steps from them and follow if they change.
constexpr float kHold = 1.0f;
constexpr float kFade = 0.5f;

// What Build connects to the controller. The defaults wire everything and leave the scene code at
// 0, the value that lets --lang or the device decide.
struct Wiring {
  int sceneCode = 0;
  bool wireLabels = true;
  bool wireLogo = true;
  bool wireWarningbar = true;
};

// A scene with every field wired (or none), built the way the scene builder does it.
class LanguageScene {
 public:
  // Loading happens in the constructor body, when the pointer members have already had their
  // nullptr initializers. Build then fills them in. The registered builder captures this, so the
  // object has to stay where it was made.
  explicit LanguageScene(Wiring wiring, std::string language = "") : w_(Options(language)) {
    w_.engine().RegisterScene("LanguageTest", [this, wiring](pf::Scene& s) { Build(s, wiring); });
    w_.engine().LoadSceneNow("LanguageTest");
  }

  World& world() { return w_; }
  Language_Ctrl& ctrl() { return *ctrl_; }
  pf::GameObject* bar() { return bar_; }
  pf::Text* barLabel() { return barLabel_; }
  pf::Image* barBack() { return barBack_; }
  // Both objects are checked because WarningbarReset switches off the children of the strip, which
  // the state of the strip object alone would not show.
  bool BarVisible() const { return bar_->activeInHierarchy() && barLabel_->gameObject->activeInHierarchy(); }

  // The untouched text every label starts with, so a label that was skipped is visible.
  static constexpr const char* kUnset = "(unset)";

 private:
  static pf::headless::WorldOptions Options(const std::string& language) {
    pf::headless::WorldOptions o;
    o.language = language;
    return o;
  }

  pf::Text* Label(pf::Scene& s, pf::GameObject* parent) {
    // The running number gives each label its own name, such as Label1 and Label2, which the check
    // for forgotten labels prints on failure.
    auto* o = s.CreateObject("Label" + std::to_string(++labels_), parent);
    auto* t = o->AddComponent<pf::Text>();
    t->text = kUnset;
    return t;
  }
  template <class A>
  void Fill(pf::Scene& s, pf::GameObject* parent, A& labels) {
    // The loop writes through a reference into slots that already exist. It suits arrays whose
    // size is fixed by the controller; a container that is still empty would get no labels.
    for (auto& l : labels) l = Label(s, parent);
  }

  void Build(pf::Scene& s, const Wiring& wiring) {
    auto* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<pf::Canvas>();
    auto* obj = s.CreateObject("Language_Ctrl");
    ctrl_ = obj->AddComponent<Language_Ctrl>();
    Language_Ctrl& c = *ctrl_;
    c.LanguageCode = wiring.sceneCode;
    c.warningbarTiming = {kHold, kFade};

    bar_ = s.CreateObject("Warningbar", canvas);
    barBack_ = s.CreateObject("Back", bar_)->AddComponent<pf::Image>();
    // An alpha other than 1 lets the tests tell a strip that gets its own colour back from one
    // that is simply made opaque.
    barBack_->color.a = 0.8f;
    // Picture and text sit on the same object, so hiding Back hides both, and barBack_ and
    // barLabel_ share one active state.
    barLabel_ = barBack_->gameObject->AddComponent<pf::Text>();
    barLabel_->text = kUnset;
    // A second child without a label, so the reset test sees whether every child is switched and
    // not just the one that holds the text.
    s.CreateObject("Shine", bar_);
    bar_->SetActive(false);
    // The strip is built even when it is not wired, so bar() and barLabel() stay usable; one test
    // borrows the label as an ordinary button text.
    if (wiring.wireWarningbar) c.Warningbar = bar_;

    if (wiring.wireLogo) {
      c.kr_Logo = s.CreateObject("kr_Logo", canvas);
      c.en_Logo = s.CreateObject("en_Logo", canvas);
    }
    // Everything below is labels and prologue objects. The strip and the logos have to be built
    // above this return, as they have switches of their own.
    if (!wiring.wireLabels) return;
    c.LoadingText = Label(s, canvas);
    Fill(s, canvas, c.PrologueText);
    // Both lists grow together, so entry i of one has its twin at entry i of the other. The test
    // of all texts relies on that when it walks them with one index.
    for (int i = 0; i < 4; ++i) {
      c.Prologue_kr.push_back(s.CreateObject("Prologue_kr" + std::to_string(i), canvas));
      c.Prologue_en.push_back(s.CreateObject("Prologue_en" + std::to_string(i), canvas));
    }
    Fill(s, canvas, c.mainBtnText);
    Fill(s, canvas, c.mainLockText);
    Fill(s, canvas, c.buffText);
    Fill(s, canvas, c.bottomBtnText);
    Fill(s, canvas, c.gearText);
    Fill(s, canvas, c.pickText);
    Fill(s, canvas, c.pickLvText);
    Fill(s, canvas, c.pickScrollText);
    Fill(s, canvas, c.buildText);
    c.shopText = {Label(s, canvas), Label(s, canvas)};
    c.ReviewText_0 = Label(s, canvas);
    c.OptionText = Label(s, canvas);
    c.ExitText = Label(s, canvas);
  }

  // The pointers below refer to objects in the scene that this world runs; nothing here deletes
  // them.
  World w_;
  Language_Ctrl* ctrl_ = nullptr;
  pf::GameObject* bar_ = nullptr;
  pf::Text* barLabel_ = nullptr;
  pf::Image* barBack_ = nullptr;
  int labels_ = 0;
};

// --- choosing the language ---------------------------------------------------------------

TEST(LanguageCtrlTest, LanguageComesFromTheDeviceUnlessTheSceneOrLangForcesIt) {
  // Expected codes are 23 for Korean and 200 for English. A sceneCode of 0 forces nothing, and an
  // empty langOption stands for a run without --lang.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* langOption;  // --lang
    int sceneCode;
    int expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "ko_KR.UTF-8", "", 0, 23},
      {nullptr, nullptr, "en_US.UTF-8", "", 0, 200},
      {nullptr, nullptr, "en_US", "", 0, 200},
      {nullptr, nullptr, "C", "", 0, 200},
      {nullptr, nullptr, "ja_JP.UTF-8", "", 0, 200},
      {nullptr, nullptr, nullptr, "", 0, 200},
      {nullptr, "ko_KR.UTF-8", "en_US.UTF-8", "", 0, 23},  // messages language wins over LANG
      {"C", nullptr, "ko_KR.UTF-8", "", 0, 200},          // LC_ALL wins over everything
      {nullptr, nullptr, "en_US.UTF-8", "ko", 0, 23},      // --lang over the device
      {nullptr, nullptr, "ko_KR.UTF-8", "en", 0, 200},
      {nullptr, nullptr, "ko_KR.UTF-8", "", 200, 200},     // scene forces English on a Korean device
      {nullptr, nullptr, "ko_KR.UTF-8", "", 7, 7},         // any other value is English too
      {nullptr, nullptr, "en_US.UTF-8", "", 23, 23},       // scene forces Korean
      {nullptr, nullptr, "en_US.UTF-8", "en", 23, 23},     // the scene beats --lang
  };
  for (const Case& c : cases) {
    // The environment must be in place before the scene is built, since the code is chosen during
    // the load. At the end of each round the scene goes first and the old variables come back
    // after it.
    LocaleEnv env(c.lcAll, c.lcMessages, c.lang);
    LanguageScene s({.sceneCode = c.sceneCode}, c.langOption);
    const std::string what = std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "-") +
                             " LC_MESSAGES=" + (c.lcMessages ? c.lcMessages : "-") + " LANG=" +
                             (c.lang ? c.lang : "-") + " --lang=" + c.langOption +
                             " scene=" + std::to_string(c.sceneCode);
    EXPECT_EQ(s.ctrl().LanguageCode, c.expected) << what;
    // The text is checked besides the code because a forced 7 stays 7 and still has to give the
    // English "Quest ".
    EXPECT_EQ(s.ctrl().QuestTitleStr, c.expected == 23 ? "퀘스트 " : "Quest ") << what;
    // Each round builds a new controller, so instance must have moved on from the one of the round
    // before.
    EXPECT_EQ(Language_Ctrl::instance, &s.ctrl());
  }
  // The last scene was destroyed with the loop body, and its controller must not leave a dangling
  // pointer behind.
  EXPECT_EQ(Language_Ctrl::instance, nullptr) << "the last scene is gone";
}

// LANGUAGE is a desktop's list of choices, first one first; as in gettext it counts only under a
// real locale, and its entries the game is not written in are passed over.
TEST(LanguageCtrlTest, TheFirstLanguageOfLANGUAGETheGameSpeaksWins) {
  // There is no LC_MESSAGES column: the loop passes null for it, so LC_ALL, or LANG when that is
  // absent, gives the locale.
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* language;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "en_US.UTF-8", "ko", "ko"},
      {nullptr, "en_US.UTF-8", "ko_KR:en", "ko"},
      {nullptr, "ko_KR.UTF-8", "en_GB:ko", "en"},
      {nullptr, "en_US.UTF-8", "ja:fr:ko", "ko"},     // the first one the game speaks
      {nullptr, "ko_KR.UTF-8", "ja:fr", "ko"},        // none it speaks: the locale decides
      {nullptr, "en_US.UTF-8", "", "en"},
      {nullptr, "en_US.UTF-8", "::ko", "ko"},          // empty entries are skipped
      {"C", "ko_KR.UTF-8", "ko", "en"},               // the C locale turns translations off
      {nullptr, nullptr, "ko", "en"},                 // no locale at all is the C locale
      {"ko_KR.UTF-8", "en_US.UTF-8", "en", "en"},     // LANGUAGE also beats LC_ALL
  };
  for (const Case& c : cases) {
    LocaleEnv env(c.lcAll, nullptr, c.lang, c.language);
    // Asks the platform function directly, without a scene, so neither --lang nor a scene code can
    // influence the result.
    EXPECT_EQ(pf::Application::LanguageFromEnvironment(), c.expected)
        << "LC_ALL=" << (c.lcAll ? c.lcAll : "-") << " LANG=" << (c.lang ? c.lang : "-") << " LANGUAGE=" << c.language;
  }
}

// The first argument is 0 throughout, so the tag alone decides. Letter case and the separator, '-'
// or '_', must not matter.
TEST(LanguageCtrlTest, OnlyThePrimaryLanguageTagCounts) {
  EXPECT_EQ(Language_Ctrl::DecideLanguageCode(0, "ko"), 23);
  EXPECT_EQ(Language_Ctrl::DecideLanguageCode(0, "ko-KR"), 23);
  EXPECT_EQ(Language_Ctrl::DecideLanguageCode(0, "KO_kr"), 23);
  // Guards against a plain prefix comparison: "kok" begins with "ko" but is a whole tag of its
  // own.
  EXPECT_EQ(Language_Ctrl::DecideLanguageCode(0, "kok"), 200);  // Konkani
  EXPECT_EQ(Language_Ctrl::DecideLanguageCode(0, ""), 200);
}

// --- the texts ----------------------------------------------------------------------------

// Literals copied from the table, the ones where a line break or a space is easy to lose.
struct Expected {
  const char* kr;
  const char* en;
};

TEST(LanguageCtrlTest, EveryWiredLabelAndTextValueIsFilledInBothLanguages) {
  for (const char* lang : {"ko", "en"}) {
    LanguageScene s({}, lang);
    const bool kr = std::string(lang) == "ko";
    Language_Ctrl& c = s.ctrl();
    // Returns a std::string so that the comparisons look at the characters and not at the
    // addresses of two literals.
    auto pick = [kr](const Expected& e) { return std::string(kr ? e.kr : e.en); };
    SCOPED_TRACE(lang);

    EXPECT_EQ(c.LoadingText->text,
              pick({"게임 삭제 시 데이터가 초기화되오니 주의하시기 바랍니다.",
                    "Please note that the data will be initialized \nwhen you delete the game."}));
    EXPECT_EQ(c.PrologueText[0]->text, pick({"그렇게 원하던 회사에 입사했다.", "I got a job at the company\nI wanted."}));
    EXPECT_EQ(c.PrologueText[1]->text,
              pick({"정신없던 하루가 지나가고\n퇴근시간이 되었다.", "After a hectic day,\nit was time to go to work."}));
    EXPECT_EQ(c.PrologueText[2]->text, pick({"그런데 왜 \n아무도 퇴근을 하지 않지?", "But why\nis no one going to home?"}));
    EXPECT_EQ(c.PrologueText[3]->text,
              pick({"무기를 구해서 싸워야겠어!\n퇴근을 위해서!!", "I need to get weapon and fight!\nfor go home!!"}));
    EXPECT_EQ(c.QuestTitleStr, pick({"퀘스트 ", "Quest "}));
    EXPECT_EQ(c.mainBtnText[2]->text, pick({"더블치명피해", "DoubleCriAtk"}));
    EXPECT_EQ(c.mainLockText[1]->text, pick({"더블치명확률\nLv500", "DoubleCriper\nLv500"}));
    EXPECT_EQ(c.mainLockText[2]->text, pick({"치명확률\nLv2000", "Criticalper\nLv2000"}));
    EXPECT_EQ(c.buffText[2]->text, pick({"공격속도\n2배", "Speed\nx2"}));
    EXPECT_EQ(c.bottomBtnText[3]->text, pick({"상점", "Shop"}));
    EXPECT_EQ(c.gearText[2]->text, pick({"모두강화", "Enhance All"}));
    EXPECT_EQ(c.gearStr[2], pick({"보유효과", "Hold"}));
    EXPECT_EQ(c.gearStr[3], pick({"장착효과", "Equip"}));
    EXPECT_EQ(c.pickText[2]->text, pick({"(공격력 증가)", "(Attack Power)"}));
    EXPECT_EQ(c.pickText[9]->text, pick({"방패", "Shield"}));
    EXPECT_EQ(c.pickText[10]->text, pick({"(골드획득 증가)", "(Increase Gold)"}));
    EXPECT_EQ(c.pickLvText[0]->text, pick({"확률정보", "Probability infor"}));
    EXPECT_EQ(c.buildText[1]->text, pick({"건물 리스트", "Building List"}));
    EXPECT_EQ(c.MissionStr, pick({"완주 보상 ", "Reward "}));
    EXPECT_EQ(c.MissionRollsStr, pick({"회", " rolls"}));
    EXPECT_EQ(c.buildStr[0], pick({"골드획득 ", "GetGold"}));  // only the Korean one has the space
    EXPECT_EQ(c.buildStr[5], pick({"오프라인", "Offline"}));
    EXPECT_EQ(c.shopText[1]->text, pick({"블럭", "Brick"}));
    EXPECT_EQ(c.ReviewText_0->text,
              pick({"재미 있다면\n리뷰를 남기러 가시겠어요?", "If it's interesting,\nwould you like to leave a review?"}));
    EXPECT_EQ(c.ExitText->text, pick({"정말 먼저 퇴근하시게요?", "Are you really leaving work first?"}));

    // The two draw blocks carry the same six button texts in the same order.
    const std::vector<std::string> draws =
        kr ? std::vector<std::string>{"10회", "35회", "10회", "무료", "10회", "받기"}
           : std::vector<std::string>{"10 draws", "35 draws", "10 draws", "Free", "10 draws", "Get"};
    // The weapon block takes pickText[3] to [8] and the shield block [11] to [16]. Entries 9 and
    // 10 between them are the shield heading and its note, checked above. For i = 5 the labels are
    // [8] and [16], both "Get" in English.
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(c.pickText[3 + i]->text, draws[i]) << "weapon block " << i;
      EXPECT_EQ(c.pickText[11 + i]->text, draws[i]) << "shield block " << i;
    }
    EXPECT_EQ(c.pickScrollText[0]->text, draws[0]);
    EXPECT_EQ(c.pickScrollText[1]->text, draws[1]);

    // No wired label is forgotten.
    std::vector<pf::Text*> all{c.LoadingText, c.ReviewText_0, c.OptionText, c.ExitText};
    // A generic lambda, because the groups of labels need not share one container type. A new
    // group of labels in the controller has to be added to this list and to Build, or the check
    // below does not cover it.
    auto add = [&all](const auto& labels) { all.insert(all.end(), labels.begin(), labels.end()); };
    add(c.PrologueText), add(c.mainBtnText), add(c.mainLockText), add(c.buffText), add(c.bottomBtnText);
    add(c.gearText), add(c.pickText), add(c.pickLvText), add(c.pickScrollText), add(c.buildText), add(c.shopText);
    // Catches labels that have no literal of their own above: one that was skipped still shows the
    // text Build gave it.
    for (pf::Text* t : all) EXPECT_NE(t->text, LanguageScene::kUnset) << t->gameObject->name;
    for (const auto& v : c.gearStr) EXPECT_FALSE(v.empty());
    for (const auto& v : c.buildStr) EXPECT_FALSE(v.empty());

    // The other language's logo and prologue objects are hidden.
    EXPECT_EQ(c.kr_Logo->activeSelf(), kr);
    EXPECT_EQ(c.en_Logo->activeSelf(), !kr);
    for (size_t i = 0; i < c.Prologue_kr.size(); ++i) {
      EXPECT_EQ(c.Prologue_kr[i]->activeSelf(), kr) << i;
      EXPECT_EQ(c.Prologue_en[i]->activeSelf(), !kr) << i;
    }
  }
}

TEST(LanguageCtrlTest, WithoutTheLogoTheLoadingScreenIsLeftAsTheSceneHasIt) {
  // With neither logo wired the controller leaves LoadingText alone, yet goes on to the other
  // labels. The two checks after it prove that the missing logo does not end the whole fill.
  LanguageScene s({.wireLogo = false}, "en");
  EXPECT_EQ(s.ctrl().LoadingText->text, LanguageScene::kUnset);
  EXPECT_EQ(s.ctrl().OptionText->text, "Prologue");
  EXPECT_EQ(s.ctrl().PrologueText[0]->text, "I got a job at the company\nI wanted.");
}

TEST(LanguageCtrlTest, UnwiredFieldsAreSkipped) {
  // The logos stay wired, so the part that depends on them runs and meets a LoadingText that is
  // null.
  LanguageScene s({.wireLabels = false, .wireLogo = true, .wireWarningbar = false}, "ko");
  Language_Ctrl& c = s.ctrl();
  EXPECT_EQ(c.MissionStr, "완주 보상 ");
  EXPECT_EQ(c.WarningTexts[2], "보석이 부족합니다.");
  c.WarningbarMessageOn(0);  // no strip wired
  c.WarningbarReset();

  // A partly wired array and a prologue list longer than its English twin.
  c.mainBtnText[3] = s.barLabel();
  // Nothing was put in the prologue lists here, so this makes one Korean entry against no English
  // ones. Using the index of one list on the other without looking at its size would read past the
  // end.
  c.Prologue_kr.push_back(s.world().scene().CreateObject("ExtraKr"));
  // Fills the texts again with the wiring made by hand. Entries 0 to 2 of mainBtnText are still
  // null, so the fill has to pass over them and go on to entry 3.
  c.LanguageStart();
  EXPECT_EQ(s.barLabel()->text, "치명확률");
  // A few frames run so that per-frame work also meets the unwired fields.
  s.world().Step(3);
}

// --- the warning strip --------------------------------------------------------------------

TEST(LanguageCtrlTest, EveryWarningTypeShowsItsMessageInBothLanguages) {
  // The index is the warning type. Type 5 has an empty text in both languages but is a valid type,
  // so the strip still appears for it.
  const Expected messages[] = {
      {"골드가 부족합니다.", "Not enough gold."},
      {"주사위가 부족합니다.", "Not enough dice."},
      {"보석이 부족합니다.", "Not enough gem."},
      {"지금은 볼 수 있는 광고가 없어요. 잠시 후 다시 시도해 주세요.", "No ad is ready right now. Try again soon."},
      {"벽돌이 부족합니다.", "Not enough bricks."},
      {"", ""},
  };
  for (const char* lang : {"ko", "en"}) {
    LanguageScene s({}, lang);
    const bool kr = std::string(lang) == "ko";
    for (int type = 0; type < 6; ++type) {
      SCOPED_TRACE(std::string(lang) + " type " + std::to_string(type));
      // The strip must be down at the start of every round; otherwise the visible check after the
      // call could pass on the message before it.
      EXPECT_FALSE(s.BarVisible());
      s.ctrl().WarningbarMessageOn(type);
      EXPECT_EQ(s.barLabel()->text, kr ? messages[type].kr : messages[type].en);
      EXPECT_EQ(s.ctrl().WarningTexts[type], s.barLabel()->text);
      EXPECT_TRUE(s.BarVisible());
      // 1.0 + 0.5 + 0.1 = 1.6 s. The extra tenth keeps the result from depending on which frame
      // the fade ends in.
      s.world().StepSeconds(kHold + kFade + 0.1f);
      EXPECT_FALSE(s.BarVisible());
    }
  }
}

TEST(LanguageCtrlTest, TheStripFadesAfterItsHoldAndComesBackWhole) {
  LanguageScene s({}, "en");
  s.ctrl().WarningbarMessageOn(0);
  // 0.9 s after the call, still inside the hold, so the alpha must be untouched.
  s.world().StepSeconds(kHold - 0.1f);
  EXPECT_FLOAT_EQ(s.barBack()->color.a, 0.8f);
  // Adds 0.35 s, which makes 1.25 s: the middle of the fade that runs from 1.0 to 1.5 s. The alpha
  // must lie strictly between 0 and 0.8; its exact value is left open.
  s.world().StepSeconds(kFade / 2 + 0.1f);
  EXPECT_TRUE(s.BarVisible());
  EXPECT_LT(s.barBack()->color.a, 0.8f);
  EXPECT_GT(s.barBack()->color.a, 0.0f);
  // Now at 1.75 s, past the end of the fade. The colour is checked while the strip is hidden, so
  // it must be put back on hiding and not first at the next message.
  s.world().StepSeconds(kFade);
  EXPECT_FALSE(s.bar()->activeSelf());
  EXPECT_FLOAT_EQ(s.barBack()->color.a, 0.8f) << "the scene's colour is back for the next message";
}

TEST(LanguageCtrlTest, ASecondCallRestartsTheStripAndTheFirstTimerCannotHideIt) {
  LanguageScene s({}, "en");
  s.ctrl().WarningbarMessageOn(0);
  s.world().StepSeconds(kHold + kFade / 2);  // the first one is fading
  ASSERT_TRUE(s.BarVisible());
  s.ctrl().WarningbarMessageOn(1);
  EXPECT_EQ(s.barLabel()->text, "Not enough dice.");
  EXPECT_FLOAT_EQ(s.barBack()->color.a, 0.8f) << "the fade starts over";

  // Past the moment the first call would have hidden the strip.
  s.world().StepSeconds(kFade / 2 + 0.2f);
  // 0.45 s after the second call and 1.7 s after the first. The first call would have hidden the
  // strip at 1.5 s, while the second is still in its hold.
  EXPECT_TRUE(s.BarVisible());
  EXPECT_FLOAT_EQ(s.barBack()->color.a, 0.8f);
  // Brings the second call to 1.95 s, past its own 1.5 s, so the restart delays the hiding but
  // does not cancel it.
  s.world().StepSeconds(kHold + kFade);
  EXPECT_FALSE(s.BarVisible());
}

TEST(LanguageCtrlTest, AMessageRepeatedEveryFrameKeepsTheStripUp) {
  LanguageScene s({}, "ko");
  // Frames for 4.5 s, three full runs of hold and fade, so a timer left over from an early call
  // would have time to show itself.
  const int frames = static_cast<int>((kHold + kFade) * 3 / s.world().deltaTime());
  for (int i = 0; i < frames; ++i) {
    // The call comes before each step, so no message gets older than about one frame and the fade
    // must not begin.
    s.ctrl().WarningbarMessageOn(0);
    s.world().Step();
    ASSERT_TRUE(s.BarVisible()) << "frame " << i;
    ASSERT_FLOAT_EQ(s.barBack()->color.a, 0.8f) << "frame " << i;
  }
  // Once the calls stop, the last one runs out as a single message does.
  s.world().StepSeconds(kHold + kFade + 0.1f);
  EXPECT_FALSE(s.BarVisible());
}

TEST(LanguageCtrlTest, ResetHidesTheChildrenAndTheNextMessageShowsThemAgain) {
  LanguageScene s({}, "en");
  s.ctrl().WarningbarMessageOn(2);
  // Called while the message is still up, so the children are switched off in the middle of a
  // running hold.
  s.ctrl().WarningbarReset();
  for (pf::GameObject* child : s.bar()->children()) EXPECT_FALSE(child->activeSelf()) << child->name;
  s.ctrl().WarningbarMessageOn(2);
  // Activating the strip object alone would not be enough after a reset: the children were
  // switched off themselves, and the message has to switch them on again.
  for (pf::GameObject* child : s.bar()->children()) EXPECT_TRUE(child->activeSelf()) << child->name;
  EXPECT_TRUE(s.BarVisible());
}

TEST(LanguageCtrlTest, AnUnknownWarningTypeChangesNothing) {
  LanguageScene s({}, "en");
  // Valid types are 0 to 5, so -1 and 6 are the nearest values outside and 1000 is far off. One
  // scene serves all three, as none of them may leave a trace.
  for (int type : {-1, 6, 1000}) {
    s.ctrl().WarningbarMessageOn(type);
    EXPECT_FALSE(s.bar()->activeSelf()) << type;
    EXPECT_EQ(s.barLabel()->text, LanguageScene::kUnset) << type;
  }
}

// --- the choice in the options --------------------------------------------------------------

class LanguageChoiceTest : public ::testing::Test {
 protected:
  // As a member of the fixture it is set before the test body makes a harness and restored after
  // the last one is gone, so reloads see the same English desktop.
  LocaleEnv env_{nullptr, nullptr, "en_US.UTF-8"};

  // Inactive objects are searched too, because the options panel and its labels may be closed when
  // a test asks for them.
  static pf::GameObject* Find(clockout::testing::PlayHarness& h, const std::string& name) {
    pf::GameObject* o = h.scene().FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  static std::string TextOf(clockout::testing::PlayHarness& h, const std::string& name) {
    return Find(h, name)->GetComponent<pf::Text>()->text;
  }
  // Waits out the loading cover before the click, then steps once so the opened panel is up to
  // date. The return type must be void for ASSERT_TRUE to be usable here.
  static void OpenOptions(clockout::testing::PlayHarness& h) {
    h.StepSeconds(2.5f);
    ASSERT_TRUE(h.world().Click("OptionButton"));
    h.Step();
  }
  // Which of the three buttons is lit: "" auto, "ko", "en".
  static std::string Lit() {
    // Read afresh on each call, since a language change builds the scene again and with it a new
    // OptionsCtrl.
    const clockout::OptionsCtrl& o = *clockout::OptionsCtrl::instance;
    // The automatic choice is the empty text, so "no button is lit" needs a word of its own.
    std::string lit = "none";
    // Button i belongs to kLanguageChoices[i], so the two must keep the same order. A button
    // counts as lit when its colour equals the chosen colour.
    for (size_t i = 0; i < o.languageButtons.size(); ++i)
      if (o.languageButtons[i]->color == o.languageChosenColor) lit = clockout::OptionsCtrl::kLanguageChoices[i];
    return lit;
  }
};

TEST_F(LanguageChoiceTest, AChoiceRebuildsTheSceneInItsLanguageAndIsRemembered) {
  clockout::testing::PlayHarness h;
  OpenOptions(h);
  EXPECT_FALSE(Language_Ctrl::instance->Korean());
  // Nothing is stored yet, so the automatic button is lit while the texts follow the English
  // desktop.
  EXPECT_EQ(Lit(), "");
  EXPECT_EQ(TextOf(h, "OptionLanguageCaption"), "Language");

  ASSERT_TRUE(h.world().Click("OptionLanguageKo"));
  h.StepSeconds(0.5f);
  // The choice must be in the store as well as on the screen, as the reload below has nothing else
  // to take Korean from on an English desktop.
  EXPECT_EQ(h.store().GetString(h.Key("language")), "ko");
  ASSERT_TRUE(Language_Ctrl::instance->Korean()) << "the scene was built again in Korean";
  EXPECT_EQ(Language_Ctrl::instance->QuestTitleStr, "퀘스트 ");
  EXPECT_EQ(TextOf(h, "OptionLanguageCaption"), "언어");
  EXPECT_TRUE(Find(h, "OptionPanel")->activeSelf()) << "the panel is open again, saying what changed";
  EXPECT_EQ(clockout::OptionsCtrl::instance->message(), "이제 한국어로 표시합니다.");
  EXPECT_EQ(Lit(), "ko");

  // A new start on an English desktop keeps the choice.
  h.Reload();
  h.Step();
  EXPECT_TRUE(Language_Ctrl::instance->Korean());
  EXPECT_EQ(Lit(), "ko");

  // Back to the desktop's language.
  OpenOptions(h);
  ASSERT_TRUE(h.world().Click("OptionLanguageAuto"));
  h.StepSeconds(0.5f);
  EXPECT_FALSE(Language_Ctrl::instance->Korean());
  // The default "unset" tells an empty choice that was stored from a key that is absent; without
  // it both would read as empty.
  EXPECT_EQ(h.store().GetString(h.Key("language"), "unset"), "");
  EXPECT_EQ(clockout::OptionsCtrl::instance->message(), "The texts are now in English.");

  // Choosing the language already shown stores it and builds nothing again.
  h.StepSeconds(2.5f);  // the loading cover of the new scene
  // The address serves as a mark of the scene. If the click built the scene again, instance would
  // be set by a new controller.
  const Language_Ctrl* before = Language_Ctrl::instance;
  ASSERT_TRUE(h.world().Click("OptionLanguageEn"));
  h.StepSeconds(0.5f);
  EXPECT_EQ(Language_Ctrl::instance, before);
  // Auto and English look the same on this desktop, but the stored choice must still change from
  // empty to "en".
  EXPECT_EQ(h.store().GetString(h.Key("language")), "en");
  EXPECT_EQ(Lit(), "en");
}

TEST_F(LanguageChoiceTest, LangHoldsForItsRunAndAStrangeStoredChoiceFollowsTheDesktop) {
  {
    pf::headless::WorldOptions o;
    // Acts as --lang en for this world. The block ends the harness before the next one starts
    // without the option.
    o.language = "en";
    clockout::testing::PlayHarness h(o);
    OpenOptions(h);
    ASSERT_TRUE(h.world().Click("OptionLanguageKo"));
    h.StepSeconds(0.5f);
    // The click is stored but must not win over the option during this run, so the scene stays
    // English and the message explains why.
    EXPECT_FALSE(Language_Ctrl::instance->Korean());
    EXPECT_EQ(h.store().GetString(h.Key("language")), "ko") << "kept for a start without --lang";
    EXPECT_EQ(clockout::OptionsCtrl::instance->message(), "Saved for the next start: --lang en holds for this run.");
  }
  clockout::testing::PlayHarness h;
  // A value that is not among the offered choices, put straight into the store so that the buttons
  // have no part in it.
  h.store().SetString(h.Key("language"), "fr\x1b[2J");  // edited by hand
  // Cleared before the reload, so the count below covers just the messages of that start.
  pf::log::ClearHistory();
  h.Reload();
  h.Step();
  EXPECT_FALSE(Language_Ctrl::instance->Korean());
  // Exactly one: the odd value is reported, and not again each time the choice is read during this
  // start.
  EXPECT_EQ(pf::log::CountContaining("stored language choice"), 1);
  EXPECT_EQ(Lit(), "") << "read as the desktop's";
}

}  // namespace
