/*
 * Draws cartoon creatures from body parts and composes them into finished sprites. A creature is a
 * callback that draws in nominal units through Fx, whose parts change colour, eyes, teeth and
 * trimmings when boss is set. render_creature runs the callback up to three times: once to measure
 * it, once for the visible figure and once without glows for the silhouette. Shadow, halo and
 * outlines are then laid down before the figure. The callback must therefore draw the same picture
 * on every call.
 */
#include "creature.h"

#include <algorithm>
#include <cmath>

namespace artgen {

using namespace art;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr Col kBossTint = hex(0x5b1838);
constexpr Col kBone = hex(0xeee0c4);
constexpr Col kSpike = hex(0x4b3a5e);
}  // namespace

Col Fx::c(Col k) const {
  if (!boss) return k;
  Col r = mix(darker(k, 0.18), kBossTint, 0.16);
  // The mixes blend alpha too, so the part's own is restored.
  r.a = k.a;
  return r;
}

void Fx::E(double cx, double cy, double rx, double ry, Col k, double line) {
  ellipse(cr, cx, cy, rx, ry);
  fill(cr, c(k), {.line = line});
}

void Fx::R(double x, double y, double w, double h, double r, Col k, double line) {
  rrect(cr, x, y, w, h, r);
  fill(cr, c(k), {.line = line});
}

void Fx::P(const V& pts, Col k, double line) {
  poly(cr, pts);
  fill(cr, c(k), {.line = line});
}

void Fx::B(const V& pts, Col k, double line) {
  blob(cr, pts);
  fill(cr, c(k), {.line = line});
}

void Fx::T(const V& pts, double w, Col k, double line) { tube(cr, pts, w, c(k), line); }

void Fx::ink(const V& pts, double w) {
  cairo_new_path(cr);
  curve(cr, pts);
  stroke(cr, pal::ink, w);
}

void Fx::flat(const V& pts, Col k) {
  cairo_new_path(cr);
  poly(cr, pts);
  art::flat(cr, c(k));
}

void Fx::leg(Pt hip, Pt foot, double w, Col k, Col shoe) {
  // The midpoint lies on the line from hip to foot, so the leg is straight; the shoe is shifted
  // left of the foot point.
  T({hip, {(hip.x + foot.x) / 2, (hip.y + foot.y) / 2}, foot}, w, k);
  E(foot.x - w * 0.35, foot.y + w * 0.05, w * 0.95, w * 0.55, shoe, 2.5);
}

void Fx::arm(const V& pts, double w, Col k, Col hand) {
  T(pts, w, k);
  C(pts.back().x, pts.back().y, w * 0.68, hand, 2.5);
}

void Fx::eye(double x, double y, double r, Col iris, double look) {
  if (boss) {
    glow(x, y, r * 2.4, hex(0xff6a2a, 0.7));
    ellipse(cr, x, y, r * 1.05, r * 0.9);
    fill(cr, hex(0xffe45c), {.line = 2.5, .shade = 0.6});
    // A tall narrow ellipse makes the boss's slit pupil; look moves it sideways, negative to the
    // left.
    ellipse(cr, x + look * r * 0.15, y, r * 0.22, r * 0.78);
    art::flat(cr, hex(0x6a0c1a));
    circle(cr, x + r * 0.35, y - r * 0.35, r * 0.18);
    art::flat(cr, hex(0xffffff, 0.9));
    return;
  }
  ellipse(cr, x, y, r, r * 1.12);
  fill(cr, pal::white, {.line = 2.5, .shade = 0.5, .gloss = 0});
  const double px = x + look * r * 0.32, py = y + r * 0.08;
  // An iris with zero alpha means a plain eye with one larger black pupil. Both branches leave the
  // pupil as the current path for the shared fill after them.
  if (iris.a > 0) {
    circle(cr, px, py, r * 0.62);
    art::flat(cr, iris);
    circle(cr, px, py, r * 0.34);
  } else {
    circle(cr, px, py, r * 0.56);
  }
  art::flat(cr, pal::ink);
  circle(cr, px + r * 0.18, py - r * 0.22, r * 0.2);
  art::flat(cr, hex(0xffffff));
}

void Fx::glow(double x, double y, double r, Col k) {
  // Switched off for measuring and for the silhouette, where light would count as part of the
  // body.
  if (!glows) return;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  glow_spot(cr, x, y, r, k);
  cairo_restore(cr);
}

void Fx::led_eye(double x, double y, double w, double h, Col on) {
  Col k = boss ? hex(0xff3b3b) : on;
  glow(x + w / 2, y + h / 2, std::max(w, h) * (boss ? 1.6 : 1.1), with_alpha(k, boss ? 0.8 : 0.5));
  rrect(cr, x, y, w, h, std::min(w, h) * 0.3);
  fill(cr, k, {.line = 0, .shade = 0.3});
  rrect(cr, x + w * 0.15, y + h * 0.15, w * 0.3, h * 0.25, 1);
  art::flat(cr, hex(0xffffff, 0.7));
}

