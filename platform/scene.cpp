#include "platform/scene.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>

#include "platform/engine.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace pf {
namespace {
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log::Error("{} of a component on '{}' failed: {}", hook, c->gameObject->name, e.what());
  } catch (...) {
    log::Error("{} of a component on '{}' failed", hook, c->gameObject->name);
  }
}

// Orders the start queue as a min-heap on creation order.
bool LaterCreated(const Component* a, const Component* b) { return a->order() > b->order(); }

// With `settled`, branches switched off for themselves (or destroyed) are left out: their
// components were off before the change and stay off after it.
void CollectSubtree(GameObject* o, std::vector<Component*>& out, bool settled) {
  for (auto& c : o->components()) out.push_back(c.get());
  for (GameObject* ch : o->children())
    if (!settled || (ch->activeSelf() && !ch->destroyed())) CollectSubtree(ch, out, settled);
}
}  // namespace

// Routine waits record when they were awaited; the scene resumes them from a later frame on.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
  wait = WaitKind::GameSeconds;
  wakeAt = Time::timeD + w.seconds;
  frameAwaited = Time::frameCount;
  return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = WaitKind::RealSeconds;
  wakeAt = Time::unscaledTimeD + w.seconds;
  frameAwaited = Time::frameCount;
  return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  frameAwaited = Time::frameCount;
  return {};
}

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), tweens_(std::make_unique<TweenSystem>()) {
  HierarchyChanged();
}

