#pragma once
// A scene owns its objects. Each scene is made anew by its builder; nothing survives a load
// except what lives in the store.
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modal.h"
#include "platform/object.h"
#include "platform/time.h"

namespace pf {

class Engine;
class TweenSystem;
class Collider;
class Animator;
class Canvas;
class Selectable;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A fresh tree from the template; lifecycle calls run once the whole tree is built.
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

  // First object with that name, in creation order. Find skips objects not active in the
  // hierarchy, as the game's own lookups expect.
  GameObject* Find(std::string_view name) const;
  GameObject* FindIncludingInactive(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) out.push_back(t);
    }
    return out;
  }
  std::vector<GameObject*> Roots() const;
  // Every live object in creation order.
  std::vector<GameObject*> Objects() const;
  size_t objectCount() const { return objects_.size(); }
  // Changes with the tree: objects made, moved to another parent or place among their siblings,
  // destroyed, components added. What is found by path, and what the draw order is made of, stay
  // as found until it changes. Unique across scenes: a new scene never matches an old one's.
  // (A rename is no change: names are given as objects are built.)
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // While building (scene load, Instantiate), Awake/OnEnable wait until EndBuild.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  TweenSystem& tweens() { return *tweens_; }
  ModalStack& modals() { return modals_; }
  const ModalStack& modals() const { return modals_; }
  // Kept as components come and go, so per-frame passes need not scan every component.
  // The live colliders (active and enabled), in creation order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // The live animators, in creation order; the count of edits changes with the list.
  const std::vector<Animator*>& animators() const { return animators_; }
  uint64_t animatorEdits() const { return animatorEdits_; }
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  const std::vector<Selectable*>& selectables() const { return selectables_; }
  // Collider pairs touching after the last contact pass, in the order met (owned by the physics pass).
  std::vector<std::pair<const Collider*, const Collider*>> triggerContacts;

  // Frame phases, driven by Engine::Frame. Most frames have no start, routine, delayed call or
  // destroyed object due: those phases look at that first, where the frame can inline it.
  void DeliverStarts() {
    if (!startQueue_.empty()) DeliverQueuedStarts();
  }
  void RunUpdates();
  void RunRoutines() {
    if (routinesChanged_ || Time::timeD + kTimeEpsilon >= nextGameWake_ ||
        Time::unscaledTimeD + kTimeEpsilon >= nextRealWake_ || Time::timeD + kTimeEpsilon >= nextInvokeAt_)
      RunDueRoutines();
  }
  void FlushDestroyed() {
    if (haveDestroyed_) FlushDestroyedNow();
  }
  // Waits and delayed calls fall due this close to their time.
  static constexpr double kTimeEpsilon = 1e-5;
  void NotifyPause(bool paused);
  // Every live component in creation order (a snapshot; safe to change the scene while walking).
  std::vector<Component*> ComponentsSnapshot() const;

  // Lifecycle plumbing for GameObject/Component.
  void OnAttached(Component* c);
  void RefreshSubtree(GameObject* root);
  void Refresh(Component* c);
  RoutineId StartRoutine(Component* owner, Routine r);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component* owner);
  void AddInvoke(Component* owner, std::function<void()> fn, float seconds);
  void CancelInvokes(Component* owner);
  bool HasInvokes(const Component* owner) const;
  void MarkDestroyed(GameObject* o);
  size_t runningRoutines() const;

 private:
  friend class GameObject;
  void HierarchyChanged();
  void DeliverQueuedStarts();
  void RunDueRoutines();
  void FlushDestroyedNow();
  struct Running {
    RoutineId id;
    Component* owner;
    Routine::Handle h;
    // Its wait, copied from the routine's frame when it suspends: the pass over the routines
    // reads this list alone.
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    uint64_t frameAwaited = 0;
    // The pass skips the routine while the game clock (plus tolerance) is below this: its wake
    // for a wait in game seconds, infinity once it ended, minus infinity for any other wait.
    double skipBelow = -std::numeric_limits<double>::infinity();
  };
  struct Delayed {
    Component* owner;
    double at;
    uint64_t seq;
    std::function<void()> fn;
    uint64_t frame = 0;
  };
  bool Resume(Running& r);  // false when it finished or failed
  void Step(Running r, size_t at);  // `at`: where r stands in routines_ (appends do not move it)
  void Stop(Running& r);
  bool Executing(RoutineId id) const;
  // `game` and `real`: the clocks plus the wake tolerance, taken once per pass.
  static bool Due(const Running& r, double game, double real);
  void SetLive(Component* c, bool live);
  // `active`, when given, is the object's activeInHierarchy as long as activityEdits_ == edits.
  void Refresh(Component* c, const bool* active, uint64_t edits);

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; null slots swept
  // Live, started components whose class overrides Update, in creation order; edits counts its
  // changes.
  std::vector<Component*> updaters_;
  uint64_t updaterEdits_ = 0;
  std::vector<Component*> startQueue_;  // live and not yet started: a min-heap on creation order
  std::vector<Component*> pendingLifecycle_;
  std::vector<Component*> refreshing_;
  int lifecyclePasses_ = 0;     // passes refreshing a list of components, running now
  uint64_t activityEdits_ = 0;  // changes of any object's activeSelf, parent or destroyed flag
  std::vector<Collider*> colliders_;
  std::vector<Animator*> animators_;
  uint64_t animatorEdits_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<Selectable*> selectables_;
  std::vector<Running> routines_;
  // The earliest wake among the routines' waits; a new routine, or one waiting a frame, has
  // the next pass look at every routine.
  double nextGameWake_ = 0, nextRealWake_ = 0;
  bool routinesChanged_ = true;
  bool routinesEnded_ = false;  // some entry of routines_ has no handle left: swept by the next pass
  double nextInvokeAt_ = std::numeric_limits<double>::infinity();  // the earliest delayed call
  std::vector<Delayed> invokes_;
  std::vector<Delayed> dueInvokes_;  // the calls due in a pass, kept for its capacity
  std::unique_ptr<TweenSystem> tweens_;
  ModalStack modals_;
  uint64_t hierarchyVersion_ = 0;
  uint64_t nextOrder_ = 1;
  uint64_t nextObject_ = 1;
  RoutineId nextRoutine_ = 1;
  uint64_t nextInvoke_ = 1;
  int buildDepth_ = 0;
  bool haveDestroyed_ = false;
  bool tearingDown_ = false;
  std::vector<RoutineId> executing_;           // resumed and not yet suspended, innermost last
  std::vector<RoutineId> stoppedWhileRunning_;
};

}  // namespace pf