void Fx::brow(double x, double y, double len, double tilt) {
  // Tilt is a slope, and y grows downwards, so a positive one lowers the right end. Length 20 and
  // tilt 0.5 put the ends 5 above and below y; a boss gets 8.
  const double t = boss ? tilt * 1.6 : tilt;
  cairo_new_path(cr);
  cairo_move_to(cr, x - len / 2, y - t * len / 2);
  cairo_line_to(cr, x + len / 2, y + t * len / 2);
  stroke(cr, pal::ink, boss ? 5.5 : 4.0);
}

void Fx::mouth(double x, double y, double w, double h) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - w / 2, y);
  cairo_curve_to(cr, x - w / 2, y + h * 1.3, x + w / 2, y + h * 1.3, x + w / 2, y);
  cairo_close_path(cr);
  // fill empties the path, and the shape is needed twice more: to clip the teeth and to redraw the
  // lip over their cut edges.
  cairo_path_t* p = cairo_copy_path(cr);
  fill(cr, pal::mouth, {.line = 2.5, .shade = 0.3, .gloss = 0});
  cairo_save(cr);
  cairo_append_path(cr, p);
  cairo_clip(cr);
  if (boss) {
    // About one tooth per 7 units and at least three: a width of 40 gives 5.
    const int n = std::max(3, static_cast<int>(w / 7));
    for (int i = 0; i < n; ++i) {
      double x0 = x - w / 2 + w * i / n, x1 = x - w / 2 + w * (i + 1) / n;
      poly(cr, {{x0, y - 1}, {x1, y - 1}, {(x0 + x1) / 2, y + h * 0.75}});
      // The lower row sits half a tooth to the right, so its tips point between the upper ones.
      poly(cr, {{x0 + w / n / 2, y + h * 1.2}, {x1 + w / n / 2, y + h * 1.2}, {x1, y + h * 0.55}});
    }
    source(cr, pal::white);
    cairo_fill_preserve(cr);
    stroke(cr, pal::ink, 1.5);
  } else {
    rrect(cr, x - w * 0.32, y - 2, w * 0.2, h * 0.45 + 2, 1.5);
    rrect(cr, x + w * 0.12, y - 2, w * 0.2, h * 0.45 + 2, 1.5);
    source(cr, pal::white);
    cairo_fill_preserve(cr);
    stroke(cr, pal::ink, 1.5);
  }
  cairo_restore(cr);
  cairo_append_path(cr, p);
  stroke(cr, pal::ink, 2.5);
  cairo_path_destroy(p);
}

void Fx::smile(double x, double y, double w) {
  if (boss) {
    mouth(x, y, w * 1.2, w * 0.45);
    return;
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x - w / 2, y);
  cairo_curve_to(cr, x - w / 4, y + w * 0.35, x + w / 4, y + w * 0.35, x + w / 2, y);
  stroke(cr, pal::ink, 3.5);
}

void Fx::horns(double x, double y, double spread, double size) {
  if (!boss) return;
  for (int side = -1; side <= 1; side += 2) {
    // side is -1 for the left horn and 1 for the right, bending each tip away from the middle.
    const double bx = x + side * spread / 2;
    const double s = size * 1.35;
    cairo_new_path(cr);
    cairo_move_to(cr, bx - s * 0.32, y + s * 0.1);
    cairo_curve_to(cr, bx + side * s * 0.1 - s * 0.3, y - s * 0.6, bx + side * s * 0.75, y - s * 0.55, bx + side * s * 0.85,
                   y - s * 1.25);
    cairo_curve_to(cr, bx + side * s * 0.45, y - s * 0.85, bx + s * 0.35, y - s * 0.45, bx + s * 0.32, y + s * 0.1);
    cairo_close_path(cr);
    cairo_path_t* p = cairo_copy_path(cr);
    fill(cr, kBone, {.line = 3});
    // Dark bands towards the tip.
    cairo_save(cr);
    cairo_append_path(cr, p);
    cairo_clip(cr);
    circle(cr, bx + side * s * 0.85, y - s * 1.25, s * 0.55);
    art::flat(cr, hex(0x5a4a52, 0.85));
    cairo_restore(cr);
    cairo_append_path(cr, p);
    stroke(cr, pal::ink, 3);
    cairo_path_destroy(p);
  }
}

