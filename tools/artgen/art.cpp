/*
 * Draws shapes with cairo in one shared style and post-processes finished sprites. Callers build a
 * path with the shape helpers, then hand it to fill, flat or stroke, which paint it and leave the
 * path empty. The path and the drawing state live in the cairo context, so the order of calls
 * matters throughout. outline, halo and alpha_bounds work instead on a finished surface, reading
 * only its alpha to add a rim or glow or to measure it.
 */
#include "art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

namespace {
constexpr Col kWarmWhite = hex(0xfff8ec);
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// Linear in all four channels, alpha included; t is not clamped, so values outside 0 to 1
// overshoot.
Col mix(Col a, Col b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Col lighter(Col c, double t) {
  Col r = mix(c, kWarmWhite, t);
  // kWarmWhite is opaque, so the mix would also pull a translucent colour towards opaque; the
  // caller's alpha is put back.
  r.a = c.a;
  return r;
}

Col darker(Col c, double t) {
  Col r = mix(c, pal::ink, t);
  r.a = c.a;
  return r;
}

Col with_alpha(Col c, double a) {
  c.a = a;
  return c;
}

Col hsv(double h, double s, double v, double a) {
  // Wraps any hue into one turn, so -0.25 becomes 0.75.
  h = h - std::floor(h);
  // i picks one of six sectors and f is the position inside it. Hue 0.5 with full s and v gives i
  // = 3, f = 0, q = 1, p = 0, so the result is (0, 1, 1), cyan.
  double i = std::floor(h * 6);
  double f = h * 6 - i;
  double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

void source(cairo_t* cr, Col c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Image::Image(int w, int h)
    : w_(w), h_(h), surf_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surf_)) {
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Image::~Image() {
  // A moved-from image holds null pointers and releases nothing. The context goes first, then this
  // object's own reference to the surface.
  if (cr_) cairo_destroy(cr_);
  if (surf_) cairo_surface_destroy(surf_);
}

Image::Image(Image&& o) noexcept : w_(o.w_), h_(o.h_), surf_(o.surf_), cr_(o.cr_) {
  o.surf_ = nullptr;
  o.cr_ = nullptr;
}

void Image::save(const std::string& file) const {
  cairo_surface_flush(surf_);
  cairo_status_t st = cairo_surface_write_to_png(surf_, file.c_str());
  if (st != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file + ": " + cairo_status_to_string(st));
}

// A SplitMix64 step: the state advances by a fixed odd constant and the output is a scrambled copy
// of it. Unsigned wrap-around is part of the method. Changing any constant or the order of calls
// changes every picture drawn from a seed.
uint64_t Rng::next() {
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits fill a double's mantissa exactly, and dividing by 2^53 keeps the result below 1.
double Rng::uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double a, double b) { return a + (b - a) * uni(); }
int Rng::below(int n) { return static_cast<int>(uni() * n); }

void rrect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius may not exceed half the shorter side: a 40 by 10 box asked for 8 gets 5 and ends in
  // half circles.
  r = std::min({r, w / 2, h / 2});
  // Starts a new sub-path, otherwise cairo would join the previous point to the first arc with a
  // line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A unit circle is stretched into the ellipse. The scale is undone before any stroke, so the
  // outline keeps an even width, while the path already built stays as it is. Neither radius may
  // be 0, because cairo rejects a scale that cannot be inverted.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

void poly(cairo_t* cr, const std::vector<Pt>& pts) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

// Passes through every point by turning each closed Catmull-Rom segment into a Bezier. The handles
// at a point follow the line between its two neighbours; t = 0 gives straight sides and larger
// values rounder ones. Fewer than three points add nothing.
void blob(cairo_t* cr, const std::vector<Pt>& p, double t) {
  const size_t n = p.size();
  if (n < 3) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
    const Pt& p0 = p[(i + n - 1) % n];
    const Pt& p1 = p[i];
    const Pt& p2 = p[(i + 1) % n];
    const Pt& p3 = p[(i + 2) % n];
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) * t / 6, p1.y + (p2.y - p0.y) * t / 6, p2.x - (p3.x - p1.x) * t / 6,
                   p2.y - (p3.y - p1.y) * t / 6, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

void curve(cairo_t* cr, const std::vector<Pt>& p, double t) {
  const size_t n = p.size();
  if (n < 2) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 0; i + 1 < n; ++i) {
    // An open curve has no neighbour beyond its ends, so the end point stands in for the missing
    // one, where blob wraps round.
    const Pt& p0 = p[i == 0 ? 0 : i - 1];
    const Pt& p1 = p[i];
    const Pt& p2 = p[i + 1];
    const Pt& p3 = p[std::min(i + 2, n - 1)];
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) * t / 6, p1.y + (p2.y - p0.y) * t / 6, p2.x - (p3.x - p1.x) * t / 6,
                   p2.y - (p3.y - p1.y) * t / 6, p2.x, p2.y);
  }
}