Scene::~Scene() {
  tearingDown_ = true;
  updaters_.clear();
  for (Component* c : components_) {
    if (!c) continue;
    if (c->live_) {
      c->live_ = false;
      Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (Component* c : components_)
    if (c && c->awakened_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  routines_.clear();
  invokes_.clear();
  tweens_.reset();
  objects_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* o = objects_.back().get();
  o->order_ = nextObject_++;
  HierarchyChanged();
  if (parent) o->SetParent(parent);
  return o;
}

GameObject* Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
  BeginBuild();
  GameObject* root = CreateObject(prefab.name, parent);
  if (prefab.build) {
    try {
      prefab.build(*root);
    } catch (...) {
      EndBuild();
      throw;
    }
  }
  EndBuild();
  return root;
}

namespace {
// Most names in a scene share their length with the one sought; the last character (digits,
// "Button"/"Text" suffixes) tells them apart before a full compare.
bool SameName(const std::string& a, std::string_view b) {
  return a.size() == b.size() && (b.empty() || (a.back() == b.back() && a.compare(b) == 0));
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (SameName(o->name, name) && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
  for (auto& o : objects_)
    if (SameName(o->name, name) && !o->destroyed()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->parent() && !o->destroyed()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroyed()) out.push_back(o.get());
  return out;
}

void Scene::HierarchyChanged() {
  static std::atomic<uint64_t> next{1};
  hierarchyVersion_ = next++;
}

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  std::vector<Component*> pending;
  pending.swap(pendingLifecycle_);
  ++lifecyclePasses_;
  for (Component* c : pending) Refresh(c);
  --lifecyclePasses_;
}

void Scene::OnAttached(Component* c) {
  HierarchyChanged();
  c->order_ = nextOrder_++;
  components_.push_back(c);
  c->collider_ = dynamic_cast<Collider*>(c) != nullptr;
  c->animator_ = dynamic_cast<Animator*>(c) != nullptr;
  if (auto* cv = dynamic_cast<Canvas*>(c)) canvases_.push_back(cv);
  if (auto* sel = dynamic_cast<Selectable*>(c)) selectables_.push_back(sel);
  Refresh(c);
}

// The subtree's components go on one list shared by nested calls (a handler that switches
// objects on or off): each call works on its own end of it and takes it off after.
// Outside any pass over lifecycle changes (and any build) every component already matches its
// object's state, so the walk may leave out branches that are off for themselves; each object
// it keeps is then exactly as active as the root, for as long as no object's state changes.
void Scene::RefreshSubtree(GameObject* root) {
  const size_t from = refreshing_.size();
  const bool settled = lifecyclePasses_ == 0 && buildDepth_ == 0;
  CollectSubtree(root, refreshing_, settled);
  const size_t to = refreshing_.size();
  const bool active = root->activeInHierarchy();
  const uint64_t edits = activityEdits_;
  ++lifecyclePasses_;
  for (size_t i = from; i < to; ++i) Refresh(refreshing_[i], settled ? &active : nullptr, edits);
  --lifecyclePasses_;
  refreshing_.resize(from);
}

void Scene::Refresh(Component* c) { Refresh(c, nullptr, 0); }

void Scene::Refresh(Component* c, const bool* active, uint64_t edits) {
  if (c->destroyed_ || tearingDown_) return;
  if (buildDepth_ > 0) {
    pendingLifecycle_.push_back(c);
    return;
  }
  GameObject* o = c->gameObject;
  auto activeNow = [&] { return active && activityEdits_ == edits ? *active : o->activeInHierarchy(); };
  if (!c->awakened_ && activeNow()) {
    c->awakened_ = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
  }
  bool want = c->awakened_ && c->enabled_ && !c->destroyed_ && activeNow();
  if (want && !c->live_) {
    SetLive(c, true);
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
      std::push_heap(startQueue_.begin(), startQueue_.end(), LaterCreated);
    }
    Guarded(c, "OnEnable", [&] { c->OnEnable(); });
  } else if (!want && c->live_) {
    SetLive(c, false);
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    if (!activeNow()) StopRoutines(c);
  }
}

std::vector<Component*> Scene::ComponentsSnapshot() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (Component* c : components_)
    if (c && !c->destroyed_) out.push_back(c);
  return out;
}

namespace {
// Adds to or removes from a list kept in creation order. Out of line: SetLive, on the way of
// every switch on or off, stays small enough to inline.
template <class T>
[[gnu::noinline]] void KeepListed(std::vector<T*>& list, T* c, bool listed) {
  auto at = std::lower_bound(list.begin(), list.end(), c->order(),
                             [](const T* x, uint64_t order) { return x->order() < order; });
  if (listed) list.insert(at, c);
  else if (at != list.end() && *at == c) list.erase(at);
}
}  // namespace

// Starts come in creation order, as if one pass walked every component: one that becomes ready
// during the pass starts in it when it was created after the one starting now, else next frame.
void Scene::DeliverQueuedStarts() {
  std::vector<Component*> later;
  uint64_t cursor = 0;
  while (!startQueue_.empty()) {
    std::pop_heap(startQueue_.begin(), startQueue_.end(), LaterCreated);
    Component* c = startQueue_.back();
    startQueue_.pop_back();
    if (!c->live_ || c->started_) {  // switched off again (or destroyed): queued anew when live
      c->startQueued_ = false;
      continue;
    }
    if (c->order_ <= cursor) {
      later.push_back(c);
      continue;
    }
    cursor = c->order_;
    c->startQueued_ = false;
    c->started_ = true;
    if (c->updates_) {  // updated from now on
      KeepListed(updaters_, c, true);
      ++updaterEdits_;
    }
    Guarded(c, "Start", [&] { c->Start(); });
  }
  for (Component* c : later) {
    startQueue_.push_back(c);
    std::push_heap(startQueue_.begin(), startQueue_.end(), LaterCreated);
  }
}

// Keeps the update list to the live and started components that have an Update, and the
// colliders' and animators' lists to the live ones.
void Scene::SetLive(Component* c, bool live) {
  c->live_ = live;
  if (c->collider_) KeepListed(colliders_, static_cast<Collider*>(c), live);
  if (c->animator_) {
    KeepListed(animators_, static_cast<Animator*>(c), live);
    ++animatorEdits_;
  }
  if (!c->updates_ || !c->started_) return;  // listed as it starts
  KeepListed(updaters_, c, live);
  ++updaterEdits_;
}

// Creation order, as one pass over every component would go: one switched on during the pass
// runs in it when it comes after the one running now; one made during the pass has not started.
void Scene::RunUpdates() {
  uint64_t seen = updaterEdits_;
  // The list changes only with its count of edits: until then it is read where it stands.
  Component* const* list = updaters_.data();
  size_t n = updaters_.size();
  for (size_t i = 0; i < n;) {
    Component* c = list[i++];
    Guarded(c, "Update", [&] { c->Update(); });
    if (seen != updaterEdits_) {
      seen = updaterEdits_;
      const uint64_t cursor = c->order_;  // c may be off the list now, but is not yet freed
      list = updaters_.data();
      n = updaters_.size();
      i = std::upper_bound(updaters_.begin(), updaters_.end(), cursor,
                           [](uint64_t order, const Component* x) { return order < x->order_; }) -
          updaters_.begin();
    }
  }
}

RoutineId Scene::StartRoutine(Component* owner, Routine r) {
  if (!owner->gameObject->activeInHierarchy()) {
    log::Warn("routine not started: '{}' is inactive", owner->gameObject->name);
    return 0;
  }
  Routine::Handle h = r.Release();
  if (!h) return 0;
  RoutineId id = nextRoutine_++;
  owner->hadRoutines_ = true;
  routines_.push_back({id, owner, h});
  routinesChanged_ = true;
  // Runs until its first wait now, as the caller expects.
  Step({id, owner, h}, routines_.size() - 1);
  return id;
}

// Resumes one routine. A routine stopped while it runs (by itself, or by what it calls) is
// destroyed only once it has suspended again.
void Scene::Step(Running r, size_t at) {
  executing_.push_back(r.id);
  bool alive = Resume(r);
  executing_.pop_back();
  bool stopped = !stoppedWhileRunning_.empty() && std::erase(stoppedWhileRunning_, r.id) > 0;
  Running* entry = nullptr;
  if (at < routines_.size() && routines_[at].id == r.id) {
    entry = &routines_[at];
  } else {  // ids rise as routines start, so the list is in their order
    auto it = std::lower_bound(routines_.begin(), routines_.end(), r.id,
                               [](const Running& x, RoutineId id) { return x.id < id; });
    if (it != routines_.end() && it->id == r.id) entry = &*it;
  }
  if (alive && !stopped) {
    if (entry) {
      const auto& p = r.h.promise();
      entry->wait = p.wait;
      entry->wakeAt = p.wakeAt;
      entry->frameAwaited = p.frameAwaited;
      entry->skipBelow = p.wait == WaitKind::GameSeconds ? p.wakeAt : -std::numeric_limits<double>::infinity();
    }
    return;
  }
  r.h.destroy();
  if (entry) {
    entry->h = {};
    entry->skipBelow = std::numeric_limits<double>::infinity();
  }
  routinesEnded_ = true;
}

bool Scene::Executing(RoutineId id) const {
  return std::find(executing_.begin(), executing_.end(), id) != executing_.end();
}

bool Scene::Resume(Running& r) {
  auto& p = r.h.promise();
  p.wait = WaitKind::None;
  r.h.resume();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      log::Error("routine on '{}' failed: {}", r.owner->gameObject->name, e.what());
    } catch (...) {
      log::Error("routine on '{}' failed", r.owner->gameObject->name);
    }
    return false;
  }
  return !r.h.done();
}

