#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene.h"

namespace pf {
using Kind = WorldShape::Kind;

namespace {
float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

Vec3 Center(const Collider& c, const Transform::WorldPositionScale& w) {
  return w.position + Vec3{c.center.x * w.scale.x, c.center.y * w.scale.y, c.center.z * w.scale.z};
}
[[gnu::always_inline]] inline bool BoxSphere(const WorldShape& b, Vec3 c, float r, bool useZ) {
  float dx = c.x - Clamp(c.x, b.c.x - b.half.x, b.c.x + b.half.x);
  float dy = c.y - Clamp(c.y, b.c.y - b.half.y, b.c.y + b.half.y);
  float dz = useZ ? c.z - Clamp(c.z, b.c.z - b.half.z, b.c.z + b.half.z) : 0;
  return dx * dx + dy * dy + dz * dz <= r * r;
}
[[gnu::always_inline]] inline bool BoxBox(const WorldShape& a, const WorldShape& b, bool useZ) {
  return std::fabs(a.c.x - b.c.x) <= a.half.x + b.half.x && std::fabs(a.c.y - b.c.y) <= a.half.y + b.half.y &&
         (!useZ || std::fabs(a.c.z - b.c.z) <= a.half.z + b.half.z);
}

// The contact pass places and tests shapes every frame: these are built into it, with no calls.
[[gnu::always_inline]] inline bool Meet(const WorldShape& s, Vec3 at, float radius) {
  switch (s.kind) {
    case Kind::Sphere: {
      float rr = s.r + radius;
      Vec3 d = s.c - at;
      return d.x * d.x + d.y * d.y + d.z * d.z <= rr * rr;
    }
    case Kind::Box: return BoxSphere(s, at, radius, true);
    case Kind::Box2D: return BoxSphere(s, at, radius, false);
    case Kind::Circle2D: {
      float rr = s.r + radius;
      float dx = s.c.x - at.x, dy = s.c.y - at.y;
      return dx * dx + dy * dy <= rr * rr;
    }
  }
  return false;
}

// A sphere or circle on either side meets the other shape as a sphere; two boxes compare
// their extents, in depth only when both are 3D.
[[gnu::always_inline]] inline bool Meet(const WorldShape& a, const WorldShape& b) {
  if (a.kind == Kind::Sphere) return Meet(b, a.c, a.r);
  if (a.kind == Kind::Circle2D) return Meet(b, {a.c.x, a.c.y, b.c.z}, a.r);
  if (b.kind == Kind::Sphere) return Meet(a, b.c, b.r);
  if (b.kind == Kind::Circle2D) return Meet(a, {b.c.x, b.c.y, a.c.z}, b.r);
  return BoxBox(a, b, a.kind == Kind::Box && b.kind == Kind::Box);
}

[[gnu::always_inline]] inline WorldShape Place(const Collider& col) {
  const Transform::WorldPositionScale w = col.transform().worldPositionScale();
  const Vec3 s = w.scale;
  switch (col.kind()) {
    case Kind::Sphere: {
      const float radius = static_cast<const SphereCollider&>(col).radius;
      return {Kind::Sphere, Center(col, w), {}, radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)})};
    }
    case Kind::Box: {
      const Vec3 size = static_cast<const BoxCollider&>(col).size;
      return {Kind::Box, Center(col, w),
              {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2}, 0};
    }
    case Kind::Box2D: {
      const Vec2 size = static_cast<const BoxCollider2D&>(col).size;
      return {Kind::Box2D, Center(col, w), {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, 0}, 0};
    }
    case Kind::Circle2D: {
      const float radius = static_cast<const CircleCollider2D&>(col).radius;
      return {Kind::Circle2D, Center(col, w), {}, radius * std::max(std::fabs(s.x), std::fabs(s.y))};
    }
  }
  return {col.kind(), Center(col, w), {}, 0};
}
}  // namespace

float WorldShape::BoundingRadius() const {
  switch (kind) {
    case Kind::Sphere:
    case Kind::Circle2D: return r;
    case Kind::Box: return std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    case Kind::Box2D: return std::sqrt(half.x * half.x + half.y * half.y);
  }
  return r;
}

bool WorldShape::MeetsSphere(Vec3 at, float radius) const { return Meet(*this, at, radius); }
bool WorldShape::Overlaps(const WorldShape& o) const { return Meet(*this, o); }

Vec3 Collider::WorldCenter() const { return Center(*this, transform().worldPositionScale()); }
WorldShape Collider::Shape() const { return Place(*this); }

namespace Physics {
void OverlapSphere(const Scene& scene, Vec3 center, float radius, int layerMask, std::vector<Collider*>& out) {
  out.clear();
  for (Collider* col : scene.colliders()) {
    if (col->is2D()) continue;
    if (!(layerMask & (1 << col->gameObject->layer))) continue;
    if (Meet(Place(*col), center, radius)) out.push_back(col);
  }
}
std::vector<Collider*> OverlapSphere(const Scene& scene, Vec3 center, float radius, int layerMask) {
  std::vector<Collider*> out;
  OverlapSphere(scene, center, radius, layerMask, out);
  return out;
}
}  // namespace Physics

