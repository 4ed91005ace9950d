// Drawing kit shared by every art generator: colours, shapes with the house style
// (soft shading, dark outline), whole-sprite outline and glow, PNG output.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Col {
  double r = 0, g = 0, b = 0, a = 1;
};

constexpr Col hex(uint32_t v, double a = 1.0) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a};
}

Col mix(Col a, Col b, double t);
Col lighter(Col c, double t);  // towards a warm white
Col darker(Col c, double t);   // towards the ink colour
Col with_alpha(Col c, double a);
Col hsv(double h, double s, double v, double a = 1.0);  // h in turns [0,1)

// The house palette. Everything else is mixed from these.
namespace pal {
inline constexpr Col ink = hex(0x2a1f33);
inline constexpr Col white = hex(0xf7f3ea);
inline constexpr Col paper = hex(0xeee8dc);
inline constexpr Col grey = hex(0x9a98a8);
inline constexpr Col steel = hex(0xb9c0cc);
inline constexpr Col dark = hex(0x4a4458);
inline constexpr Col red = hex(0xdc4e4e);
inline constexpr Col orange = hex(0xf08a3c);
inline constexpr Col yellow = hex(0xf6c945);
inline constexpr Col green = hex(0x6cbf5c);
inline constexpr Col teal = hex(0x3fb5a3);
inline constexpr Col blue = hex(0x4a8fd9);
inline constexpr Col navy = hex(0x36437a);
inline constexpr Col purple = hex(0x8e5cc7);
inline constexpr Col pink = hex(0xee8fae);
inline constexpr Col brown = hex(0x9a6a45);
inline constexpr Col coffee = hex(0x7d4e31);
inline constexpr Col cream = hex(0xf1e2c2);
inline constexpr Col skin = hex(0xf5cda6);
inline constexpr Col gold = hex(0xf5c842);
inline constexpr Col mouth = hex(0x5a2338);
}  // namespace pal

struct Pt {
  double x = 0, y = 0;
};

void source(cairo_t* cr, Col c);

// An ARGB picture with its own drawing context.
class Image {
 public:
  Image(int w, int h);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  Image(Image&& o) noexcept;
  Image& operator=(Image&&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surf_; }
  int w() const { return w_; }
  int h() const { return h_; }
  void save(const std::string& file) const;  // throws std::runtime_error

 private:
  int w_, h_;
  cairo_surface_t* surf_;
  cairo_t* cr_;
};

// Small deterministic generator so that every build draws the same pictures.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next();
  double uni();                      // [0,1)
  double range(double a, double b);  // [a,b)
  int below(int n);                  // [0,n)

 private:
  uint64_t s_;
};

// Path builders; they only add to the current path.
void rrect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
void poly(cairo_t* cr, const std::vector<Pt>& pts);                           // closed
void blob(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);    // smooth closed
void curve(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);   // smooth open
void star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double rot = 0);

struct Look {
  double line = 3.0;   // outline width; 0 for none
  double shade = 1.0;  // strength of the lower-right shadow crescent
  double gloss = 1.0;  // strength of the upper-left light crescent
  double grad = 1.0;   // strength of the top-to-bottom gradient
  Col ink = pal::ink;
};

// Fills the current path in the house style and clears it.
void fill(cairo_t* cr, Col base, const Look& look = {});
// Flat fill / stroke of the current path, cleared afterwards.
void flat(cairo_t* cr, Col c);
void stroke(cairo_t* cr, Col c, double width);
// A thick rounded tube along a smooth curve (limbs, cables, tails), with an ink edge.
void tube(cairo_t* cr, const std::vector<Pt>& pts, double width, Col c, double line = 3.0);
// A soft radial glow.
void glow_spot(cairo_t* cr, double cx, double cy, double r, Col c);

// Paints colour c wherever src (drawn at dx,dy) is within radius of an opaque pixel.
void outline(cairo_t* dst, cairo_surface_t* src, double radius, Col c);
// Paints a blurred halo of src's shape in colour c.
void halo(cairo_t* dst, cairo_surface_t* src, double radius, Col c);
void halo(cairo_t* dst, cairo_surface_t* src, double radius, cairo_pattern_t* paint);
// A rainbow across the given span (for the top grade).
cairo_pattern_t* rainbow(double x0, double y0, double x1, double y1, double alpha = 1.0);
// A four-pointed sparkle.
void sparkle(cairo_t* cr, double x, double y, double r, Col c);
// Alpha bounding box of an image; false when empty.
bool alpha_bounds(cairo_surface_t* s, double& x0, double& y0, double& x1, double& y1);

}  // namespace art
