/*
 * Places objects in the world through their chain of parents and keeps the object tree and its
 * components in step with the scene. World values are not stored: each query walks up the parents,
 * so relinking or editing a parent shows at once in everything below it. Changes that can alter
 * whether something is active are written to the object first and then reported to the scene,
 * which reads the new state. Component timers and routines are handed straight to the scene, so a
 * component needs its gameObject set before using them.
 */
#include "platform/object.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/scene.h"

namespace pf {
namespace {
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// --- Transform ---------------------------------------------------------------------------

thread_local constinit std::array<Transform::Turn, Transform::kTurnSlots> Transform::turns_ = [] {
  std::array<Turn, kTurnSlots> t{};
  // Each slot starts as a true entry for angle 0 (cosine 1, sine 0). Zero-filled slots would match
  // the bits of 0.0f and give a cosine of 0.
  for (Turn& x : t) x = {std::bit_cast<uint32_t>(0.0f), 1.0f, 0.0f};
  return t;
}();

// Overwrites whatever angle held the slot, then copies the pair into this transform, so a later
// eviction of the slot does not disturb it.
void Transform::TakeNewAngle(float degrees) const {
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  Turn& t = TurnSlot(std::bit_cast<uint32_t>(degrees));
  t = {std::bit_cast<uint32_t>(degrees), std::cos(r), std::sin(r)};
  cos_ = t.cos;
  sin_ = t.sin;
  turnedFor_ = degrees;
}

// Undoes the parent's steps in reverse: position, then rotation, then scale. With a parent at (10,
// 0), turned 90 degrees and scaled by 2, world (10, 4) gives (0, 4), then (4, 0), then local (2,
// 0).
void Transform::SetPosition(Vec3 world) {
  GameObject* par = owner_.parent();
  if (!par) {
    localPosition = world;
    return;
  }
  const Transform& pt = par->transform;
  Vec3 d = Rotate(world - pt.position(), -pt.rotation());
  Vec3 s = pt.lossyScale();
  // On an axis scaled to 0 every local value lands on the same spot, so 0 is stored instead of
  // dividing.
  localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (GameObject* o = owner_.parent(); o; o = o->parent())
    s = {s.x * o->transform.localScale.x, s.y * o->transform.localScale.y, s.z * o->transform.localScale.z};
  return s;
}

// The sum is not wrapped: 270 under 180 gives 450.
float Transform::rotation() const {
  float r = localRotation;
  for (GameObject* o = owner_.parent(); o; o = o->parent()) r += o->transform.localRotation;
  return r;
}

Transform* Transform::parent() const { return owner_.parent() ? &owner_.parent()->transform : nullptr; }
int Transform::childCount() const { return static_cast<int>(owner_.children().size()); }
Transform* Transform::GetChild(int i) const {
  const auto& ch = owner_.children();
  return (i >= 0 && i < static_cast<int>(ch.size())) ? &ch[i]->transform : nullptr;
}
Transform* Transform::Find(std::string_view path) const {
  GameObject* o = owner_.FindChild(path);
  return o ? &o->transform : nullptr;
}

// --- Component ---------------------------------------------------------------------------


void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  gameObject->scene().Refresh(this);
}

RoutineId Component::StartCoroutine(Routine r) { return scene().StartRoutine(this, std::move(r)); }
void Component::StopCoroutine(RoutineId id) { scene().StopRoutine(id); }
void Component::StopAllCoroutines() { scene().StopRoutines(this); }
void Component::Invoke(std::function<void()> fn, float seconds) { scene().AddInvoke(this, std::move(fn), seconds); }
void Component::CancelInvoke() { scene().CancelInvokes(this); }
bool Component::IsInvoking() const { return gameObject->scene().HasInvokes(this); }

// --- GameObject --------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(scene) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  // Under an inactive parent the switch changes nothing effective, so the subtree is refreshed
  // only when the result differs.
  bool before = activeInHierarchy();
  activeSelf_ = on;
  ++scene_.activityEdits_;
  if (before != activeInHierarchy()) scene_.RefreshSubtree(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before relinking, since position() follows parent_.
  Vec3 world = transform.position();
  bool before = activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  ++scene_.activityEdits_;
  if (parent_) parent_->children_.push_back(this);
  scene_.HierarchyChanged();
  if (worldPositionStays) transform.SetPosition(world);
  if (before != activeInHierarchy()) scene_.RefreshSubtree(this);
}

// Takes the first live match at each level and does not back up: with two children named "a",
// "a/b" looks only in the first. An empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* ch : cur->children_)
      if (!ch->destroyed_ && ch->name == part) { next = ch; break; }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.push_back(this);
  scene_.HierarchyChanged();
}

void GameObject::Attach(std::unique_ptr<Component> c, bool updates) {
  c->gameObject = this;
  c->updates_ = updates;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_.OnAttached(raw);
}

bool GameObject::SendMessage(std::string_view op) {
  bool handled = false;
  // Indexed, with the size read again each turn, because a handler may add components and move the
  // vector's storage; those added are called too.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_ && c->OnMessage(op)) handled = true;
  }
  return handled;
}

void GameObject::Destroy() {
  if (destroyed_) return;
  scene_.MarkDestroyed(this);
}

}  // namespace pf