inline bool Scene::Due(const Running& r, double game, double real) {
  if (r.wait == WaitKind::GameSeconds) return game >= r.wakeAt && Time::frameCount > r.frameAwaited;
  if (r.wait == WaitKind::RealSeconds) return real >= r.wakeAt && Time::frameCount > r.frameAwaited;
  return Time::frameCount > r.frameAwaited;
}

void Scene::Stop(Running& r) {
  if (Executing(r.id)) {
    if (std::find(stoppedWhileRunning_.begin(), stoppedWhileRunning_.end(), r.id) == stoppedWhileRunning_.end())
      stoppedWhileRunning_.push_back(r.id);
    return;
  }
  r.h.destroy();
  r.h = {};
  r.skipBelow = std::numeric_limits<double>::infinity();
  routinesEnded_ = true;
}

void Scene::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id && r.h) Stop(r);
}

void Scene::StopRoutines(Component* owner) {
  if (!owner->hadRoutines_) return;
  for (auto& r : routines_)
    if (r.owner == owner && r.h) Stop(r);
}

size_t Scene::runningRoutines() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (r.h && std::find(stoppedWhileRunning_.begin(), stoppedWhileRunning_.end(), r.id) == stoppedWhileRunning_.end())
      ++n;
  return n;
}

void Scene::AddInvoke(Component* owner, std::function<void()> fn, float seconds) {
  invokes_.push_back({owner, Time::timeD + seconds, nextInvoke_++, std::move(fn)});
  invokes_.back().frame = Time::frameCount;
  nextInvokeAt_ = std::min(nextInvokeAt_, invokes_.back().at);
}

void Scene::CancelInvokes(Component* owner) {
  for (auto& d : invokes_)
    if (d.owner == owner) d.fn = nullptr;
}

bool Scene::HasInvokes(const Component* owner) const {
  for (auto& d : invokes_)
    if (d.owner == owner && d.fn) return true;
  return false;
}

