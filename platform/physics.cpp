#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "platform/scene.h"

namespace pf {
namespace {
float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

struct Box {
  Vec3 c, half;
};
Vec3 Center(const Collider& c, const Transform::WorldPositionScale& w) {
  return w.position + Vec3{c.center.x * w.scale.x, c.center.y * w.scale.y, c.center.z * w.scale.z};
}
Vec3 HalfSize(const BoxCollider& b, Vec3 s) {
  return {std::fabs(b.size.x * s.x) / 2, std::fabs(b.size.y * s.y) / 2, std::fabs(b.size.z * s.z) / 2};
}
Box WorldBox(const BoxCollider& b) {
  const Transform::WorldPositionScale w = b.transform().worldPositionScale();
  return {Center(b, w), HalfSize(b, w.scale)};
}
float ScaledRadius(float r, Vec3 s) { return r * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
float WorldRadius(float r, const Transform& t) { return ScaledRadius(r, t.lossyScale()); }
float WorldRadius2D(float r, const Transform& t) {
  Vec3 s = t.lossyScale();
  return r * std::max(std::fabs(s.x), std::fabs(s.y));
}
bool BoxSphere(const Box& b, Vec3 c, float r, bool useZ) {
  float dx = c.x - Clamp(c.x, b.c.x - b.half.x, b.c.x + b.half.x);
  float dy = c.y - Clamp(c.y, b.c.y - b.half.y, b.c.y + b.half.y);
  float dz = useZ ? c.z - Clamp(c.z, b.c.z - b.half.z, b.c.z + b.half.z) : 0;
  return dx * dx + dy * dy + dz * dz <= r * r;
}
bool BoxBox(const Box& a, const Box& b, bool useZ) {
  return std::fabs(a.c.x - b.c.x) <= a.half.x + b.half.x && std::fabs(a.c.y - b.c.y) <= a.half.y + b.half.y &&
         (!useZ || std::fabs(a.c.z - b.c.z) <= a.half.z + b.half.z);
}
Box WorldBox2D(const BoxCollider2D& b) {
  const Transform::WorldPositionScale w = b.transform().worldPositionScale();
  return {Center(b, w), {std::fabs(b.size.x * w.scale.x) / 2, std::fabs(b.size.y * w.scale.y) / 2, 0}};
}
}  // namespace

Vec3 Collider::WorldCenter() const { return Center(*this, transform().worldPositionScale()); }

bool SphereCollider::OverlapsSphere(Vec3 c, float r) const {
  const Transform::WorldPositionScale w = transform().worldPositionScale();
  float rr = ScaledRadius(radius, w.scale) + r;
  Vec3 d = Center(*this, w) - c;
  return d.x * d.x + d.y * d.y + d.z * d.z <= rr * rr;
}
bool SphereCollider::Overlaps(const Collider& o) const {
  const Transform::WorldPositionScale w = transform().worldPositionScale();
  return o.OverlapsSphere(Center(*this, w), ScaledRadius(radius, w.scale));
}

bool BoxCollider::OverlapsSphere(Vec3 c, float r) const { return BoxSphere(WorldBox(*this), c, r, true); }
bool BoxCollider::Overlaps(const Collider& o) const {
  if (auto* b = dynamic_cast<const BoxCollider*>(&o)) return BoxBox(WorldBox(*this), WorldBox(*b), true);
  return o.Overlaps(*this);
}

bool BoxCollider2D::OverlapsSphere(Vec3 c, float r) const { return BoxSphere(WorldBox2D(*this), c, r, false); }
bool BoxCollider2D::Overlaps(const Collider& o) const {
  if (auto* b = dynamic_cast<const BoxCollider2D*>(&o)) return BoxBox(WorldBox2D(*this), WorldBox2D(*b), false);
  return o.Overlaps(*this);
}

bool CircleCollider2D::OverlapsSphere(Vec3 c, float r) const {
  float rr = WorldRadius2D(radius, transform()) + r;
  Vec3 w = WorldCenter();
  float dx = w.x - c.x, dy = w.y - c.y;
  return dx * dx + dy * dy <= rr * rr;
}
bool CircleCollider2D::Overlaps(const Collider& o) const {
  Vec3 w = WorldCenter();
  return o.OverlapsSphere({w.x, w.y, o.WorldCenter().z}, WorldRadius2D(radius, transform()));
}

float SphereCollider::BoundingRadius() const { return WorldRadius(radius, transform()); }
float CircleCollider2D::BoundingRadius() const { return WorldRadius2D(radius, transform()); }
float BoxCollider::BoundingRadius() const {
  const Vec3 h = HalfSize(*this, transform().lossyScale());
  return std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
}
float BoxCollider2D::BoundingRadius() const {
  const Vec3 s = transform().lossyScale();
  const float hx = std::fabs(size.x * s.x) / 2, hy = std::fabs(size.y * s.y) / 2;
  return std::sqrt(hx * hx + hy * hy);
}

namespace Physics {
std::vector<Collider*> OverlapSphere(const Scene& scene, Vec3 center, float radius, int layerMask) {
  std::vector<Collider*> out;
  for (Collider* col : scene.colliders()) {
    if (col->is2D() || !col->isActiveAndEnabled()) continue;
    if (!(layerMask & (1 << col->gameObject->layer))) continue;
    if (col->OverlapsSphere(center, radius)) out.push_back(col);
  }
  return out;
}
}  // namespace Physics

namespace {
struct Bound {
  Collider* col;
  Vec3 c;
  float r;
};
bool BoundsApart(const Bound& a, const Bound& b, bool is2D) {
  float dx = a.c.x - b.c.x, dy = a.c.y - b.c.y, dz = is2D ? 0 : a.c.z - b.c.z;
  float rr = (a.r + b.r) * 1.001f + 1e-4f;  // a margin for rounding: only clear misses are skipped
  return dx * dx + dy * dy + dz * dz > rr * rr;
}
}  // namespace

void ProcessTriggerContacts(Scene& scene) {
  static thread_local std::vector<Bound> cols;
  static thread_local std::vector<std::pair<const Collider*, const Collider*>> now;
  static thread_local std::vector<std::pair<Collider*, Collider*>> entered;
  static thread_local std::vector<size_t> triggers;  // indices into cols
  cols.clear();
  now.clear();
  entered.clear();
  triggers.clear();
  for (Collider* col : scene.colliders())
    if (col->isActiveAndEnabled()) {
      if (col->isTrigger) triggers.push_back(cols.size());
      cols.push_back({col, {}, -1});
    }
  // Bounds only for colliders in a pair that could report (most pairs have no trigger).
  auto bound = [](Bound& b) -> const Bound& {
    if (b.r < 0) {
      b.c = b.col->WorldCenter();
      b.r = b.col->BoundingRadius();
    }
    return b;
  };

  auto pair = [&](size_t i, size_t j) {
    Collider* a = cols[i].col;
    Collider* b = cols[j].col;
    if (a->gameObject == b->gameObject) return;
    if (a->is2D() != b->is2D()) return;
    if (BoundsApart(bound(cols[i]), bound(cols[j]), a->is2D()) || !a->Overlaps(*b)) return;
    std::pair<const Collider*, const Collider*> key{a, b};
    now.push_back(key);
    if (!scene.triggerContacts.count(key)) entered.emplace_back(a, b);
  };
  // Pairs in creation order, as (i, j) with i < j; a pair without a trigger cannot report.
  for (size_t i = 0, t = 0; i < cols.size(); ++i) {
    while (t < triggers.size() && triggers[t] <= i) ++t;
    if (cols[i].col->isTrigger)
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