void star(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rot) {
  for (int i = 0; i < 2 * n; ++i) {
    // Starts straight up and alternates outer and inner radius in half steps: five points give ten
    // vertices 36 degrees apart.
    double a = rot - kPi / 2 + i * kPi / n;
    double r = (i % 2 == 0) ? ro : ri;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

namespace {
// Paints colour c over the clip minus the path shifted by (dx,dy): a crescent along one side.
void crescent(cairo_t* cr, cairo_path_t* path, double dx, double dy, Col c, double strength) {
  if (strength <= 0) return;
  // A vector target would turn the cleared group into an embedded bitmap: there the crescent is
  // the clip less the shifted shape, filled even-odd (the same for the simple shapes of an icon).
  if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_SVG) {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_save(cr);
    cairo_new_path(cr);
    // Reaches one unit past the clip so its own edge stays hidden. It is added before the
    // translate, so only the shape moves. Under even-odd the overlap of both cancels and the
    // uncovered strip is left.
    cairo_rectangle(cr, x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2);
    cairo_translate(cr, dx, dy);
    cairo_append_path(cr, path);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * strength);
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  // Works in a temporary group: the colour floods it and the shifted shape is cleared out again.
  // Without the group, CLEAR would erase the picture below. Popping also undoes the translate and
  // the operator.
  cairo_push_group(cr);
  source(cr, c);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_translate(cr, dx, dy);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, strength);
}
}  // namespace

void fill(cairo_t* cr, Col base, const Look& look) {
  // The clip below consumes the current path, so a copy is kept for the crescents and the outline.
  cairo_path_t* path = cairo_copy_path(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  // At least 1, so a shape as thin as a line still gives usable sizes.
  const double size = std::max(1.0, std::min(x1 - x0, y1 - y0));

  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  auto stop = [g](double at, Col c) { cairo_pattern_add_color_stop_rgba(g, at, c.r, c.g, c.b, c.a); };
  stop(0, lighter(base, 0.20 * look.grad));
  stop(0.55, base);
  stop(1, darker(base, 0.14 * look.grad));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);

  cairo_save(cr);
  cairo_clip(cr);
  // The shadow's width follows the shape within limits: a 60 unit shape gets 6, one of 200 stops
  // at 9.
  const double ds = std::clamp(size * 0.10, 1.5, 9.0);
  // Shifting the shape up and left uncovers its lower right edge, which takes the shadow; the
  // opposite shift below lights the upper left.
  crescent(cr, path, -ds, -ds, darker(base, 0.45), 0.45 * look.shade);
  const double dl = std::clamp(size * 0.06, 1.0, 5.0);
  crescent(cr, path, dl, dl, lighter(base, 0.65), 0.45 * look.gloss);
  cairo_restore(cr);

  // Drawn after the clip is lifted, since the line is centred on the path and half of it lies
  // outside.
  cairo_new_path(cr);
  if (look.line > 0) {
    cairo_append_path(cr, path);
    source(cr, look.ink);
    cairo_set_line_width(cr, look.line);
    cairo_stroke(cr);
  }
  cairo_path_destroy(path);
}

void flat(cairo_t* cr, Col c) {
  source(cr, c);
  cairo_fill(cr);
}

