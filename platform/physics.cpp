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
  static thread_local std::vector<WorldShape> shapes;  // by index into cols
  static thread_local std::vector<std::pair<const Collider*, const Collider*>> now;
  static thread_local std::vector<std::pair<Collider*, Collider*>> entered;
  static thread_local std::vector<size_t> triggers;  // indices into cols
  triggers.clear();
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i]->isTrigger) triggers.push_back(i);
  if (triggers.empty() && scene.triggerContacts.empty()) return;
  now.clear();
  entered.clear();
  // Each shape once a pass (a live collider meets every trigger of its dimension).
  shapes.resize(cols.size());
  for (size_t i = 0; i < cols.size(); ++i) shapes[i] = cols[i]->Shape();

  auto pair = [&](size_t i, size_t j) {
    Collider* a = cols[i];
    Collider* b = cols[j];
    if (a->gameObject == b->gameObject) return;
    if (a->is2D() != b->is2D()) return;
    if (!shapes[i].Overlaps(shapes[j])) return;
    std::pair<const Collider*, const Collider*> key{a, b};
    now.push_back(key);
    if (!scene.triggerContacts.count(key)) entered.emplace_back(a, b);
  };
  // Pairs in creation order, as (i, j) with i < j; a pair without a trigger cannot report.
  for (size_t i = 0, t = 0; i < cols.size(); ++i) {
    while (t < triggers.size() && triggers[t] <= i) ++t;
    if (cols[i]->isTrigger)
      for (size_t j = i + 1; j < cols.size(); ++j) pair(i, j);
    else
      for (size_t k = t; k < triggers.size(); ++k) pair(i, triggers[k]);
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
