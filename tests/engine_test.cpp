// Lifecycle, frame order, routines, delayed calls and scene loading of the engine core.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/world.h"
#include "platform/tween.h"
#include "platform/time.h"

namespace {

using pf::headless::World;

// Sink shared by the probes of the running test. SetUp points it at the fixture's own log and
// TearDown resets it to null, so it never refers to a log that has gone.
std::vector<std::string>* g_log = nullptr;
// Without a current test log the note is dropped, so a hook that runs after TearDown, while the
// fixture's members are being destroyed, writes nowhere.
void Note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

class Probe : public pf::Component {
 public:
  std::string id = "p";
  void Awake() override { Note(id + ".Awake"); }
  void OnEnable() override { Note(id + ".OnEnable"); }
  void OnDisable() override { Note(id + ".OnDisable"); }
  void Start() override { Note(id + ".Start"); }
  void Update() override { Note(id + ".Update"); }
  void OnDestroy() override { Note(id + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(id + (p ? ".Pause" : ".Resume")); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    w.engine().RegisterScene("Empty", [](pf::Scene&) {});
    w.engine().LoadSceneNow("Empty");
  }
  void TearDown() override { g_log = nullptr; }
  // An active object wakes its probe inside AddComponent, before id is set, so those first notes
  // carry the default "p". Tests that compare the log after making an active probe this way clear
  // it first; a probe on an inactive object already has its name when it wakes.
  Probe* Make(const std::string& id, pf::GameObject* parent = nullptr, bool active = true) {
    auto* o = w.scene().CreateObject(id, parent);
    o->SetActive(active);
    auto* p = o->AddComponent<Probe>();
    p->id = id;
    return p;
  }
  // Declared before the world, so it is destroyed after it.
  std::vector<std::string> log;
  World w;
};

// Adding the component to an inactive object logs nothing. The first activation brings Awake and
// OnEnable together; later switches bring only the OnDisable and OnEnable pair.
TEST_F(EngineTest, InactiveObjectIsAwakenedOnlyWhenFirstShown) {
  Probe* p = Make("a", nullptr, false);
  EXPECT_TRUE(log.empty());
  p->gameObject->SetActive(true);
  p->gameObject->SetActive(false);
  p->gameObject->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

// The off and on between the two frames must not queue a second Start: the second frame logs only
// a.Update after the switch notes.
TEST_F(EngineTest, StartRunsOnceBeforeFirstUpdateEvenAcrossReactivation) {
  Probe* p = Make("a");
  log.clear();
  w.Step();
  p->gameObject->SetActive(false);
  p->gameObject->SetActive(true);
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update"}));
}

// Switching the parent off runs the child's OnDisable too, yet leaves the child's own flag alone:
// activeSelf stays true while activeInHierarchy turns false. That is why switching the parent on
// again is enough to bring the child back.
TEST_F(EngineTest, ParentDeactivationReachesChildrenAndDisabledComponentSkipsUpdate) {
  Probe* parent = Make("parent");
  Probe* child = Make("child", parent->gameObject);
  w.Step();
  log.clear();
  parent->gameObject->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  EXPECT_FALSE(child->gameObject->activeInHierarchy());
  EXPECT_TRUE(child->gameObject->activeSelf());
  parent->gameObject->SetActive(true);
  // Here only the component is off, its object stays active, and that alone must keep child.Update
  // out of the frame.
  child->SetEnabled(false);
  log.clear();
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent.Update"}));
}

// Handlers run while a branch is switched on: what they switch is what the rest of the branch
// sees, and a child off for itself is left as it is until it is shown.
TEST_F(EngineTest, SwitchingABranchFollowsWhatItsHandlersSwitch) {
  struct Hook : Probe {
    std::function<void()> onEnable;
    void OnEnable() override {
      Probe::OnEnable();
      // The handler is emptied before it is called, so it acts on the first enabling only. The
      // second activation of root below would otherwise switch the branch off again.
      if (auto f = std::exchange(onEnable, nullptr)) f();
    }
  };
  pf::GameObject* root = w.scene().CreateObject("root");
  root->SetActive(false);
  auto* first = w.scene().CreateObject("first", root)->AddComponent<Hook>();
  first->id = "first";
  Make("second", root);
  Probe* hidden = Make("hidden", root, false);
  // Root goes off while its own activation is still walking the children. First has been enabled,
  // so it gets OnDisable at once; second has not been reached and must not wake, since its parent
  // is off by then.
  first->onEnable = [root] { root->SetActive(false); };
  root->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"first.Awake", "first.OnEnable", "first.OnDisable"}));
  log.clear();
  // This time nothing interferes: first has already had its Awake and gets only OnEnable, while
  // second wakes for the first time. Hidden stays silent because its own flag is off.
  root->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"first.OnEnable", "second.Awake", "second.OnEnable"}));
  log.clear();
  hidden->gameObject->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(EngineTest, SceneBuildWiresFieldsBeforeAwake) {
  struct Reader : pf::Component {
    int value = 0;
    // Three outcomes can be told apart: -1 means Awake never ran, 0 means it ran before the
    // builder set the field, and 7 means it ran afterwards.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Reader* r = nullptr;
  w.engine().RegisterScene("Wired", [&](pf::Scene& s) {
    r = s.CreateObject("r")->AddComponent<Reader>();
    r->value = 7;  // a scene file sets fields before anything wakes
  });
  w.engine().LoadSceneNow("Wired");
  EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(EngineTest, InstantiateMakesAFreshTreeEveryTime) {
  struct Counter : pf::Component {
    int hits = 0;
  };
  // The builder function runs anew for each Instantiate, so nothing is copied from an earlier
  // instance: the 5 hits given to a do not show up in b.
  pf::Prefab prefab{"Coin", [](pf::GameObject& root) {
                      root.AddComponent<Counter>();
                      root.scene().CreateObject("Shine", &root)->transform.localPosition = {1, 0, 0};
                    }};
  auto* parent = w.scene().CreateObject("Root");
  parent->transform.localPosition = {2, 3, 0};
  auto* a = w.scene().Instantiate(prefab, parent);
  a->GetComponent<Counter>()->hits = 5;
  auto* b = w.scene().Instantiate(prefab, parent);
  EXPECT_EQ(b->GetComponent<Counter>()->hits, 0);
  ASSERT_NE(b->FindChild("Shine"), nullptr);
  // World position adds up along the chain: Root at (2, 3, 0), the coin at its origin, Shine at
  // (1, 0, 0), giving (3, 3, 0).
  EXPECT_EQ(b->FindChild("Shine")->transform.position(), (pf::Vec3{3, 3, 0}));
  EXPECT_EQ(parent->children().size(), 2u);
}

class Waiter : public pf::Component {
 public:
  std::vector<double> wakes;
  float wait = 0.2f;
  // The loop has no exit of its own; it ends only when something stops the routine, here the
  // deactivation of its object.
  pf::Routine Loop() {
    for (;;) {
      co_await pf::WaitSeconds{wait};
      wakes.push_back(pf::Time::timeD);
    }
  }
};

// The routine starts at 0.5 s, so the first wake is due at 0.5 + 0.2 = 0.7 s. After 0.05 s more
// nothing has happened, and after another 0.15 s the wait is complete.
TEST_F(EngineTest, WaitCountsFromTheAwaitAndStopsWithItsObject) {
  auto* wt = w.scene().CreateObject("w")->AddComponent<Waiter>();
  w.StepSeconds(0.5f);  // the wait starts only when the routine starts
  wt->StartCoroutine(wt->Loop());
  w.StepSeconds(0.05f);
  EXPECT_TRUE(wt->wakes.empty());
  w.StepSeconds(0.15f);
  ASSERT_EQ(wt->wakes.size(), 1u);
  EXPECT_NEAR(wt->wakes[0], 0.7, 1e-4);
  // Switching the object off ends the routine for good. Switching it on again does not revive it,
  // so a whole further second, room for five waits, adds no wake.
  wt->gameObject->SetActive(false);
  wt->gameObject->SetActive(true);
  w.StepSeconds(1.0f);
  EXPECT_EQ(wt->wakes.size(), 1u);
  EXPECT_EQ(w.scene().runningRoutines(), 0u);
}

// The body runs inside StartCoroutine and records frame 1. NextFrame resumes it in frame 2, and a
// wait of zero seconds still gives up the frame, so the last record is 3.
TEST_F(EngineTest, RoutineRunsAtOnceUntilItsFirstWaitAndNextFrameResumesNextFrame) {
  struct R : pf::Component {
    std::vector<uint64_t> frames;
    pf::Routine Go() {
      frames.push_back(pf::Time::frameCount);
      co_await pf::NextFrame{};
      frames.push_back(pf::Time::frameCount);
      co_await pf::WaitSeconds{0};
      frames.push_back(pf::Time::frameCount);
    }
  };
  auto* r = w.scene().CreateObject("r")->AddComponent<R>();
  w.Step();
  r->StartCoroutine(r->Go());
  ASSERT_EQ(r->frames.size(), 1u);
  w.Step(3);
  EXPECT_EQ(r->frames, (std::vector<uint64_t>{1, 2, 3}));
}

// A routine that ends itself — by stopping its owner's routines, by its own id, or by hiding its
// object — ends at that wait and is never resumed, without tearing down a running coroutine.
TEST_F(EngineTest, RoutineStoppingItselfEndsCleanly) {
  // The first step runs inside StartCoroutine, before its return value has been stored in id.
  // Stopping at the second step means that StopCoroutine gets the real id.
  struct SelfStopper : pf::Component {
    int how = 0;
    int steps = 0;
    pf::RoutineId id = 0;
    pf::Routine Go() {
      for (;;) {
        ++steps;
        if (steps == 2) {
          if (how == 0) StopAllCoroutines();
          if (how == 1) StopCoroutine(id);
          if (how == 2) gameObject->SetActive(false);
        }
        // Each way of stopping returns to the running body, which carries on to this wait and goes
        // no further.
        co_await pf::NextFrame{};
      }
    }
  };
  for (int how = 0; how < 3; ++how) {
    auto* c = w.scene().CreateObject("stopper")->AddComponent<SelfStopper>();
    c->how = how;
    c->id = c->StartCoroutine(c->Go());
    // One step at the start and one for each of five frames would make 6 if the routine were not
    // stopped; the expected 2 shows that it ended at the step that stopped it.
    w.Step(5);
    EXPECT_EQ(c->steps, 2) << "how " << how;
    EXPECT_EQ(w.scene().runningRoutines(), 0u) << "how " << how;
    c->gameObject->Destroy();
    w.Step();
  }
}

// The call is due at 0.2 s: at 0.05 s it is still pending, at 0.21 s it has fired once. The second
// call is cancelled before its 0.1 s are up, so the count stays at 1.
TEST_F(EngineTest, InvokeFiresAfterItsDelayNotBefore) {
  Probe* p = Make("a");
  int calls = 0;
  p->Invoke([&] { ++calls; }, 0.2f);
  w.StepSeconds(0.05f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(p->IsInvoking());
  w.StepSeconds(0.16f);
  EXPECT_EQ(calls, 1);
  p->Invoke([&] { ++calls; }, 0.1f);
  p->CancelInvoke();
  w.StepSeconds(0.5f);
  EXPECT_EQ(calls, 1);
}

// Records the phase each hook runs in, to check the frame order in one place.
class Phases : public pf::Component {
 public:
  std::vector<std::string> seen;
  // Frame 1 only starts the routine, whose NextFrame puts its note into frame 2. Frame 2 adds a
  // tween of zero length, which ends in the same frame, and asks for a scene load, so all the
  // phases leave their mark in one frame.
  void Update() override {
    seen.push_back("update");
    if (++frames == 1) {
      StartCoroutine(R());
    } else if (frames == 2) {
      scene().tweens().Move(gameObject, {1, 0, 0}, 0.0f, pf::Ease::Linear, [this] { seen.push_back("tween"); });
      pf::Engine::Get().LoadScene("Empty");
    }
  }
  pf::Routine R() {
    co_await pf::NextFrame{};
    seen.push_back("routine");
  }
  // The scene load destroys this component, so the record is copied out here, as the last act, for
  // the test to read afterwards.
  void OnDestroy() override { seen.push_back("unload"); if (out) *out = seen; }
  int frames = 0;
  std::vector<std::string>* out = nullptr;
};

TEST_F(EngineTest, FrameRunsUpdateThenRoutinesThenTweensThenTheSceneLoad) {
  auto* ph = w.scene().CreateObject("ph")->AddComponent<Phases>();
  std::vector<std::string> result;
  ph->out = &result;
  w.Step(2);  // frame 2: update, the routine's next frame, the tween's end, then the load
  EXPECT_EQ(result, (std::vector<std::string>{"update", "update", "routine", "tween", "unload"}));
}

// LoadScene only files the request: the same Thing is still found until the next Step. The builder
// then runs a second time, and an object count of 1 shows that the old Thing was replaced, not
// joined. The stored value outlives the change, and an unknown scene name throws.
TEST_F(EngineTest, SceneLoadIsDeferredMakesObjectsAnewAndLeavesTheStore) {
  int builds = 0;
  w.engine().RegisterScene("Counted", [&](pf::Scene& s) {
    ++builds;
    s.CreateObject("Thing");
  });
  w.engine().LoadSceneNow("Counted");
  w.store().SetInt("KeepMe", 42);
  pf::GameObject* before = w.scene().Find("Thing");
  w.engine().LoadScene("Counted");
  // Compared before the Step, since the load destroys the object that this pointer refers to.
  EXPECT_EQ(w.scene().Find("Thing"), before);  // not yet
  w.Step();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(w.scene().objectCount(), 1u);
  EXPECT_EQ(w.store().GetInt("KeepMe", 0), 42);
  EXPECT_THROW(w.engine().LoadSceneNow("Nope"), std::runtime_error);
}

// The parent finishes both of its hooks before the child's begin. Find stops seeing the object at
// once, but the object count drops to zero only after the next Step.
TEST_F(EngineTest, DestroyEndsLifecycleAtOnceAndFreesAtFrameEnd) {
  Probe* p = Make("a");
  Make("b", p->gameObject);
  w.Step();
  log.clear();
  p->gameObject->Destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_EQ(w.scene().Find("a"), nullptr);
  w.Step();
  EXPECT_EQ(w.scene().objectCount(), 0u);
}

TEST_F(EngineTest, PauseAndResumeReachActiveComponents) {
  Make("a");
  Make("off", nullptr, false);
  log.clear();
  w.engine().SetPaused(true);
  w.engine().SetPaused(true);  // a repeat is no change
  w.engine().SetPaused(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

// Leaf is on for itself, but its parent is off, and that is enough for Find to skip it. FindChild
// resolves a path relative to its object whether or not the objects on it are active.
TEST_F(EngineTest, FindSkipsInactiveObjectsAndChildPathsResolve) {
  auto* root = w.scene().CreateObject("Root");
  auto* mid = w.scene().CreateObject("Mid", root);
  w.scene().CreateObject("Leaf", mid);
  mid->SetActive(false);
  EXPECT_EQ(w.scene().Find("Leaf"), nullptr);
  EXPECT_NE(w.scene().FindIncludingInactive("Leaf"), nullptr);
  EXPECT_NE(root->FindChild("Mid/Leaf"), nullptr);
  EXPECT_EQ(root->FindChild("Mid/Nope"), nullptr);
}

// The failing component is created first, so its exception comes ahead of the probe's Update in
// the same pass. The probe must still get its turn.
TEST_F(EngineTest, AFailingUpdateIsLoggedAndTheFrameGoesOn) {
  struct Bad : pf::Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  w.scene().CreateObject("bad")->AddComponent<Bad>();
  Probe* p = Make("after");
  log.clear();
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"after.Start", "after.Update"}));
  (void)p;
}

TEST_F(EngineTest, WorldPositionFollowsParentScaleAndRotation) {
  auto* root = w.scene().CreateObject("Root");
  root->transform.localPosition = {1, 1, 0};
  root->transform.localScale = {2, 2, 1};
  root->transform.localRotation = 90;
  auto* child = w.scene().CreateObject("Child", root);
  child->transform.localPosition = {1, 0, 0};
  // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0), then
  // moved by (1, 1, 0) to (1, 3, 0).
  pf::Vec3 p = child->transform.position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);
  // Setting a world position has to undo the parent's transform: the origin corresponds to about
  // (-0.5, 0.5) in the child's local space.
  child->transform.SetPosition({0, 0, 0});
  EXPECT_NEAR(child->transform.position().x, 0, 1e-5);
  EXPECT_NEAR(child->transform.position().y, 0, 1e-5);
}


// --- The start queue and the update list ----------------------------------------------------

// A probe whose Start and Update can act on the scene.
class Hooked : public Probe {
 public:
  // Both run after the probe's own note, so whatever they cause in the scene follows that note in
  // the log.
  std::function<void()> onStart, onUpdate;
  void Start() override {
    Probe::Start();
    if (onStart) onStart();
  }
  void Update() override {
    Probe::Update();
    if (onUpdate) onUpdate();
  }
};

class Quiet : public pf::Component {};       // no Update of its own
class Inherits : public Hooked {};           // Update from a base between it and Component
// Checked at compile time. Inherits declares no Update itself, so the trait has to take a base
// class's override into account.
static_assert(!pf::kOverridesUpdate<Quiet>);
static_assert(pf::kOverridesUpdate<Hooked> && pf::kOverridesUpdate<Inherits>);

class UpdateListTest : public EngineTest {
 protected:
  // Waking is held back until EndBuild, so unlike with Make the first notes carry the right name.
  // Tests can therefore check the Awake of a probe made in mid-frame.
  Hooked* MakeHooked(const std::string& id, bool active = true) {
    w.scene().BeginBuild();  // names the probe before its Awake
    auto* o = w.scene().CreateObject(id);
    o->SetActive(active);
    auto* h = o->AddComponent<Hooked>();
    h->id = id;
    w.scene().EndBuild();
    return h;
  }
  // Returns the notes of one frame alone; those left by setting up or switching between frames are
  // cleared first.
  std::vector<std::string> Frame() {
    log.clear();
    w.Step();
    return log;
  }
};

TEST_F(UpdateListTest, StartsComeInCreationOrderWhateverOrderTheyWereShownIn) {
  Hooked* a = MakeHooked("a", false);
  MakeHooked("b");
  Hooked* c = MakeHooked("c");
  c->SetEnabled(false);
  a->gameObject->SetActive(true);  // ready after b, created before it
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
  // All starts come before all updates, so c.Start leads this frame although c is the last in
  // creation order and so updates last.
  c->SetEnabled(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"c.Start", "a.Update", "b.Update", "c.Update"}));
}

