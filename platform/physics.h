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
  virtual bool is2D() const = 0;
  virtual WorldShape Shape() const = 0;
  // Overlap with another collider of the same dimension.
  bool Overlaps(const Collider& other) const { return Shape().Overlaps(other.Shape()); }
  bool OverlapsSphere(Vec3 c, float r) const { return Shape().MeetsSphere(c, r); }
  // Radius of a sphere (a circle for 2D) about WorldCenter that holds the whole shape; the
  // contact pass skips pairs whose bounds are apart.
  float BoundingRadius() const { return Shape().BoundingRadius(); }
  Vec3 WorldCenter() const;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  bool is2D() const override { return false; }
  WorldShape Shape() const override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  bool is2D() const override { return false; }
  WorldShape Shape() const override;
};

class BoxCollider2D : public Collider {
 public:
  Vec2 size{1, 1};
  bool is2D() const override { return true; }
  WorldShape Shape() const override;
};

class CircleCollider2D : public Collider {
 public:
  float radius = 0.5f;
  bool is2D() const override { return true; }
  WorldShape Shape() const override;
};

namespace Physics {
// 3D colliders on layers in `layerMask` (bit n = layer n) whose shape meets the sphere, active and
// enabled, in creation order.
std::vector<Collider*> OverlapSphere(const Scene& scene, Vec3 center, float radius, int layerMask);
inline int LayerBit(int layer) { return 1 << layer; }
}  // namespace Physics

// Calls OnTriggerEnter / OnTriggerEnter2D on both objects' components for each pair of colliders
// that began to touch this frame, where at least one of them is a trigger.
void ProcessTriggerContacts(Scene& scene);

}  // namespace pf
