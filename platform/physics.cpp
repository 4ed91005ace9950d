#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "platform/scene.h"

namespace pf {
namespace {
float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

Vec3 Center(const Collider& c, const Transform::WorldPositionScale& w) {
  return w.position + Vec3{c.center.x * w.scale.x, c.center.y * w.scale.y, c.center.z * w.scale.z};
}
bool BoxSphere(const WorldShape& b, Vec3 c, float r, bool useZ) {
  float dx = c.x - Clamp(c.x, b.c.x - b.half.x, b.c.x + b.half.x);
  float dy = c.y - Clamp(c.y, b.c.y - b.half.y, b.c.y + b.half.y);
  float dz = useZ ? c.z - Clamp(c.z, b.c.z - b.half.z, b.c.z + b.half.z) : 0;
  return dx * dx + dy * dy + dz * dz <= r * r;
}
bool BoxBox(const WorldShape& a, const WorldShape& b, bool useZ) {
  return std::fabs(a.c.x - b.c.x) <= a.half.x + b.half.x && std::fabs(a.c.y - b.c.y) <= a.half.y + b.half.y &&
         (!useZ || std::fabs(a.c.z - b.c.z) <= a.half.z + b.half.z);
}
}  // namespace

using Kind = WorldShape::Kind;

float WorldShape::BoundingRadius() const {
  switch (kind) {
    case Kind::Sphere:
    case Kind::Circle2D: return r;
    case Kind::Box: return std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    case Kind::Box2D: return std::sqrt(half.x * half.x + half.y * half.y);
  }
  return r;
}

bool WorldShape::MeetsSphere(Vec3 at, float radius) const {
  switch (kind) {
    case Kind::Sphere: {
      float rr = r + radius;
      Vec3 d = c - at;
      return d.x * d.x + d.y * d.y + d.z * d.z <= rr * rr;
    }
    case Kind::Box: return BoxSphere(*this, at, radius, true);
    case Kind::Box2D: return BoxSphere(*this, at, radius, false);
    case Kind::Circle2D: {
      float rr = r + radius;
      float dx = c.x - at.x, dy = c.y - at.y;
      return dx * dx + dy * dy <= rr * rr;
    }
  }
  return false;
}

bool WorldShape::Overlaps(const WorldShape& o) const {
  switch (kind) {
    case Kind::Sphere: return o.MeetsSphere(c, r);
    case Kind::Circle2D: return o.MeetsSphere({c.x, c.y, o.c.z}, r);
    case Kind::Box:
      if (o.kind == Kind::Box) return BoxBox(*this, o, true);
      if (o.kind == Kind::Box2D) return BoxBox(*this, o, false);
      return o.Overlaps(*this);
    case Kind::Box2D:
      if (o.kind == Kind::Box2D || o.kind == Kind::Box) return BoxBox(*this, o, false);
      return o.Overlaps(*this);
  }
  return false;
}

Vec3 Collider::WorldCenter() const { return Center(*this, transform().worldPositionScale()); }

WorldShape SphereCollider::Shape() const {
  const Transform::WorldPositionScale w = transform().worldPositionScale();
  const Vec3 s = w.scale;
  return {Kind::Sphere, Center(*this, w), {}, radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)})};
}
WorldShape BoxCollider::Shape() const {
  const Transform::WorldPositionScale w = transform().worldPositionScale();
  const Vec3 s = w.scale;
  return {Kind::Box, Center(*this, w),
          {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2}, 0};
}
WorldShape BoxCollider2D::Shape() const {
  const Transform::WorldPositionScale w = transform().worldPositionScale();
  const Vec3 s = w.scale;
  return {Kind::Box2D, Center(*this, w), {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, 0}, 0};
}
WorldShape CircleCollider2D::Shape() const {
  const Transform::WorldPositionScale w = transform().worldPositionScale();
  const Vec3 s = w.scale;
  return {Kind::Circle2D, Center(*this, w), {}, radius * std::max(std::fabs(s.x), std::fabs(s.y))};
}

namespace Physics {
std::vector<Collider*> OverlapSphere(const Scene& scene, Vec3 center, float radius, int layerMask) {
  std::vector<Collider*> out;
  for (Collider* col : scene.colliders()) {
    if (col->is2D()) continue;
    if (!(layerMask & (1 << col->gameObject->layer))) continue;
    if (col->OverlapsSphere(center, radius)) out.push_back(col);
  }
  return out;
}
}  // namespace Physics

void ProcessTriggerContacts(Scene& scene) {
  const std::vector<Collider*>& cols = scene.colliders();  // live ones; no handler runs before delivery
  // Reached once a pass: each thread-local is a guarded lookup.
  struct Scratch {
    std::vector<WorldShape> shapes;  // by index into cols
    std::vector<std::pair<const Collider*, const Collider*>> now;
    std::vector<std::pair<Collider*, Collider*>> entered;
    std::vector<size_t> triggers;  // indices into cols
  };
  static thread_local Scratch scratch;
  auto& shapes = scratch.shapes;
  auto& now = scratch.now;
  auto& entered = scratch.entered;
  auto& triggers = scratch.triggers;
  // Read through plain pointers: stores into the scratch lists would make the compiler reload
  // the scene's list at every step.
  Collider* const* const col = cols.data();
  const size_t n = cols.size();
  triggers.clear();
  for (size_t i = 0; i < n; ++i)
    if (col[i]->isTrigger) triggers.push_back(i);
  if (triggers.empty() && scene.triggerContacts.empty()) return;
  now.clear();
  entered.clear();
  // Each shape once a pass (a live collider meets every trigger of its dimension).
  shapes.resize(n);
  WorldShape* const shape = shapes.data();
  for (size_t i = 0; i < n; ++i) shape[i] = col[i]->Shape();

  auto pair = [&](size_t i, size_t j) {
    Collider* a = col[i];
    Collider* b = col[j];
    if (a->gameObject == b->gameObject) return;
    if (shape[i].is2D() != shape[j].is2D()) return;
    if (!shape[i].Overlaps(shape[j])) return;
    std::pair<const Collider*, const Collider*> key{a, b};
    now.push_back(key);
    if (!scene.triggerContacts.count(key)) entered.emplace_back(a, b);
  };
  // Pairs in creation order, as (i, j) with i < j; a pair without a trigger cannot report.
  const size_t* const trigger = triggers.data();
  const size_t nt = triggers.size();
  for (size_t i = 0, t = 0; i < n; ++i) {
    while (t < nt && trigger[t] <= i) ++t;
    if (col[i]->isTrigger)
      for (size_t j = i + 1; j < n; ++j) pair(i, j);
    else
      for (size_t k = t; k < nt; ++k) pair(i, trigger[k]);
  }
  // Every pair touching now was touching before, and as many: the set stands as it is.
  if (!entered.empty() || now.size() != scene.triggerContacts.size())
    scene.triggerContacts = std::set<std::pair<const Collider*, const Collider*>>(now.begin(), now.end());

  // A handler below may run a nested pass (it should not); work on a copy of what entered.
  auto enteredNow = entered;
  for (auto [a, b] : enteredNow) {
    // Either side may have been switched off by the other's handler.
    auto deliver = [](Collider* self, Collider* other) {
      if (!self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
      for (Component* c : [&] {
             std::vector<Component*> v;
             for (auto& u : self->gameObject->components()) v.push_back(u.get());
             return v;
           }()) {
        if (!c->isActiveAndEnabled()) continue;
        if (self->is2D()) c->OnTriggerEnter2D(*other);
        else c->OnTriggerEnter(*other);
      }
    };
    deliver(a, b);
    deliver(b, a);
  }
}

}  // namespace pf