// Repeated switching before the first frame must not queue repeated starts: three frames give one
// Start and three Updates. The probe left disabled gets neither.
TEST_F(UpdateListTest, ToggledBeforeItsFirstFrameStartsOnceAndADisabledOneNever) {
  Hooked* a = MakeHooked("a");
  Hooked* never = MakeHooked("never");
  never->SetEnabled(false);
  for (int i = 0; i < 3; ++i) {
    a->SetEnabled(false);
    a->SetEnabled(true);
  }
  log.clear();
  w.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.Update", "a.Update"}));
}

TEST_F(UpdateListTest, ComponentsMadeDuringTheFrame) {
  Hooked* early = MakeHooked("early");
  early->SetEnabled(false);
  Hooked* a = MakeHooked("a");
  // The flag lives inside the stored lambda, which is mutable for that reason, and makes the
  // handler act once. The update handlers in these tests need this, as they are called every
  // frame.
  a->onStart = [&, done = false]() mutable {
    if (std::exchange(done, true)) return;
    MakeHooked("fromStart");  // created after a: starts in this pass
    early->SetEnabled(true);  // created before the one starting: next frame
  };
  // Early is enabled at once, but the start pass has already gone by its place in creation order.
  // Not yet started, it gets no Update in this frame either.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Start", "fromStart.Awake", "fromStart.OnEnable", "early.OnEnable",
                                               "fromStart.Start", "a.Update", "fromStart.Update"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"early.Start", "early.Update", "a.Update", "fromStart.Update"}));

  a->onUpdate = [&, done = false]() mutable {
    if (std::exchange(done, true)) return;
    MakeHooked("fromUpdate");  // first seen by the next frame's starts
  };
  // The new probe wakes in the middle of the update pass but has had no Start, so its first Update
  // waits for the next frame, behind its Start.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"early.Update", "a.Update", "fromUpdate.Awake", "fromUpdate.OnEnable",
                                               "fromStart.Update"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"fromUpdate.Start", "early.Update", "a.Update", "fromStart.Update",
                                               "fromUpdate.Update"}));
}

