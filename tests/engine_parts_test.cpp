// Tweens, physics queries and contacts, the animator, audio sources, resources, the application
// and the simulated ad services.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "platform/ads.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/widgets.h"
#include "tests/temp_dir.h"

namespace {

using pf::headless::World;

class PartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.engine().RegisterScene("Empty", [](pf::Scene&) {});
    w.engine().LoadSceneNow("Empty");
  }
  pf::GameObject* Obj(const char* name, pf::Vec3 pos = {}, pf::GameObject* parent = nullptr) {
    auto* o = w.scene().CreateObject(name, parent);
    o->transform.localPosition = pos;
    return o;
  }
  World w;
};

TEST_F(PartsTest, TweenReachesTargetOnTimeWithItsEaseAndCallsBackOnce) {
  auto* o = Obj("coin", {0, 0, 0});
  int done = 0;
  w.scene().tweens().Move(o, {2, 4, 0}, 0.5f, pf::Ease::OutQuad, [&] { ++done; });
  w.StepSeconds(0.25f);
  // OutQuad is past the half-way point at half time.
  EXPECT_GT(o->transform.position().x, 1.2f);
  EXPECT_LT(o->transform.position().x, 2.0f);
  EXPECT_EQ(done, 0);
  w.StepSeconds(0.3f);
  EXPECT_EQ(o->transform.position(), (pf::Vec3{2, 4, 0}));
  EXPECT_EQ(done, 1);
  w.StepSeconds(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(w.scene().tweens().count(), 0u);
}

TEST_F(PartsTest, EaseCurvesStartAtZeroAndEndAtOne) {
  for (auto e : {pf::Ease::Linear, pf::Ease::InQuad, pf::Ease::OutQuad, pf::Ease::InOutQuad, pf::Ease::InCubic,
                 pf::Ease::OutCubic, pf::Ease::InOutCubic, pf::Ease::InBack, pf::Ease::OutBack, pf::Ease::InOutSine}) {
    EXPECT_NEAR(pf::Evaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(pf::Evaluate(e, 1), 1, 1e-5);
  }
  EXPECT_EQ(pf::EaseFromName("OutBack"), pf::Ease::OutBack);
  EXPECT_EQ(pf::EaseFromName("Wobbly"), pf::Ease::Linear);
}

TEST_F(PartsTest, OverlapSphereHonoursLayerMaskAndCreationOrder) {
  auto add = [&](const char* n, float x, int layer) {
    auto* o = Obj(n, {x, 0, 0});
    o->layer = layer;
    auto* c = o->AddComponent<pf::BoxCollider>();
    c->size = {1, 1, 1};
    return c;
  };
  auto* a = add("a", 1.0f, 6);
  add("far", 9.0f, 6);
  add("other", 0.5f, 0);
  auto* b = add("b", -1.0f, 6);
  auto hits = pf::Physics::OverlapSphere(w.scene(), {0, 0, 0}, 1.0f, pf::Physics::LayerBit(6));
  EXPECT_EQ(hits, (std::vector<pf::Collider*>{a, b}));
  b->gameObject->SetActive(false);
  EXPECT_EQ(pf::Physics::OverlapSphere(w.scene(), {0, 0, 0}, 1.0f, 1 << 6).size(), 1u);
}

struct Toucher : pf::Component {
  int enters = 0;
  pf::Collider* last = nullptr;
  void OnTriggerEnter(pf::Collider& other) override {
    ++enters;
    last = &other;
  }
  int enters2D = 0;
  void OnTriggerEnter2D(pf::Collider&) override { ++enters2D; }
};

TEST_F(PartsTest, TriggerEnterFiresOncePerContactAndAgainAfterSeparation) {
  auto* weapon = Obj("weapon", {-3, 0, 0});
  auto* wc = weapon->AddComponent<pf::SphereCollider>();
  wc->isTrigger = true;
  wc->radius = 0.3f;
  auto* wt = weapon->AddComponent<Toucher>();
  auto* enemy = Obj("enemy", {0, 0, 0});
  auto* ec = enemy->AddComponent<pf::BoxCollider>();
  auto* et = enemy->AddComponent<Toucher>();
  w.Step();
  EXPECT_EQ(et->enters, 0);
  weapon->transform.localPosition = {0, 0, 0};
  w.Step(5);
  EXPECT_EQ(et->enters, 1);
  EXPECT_EQ(wt->enters, 1);
  EXPECT_EQ(et->last, wc);
  EXPECT_EQ(wt->last, ec);
  weapon->transform.localPosition = {-3, 0, 0};
  w.Step();
  weapon->transform.localPosition = {0, 0, 0};
  w.Step();
  EXPECT_EQ(et->enters, 2);
  // Two solid colliders never report; 2D contacts go to the 2D hook.
  auto* box2 = Obj("box2d", {0, 0, 0});
  box2->AddComponent<pf::BoxCollider2D>()->isTrigger = true;
  auto* t2 = box2->AddComponent<Toucher>();
  auto* circle = Obj("circle", {0.2f, 0, 0})->AddComponent<pf::CircleCollider2D>();
  (void)circle;
  w.Step();
  EXPECT_EQ(t2->enters2D, 1);
  EXPECT_EQ(t2->enters, 0);
}

// The pass keeps what touched in the order it meets the pairs: a pair that ends as another
// begins (as many touching as before) reports the new one, and a collider switched on ahead of a
// lasting contact reports without the lasting one reporting again.
TEST_F(PartsTest, TriggerEnterFollowsContactsThatTradePlacesOrComeAhead) {
  auto* early = Obj("early", {5, 0, 0});
  auto* ec = early->AddComponent<pf::BoxCollider>();
  auto* et = early->AddComponent<Toucher>();
  ec->SetEnabled(false);
  auto* weapon = Obj("weapon", {-3, 0, 0});
  auto* wc = weapon->AddComponent<pf::SphereCollider>();
  wc->isTrigger = true;
  wc->radius = 0.3f;
  auto* a = Obj("a", {-3, 0, 0});
  a->AddComponent<pf::BoxCollider>();
  auto* at = a->AddComponent<Toucher>();
  auto* b = Obj("b", {3, 0, 0});
  b->AddComponent<pf::BoxCollider>();
  auto* bt = b->AddComponent<Toucher>();
  w.Step();
  EXPECT_EQ(at->enters, 1);
  EXPECT_EQ(bt->enters, 0);
  weapon->transform.localPosition = {3, 0, 0};  // leaves a as it meets b
  w.Step();
  EXPECT_EQ(at->enters, 1);
  EXPECT_EQ(bt->enters, 1);
  weapon->transform.localPosition = {-3, 0, 0};  // and back
  w.Step();
  EXPECT_EQ(at->enters, 2);
  EXPECT_EQ(bt->enters, 1);
  early->transform.localPosition = {-3, 0, 0};
  ec->SetEnabled(true);
  w.Step(3);
  EXPECT_EQ(et->enters, 1);
  EXPECT_EQ(at->enters, 2);
  EXPECT_EQ(w.scene().triggerContacts.size(), 2u);
}

// Near the edge of touching the contact pass must agree with the exact shape test for every
// pairing, scaled (negatively too) and offset.
TEST_F(PartsTest, ContactPassAgreesWithTheExactTestAtEveryDistance) {
  using Make = pf::Collider* (*)(pf::GameObject*);
  struct Shape {
    const char* name;
    Make make;
  };
  const Shape shapes3D[] = {
      {"sphere", [](pf::GameObject* o) -> pf::Collider* { auto* c = o->AddComponent<pf::SphereCollider>(); c->radius = 0.4f; return c; }},
      {"box", [](pf::GameObject* o) -> pf::Collider* { auto* c = o->AddComponent<pf::BoxCollider>(); c->size = {1.5f, 0.5f, 0.8f}; c->center = {0.2f, 0, 0}; return c; }},
  };
  const Shape shapes2D[] = {
      {"circle", [](pf::GameObject* o) -> pf::Collider* { auto* c = o->AddComponent<pf::CircleCollider2D>(); c->radius = 0.3f; return c; }},
      {"box2d", [](pf::GameObject* o) -> pf::Collider* { auto* c = o->AddComponent<pf::BoxCollider2D>(); c->size = {0.6f, 1.7f}; return c; }},
  };
  auto check = [&](const Shape& sa, const Shape& sb) {
    int touching = 0, apart = 0;
    for (float d = 0; d < 2.5f; d += 0.01f) {
      auto* parent = Obj("parent", {0.1f, -0.2f, 0});
      parent->transform.localScale = {-1.3f, 0.7f, 1.1f};
      auto* oa = Obj("a", {}, parent);
      auto* ob = Obj("b", {d, d * 0.6f, d * 0.3f});
      pf::Collider* a = sa.make(oa);
      pf::Collider* b = sb.make(ob);
      a->isTrigger = true;
      w.Step();
      const bool exact = a->Overlaps(*b);
      const auto& contacts = w.scene().triggerContacts;
      EXPECT_EQ(std::ranges::count(contacts, std::pair<const pf::Collider*, const pf::Collider*>{a, b}) +
                    std::ranges::count(contacts, std::pair<const pf::Collider*, const pf::Collider*>{b, a}),
                exact ? 1 : 0)
          << sa.name << " and " << sb.name << " at " << d;
      (exact ? touching : apart)++;
      parent->Destroy();
      ob->Destroy();
      w.Step();
    }
    EXPECT_GT(touching, 0) << sa.name << " and " << sb.name;
    EXPECT_GT(apart, 0) << sa.name << " and " << sb.name;
  };
  for (const auto* set : {shapes3D, shapes2D})
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) check(set[i], set[j]);
}

struct EventSink : pf::Component {
  std::vector<std::string> ops;
  bool OnMessage(std::string_view op) override {
    ops.emplace_back(op);
    return true;
  }
};

TEST_F(PartsTest, AnimatorTriggerPlaysClipFiresEventsMovesChildAndRebinds) {
  auto* hero = Obj("hero");
  auto* pivot = Obj("Pivot", {0.5f, 0, 0}, hero);
  auto* sink = hero->AddComponent<EventSink>();
  auto* anim = hero->AddComponent<pf::Animator>();
  pf::AnimationClip idle{"Idle", 1.0f, true, {}, {}};
  pf::AnimationClip swing{"Attack_0", 0.4f, false,
                          {{"Pivot", false, true, {{0, {}, 0}, {0.4f, {}, -90}}}},
                          {{0.2f, "AttackOn"}, {0.35f, "AttackOff"}}};
  anim->clips = {idle, swing};
  anim->defaultClip = "Idle";
  anim->triggerToClip = {{"Attack_0", "Attack_0"}};
  anim->SetSpeedParameter("AttackSpeed");
  anim->SetFloat("AttackSpeed", 2.0f);  // twice as fast: the clip takes 0.2 s
  w.Step();
  anim->SetTrigger("Attack_0");
  w.StepSeconds(0.1f);
  EXPECT_EQ(sink->ops, (std::vector<std::string>{"AttackOn"}));
  EXPECT_LT(pivot->transform.localRotation, -40.0f);
  w.StepSeconds(0.15f);
  EXPECT_EQ(sink->ops, (std::vector<std::string>{"AttackOn", "AttackOff"}));
  EXPECT_EQ(anim->currentClip(), "Idle");
  anim->SetTrigger("Attack_0");
  w.StepSeconds(0.05f);
  anim->Rebind();
  EXPECT_EQ(pivot->transform.localRotation, 0.0f);
  EXPECT_EQ(pivot->transform.localPosition, (pf::Vec3{0.5f, 0, 0}));
  EXPECT_EQ(anim->currentClip(), "Idle");
}

// Targets are kept between steps; a change of the tree (a target destroyed and made anew, moved
// under another parent, a second one of the name put first) must reach the next step.
TEST_F(PartsTest, AnimatorFollowsItsTrackTargetsThroughChangesOfTheTree) {
  auto* hero = Obj("hero");
  auto* other = Obj("other");
  auto* anim = hero->AddComponent<pf::Animator>();
  pf::AnimationClip spin{"Spin", 1.0f, true, {{"Arm/Hand", false, true, {{0, {}, 10}, {1, {}, 10}}}}, {}};
  anim->clips = {spin};
  anim->defaultClip = "Spin";
  auto* arm = Obj("Arm", {}, hero);
  auto* hand = Obj("Hand", {}, arm);
  anim->Play("Spin");
  w.Step();
  EXPECT_EQ(hand->transform.localRotation, 10.0f);

  hand->Destroy();  // destroyed: its path finds nothing until a new one is made
  w.Step();
  auto* hand2 = Obj("Hand", {}, arm);
  w.Step();
  EXPECT_EQ(hand2->transform.localRotation, 10.0f);

  hand2->SetParent(other);  // moved away: no longer on the path
  hand2->transform.localRotation = 0;
  w.Step();
  EXPECT_EQ(hand2->transform.localRotation, 0.0f);
  hand2->SetParent(arm);
  w.Step();
  EXPECT_EQ(hand2->transform.localRotation, 10.0f);

  // A second arm is found once it comes first among the siblings.
  auto* arm2 = Obj("Arm", {}, hero);
  auto* hand3 = Obj("Hand", {}, arm2);
  w.Step();
  EXPECT_EQ(hand3->transform.localRotation, 0.0f);
  arm->SetAsLastSibling();
  hand2->transform.localRotation = 0;
  w.Step();
  EXPECT_EQ(hand3->transform.localRotation, 10.0f);
  EXPECT_EQ(hand2->transform.localRotation, 0.0f);
}

// Sampling starts from the keys used at the step before; whatever way the time moves (forward
// a little, across several keys, round the loop, onto keys of one time) or the keys change under
// it, the pose is the one between the keys around the clip's time.
TEST_F(PartsTest, AnimatorSamplesTheKeysAroundTheClipTimeHoweverItMoves) {
  auto* hero = Obj("hero");
  auto* pivot = Obj("Pivot", {}, hero);
  auto* anim = hero->AddComponent<pf::Animator>();
  const std::vector<pf::Keyframe> keys{{0, {}, 0},      {0.1f, {}, 40},  {0.3f, {}, -20}, {0.3f, {}, 70},
                                       {0.55f, {}, 10}, {0.9f, {}, -35}, {1, {}, 5}};
  anim->clips = {{"Swing", 1.0f, true, {{"Pivot", false, true, keys}}, {}}};
  anim->defaultClip = "Swing";
  anim->SetSpeedParameter("Speed");
  anim->Play("Swing");
  auto expected = [](const std::vector<pf::Keyframe>& k, float t) {
    if (t <= k.front().time) return k.front().rotation;
    if (t >= k.back().time) return k.back().rotation;
    size_t i = 1;
    while (t > k[i].time) ++i;
    const float span = k[i].time - k[i - 1].time;
    const float f = span > 0 ? (t - k[i - 1].time) / span : 1.0f;
    return k[i - 1].rotation + (k[i].rotation - k[i - 1].rotation) * f;
  };
  const float speeds[] = {1, 1, 0.5f, 6, 1, 13.7f, 0, 2.2f, 1, 30, 0.25f, 1, 3, 1};
  for (int round = 0; round < 2; ++round) {
    for (float speed : speeds) {
      anim->SetFloat("Speed", speed);
      for (int i = 0; i < 5; ++i) {
        w.Step();
        const auto& now = anim->clips[0].tracks[0].keys;
        ASSERT_EQ(pivot->transform.localRotation, expected(now, anim->clipTime()))
            << "round " << round << ", speed " << speed << ", time " << anim->clipTime();
      }
    }
    // Fewer keys in the same track: the kept place may lie past the end.
    anim->clips[0].tracks[0].keys = {{0, {}, 0}, {0.5f, {}, 90}, {1, {}, 0}};
  }
}

// The scene lists the live colliders as they switch on and off; a switched-off one neither
// reports nor is found, and switched on again it reports a new contact.
TEST_F(PartsTest, CollidersSwitchedOffAndOnLeaveAndRejoinTheContactsAndQueries) {
  auto* weapon = Obj("weapon");
  auto* wc = weapon->AddComponent<pf::SphereCollider>();
  wc->isTrigger = true;
  auto* enemy = Obj("enemy", {0.2f, 0, 0});
  auto* ec = enemy->AddComponent<pf::BoxCollider>();
  auto* et = enemy->AddComponent<Toucher>();
  w.Step();
  EXPECT_EQ(et->enters, 1);
  ec->SetEnabled(false);
  w.Step();
  EXPECT_EQ(pf::Physics::OverlapSphere(w.scene(), {}, 1, ~0), (std::vector<pf::Collider*>{wc}));
  ec->SetEnabled(true);
  w.Step();
  EXPECT_EQ(et->enters, 2);
  enemy->SetActive(false);
  w.Step();
  enemy->SetActive(true);
  w.Step();
  EXPECT_EQ(et->enters, 3);
  EXPECT_EQ(pf::Physics::OverlapSphere(w.scene(), {}, 1, ~0), (std::vector<pf::Collider*>{wc, ec}));
  enemy->Destroy();
  w.Step();
  EXPECT_EQ(pf::Physics::OverlapSphere(w.scene(), {}, 1, ~0), (std::vector<pf::Collider*>{wc}));
  // Shapes of the two dimensions meet only in the plane (no endless asking back and forth).
  auto* flat = Obj("flat")->AddComponent<pf::BoxCollider2D>();
  auto* box = Obj("box", {0, 0, 5})->AddComponent<pf::BoxCollider>();
  EXPECT_TRUE(flat->Overlaps(*box));
  EXPECT_TRUE(box->Overlaps(*flat));
}

TEST_F(PartsTest, AudioSourceMuteKeepsTheLoopAndStopEndsIt) {
  auto* o = Obj("music");
  auto* src = o->AddComponent<pf::AudioSource>();
  auto clip = std::make_shared<pf::AudioClip>();
  clip->path = "Sound/Music";
  src->clip = clip;
  src->loop = true;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  src->SetMute(true);
  EXPECT_TRUE(src->isPlaying());
  src->PlayOneShot(clip);
  EXPECT_EQ(src->oneShots(), 1);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(PartsTest, MissingResourceNamesThePathAndPathsCannotClimbOut) {
  try {
    w.resources().LoadSprite("Enemy/NoSuchEnemy");
    FAIL() << "expected a ResourceError";
  } catch (const pf::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Enemy/NoSuchEnemy"), std::string::npos);
  }
  EXPECT_EQ(w.resources().TryLoadSprite("../../etc/passwd"), nullptr);
  EXPECT_FALSE(w.resources().Locate("/etc/passwd", {""}).has_value());
  EXPECT_NO_THROW(w.resources().LoadText("CMakeLists"));  // the source root is a resource root
}

TEST(ApplicationTest, LanguageComesFromTheEnvironmentUnlessOverridden) {
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* expected;
  } cases[] = {{"", "ko_KR.UTF-8", "ko"}, {"", "en_US.UTF-8", "en"}, {"ko_KR", "en_US", "ko"}, {"", "C", "en"},
               {"", "", "en"}};
  const char* savedAll = std::getenv("LC_ALL");
  const char* savedMsg = std::getenv("LC_MESSAGES");
  const char* savedLang = std::getenv("LANG");
  const char* savedList = std::getenv("LANGUAGE");
  std::string a = savedAll ? savedAll : "", m = savedMsg ? savedMsg : "", l = savedLang ? savedLang : "",
              list = savedList ? savedList : "";
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  for (auto& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(pf::Application::LanguageFromEnvironment(), c.expected) << c.lcAll << "/" << c.lang;
  }
  pf::Application app;
  app.OverrideLanguage("ko");
  EXPECT_EQ(app.systemLanguage(), "ko");
  savedAll ? setenv("LC_ALL", a.c_str(), 1) : unsetenv("LC_ALL");
  savedMsg ? setenv("LC_MESSAGES", m.c_str(), 1) : unsetenv("LC_MESSAGES");
  savedLang ? setenv("LANG", l.c_str(), 1) : unsetenv("LANG");
  savedList ? setenv("LANGUAGE", list.c_str(), 1) : unsetenv("LANGUAGE");
}

TEST(ApplicationTest, OpensOnlyWebAddressesAndNeverThroughAShell) {
  pf::Application app;
  std::vector<std::string> opened;
  app.urlOpener = [&](std::string_view u) {
    opened.emplace_back(u);
    return true;
  };
  EXPECT_TRUE(app.OpenURL("https://example.invalid/review?id=1;rm -rf ~"));
  EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(app.OpenURL("$(reboot)"));
  EXPECT_EQ(opened.size(), 1u);
}

TEST(LogTest, ControlCharactersAndBrokenUtf8AreWrittenOut) {
  const std::pair<std::string, std::string> cases[] = {
      {"gold 5000", "gold 5000"},
      {"골드 5A · ok", "골드 5A · ok"},
      {"\x1b[2J", "\\x1b[2J"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x7f", "\\x7f"},
      {"\xc2\x9b" "31m", "\\u{9b}31m"},  // the one-byte CSI in UTF-8
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xe3\x81", "\\xe3\\x81"},           // cut short
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(pf::EscapeControl(text), shown) << shown;
}

// The log keeps to its limit and one old file, whether it starts over the limit or grows past it.
TEST(LogTest, TheFileStaysBoundedWithOneOldFile) {
  namespace fs = std::filesystem;
  clockout::testing::TempDir dir("log");
  const fs::path file = dir.path / "state" / "clockout.log", old = dir.path / "state" / "clockout.log.1";
  constexpr std::uintmax_t kLimit = 4096;
  const std::string line(100, 'x');
  ASSERT_TRUE(pf::log::OpenFile(file, kLimit));
  for (int i = 0; i < 200; ++i) pf::log::Info("{} {}", i, line);
  pf::log::CloseFile();
  EXPECT_LT(fs::file_size(file), kLimit);
  EXPECT_LT(fs::file_size(old), kLimit + 200);
  EXPECT_GT(fs::file_size(old), kLimit - 200) << "the old file holds the lines before";
  const std::string both = clockout::testing::ReadFile(old) + clockout::testing::ReadFile(file);
  EXPECT_LT(both.find("] 198 x"), both.find("] 199 x")) << "the newest lines, in order";
  EXPECT_FALSE(fs::exists(dir.path / "state" / "clockout.log.2"));
  // A log left over its limit by an earlier run (or another program) is moved aside at the open.
  {
    std::ofstream(file, std::ios::app) << std::string(kLimit, 'y') << '\n';
  }
  ASSERT_TRUE(pf::log::OpenFile(file, kLimit));
  pf::log::Info("new run");
  pf::log::CloseFile();
  EXPECT_EQ(clockout::testing::ReadFile(file).find('y'), std::string::npos);
  EXPECT_NE(clockout::testing::ReadFile(file).find("new run"), std::string::npos);
  EXPECT_NE(clockout::testing::ReadFile(old).find(std::string(100, 'y')), std::string::npos);
}

// The opener is started without a shell, the address as its one argument, and reaped by the game
// once it exits: no zombie is left behind.
TEST(ApplicationTest, TheOpenerGetsTheAddressVerbatimAndIsReaped) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("clockout-opener-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << (dir / "args").string() << "\"\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);
  pf::Application app;
  const std::string url = "https://example.invalid/review?id=1;rm -rf ~&x=$(reboot)";
  EXPECT_TRUE(app.OpenURL(url));
  setenv("PATH", saved.c_str(), 1);
  // Reaped by the game: once the opener has run, no exited child of ours is left waiting (looked
  // at in /proc, so this test reaps nothing itself and cannot race the game for the child).
  auto zombies = [] {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
      std::ifstream stat(e.path() / "stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      char state = 0;
      long ppid = 0;
      rest >> state >> ppid;
      n += state == 'Z' && ppid == static_cast<long>(getpid());
    }
    return n;
  };
  bool reaped = false;
  for (int i = 0; i < 400 && !reaped; ++i) {
    reaped = fs::exists(dir / "args") && zombies() == 0;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(reaped) << "the opener was left for someone else to reap";
  std::ifstream args(dir / "args");
  std::string got((std::istreambuf_iterator<char>(args)), {});
  EXPECT_EQ(got, "1|" + url);
  fs::remove_all(dir);
}

class AdsTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    pf::ads::settings() = {};
    pf::ads::settings().adSeconds = 1.0f;
    pf::ads::VideoService::Reset();
  }
};

TEST_F(AdsTest, PrimaryAdRewardsOnlyWhenWatchedToTheEnd) {
  pf::ads::RewardedAd ad("unit");
  int rewards = 0;
  ad.onUserEarnedReward = [&] { ++rewards; };
  ad.Load();
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show();
  EXPECT_FALSE(ad.IsLoaded());
  w.Step();
  ASSERT_TRUE(w.Click("AdCloseButton"));  // closed early
  w.Step();
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(pf::ads::OverlayShowing());
  ad.Load();
  ad.Show();
  w.StepSeconds(1.1f);
  w.Click("AdCloseButton");
  w.Step();
  EXPECT_EQ(rewards, 1);
  pf::ads::settings().primaryLoaded = false;
  ad.Load();
  EXPECT_FALSE(ad.IsLoaded());
}

struct VideoListener : pf::ads::LoadListener, pf::ads::ShowListener {
  std::vector<std::string> events;
  void OnAdLoaded(const std::string& id) override { events.push_back("loaded " + id); }
  void OnAdFailedToLoad(const std::string& id, pf::ads::LoadError e, const std::string&) override {
    events.push_back("loadfail " + id + " " + pf::ads::Name(e));
  }
  void OnShowComplete(const std::string& id, pf::ads::ShowCompletionState s) override {
    events.push_back("complete " + id + (s == pf::ads::ShowCompletionState::Completed ? " completed" : " skipped"));
  }
  void OnShowFailure(const std::string& id, pf::ads::ShowError e, const std::string&) override {
    events.push_back("showfail " + id + " " + pf::ads::Name(e));
  }
};

TEST_F(AdsTest, SecondServiceReportsLoadShowCompletionAndFailures) {
  VideoListener l;
  pf::ads::VideoService::Show("Rewarded", &l);  // before initialisation
  pf::ads::VideoService::Initialize("game", true, nullptr);
  pf::ads::VideoService::Load("Rewarded", &l);
  pf::ads::VideoService::Show("Rewarded", &l);
  pf::ads::VideoService::Show("Rewarded", &l);  // one at a time
  w.StepSeconds(1.2f);
  w.Click("AdCloseButton");
  w.Step();
  pf::ads::settings().secondLoaded = false;
  pf::ads::VideoService::Load("Rewarded", &l);
  EXPECT_EQ(l.events, (std::vector<std::string>{"showfail Rewarded NOT_INITIALIZED", "loaded Rewarded",
                                                "showfail Rewarded ALREADY_SHOWING", "complete Rewarded completed",
                                                "loadfail Rewarded NO_FILL"}));
}

}  // namespace
