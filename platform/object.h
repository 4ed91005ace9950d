#pragma once
// Objects and components with the lifecycle the game relies on:
//  - Awake once, the first time the component's object is active in the hierarchy;
//  - OnEnable / OnDisable on every change of (enabled && active in hierarchy);
//  - Start once, before the first Update;
//  - deactivating an object stops the routines of its components.
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace pf {

class Component;
namespace draw_order {
unsigned KindOf(const Component& c);
}
class GameObject;
class Scene;
class Collider;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees about z

  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  Vec3 lossyScale() const;
  // Both in one walk up the parents (each alone walks them once).
  struct WorldPositionScale {
    Vec3 position, scale;
  };
  WorldPositionScale worldPositionScale() const;
  float rotation() const;  // world degrees about z
  void Translate(Vec3 d) { localPosition += d; }

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int i) const;
  // A direct child by name, or a path "a/b/c" below this transform; null when absent.
  Transform* Find(std::string_view path) const;

 private:
  // v turned by localRotation; the cosine and sine are kept for the angle they were taken of.
  Vec3 Turned(Vec3 v) const;
  void TakeAngle(float degrees) const;
  void TakeNewAngle(float degrees) const;  // out of line: an angle not met lately is rare
  GameObject& owner_;
  mutable float turnedFor_ = 0, cos_ = 1, sin_ = 0;
  // Clips swing pivots through the same angles swing after swing: the cosine and sine of angles
  // met lately, by the angle's bits, one per slot, a new angle taking its slot's place.
  struct Turn {
    uint32_t bits;
    float cos, sin;
  };
  static constexpr int kTurnBits = 10;
  static constexpr size_t kTurnSlots = size_t{1} << kTurnBits;
  static thread_local constinit std::array<Turn, kTurnSlots> turns_;
  static Turn& TurnSlot(uint32_t bits) { return turns_[(bits * 2654435761u) >> (32 - kTurnBits)]; }
};

class Component {
 public:
  virtual ~Component() = default;

  GameObject* gameObject = nullptr;
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return live_; }
  bool destroyed() const { return destroyed_; }  // its object was destroyed this frame
  uint64_t order() const { return order_; }  // creation order in the scene

  // Runs r at once until its first wait; the scene resumes it afterwards.
  RoutineId StartCoroutine(Routine r);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  // Calls fn after `seconds` of game time. Not stopped by deactivation, only by CancelInvoke.
  void Invoke(std::function<void()> fn, float seconds);
  void CancelInvoke();
  bool IsInvoking() const;

  // Lifecycle hooks, called by the scene.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerEnter2D(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Animation events and SendMessage: an operation called by name. True when handled.
  virtual bool OnMessage(std::string_view /*op*/) { return false; }

 private:
  friend class Scene;
  friend class GameObject;
  friend unsigned draw_order::KindOf(const Component& c);
  bool enabled_ = true;
  bool awakened_ = false;
  bool live_ = false;     // OnEnable delivered and not yet matched by OnDisable
  bool started_ = false;
  bool destroyed_ = false;
  bool updates_ = false;      // its class overrides Update: the scene keeps it on the update list
  bool collider_ = false;     // a Collider: the scene keeps it on the list of live colliders
  bool animator_ = false;     // an Animator: the same, on the list of live animators
  bool startQueued_ = false;  // on the scene's list of components waiting for Start
  bool hadRoutines_ = false;  // has started a routine: only then is there one to stop
  mutable unsigned drawKind_ = ~0u;  // what it is to the draw list; found on first use
  uint64_t order_ = 0;        // creation order in the scene
};

// True when T (or a base between it and Component) overrides Update. `&T::Update` names
// Component's own member unless some class on the way declares its own.
template <class T>
inline constexpr bool kOverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{*this};

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  Scene& scene() const { return scene_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the local position unless worldPositionStays.
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  // A direct child by name or a path "a/b" below this object (inactive ones included).
  GameObject* FindChild(std::string_view path) const;
  int SiblingIndex() const;
  void SetAsLastSibling();

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), kOverridesUpdate<T>);
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls OnMessage(op) on every component of this object; true when one handled it.
  bool SendMessage(std::string_view op);
  // Removed at the end of the frame, with its children.
  void Destroy();
  bool destroyed() const { return destroyed_; }
  uint64_t order() const { return order_; }  // creation order in the scene

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> c, bool updates);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (GameObject* ch : children_) ch->CollectInChildren(out, includeInactive);
  }

  Scene& scene_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  uint64_t order_ = 0;
};

// Called from every frame pass: kept where the compiler can inline them.
inline Vec3 Transform::Turned(Vec3 v) const {
  const float degrees = localRotation;
  if (degrees == 0) return v;
  if (degrees != turnedFor_) TakeAngle(degrees);
  return {v.x * cos_ - v.y * sin_, v.x * sin_ + v.y * cos_, v.z};
}
inline void Transform::TakeAngle(float degrees) const {
  const uint32_t bits = std::bit_cast<uint32_t>(degrees);
  const Turn& t = TurnSlot(bits);
  if (t.bits != bits) return TakeNewAngle(degrees);
  cos_ = t.cos;
  sin_ = t.sin;
  turnedFor_ = degrees;
}
inline Vec3 Transform::position() const {
  Vec3 p = localPosition;
  for (const GameObject* o = owner_.parent(); o; o = o->parent()) {
    const Transform& t = o->transform;
    p = Vec3{p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
    p = t.Turned(p) + t.localPosition;
  }
  return p;
}
inline Transform::WorldPositionScale Transform::worldPositionScale() const {
  Vec3 p = localPosition, s = localScale;
  for (const GameObject* o = owner_.parent(); o; o = o->parent()) {
    const Transform& t = o->transform;
    p = Vec3{p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
    p = t.Turned(p) + t.localPosition;
    s = {s.x * t.localScale.x, s.y * t.localScale.y, s.z * t.localScale.z};
  }
  return {p, s};
}
inline Transform& Component::transform() const { return gameObject->transform; }
inline Scene& Component::scene() const { return gameObject->scene(); }
inline bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return !destroyed_;
}

// An object template: builds a fresh object tree under a root the scene made. Templates are
// plain functions so every clone starts from the template's own values.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace pf