namespace {
using Pair = std::pair<const Collider*, const Collider*>;
using Entered = std::vector<std::pair<Collider*, Collider*>>;

// The scenes run on one thread: one scratch serves every pass, kept to spare allocations.
struct Scratch {
  std::vector<WorldShape> shapes;  // by index into the live colliders
  std::vector<size_t> triggers;    // indices into the live colliders
  std::vector<Pair> before;        // the contacts of the last pass, sorted
  Entered entered;
} scratch;

// Calls touch(i, j) for each pair of live colliders that touch, at least one a trigger, in
// creation order as (i, j) with i < j.
template <class Touch>
[[gnu::always_inline]] inline void ForEachTouching(Collider* const* col, size_t n, const WorldShape* shape,
                                                   const size_t* trigger, size_t nt, Touch&& touch) {
  auto meet = [&](size_t i, size_t j) __attribute__((always_inline)) {
    return col[i]->gameObject != col[j]->gameObject && shape[i].is2D() == shape[j].is2D() &&
           Meet(shape[i], shape[j]);
  };
  for (size_t i = 0, t = 0; i < n; ++i) {
    if (t < nt && trigger[t] == i) {
      ++t;
      for (size_t j = i + 1; j < n; ++j)
        if (meet(i, j)) touch(i, j);
    } else {
      for (size_t k = t; k < nt; ++k)
        if (meet(i, trigger[k])) touch(i, trigger[k]);
    }
  }
}

// Either side may have been switched off by the other's handler. Components added by a handler
// come after the count taken and are not called; none leaves the list within a frame.
void Deliver(Collider* self, Collider* other) {
  if (!self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
  const auto& comps = self->gameObject->components();
  const bool flat = self->is2D();
  for (size_t k = 0, count = comps.size(); k < count; ++k) {
    Component* c = comps[k].get();
    if (!c->isActiveAndEnabled()) continue;
    if (flat) c->OnTriggerEnter2D(*other);
    else c->OnTriggerEnter(*other);
  }
}

// Taken out of the pass: few frames see a pair begin or end touching. The shapes stand as the
// pass placed them, so the pairs are found again as the pass found them.
[[gnu::noinline]] void Changed(std::vector<Pair>& contacts, Collider* const* col, size_t n) {
  Scratch& sc = scratch;
  sc.before.assign(contacts.begin(), contacts.end());
  std::sort(sc.before.begin(), sc.before.end());
  contacts.clear();
  sc.entered.clear();
  ForEachTouching(col, n, sc.shapes.data(), sc.triggers.data(), sc.triggers.size(), [&](size_t i, size_t j) {
    const Pair key{col[i], col[j]};
    contacts.push_back(key);
    if (!std::binary_search(sc.before.begin(), sc.before.end(), key)) sc.entered.emplace_back(col[i], col[j]);
  });
  if (sc.entered.empty()) return;
  // A handler below may run a nested pass (it should not): it finds the scratch list empty,
  // and the list taken here goes back only if the scratch one is still without a buffer.
  Entered enteredNow;
  enteredNow.swap(sc.entered);
  for (auto [a, b] : enteredNow) {
    Deliver(a, b);
    Deliver(b, a);
  }
  if (sc.entered.capacity() == 0) {
    enteredNow.clear();
    sc.entered.swap(enteredNow);
  }
}
}  // namespace

void ProcessTriggerContacts(Scene& scene) {
  const std::vector<Collider*>& cols = scene.colliders();  // live ones; no handler runs before delivery
  std::vector<Pair>& contacts = scene.triggerContacts;
  Scratch& sc = scratch;
  // Read through plain pointers: stores into the scratch lists would make the compiler reload
  // the scene's list at every step.
  Collider* const* const col = cols.data();
  const size_t n = cols.size();
  // Without a trigger and with nothing touching, no pair can begin or end.
  if (contacts.empty() && std::none_of(col, col + n, [](const Collider* c) { return c->isTrigger; })) return;
  // Each shape once a pass (a live collider meets every trigger of its dimension).
  if (sc.shapes.size() < n) sc.shapes.resize(n);
  WorldShape* const shape = sc.shapes.data();
  sc.triggers.clear();
  for (size_t i = 0; i < n; ++i) {
    shape[i] = Place(*col[i]);
    if (col[i]->isTrigger) sc.triggers.push_back(i);
  }

  // The contacts are kept in the order the pairs are met: while the pairs touching are those of
  // the last pass, one by one, nothing began or ended.
  const Pair* const was = contacts.data();
  const size_t nw = contacts.size();
  size_t k = 0;
  bool same = true;
  ForEachTouching(col, n, shape, sc.triggers.data(), sc.triggers.size(), [&](size_t i, size_t j) {
    if (k < nw && was[k].first == col[i] && was[k].second == col[j]) ++k;
    else same = false;
  });
  if (!same || k != nw) Changed(contacts, col, n);
}

}  // namespace pf