void Fx::spikes(Pt a, Pt b, int n, double len, double angle) {
  if (!boss) return;
  const double dx = (b.x - a.x) / n, dy = (b.y - a.y) / n;
  const double ux = std::cos(angle), uy = std::sin(angle);
  for (int i = 0; i < n; ++i) {
    // Each spike is centred in its own share of the line from a to b, and its base is a tenth
    // wider than that share so neighbours overlap without gaps.
    const double cx = a.x + dx * (i + 0.5), cy = a.y + dy * (i + 0.5);
    // Lengths vary between 0.4 and 1.2 of len through a sine of the index, which looks irregular
    // yet repeats exactly.
    const double l = len * (0.8 + 0.4 * std::sin(i * 2.1 + 0.5));
    P({{cx - dx * 0.55, cy - dy * 0.55}, {cx + ux * l, cy + uy * l}, {cx + dx * 0.55, cy + dy * 0.55}}, kSpike, 2.5);
  }
}

void Fx::at(double x, double y, double angle, const std::function<void()>& fn) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  fn();
  cairo_restore(cr);
}

namespace {
struct Fit {
  double s, cx, ground;
};

Fit measure(int w, int h, double gy, double scale, bool boss, const std::function<void(Fx&)>& draw, bool fit) {
  const double margin = boss ? 16 : 5;
  const double ground = h - (boss ? 16 : 8);
  // With this cx the sideways shift in render_creature comes to 0, so x is used as drawn, times
  // the scale, and only the ground line is aligned.
  if (!fit) return {scale, w / 2.0 / scale, ground};
  // Draw once off-frame to find the drawing's extent in nominal units.
  constexpr int kOff = 250;
  // The offset leaves room for negative coordinates: x from -250 to 550 and y from -250 to 650 can
  // be measured, and anything beyond is cut off.
  Image probe(800, 900);
  cairo_translate(probe.cr(), kOff, kOff);
  Fx pf{probe.cr(), boss};
  pf.glows = false;
  draw(pf);
  // alpha_bounds leaves these alone for a blank drawing, so the width stays 1 and the division
  // below is valid.
  double bx0 = 0, by0 = 0, bx1 = 1, by1 = 1;
  alpha_bounds(probe.surface(), bx0, by0, bx1, by1);
  bx0 -= kOff, bx1 -= kOff, by0 -= kOff, by1 -= kOff;

  // The requested scale is an upper limit. A 250 unit drawing in a 200 pixel normal sprite has 190
  // to use and shrinks to 0.76.
  double s = std::min(scale, (w - 2 * margin) / (bx1 - bx0));
  // The parts above and below gy are fitted separately, because gy must land on the ground line
  // whatever the scale.
  if (gy > by0) s = std::min(s, (ground - margin) / (gy - by0));
  if (by1 > gy) s = std::min(s, (h - 3 - ground) / (by1 - gy));
  return {s, (bx0 + bx1) / 2, ground};
}
}  // namespace

double fit_scale(int w, int h, double gy, double scale, bool boss, const std::function<void(Fx&)>& draw) {
  return measure(w, h, gy, scale, boss, draw, true).s;
}

Image render_creature(int w, int h, double gy, double scale, bool boss, const std::function<void(Fx&)>& draw,
                      bool fit) {
  const auto [s, cx, ground] = measure(w, h, gy, scale, boss, draw, fit);

  Image layer(w, h);
  cairo_t* lc = layer.cr();
  // Sends the drawing's middle cx to the centre of the sprite and gy to the ground line.
  cairo_translate(lc, w / 2.0 - cx * s, ground - gy * s);
  cairo_scale(lc, s, s);
  Fx f{lc, boss};
  draw(f);
  Image solid(w, h);
  cairo_t* sc = solid.cr();
  cairo_translate(sc, w / 2.0 - cx * s, ground - gy * s);
  cairo_scale(sc, s, s);
  Fx sf{sc, boss};
  sf.glows = false;
  draw(sf);

  Image out(w, h);
  cairo_t* oc = out.cr();
  // The shadow fields are read after draw has run, so a creature can set its own.
  const double sx = w / 2.0 + (f.shadow_x - cx) * s;
  ellipse(oc, sx, ground - 1, f.shadow_rx * s, std::max(4.0, f.shadow_rx * s * 0.16));
  art::flat(oc, hex(0x1a1024, 0.28));
  if (boss) {
    // Painted from the outside in: the red rim reaches 6.5 and the ink covers it up to 4, leaving
    // 2.5 pixels of red. The figure goes on last and hides the filled inside of the stamps.
    halo(oc, solid.surface(), 26, hex(0x7a0f34, 0.85));
    outline(oc, solid.surface(), 6.5, hex(0xc0213f));
    outline(oc, solid.surface(), 4.0, pal::ink);
  } else {
    outline(oc, solid.surface(), 2.2, pal::ink);
  }
  cairo_set_source_surface(oc, layer.surface(), 0, 0);
  cairo_paint(oc);
  return out;
}

}  // namespace artgen
