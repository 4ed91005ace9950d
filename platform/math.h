#pragma once
// Small value types shared by world and widgets. One space: 100 px per unit, y up, origin at the
// centre of the 720×1280 reference canvas.
#include <cmath>

namespace pf {

constexpr float kPixelsPerUnit = 100.0f;
constexpr float kCanvasWidth = 720.0f;
constexpr float kCanvasHeight = 1280.0f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // "#RRGGBB" or "#RRGGBBAA"; returns fallback on bad text.
  static Color FromHex(const char* hex, Color fallback = White());
};

// Axis-aligned rectangle in world units (centre and size).
struct Rect {
  Vec2 center;
  Vec2 size;
  bool Contains(Vec2 p) const {
    return std::fabs(p.x - center.x) <= size.x * 0.5f && std::fabs(p.y - center.y) <= size.y * 0.5f;
  }
};

}  // namespace pf
