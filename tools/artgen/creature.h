// Drawing helpers for characters. A creature is drawn once in nominal coordinates; the boss
// version of an enemy is the same drawing with fiercer eyes, horns, spikes, a darker palette
// and a glowing rim.
#pragma once

#include <functional>
#include <vector>

#include "art.h"

namespace artgen {

using V = std::vector<art::Pt>;

struct Fx {
  cairo_t* cr;
  bool boss = false;
  bool glows = true;  // off for the pass that shapes the outline, so light does not get an edge
  double shadow_x = 90, shadow_rx = 50;

  art::Col c(art::Col k) const;  // the boss palette darkens and reddens every colour

  void shadow(double x, double rx) { shadow_x = x, shadow_rx = rx; }
  void E(double cx, double cy, double rx, double ry, art::Col k, double line = 3);
  void C(double cx, double cy, double r, art::Col k, double line = 3) { E(cx, cy, r, r, k, line); }
  void R(double x, double y, double w, double h, double r, art::Col k, double line = 3);
  void P(const V& pts, art::Col k, double line = 3);
  void B(const V& pts, art::Col k, double line = 3);
  void T(const V& pts, double w, art::Col k, double line = 3);
  void ink(const V& pts, double w);               // a plain ink stroke (creases, whiskers)
  void flat(const V& pts, art::Col k);            // closed shape, no outline, no shading
  void leg(art::Pt hip, art::Pt foot, double w, art::Col k, art::Col shoe);
  void arm(const V& pts, double w, art::Col k, art::Col hand);
  void eye(double x, double y, double r, art::Col iris = {0, 0, 0, 0}, double look = -1);
  void glow(double x, double y, double r, art::Col k);  // added light, left out of the outline
  void led_eye(double x, double y, double w, double h, art::Col on);  // a screen/lamp eye
  void brow(double x, double y, double len, double tilt);
  void mouth(double x, double y, double w, double h);  // open mouth with teeth (fangs for bosses)
  void smile(double x, double y, double w);
  void horns(double x, double y, double spread, double size);  // bosses only
  void spikes(art::Pt a, art::Pt b, int n, double len, double angle);  // bosses only
  // Runs fn with the origin moved to (x,y) and rotated by angle (radians).
  void at(double x, double y, double angle, const std::function<void()>& fn);
};

// Renders a drawing into a w×h picture: nominal ground line gy maps near the bottom, the
// drawing is scaled by up to `scale` and (with fit) centred and shrunk to fit, then outlined
// (and haloed for bosses). Without fit the nominal frame maps 1:1 except for the ground shift.
art::Image render_creature(int w, int h, double gy, double scale, bool boss, const std::function<void(Fx&)>& draw,
                           bool fit = true);
// The scale render_creature would use with fit, so a series can share one scale.
double fit_scale(int w, int h, double gy, double scale, bool boss, const std::function<void(Fx&)>& draw);

}  // namespace artgen