// Both changes hit entries that the running pass has yet to reach: b and c must be skipped in the
// very frame in which a switches them. When b returns it updates again without a second Start.
TEST_F(UpdateListTest, SwitchedOffOrDestroyedMidFrame) {
  Hooked* a = MakeHooked("a");
  Hooked* b = MakeHooked("b");
  Hooked* c = MakeHooked("c");
  w.Step();
  a->onUpdate = [&, done = false]() mutable {
    if (std::exchange(done, true)) return;
    b->SetEnabled(false);
    c->gameObject->Destroy();
  };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.OnDisable", "c.OnDisable", "c.OnDestroy"}));
  b->SetEnabled(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update"}));
}

// Gone is destroyed while it waits in the start queue, with a live entry behind it. The pass must
// skip it and still reach later.
TEST_F(UpdateListTest, DestroyedWhileWaitingToStartNeverStarts) {
  Hooked* a = MakeHooked("a");
  Hooked* gone = MakeHooked("gone");
  Hooked* later = MakeHooked("later");
  a->onStart = [&] { gone->gameObject->Destroy(); };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Start", "gone.OnDisable", "gone.OnDestroy", "later.Start", "a.Update",
                                               "later.Update"}));
  later->gameObject->Destroy();
  w.Step();  // its memory is gone; nothing may still point at it
  // A new probe goes through the queue and the list after the freed one. The handler on a, which
  // still refers to the destroyed probe, is not called again because a has already started.
  MakeHooked("next");
  EXPECT_EQ(Frame(), (std::vector<std::string>{"next.Start", "a.Update", "next.Update"}));
}

TEST_F(UpdateListTest, ReenabledDuringTheUpdatePassRunsIfItComesLater) {
  Hooked* a = MakeHooked("a");
  Hooked* b = MakeHooked("b");
  w.Step();
  b->SetEnabled(false);
  a->onUpdate = [&, done = false]() mutable {
    if (std::exchange(done, true)) return;
    b->SetEnabled(true);
  };
  // The pass is still at a when b comes back on, and b's place lies ahead, so it updates in the
  // same frame.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.OnEnable", "b.Update"}));

  b->onUpdate = [&, done = false]() mutable {  // off and on again within its own Update: once
    if (std::exchange(done, true)) return;
    b->SetEnabled(false);
    b->SetEnabled(true);
    a->SetEnabled(false);
    a->SetEnabled(true);  // came earlier: waits for the next frame
  };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update", "b.OnDisable", "b.OnEnable", "a.OnDisable",
                                               "a.OnEnable"}));
  // Both handlers are spent by now, so the frame shows the settled state: each probe is listed
  // once, in creation order, in spite of the switching.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update"}));
}

}  // namespace
