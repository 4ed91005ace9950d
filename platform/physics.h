#pragma once
// Colliders, sphere-overlap queries with a layer mask, and trigger-enter contacts. Positions use
// x and y; z is carried along (3D shapes test it too, 2D ones ignore it).
#include <limits>
#include <vector>

#include "platform/object.h"

namespace pf {

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;  // offset from the object's position, before scale
  virtual bool is2D() const = 0;
  // Overlap with another collider of the same dimension.
  virtual bool Overlaps(const Collider& other) const = 0;
  virtual bool OverlapsSphere(Vec3 c, float r) const = 0;
  // Radius of a sphere (a circle for 2D) about WorldCenter that holds the whole shape; the
  // contact pass skips pairs whose bounds are apart.
  virtual float BoundingRadius() const { return std::numeric_limits<float>::infinity(); }
  Vec3 WorldCenter() const;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  bool is2D() const override { return false; }
  bool Overlaps(const Collider& other) const override;
  bool OverlapsSphere(Vec3 c, float r) const override;
  float BoundingRadius() const override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  bool is2D() const override { return false; }
  bool Overlaps(const Collider& other) const override;
  bool OverlapsSphere(Vec3 c, float r) const override;
  float BoundingRadius() const override;
};

class BoxCollider2D : public Collider {
 public:
  Vec2 size{1, 1};
  bool is2D() const override { return true; }
  bool Overlaps(const Collider& other) const override;
  bool OverlapsSphere(Vec3 c, float r) const override;
  float BoundingRadius() const override;
};

class CircleCollider2D : public Collider {
 public:
  float radius = 0.5f;
  bool is2D() const override { return true; }
  bool Overlaps(const Collider& other) const override;
  bool OverlapsSphere(Vec3 c, float r) const override;
  float BoundingRadius() const override;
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