void stroke(cairo_t* cr, Col c, double width) {
  source(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void tube(cairo_t* cr, const std::vector<Pt>& pts, double width, Col c, double line) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  curve(cr, pts);
  cairo_path_t* path = cairo_copy_path(cr);
  if (line > 0) stroke(cr, pal::ink, width + 2 * line);
  cairo_append_path(cr, path);
  stroke(cr, c, width);
  // A light streak gives the tube its roundness.
  cairo_save(cr);
  cairo_translate(cr, -width * 0.18, -width * 0.2);
  cairo_append_path(cr, path);
  // Restored before stroking: the points keep their shift towards the upper left, and later
  // drawing does not.
  cairo_restore(cr);
  stroke(cr, with_alpha(lighter(c, 0.6), 0.55), std::max(1.0, width * 0.22));
  cairo_path_destroy(path);
  cairo_restore(cr);
}

void glow_spot(cairo_t* cr, double cx, double cy, double r, Col c) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(g, 0.4, c.r, c.g, c.b, c.a * 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_new_path(cr);
  circle(cr, cx, cy, r);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void outline(cairo_t* dst, cairo_surface_t* src, double radius, Col c) {
  source(dst, c);
  // Stamps src's shape around a circle. Above 2.5 a second ring at half the radius fills the gap
  // that thin shapes would leave. Radius 6.5 gives rings of 3.25 and 6.5 with 9 and 17 stamps.
  // Overlapping stamps build up, so a translucent colour ends denser than its own alpha.
  const int rings = radius > 2.5 ? 2 : 1;
  for (int ring = 1; ring <= rings; ++ring) {
    const double r = radius * ring / rings;
    // Offsets 2.5 px apart along the ring leave scallops far below a pixel.
    const int n = std::max(8, static_cast<int>(std::ceil(2 * kPi * r / 2.5)));
    for (int i = 0; i < n; ++i) {
      double a = 2 * kPi * i / n;
      cairo_mask_surface(dst, src, r * std::cos(a), r * std::sin(a));
    }
  }
}

void halo(cairo_t* dst, cairo_surface_t* src, double radius, Col c) {
  cairo_pattern_t* p = cairo_pattern_create_rgba(c.r, c.g, c.b, c.a);
  halo(dst, src, radius, p);
  cairo_pattern_destroy(p);
}

// Blurs src's alpha and paints through it as a mask, so the paint may be a gradient as well as a
// plain colour. src must be a 32-bit image surface, since the alpha is read from the top byte of
// each native-endian pixel.
void halo(cairo_t* dst, cairo_surface_t* src, double radius, cairo_pattern_t* paint) {
  cairo_surface_flush(src);
  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  const int stride = cairo_image_surface_get_stride(src);
  const unsigned char* data = cairo_image_surface_get_data(src);
  std::vector<float> a(static_cast<size_t>(w) * h), tmp(a.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t px;
      std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&px));
      a[static_cast<size_t>(y) * w + x] = static_cast<float>((px >> 24) & 255) / 255.0f;
    }
  // Radius 26 gives r = 13, a window of 27 pixels.
  const int r = std::max(1, static_cast<int>(radius / 2));
  // Three box passes per axis approximate a Gaussian.
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      float acc = 0;
      // Sums the first window, repeating the edge pixel where it hangs over the border.
      for (int x = -r; x <= r; ++x) acc += a[static_cast<size_t>(y) * w + std::clamp(x, 0, w - 1)];
      for (int x = 0; x < w; ++x) {
        tmp[static_cast<size_t>(y) * w + x] = acc / (2 * r + 1);
        // Slides the window by one: the pixel entering on the right is added and the one leaving
        // on the left removed, so the cost does not grow with the radius.
        acc += a[static_cast<size_t>(y) * w + std::clamp(x + r + 1, 0, w - 1)];
        acc -= a[static_cast<size_t>(y) * w + std::clamp(x - r, 0, w - 1)];
      }
    }
    for (int x = 0; x < w; ++x) {
      float acc = 0;
      // The vertical pass reads tmp and writes back into a, which makes a the input of the next
      // round.
      for (int y = -r; y <= r; ++y) acc += tmp[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + x];
      for (int y = 0; y < h; ++y) {
        a[static_cast<size_t>(y) * w + x] = acc / (2 * r + 1);
        acc += tmp[static_cast<size_t>(std::clamp(y + r + 1, 0, h - 1)) * w + x];
        acc -= tmp[static_cast<size_t>(std::clamp(y - r, 0, h - 1)) * w + x];
      }
    }
  }
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_surface_flush(mask);
  unsigned char* md = cairo_image_surface_get_data(mask);
  const int ms = cairo_image_surface_get_stride(mask);
  // The gain of 1.8 makes up for the strength lost in the blur: 0.5 becomes 0.9, and from about
  // 0.56 up it is full.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      md[y * ms + x] = static_cast<unsigned char>(std::clamp(a[static_cast<size_t>(y) * w + x] * 1.8f, 0.0f, 1.0f) * 255);
  // cairo must be told that the pixels were written directly, or it may use stale contents.
  cairo_surface_mark_dirty(mask);
  cairo_set_source(dst, paint);
  cairo_mask_surface(dst, mask, 0, 0);
  cairo_surface_destroy(mask);
}

cairo_pattern_t* rainbow(double x0, double y0, double x1, double y1, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (int i = 0; i <= 6; ++i) {
    // The hue ends at 0.85, short of a full turn, so the last stop does not come back to red. The
    // caller owns the returned pattern and must destroy it.
    Col c = hsv(i / 6.0 * 0.85, 0.75, 1.0);
    cairo_pattern_add_color_stop_rgba(p, i / 6.0, c.r, c.g, c.b, alpha);
  }
  return p;
}

void sparkle(cairo_t* cr, double x, double y, double r, Col c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - r);
  // Both control points sit close to the centre, which pinches the sides inwards between the four
  // tips.
  cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
  cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
  cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
  cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
  cairo_close_path(cr);
  source(cr, c);
  cairo_fill(cr);
}

bool alpha_bounds(cairo_surface_t* s, double& x0, double& y0, double& x1, double& y1) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // The bounds start inside out, so the first visible pixel sets all four and maxx stays -1 when
  // there is none.
  int minx = w, miny = h, maxx = -1, maxy = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t px;
      std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&px));
      // Near-transparent pixels, alpha 8 of 255 or less, do not count, so a faint fringe cannot
      // widen the box.
      if (((px >> 24) & 255) > 8) {
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
      }
    }
  if (maxx < 0) return false;
  x0 = minx;
  y0 = miny;
  // The far edges are exclusive: a single pixel at (5, 7) gives 5, 7, 6, 8. An empty image returns
  // earlier and leaves the caller's values untouched.
  x1 = maxx + 1;
  y1 = maxy + 1;
  return true;
}

}  // namespace art
