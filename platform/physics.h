#pragma once
// Colliders, sphere-overlap queries with a layer mask, and trigger-enter contacts. Positions use
// x and y; z is carried along (3D shapes test it too, 2D ones ignore it).
#include <vector>

#include "platform/object.h"

namespace pf {

// A collider's shape placed in the world: what every overlap test reads, found in one walk up
// the parents.
struct WorldShape {
  enum class Kind { Sphere, Box, Box2D, Circle2D } kind;
  Vec3 c;     // centre
  Vec3 half;  // boxes: half the size along each axis (z is 0 for 2D)
  float r;    // spheres and circles: the radius
  bool is2D() const { return kind == Kind::Box2D || kind == Kind::Circle2D; }
  // Radius of a sphere (a circle for 2D) about c that holds the whole shape.
  float BoundingRadius() const;
  // Overlap with another shape (of the same dimension), and with a sphere.
  bool Overlaps(const WorldShape& other) const;
  bool MeetsSphere(Vec3 c, float r) const;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;  // offset from the object's position, before scale
  WorldShape::Kind kind() const { return kind_; }
  bool is2D() const { return kind_ == WorldShape::Kind::Box2D || kind_ == WorldShape::Kind::Circle2D; }
  WorldShape Shape() const;
  // Overlap with another collider of the same dimension.
  bool Overlaps(const Collider& other) const { return Shape().Overlaps(other.Shape()); }
  bool OverlapsSphere(Vec3 c, float r) const { return Shape().MeetsSphere(c, r); }
  // Radius of a sphere (a circle for 2D) about WorldCenter that holds the whole shape.
  float BoundingRadius() const { return Shape().BoundingRadius(); }
  Vec3 WorldCenter() const;

 protected:
  explicit Collider(WorldShape::Kind kind) : kind_(kind) {}

 private:
  // Which of the classes below this is: the passes place shapes without a virtual call.
  const WorldShape::Kind kind_;
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(WorldShape::Kind::Sphere) {}
  float radius = 0.5f;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(WorldShape::Kind::Box) {}
  Vec3 size{1, 1, 1};
};

class BoxCollider2D : public Collider {
 public:
  BoxCollider2D() : Collider(WorldShape::Kind::Box2D) {}
  Vec2 size{1, 1};
};

class CircleCollider2D : public Collider {
 public:
  CircleCollider2D() : Collider(WorldShape::Kind::Circle2D) {}
  float radius = 0.5f;
};

namespace Physics {
// 3D colliders on layers in `layerMask` (bit n = layer n) whose shape meets the sphere, active and
// enabled, in creation order. The first form fills `out` (emptied first): a list the caller keeps
// needs no allocation per query.
void OverlapSphere(const Scene& scene, Vec3 center, float radius, int layerMask, std::vector<Collider*>& out);
std::vector<Collider*> OverlapSphere(const Scene& scene, Vec3 center, float radius, int layerMask);
inline int LayerBit(int layer) { return 1 << layer; }
}  // namespace Physics

// Calls OnTriggerEnter / OnTriggerEnter2D on both objects' components for each pair of colliders
// that began to touch this frame, where at least one of them is a trigger.
void ProcessTriggerContacts(Scene& scene);

}  // namespace pf