void Scene::RunDueRoutines() {
  // Most frames no routine is due: they wait for seconds, and the earliest wake is known.
  const double gameNow = Time::timeD + kTimeEpsilon, realNow = Time::unscaledTimeD + kTimeEpsilon;
  if (routinesChanged_ || gameNow >= nextGameWake_ || realNow >= nextRealWake_) {
    routinesChanged_ = false;
    double game = std::numeric_limits<double>::infinity(), real = game;
    // One walk resumes what is due and reads each routine's wait as it stands after: a routine's
    // wait changes only at its own turn, and ones started meanwhile are read at the end. (One
    // stopped after its turn may leave a wake too early: that pass just finds nothing due.)
    auto note = [&](const Running& r) {
      if (!r.h) return;
      if (r.wait == WaitKind::GameSeconds) game = std::min(game, r.wakeAt);
      else if (r.wait == WaitKind::RealSeconds) real = std::min(real, r.wakeAt);
      else routinesChanged_ = true;  // waits a frame: looked at again next frame
    };
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
      const Running& r = routines_[i];
      if (gameNow < r.skipBelow) {  // most of them: a wait in game seconds not yet due, or ended
        game = std::min(game, r.skipBelow);
        continue;
      }
      if (r.h && Due(r, gameNow, realNow) && (executing_.empty() || !Executing(r.id))) Step(r, i);
      note(routines_[i]);
    }
    for (size_t i = n; i < routines_.size(); ++i) note(routines_[i]);
    if (routinesEnded_) {
      routinesEnded_ = false;
      std::erase_if(routines_, [](const Running& r) { return !r.h; });
    }
    nextGameWake_ = game;
    nextRealWake_ = real;
  }
  if (invokes_.empty() || Time::timeD + kTimeEpsilon < nextInvokeAt_) return;

  // Delayed calls due now, earliest first.
  std::vector<Delayed>& due = dueInvokes_;
  for (auto& d : invokes_)
    if (d.fn && Time::frameCount > d.frame && Time::timeD + kTimeEpsilon >= d.at) {
      due.push_back(std::move(d));
      d.fn = nullptr;
    }
  std::erase_if(invokes_, [](const Delayed& d) { return !d.fn; });
  nextInvokeAt_ = std::numeric_limits<double>::infinity();
  for (const Delayed& d : invokes_) nextInvokeAt_ = std::min(nextInvokeAt_, d.at);
  std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.at != b.at ? a.at < b.at : a.seq < b.seq;
  });
  for (auto& d : due)
    if (!d.owner->destroyed_) Guarded(d.owner, "Invoke", [&] { d.fn(); });
  due.clear();
}

void Scene::MarkDestroyed(GameObject* o) {
  HierarchyChanged();
  ++activityEdits_;
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* cur = stack.back();
    stack.pop_back();
    if (cur->destroyed_) continue;
    // Lifecycle ends now; memory goes at the end of the frame.
    for (auto& c : cur->components_) {
      Component* comp = c.get();
      if (comp->live_) {
        SetLive(comp, false);
        Guarded(comp, "OnDisable", [&] { comp->OnDisable(); });
      }
      StopRoutines(comp);
      CancelInvokes(comp);
      if (comp->awakened_) Guarded(comp, "OnDestroy", [&] { comp->OnDestroy(); });
      comp->destroyed_ = true;
    }
    cur->destroyed_ = true;
    tweens_->KillAll(cur);
    engine_.pointer().Forget(cur);
    for (GameObject* ch : cur->children_) stack.push_back(ch);
  }
  haveDestroyed_ = true;
}

void Scene::FlushDestroyedNow() {
  haveDestroyed_ = false;
  for (Component*& c : components_)
    if (c && c->destroyed_) c = nullptr;
  std::erase(components_, nullptr);
  if (std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; }) > 0)
    std::make_heap(startQueue_.begin(), startQueue_.end(), LaterCreated);
  std::erase_if(canvases_, [](Canvas* c) { return c->destroyed_; });
  std::erase_if(selectables_, [](Selectable* c) { return c->destroyed_; });
  std::erase_if(triggerContacts, [](const auto& p) { return p.first->destroyed_ || p.second->destroyed_; });
  std::erase_if(invokes_, [](const Delayed& d) { return d.owner->destroyed_; });
  std::erase_if(routines_, [](const Running& r) { return r.owner->destroyed_ && !r.h; });
  for (auto& o : objects_) {
    if (!o->destroyed_ || !o->parent_ || o->parent_->destroyed_) continue;
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
    o->parent_ = nullptr;
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Scene::NotifyPause(bool paused) {
  for (Component* c : ComponentsSnapshot())
    if (c->live_) Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

}  // namespace pf
