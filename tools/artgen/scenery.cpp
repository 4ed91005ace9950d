// The dusk sky, the skyline and the street (both tile horizontally: any order of _0 and _1
// joins without a seam, because the piece that straddles the edge is the same in both), and
// the six buildings in ten levels each.
#include <cmath>
#include <string>

#include "art.h"
#include "artgen.h"
#include "creature.h"

namespace artgen {

using namespace art;

namespace {

// Paints the dusk backdrop and the buildings with cairo, and queues one job per picture. Queuing
// draws nothing: each closure makes its image, paints it and saves it when the job is run with a
// file name. Skyline and street share one tile width, so whatever crosses an edge is painted again
// one width further on. Buildings are painted back to front in a fixed frame, so later parts hide
// the feet and inner edges of earlier ones. Random detail comes from fixed seeds, so an added,
// dropped or reordered draw changes everything later in that stream.
constexpr double kPi = 3.14159265358979323846;
// Width of the background images and also the tiling period, so the shifted copies and the
// repeating marks below depend on it.
constexpr int kW = 720;

void sky(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1280);
  // Offsets run down the 1280-pixel height, so 0.55 lies at y = 704.
  const std::pair<double, uint32_t> stops[] = {{0.0, 0x1c1a40}, {0.3, 0x3b2c66}, {0.55, 0x7a3f7e},
                                               {0.72, 0xc45a7a}, {0.86, 0xf08a62}, {1.0, 0xffc47c}};
  for (auto [at, c] : stops) {
    Col k = hex(c);
    cairo_pattern_add_color_stop_rgb(g, at, k.r, k.g, k.b);
  }
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  glow_spot(cr, 470, 1060, 420, hex(0xffd08a, 0.55));
  circle(cr, 470, 1060, 70);
  art::flat(cr, hex(0xffe0a0, 0.9));
  // One stream feeds the stars, the sparkles and then the clouds, so changing the number of stars
  // also moves the clouds.
  Rng rng(7);
  for (int i = 0; i < 90; ++i) {
    // Multiplying two draws for y crowds the stars towards the top of the sky. The largest y is
    // 570.
    const double x = rng.range(0, kW), y = rng.range(0, 560) * rng.uni() + 10;
    const double r = rng.range(0.8, 2.2);
    circle(cr, x, y, r);
    // Stars fade towards the horizon. At y = 570 the factor is still about 0.19, so the alpha
    // stays positive.
    art::flat(cr, hex(0xfff4dc, rng.range(0.35, 0.9) * (1 - y / 700)));
  }
  for (int i = 0; i < 4; ++i) sparkle(cr, rng.range(40, 680), rng.range(40, 360), rng.range(6, 10), hex(0xfff4dc, 0.8));
  // Long soft clouds catching the last light.
  for (int i = 0; i < 6; ++i) {
    // Bands are 70 apart and shift by at most 20 either way, so the base lines of neighbouring
    // bands stay at least 30 apart.
    const double y = 640 + i * 70 + rng.range(-20, 20);
    const double x = rng.range(-100, 600), len = rng.range(200, 380);
    for (int k = 0; k < 5; ++k) {
      // Five ellipses spaced len / 5 apart with a half-width of len / 4 overlap into one streak,
      // denser where they cover each other. Lower bands are stronger, with alpha going from 0.10
      // to 0.25.
      ellipse(cr, x + k * len / 5, y + rng.range(-6, 6), len / 4, rng.range(9, 16));
      art::flat(cr, hex(0xffb0a0, 0.10 + 0.03 * i));
    }
  }
}

// Holds all that differs between towers of a row, the window seed included, so a copy with only x
// changed is drawn with the same lights.
struct Tower {
  double x, w, h;  // left edge, width, height above the ground
  int roof;        // 0 flat, 1 antenna, 2 stepped, 3 spire, 4 water tank
  uint64_t seed;
};

// Draws the roof piece first and the body over its foot, then the windows. The generator restarts
// from the tower's seed on each call, which keeps the two copies of a seam tower identical.
// lit_share is the chance that a window is lit; win_alpha applies to lit windows only.
void draw_tower(cairo_t* cr, const Tower& t, double ground, Col body, Col edge, double lit_share, double win_alpha) {
  const double top = ground - t.h;
  Rng rng(t.seed);
  auto block = [&](double x, double y, double w, double h) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    source(cr, body);
    // The path must survive the fill, because the outline is stroked along it.
    cairo_fill_preserve(cr);
    stroke(cr, edge, 2);
  };
  switch (t.roof) {
    case 1:
      cairo_move_to(cr, t.x + t.w * 0.5, top);
      cairo_line_to(cr, t.x + t.w * 0.5, top - 46);
      stroke(cr, edge, 3);
      glow_spot(cr, t.x + t.w * 0.5, top - 46, 10, hex(0xff4a4a, 0.9));
      break;
    case 2:
      // Each step reaches 2 below the top of what it stands on, so no gap shows between the
      // blocks.
      block(t.x + t.w * 0.15, top - 18, t.w * 0.7, 20);
      block(t.x + t.w * 0.3, top - 32, t.w * 0.4, 16);
      break;
    case 3:
      cairo_new_path(cr);
      poly(cr, {{t.x + t.w * 0.2, top + 1}, {t.x + t.w * 0.5, top - 70}, {t.x + t.w * 0.8, top + 1}});
      source(cr, body);
      cairo_fill_preserve(cr);
      stroke(cr, edge, 2);
      break;
    case 4:
      // The tank ends 4 above the roof, and the two legs, 4 in from its sides, bridge that space.
      block(t.x + t.w * 0.55, top - 22, 22, 18);
      cairo_move_to(cr, t.x + t.w * 0.55 + 4, top - 4);
      cairo_line_to(cr, t.x + t.w * 0.55 + 4, top);
      cairo_move_to(cr, t.x + t.w * 0.55 + 18, top - 4);
      cairo_line_to(cr, t.x + t.w * 0.55 + 18, top);
      stroke(cr, edge, 2);
      break;
    default:
      break;
  }
  // The extra 4 pushes the bottom outline below the ground line. In the skyline that is past the
  // image's lower edge, so no line shows there.
  block(t.x, top, t.w, t.h + 4);
  // Window grid; some lit, warm or cool.
  const double ww = 7, wh = 10, gx = 6, gy = 9;
  // A width of 60 gives 48 / 13, so 3 columns. The minimum of 1 keeps a window on a very narrow
  // tower.
  const int cols = std::max(1, static_cast<int>((t.w - 12) / (ww + gx)));
  // The last column has no gap after it, so one gap is taken off before centring: 3 columns take
  // 33 of 60 and leave 13.5 on each side.
  const double x0 = t.x + (t.w - (cols * (ww + gx) - gx)) / 2;
  for (double y = top + 12; y + wh < ground - 8; y += wh + gy)
    for (int c = 0; c < cols; ++c) {
      // Both draws are made for each window, lit or not, so changing lit_share switches lights
      // without shifting the rest of the sequence.
      const bool lit = rng.uni() < lit_share;
      const Col warm = rng.uni() < 0.8 ? hex(0xffd27a) : hex(0xa8dcff);
      cairo_rectangle(cr, x0 + c * (ww + gx), y, ww, wh);
      art::flat(cr, lit ? with_alpha(warm, win_alpha) : with_alpha(darker(body, 0.25), 0.8));
    }
}

// Lays out one row of towers; the first one straddles the seam and comes from a fixed seed.
std::vector<Tower> row(uint64_t variant, uint64_t row_seed, double wmin, double wmax, double hmin, double hmax) {
  std::vector<Tower> out;
  Rng edge(row_seed);
  const double ew = edge.range(wmin, wmax);
  // Centred on x = 0: a width of 100 covers -50 to 50, and the copy one tile on covers 670 to 770.
  // Values in braces are evaluated left to right, so the draws keep a fixed order.
  out.push_back({-ew / 2, ew, edge.range(hmin, hmax), edge.below(5), row_seed * 977});
  Rng rng(variant * 131 + row_seed);
  double x = ew / 2 + rng.range(4, 18);
  while (true) {
    const double w = rng.range(wmin, wmax);
    // Stops short of the seam tower's copy at the right edge: with ew = 100 a tower must end by
    // 666. The first one that doesn't fit ends the row; no narrower one is tried. Since x grows on
    // each pass, the loop ends.
    if (x + w > kW - ew / 2 - 4) break;
    out.push_back({x, w, rng.range(hmin, hmax), rng.below(5), rng.next()});
    x += w + rng.range(2, 22);
  }
  return out;
}

// Paints the back row, the haze, the front row and a ground strip, in that order, so the haze dims
// only the back row.
void far_layer(cairo_t* cr, int variant) {
  const double ground = 700;
  const Col back = hex(0x6a4d86), back_edge = hex(0x56406f);
  const Col front = hex(0x3e2d5c), front_edge = hex(0x2e2246);
  // The height limit leaves room for roofs: a tower of 560 has its top at y = 140 and a spire
  // takes it to 70.
  for (const auto& t : row(variant, 11, 60, 120, 300, 560)) {
    // Only the seam tower is visible in both copies; the shifted copies of the others fall past
    // the right edge and are clipped.
    for (double shift : {0.0, static_cast<double>(kW)}) {
      Tower c = t;
      c.x += shift;
      draw_tower(cr, c, ground, back, back_edge, 0.22, 0.5);
    }
  }
  // Haze between the rows.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 380, 0, 700);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.45, 0.55, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.45, 0.55, 0.35);
  cairo_rectangle(cr, 0, 380, kW, 320);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (const auto& t : row(variant, 29, 70, 140, 160, 420)) {
    for (double shift : {0.0, static_cast<double>(kW)}) {
      Tower c = t;
      c.x += shift;
      draw_tower(cr, c, ground, front, front_edge, 0.45, 0.95);
    }
  }
  // Covers the bottom 36 pixels of both rows, including their lowest windows, with one even base.
  cairo_rectangle(cr, 0, 664, kW, 36);
  art::flat(cr, hex(0x2c2142));
}

void lamp_post(cairo_t* cr, double x, double ground) {
  glow_spot(cr, x, ground + 40, 120, hex(0xffd890, 0.22));
  rrect(cr, x - 9, ground - 14, 18, 18, 4);
  fill(cr, hex(0x3a3448), {.line = 2.5});
  rrect(cr, x - 4, ground - 250, 8, 240, 3);
  fill(cr, hex(0x4a4458), {.line = 2.5});
  cairo_new_path(cr);
  // The arm is stroked twice along the same curve, 9 wide in ink and then 4 wide in grey. That
  // leaves 2.5 of ink on each side, matching the outlines of the other parts. It starts inside the
  // pole, so the joint doesn't show.
  cairo_move_to(cr, x, ground - 240);
  cairo_curve_to(cr, x, ground - 272, x + 30, ground - 272, x + 36, ground - 250);
  stroke(cr, pal::ink, 9);
  cairo_move_to(cr, x, ground - 240);
  cairo_curve_to(cr, x, ground - 272, x + 30, ground - 272, x + 36, ground - 250);
  stroke(cr, hex(0x4a4458), 4);
  glow_spot(cr, x + 36, ground - 236, 60, hex(0xffe2a0, 0.7));
  poly(cr, {{x + 24, ground - 250}, {x + 48, ground - 250}, {x + 44, ground - 238}, {x + 28, ground - 238}});
  fill(cr, hex(0x3a3448), {.line = 2.5});
  ellipse(cr, x + 36, ground - 236, 9, 4);
  art::flat(cr, hex(0xfff0c0));
}

void bin(cairo_t* cr, double x, double ground) {
  poly(cr, {{x - 18, ground - 50}, {x + 18, ground - 50}, {x + 15, ground}, {x - 15, ground}});
  fill(cr, hex(0x4a7a5a), {.line = 2.5});
  rrect(cr, x - 21, ground - 56, 42, 9, 4);
  fill(cr, hex(0x3a6a4a), {.line = 2.5});
  // The ribs lean in from 8 to 7 off centre to follow the tapering sides.
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, x + i * 8, ground - 42);
    cairo_line_to(cr, x + i * 7, ground - 8);
  }
  stroke(cr, hex(0x2f5a3e), 2);
}

void bench(cairo_t* cr, double x, double ground) {
  for (int i = -1; i <= 1; i += 2) {
    rrect(cr, x + i * 40 - 3, ground - 26, 6, 26, 2);
    fill(cr, hex(0x3a3448), {.line = 2});
  }
  rrect(cr, x - 52, ground - 30, 104, 8, 3);
  fill(cr, hex(0xa06a44), {.line = 2.5});
  rrect(cr, x - 52, ground - 52, 104, 8, 3);
  fill(cr, hex(0xa06a44), {.line = 2.5});
  rrect(cr, x - 52, ground - 41, 104, 7, 3);
  fill(cr, hex(0x8a5a3b), {.line = 2.5});
}

// The crown is nine points around a slightly flattened circle, each with its own radius, so the
// seed decides its outline as well as its highlights.
void tree(cairo_t* cr, double x, double ground, uint64_t seed) {
  Rng rng(seed);
  rrect(cr, x - 26, ground - 22, 52, 22, 4);
  fill(cr, hex(0x8a7a9a), {.line = 2.5});
  rrect(cr, x - 5, ground - 90, 10, 72, 3);
  fill(cr, hex(0x6b4630), {.line = 2.5});
  std::vector<Pt> pts;
  for (int i = 0; i < 9; ++i) {
    const double a = i * 2 * kPi / 9;
    const double r = rng.range(38, 50);
    pts.push_back({x + r * std::cos(a), ground - 130 + r * 0.85 * std::sin(a)});
  }
  blob(cr, pts);
  fill(cr, hex(0x3f7a5a), {.line = 2.5});
  for (int i = 0; i < 3; ++i) {
    circle(cr, x + rng.range(-20, 20), ground - 140 + rng.range(-16, 16), rng.range(8, 14));
    art::flat(cr, hex(0x5a9a6a, 0.8));
  }
}

void hydrant(cairo_t* cr, double x, double ground) {
  rrect(cr, x - 12, ground - 44, 24, 44, 5);
  fill(cr, hex(0xc8423b), {.line = 2.5});
  ellipse(cr, x, ground - 44, 14, 9);
  fill(cr, hex(0xc8423b), {.line = 2.5});
  rrect(cr, x - 20, ground - 34, 40, 9, 3);
  fill(cr, hex(0xa8342e), {.line = 2.5});
}

void news_box(cairo_t* cr, double x, double ground) {
  rrect(cr, x - 22, ground - 62, 44, 62, 4);
  fill(cr, hex(0x3f6fb0), {.line = 2.5});
  rrect(cr, x - 16, ground - 54, 32, 22, 3);
  fill(cr, hex(0xe8e4ee), {.line = 2});
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, x - 11, ground - 48 + i * 6);
    cairo_line_to(cr, x + 11, ground - 48 + i * 6);
  }
  stroke(cr, hex(0x9a98a8), 1.5);
}

void bus_stop(cairo_t* cr, double x, double ground) {
  rrect(cr, x - 3, ground - 160, 6, 160, 2);
  fill(cr, hex(0x4a4458), {.line = 2});
  circle(cr, x, ground - 168, 18);
  fill(cr, hex(0x3f8ee0), {.line = 2.5});
  rrect(cr, x - 9, ground - 176, 18, 14, 3);
  fill(cr, pal::white, {.line = 1.5});
}

// Paints the ground first, then the props and last the lamps, whose light falls over the props.
// Pavement, kerb and road fill the strip from the ground line down to the bottom at 400.
void near_layer(cairo_t* cr, int variant) {
  const double ground = 262;  // back edge of the pavement, where the props stand
  // Pavement.
  cairo_rectangle(cr, 0, ground - 6, kW, 400 - ground + 6);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, ground, 0, 400);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.50, 0.44, 0.60);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.40, 0.34, 0.50);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_rectangle(cr, 0, ground - 10, kW, 8);
  art::flat(cr, hex(0x5e5274));
  // kW is a multiple of 60, so joints fall on both edges, and each image carries half of the line
  // at the seam.
  for (int x = 0; x <= kW; x += 60) {
    cairo_move_to(cr, x, ground);
    cairo_line_to(cr, x, 352);
  }
  // Added to the same path as the joints, so a single stroke paints them all and the translucent
  // lines don't darken where they cross.
  cairo_move_to(cr, 0, ground + 44);
  cairo_line_to(cr, kW, ground + 44);
  stroke(cr, hex(0x3e3452, 0.6), 2);
  // Kerb and road.
  cairo_rectangle(cr, 0, 352, kW, 14);
  art::flat(cr, hex(0x9a90aa));
  cairo_rectangle(cr, 0, 366, kW, 34);
  art::flat(cr, hex(0x2e2838));
  cairo_move_to(cr, 0, 352);
  cairo_line_to(cr, kW, 352);
  cairo_move_to(cr, 0, 366);
  cairo_line_to(cr, kW, 366);
  stroke(cr, pal::ink, 2.5);
  // kW holds six periods of 120. The last dash ends at 680 and the next tile's first starts at 20,
  // so the gap over the seam is 60 like the others.
  for (int x = 20; x < kW; x += 120) {
    rrect(cr, x, 384, 60, 6, 3);
    art::flat(cr, hex(0xe8d890, 0.8));
  }
  // Props: a lamp on the seam (drawn at both edges) and one mid-way, the rest per variant.
  if (variant == 0) {
    tree(cr, 180, ground, 3);
    bench(cr, 470, ground);
    bin(cr, 600, ground);
  } else {
    bus_stop(cr, 150, ground);
    news_box(cr, 240, ground);
    tree(cr, 520, ground, 9);
    hydrant(cr, 630, ground);
  }
  lamp_post(cr, 360, ground);
  // The copy at 0 shows the arm and the right half of the post, the one at kW the left half.
  lamp_post(cr, 0, ground);
  lamp_post(cr, kW, ground);
}

// Buildings: kind k (A..F), level l (0..9), nominal 256 frame with the ground at y = 240.
constexpr double kGy = 240;

// Splits the area into equal cells and centres each pane across its cell, with margins of 22%
// beside 56% of glass. Rows and columns are divisors, so callers pass at least 1.
void windows(Fx& f, double x, double y, double w, double h, int rows, int cols, Col glass) {
  const double cw = w / cols, rh = h / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      f.R(x + c * cw + cw * 0.22, y + r * rh + rh * 0.2, cw * 0.56, rh * 0.58, 2, glass, 2);
}

void flag(Fx& f, double x, double y, Col c) {
  f.T({{x, y}, {x, y - 34}}, 3, pal::dark, 2);
  f.P({{x, y - 34}, {x + 22, y - 28}, {x, y - 20}}, c, 2);
}

// Each building calls this first, so that the shadow and the grass lie beneath it. half is half
// the building's width plus any room for side parts.
void plot(Fx& f, double half) {
  f.shadow(128, half + 10);
  f.E(128, kGy - 7, half + 14, 8, hex(0x7cc35a), 2.5);
}

// Width grows with each level, from 64 to 145, and a floor is added every third level, up to four.
// Turret, wing and chimney come before the main wall and roof, which cover their inner edges.
void house(Fx& f, int l) {
  const Col wall = hex(0xf1e2c2), roof = kKindColours[0];
  const double w = 64 + l * 9;
  const int floors = 1 + l / 3;
  const double fh = 32;
  const double x0 = 128 - w / 2, top = kGy - 6 - floors * fh;
  // The wing sticks out on the right, so the plot widens from the level that adds it.
  plot(f, w / 2 + (l >= 3 ? 26 : 0));
  if (l >= 7) {  // turret
    f.R(x0 - 22, top - 30, 34, kGy - 6 - top + 30, 4, lighter(wall, 0.05));
    f.P({{x0 - 28, top - 28}, {x0 - 5, top - 74}, {x0 + 18, top - 28}}, roof);
    f.R(x0 - 12, top - 6, 14, 18, 6, hex(0x7fc6f0), 2);
    if (l >= 9) flag(f, x0 - 5, top - 72, pal::gold);
  }
  if (l >= 3) {  // wing
    // The wing is one floor lower than the house but never below one: at level 3 the house has two
    // floors and the wing one, 32 high.
    const double ww = w * 0.42, wt = kGy - 6 - fh * std::max(1, floors - 1);
    f.R(x0 + w - 6, wt, ww, kGy - 6 - wt, 3, darker(wall, 0.06));
    f.P({{x0 + w - 12, wt}, {x0 + w - 6 + ww / 2, wt - 24}, {x0 + w + ww + 6, wt}}, darker(roof, 0.1));
    windows(f, x0 + w - 6, wt, ww, kGy - 6 - wt, std::max(1, floors - 1), 1, hex(0x7fc6f0));
  }
  if (l >= 1) f.R(x0 + w * 0.68, top - 40, 14, 34, 2, hex(0x9a6a55));
  f.R(x0, top, w, kGy - 6 - top, 3, wall);
  f.P({{x0 - 10, top + 2}, {128, top - 30 - l * 2.0}, {x0 + w + 10, top + 2}}, roof);
  const int cols = std::max(2, static_cast<int>(w / 30));
  windows(f, x0, top, w, floors * fh - fh, std::max(1, floors - 1), cols, hex(0x7fc6f0));
  f.R(128 - 10, kGy - 6 - 28, 20, 28, 3, hex(0x9a6a45), 2.5);
  if (l >= 2) {  // mailbox
    f.R(x0 - 16, kGy - 30, 4, 22, 1, pal::dark, 2);
    f.R(x0 - 22, kGy - 38, 16, 10, 4, pal::blue, 2);
  }
  f.R(x0 + 8, kGy - 6 - 24, 18, 14, 2, hex(0xffd27a), 2);
  f.R(x0 + w - 26, kGy - 6 - 24, 18, 14, 2, hex(0xffd27a), 2);
  if (l >= 5) {
    for (double x = x0 - 20; x < x0 + w + 24; x += 10) f.R(x, kGy - 20, 6, 16, 2, pal::white, 1.5);
    f.B({{x0 - 30, kGy - 6}, {x0 - 24, kGy - 24}, {x0 - 8, kGy - 26}, {x0 - 2, kGy - 6}}, hex(0x4f9a4a), 2);
  }
}

// Each comparison adds 0 or 1, giving one unit up to level 3, two from 4 and three from 8. The
// ground floor is 40 high and each upper floor 30, so at level 9 the roof line is at y = 104.
void shop(Fx& f, int l) {
  const Col wall = hex(0xe8d8c8), awn = kKindColours[1];
  const int units = 1 + (l >= 4) + (l >= 8);
  const double uw = 62 + l * 2.5, w = units * uw;
  const int floors = 1 + l / 3;
  const double fh = 30, x0 = 128 - w / 2, top = kGy - 6 - 40 - (floors - 1) * fh;
  plot(f, w / 2);
  if (l >= 8) {  // glass dome of the mall
    // Centred on the roof line; the wall drawn next hides the lower half.
    f.E(128, top, w * 0.3, 26, hex(0x9fd8f0));
    f.ink({{128 - w * 0.3, top}, {128 + w * 0.3, top}}, 2.5);
  }
  f.R(x0, top, w, kGy - 6 - top, 4, wall);
  if (l >= 6) {
    f.R(128 - 40, top - 18, 80, 22, 5, awn);
    f.C(128, top - 7, 6, pal::white, 2);
  }
  // The check keeps a row count of zero away from windows, which divides by it.
  if (floors > 1) windows(f, x0, top, w, (floors - 1) * fh, floors - 1, units * 2, hex(0xffd27a));
  // The unit goes at level 6, when the sign takes over the roof.
  if (l >= 2 && l < 6) {  // rooftop cooling unit
    f.R(x0 + w - 30, top - 12, 22, 14, 2, pal::steel, 2);
    f.C(x0 + w - 19, top - 5, 4, pal::dark, 1.5);
  }
  if (l >= 1)  // potted plants at the door
    for (double px : {x0 - 8, x0 + w + 8}) {
      f.R(px - 6, kGy - 20, 12, 14, 2, hex(0xc8703e), 2);
      f.C(px, kGy - 24, 8, hex(0x4f9a4a), 2);
    }
  for (int u = 0; u < units; ++u) {
    const double ux = x0 + u * uw;
    f.R(ux + 8, kGy - 6 - 30, uw - 16, 26, 3, hex(0x7fc6f0), 2.5);
    const double ay = kGy - 6 - 42;
    const int stripes = 5;
    for (int s = 0; s < stripes; ++s) {
      // An odd number of stripes puts the awning colour at both ends. At level 0 each is 58 / 5 =
      // 11.6 wide and flares by 2 at the bottom, overlapping its neighbours.
      const double sx = ux + 2 + s * (uw - 4) / stripes;
      f.P({{sx, ay}, {sx + (uw - 4) / stripes, ay}, {sx + (uw - 4) / stripes + 2, ay + 14}, {sx - 2, ay + 14}},
          s % 2 ? pal::white : awn, 2);
    }
  }
  if (l >= 9) {
    flag(f, x0 + 6, top, pal::gold);
    flag(f, x0 + w - 6, top, pal::gold);
  }
}

void office(Fx& f, int l) {
  const Col glass = hex(0x5a8fc8), frame = hex(0xd8dce8);
  const double w = 56 + l * 5, h = 50 + l * 17;
  const double x0 = 128 - w / 2, top = kGy - 6 - h;
  plot(f, w / 2 + 6);
  if (l >= 5) f.T({{128, top}, {128, top - 20 - l * 2.0}}, 3, pal::steel, 2);
  if (l >= 9) f.P({{120, top - 2}, {128, top - 48}, {136, top - 2}}, pal::gold);
  if (l >= 3) {  // side annex
    f.R(x0 - 20, kGy - 6 - h * 0.45, 24, h * 0.45, 3, darker(glass, 0.1));
    f.R(x0 + w - 4, kGy - 6 - h * 0.6, 24, h * 0.6, 3, darker(glass, 0.1));
  }
  f.R(x0, top, w, h, 3, glass);
  f.R(x0 - 3, top - 6, w + 6, 10, 3, frame);
  // Level 0 is 50 high and gets one row; level 9 is 203 high and gets 11.
  const int rows = std::max(1, static_cast<int>((h - 24) / 16));
  // Seeded by level, so each level has its own lights and redrawing it gives the same ones.
  Rng rng(l * 7 + 3);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 4; ++c) {
      const double cw = (w - 8) / 4;
      const bool lit = rng.uni() < 0.5;
      f.R(x0 + 4 + c * cw + 2, top + 10 + r * 16, cw - 4, 10, 1.5, lit ? kKindColours[2] : lighter(glass, 0.3), 1.5);
    }
  // Comes after the panes so that it covers any that reach down to the door.
  f.R(128 - 12, kGy - 6 - 20, 24, 20, 2, frame, 2.5);
}

void bank(Fx& f, int l) {
  const Col stone = hex(0xeae4d8), copper = kKindColours[3];
  // Integer division adds a column every second level and level 6 adds one more, giving 2, 3, 4, 6
  // and 7 columns at levels 0, 2, 4, 6 and 8.
  const int cols = 2 + l / 2 * 1 + (l >= 6 ? 1 : 0);
  // There is a gap on both sides of each column, hence cols + 1: seven columns take 126 + 96 =
  // 222.
  const double cw = 18, gap = 12, w = cols * cw + (cols + 1) * gap;
  const double ch = 40 + l * 4, x0 = 128 - w / 2, base = kGy - 6;
  plot(f, w / 2 + 8);
  if (l >= 6) {  // dome
    f.R(128 - w * 0.22, base - ch - 34 - 20, w * 0.44, 22, 3, stone);
    // The height grows with the level, and the ball above it rises by the same amount, so the two
    // stay together.
    f.E(128, base - ch - 54, w * 0.24, 24 + l, copper);
    f.C(128, base - ch - 80 - l, 5, pal::gold, 2);
  }
  if (l >= 1) f.R(x0 - 14, base - 6, w + 28, 6, 2, darker(stone, 0.12));
  f.R(x0 - 6, base - 12, w + 12, 12, 2, darker(stone, 0.06));
  f.R(x0, base - 18, w, 8, 2, stone);
  for (int c = 0; c < cols; ++c) {
    const double cx = x0 + gap + c * (cw + gap);
    f.R(cx, base - 18 - ch, cw, ch, 2, stone, 2.5);
    f.ink({{cx + cw / 2, base - 16 - ch + 6}, {cx + cw / 2, base - 22}}, 1.5);
  }
  if (l >= 5)  // banners between the outer columns
    for (int s = 0; s < 2; ++s) {
      // The left banner hangs after the first column and the right one before the last. Each is
      // gap - 4 = 8 wide, leaving 2 free on both sides.
      const double bx = s == 0 ? x0 + gap + cw + 2 : x0 + w - gap - cw - gap + 2;
      f.P({{bx, base - 14 - ch}, {bx + gap - 4, base - 14 - ch}, {bx + gap - 4, base - 40 - ch * 0.3}, {bx + (gap - 4) / 2, base - 46 - ch * 0.3}, {bx, base - 40 - ch * 0.3}}, kKindColours[3], 1.5);
    }
  // Overlaps the column tops by 2, and its upper edge is the base line of the pediment.
  f.R(x0 - 4, base - 18 - ch - 10, w + 8, 12, 2, l >= 3 ? pal::gold : stone);
  f.P({{x0 - 8, base - 28 - ch}, {128, base - 28 - ch - 22 - l * 1.5}, {x0 + w + 8, base - 28 - ch}}, copper);
  if (l >= 2) f.C(128, base - 28 - ch - 9, 5, pal::gold, 2);
  if (l >= 8) {
    for (int s = -1; s <= 1; s += 2) {
      f.R(128 + s * (w / 2 + 18) - 7, base - 30, 14, 18, 2, stone);
      f.C(128 + s * (w / 2 + 18), base - 38, 7, pal::gold, 2);
    }
  }
}

void factory(Fx& f, int l) {
  const Col brick = hex(0xb8c4d8), roof = kKindColours[4];
  const int teeth = 1 + l / 2;
  const double tw = 34, w = teeth * tw + 20, h = 34 + l * 2;
  const double x0 = 128 - w / 2, base = kGy - 6;
  plot(f, w / 2 + 10);
  const int stacks = 1 + l / 3;
  // Stacks go from right to left, each 6 taller than the one before. Their feet end 30 below the
  // roof line, behind the hall drawn later; the hall is at least 34 high, so they never show under
  // it.
  for (int s = 0; s < stacks; ++s) {
    const double sx = x0 + w - 18 - s * 26;
    const double sh = 60 + l * 5 + s * 6;
    f.R(sx, base - h - sh + 30, 14, sh, 2, darker(brick, 0.15));
    f.R(sx - 2, base - h - sh + 30, 18, 6, 2, roof, 2);
    f.C(sx + 10, base - h - sh + 14, 9, hex(0xe8e4ee), 2);
    f.C(sx + 20, base - h - sh + 2, 12, hex(0xe8e4ee), 2);
  }
  if (l >= 6) {
    f.R(x0 - 30, base - 64, 26, 64, 10, lighter(roof, 0.3));
    f.E(x0 - 17, base - 64, 13, 5, lighter(roof, 0.1), 2);
  }
  f.R(x0, base - h, w, h, 3, brick);
  for (int t = 0; t < teeth; ++t) {
    const double tx = x0 + 10 + t * tw;
    f.P({{tx, base - h}, {tx, base - h - 20}, {tx + tw, base - h}}, roof);
    f.R(tx + 2, base - h - 14, 6, 10, 1, hex(0xffd27a), 1.5);
  }
  windows(f, x0, base - h + 6, w, h - 16, 1, teeth + 1, hex(0xffd27a));
  f.R(128 - 14, base - 22, 28, 22, 2, darker(brick, 0.3), 2.5);
  // Levels 0 and 2 have no crates. The rest pile up two to a layer: level 9 has four, in two
  // layers of two.
  if (l % 2 == 1 || l >= 4)  // crates by the gate
    for (int c = 0; c < 1 + l / 3; ++c) f.R(x0 + w + 2 + (c % 2) * 14, base - 14 - (c / 2) * 14, 14, 14, 2, pal::brown, 2);
  if (l >= 9) flag(f, x0 + 4, base - h, pal::gold);
}

// Painted from the back: rear towers, side towers, keep, front wall and gate. The tower counts are
// cumulative, so the side pair from level 2 stays when the rear pair joins at level 6.
void castle(Fx& f, int l) {
  const Col stone = hex(0xb8a8d0), roof = kKindColours[5];
  const double w = 60 + l * 8, h = 50 + l * 4, x0 = 128 - w / 2, base = kGy - 6;
  plot(f, w / 2 + 18);
  const int towers = l >= 6 ? 4 : l >= 2 ? 2 : 0;
  // Takes the centre, the wall height and the width. The roof rises 1.3 widths, and the flag's
  // foot uses the same sum, so both must change together.
  auto tower = [&](double cx, double th, double tw) {
    f.R(cx - tw / 2, base - th, tw, th, 2, darker(stone, 0.06));
    f.P({{cx - tw / 2 - 5, base - th}, {cx, base - th - tw * 1.3}, {cx + tw / 2 + 5, base - th}}, roof);
    f.R(cx - 4, base - th + 12, 8, 12, 4, hex(0xffd27a), 2);
    if (l >= 9) flag(f, cx, base - th - tw * 1.3, pal::gold);
  };
  if (towers >= 4) {
    tower(x0 + w * 0.25, h + 40, 18);
    tower(x0 + w * 0.75, h + 40, 18);
  }
  if (towers >= 2) {
    tower(x0 - 4, h + 20, 24);
    tower(x0 + w + 4, h + 20, 24);
  }
  const double keep_w = 30 + l * 2, keep_h = h + 30 + l * 4;
  f.R(128 - keep_w / 2, base - keep_h, keep_w, keep_h, 2, lighter(stone, 0.05));
  f.P({{128 - keep_w / 2 - 6, base - keep_h}, {128, base - keep_h - keep_w * 1.1}, {128 + keep_w / 2 + 6, base - keep_h}}, roof);
  if (l >= 9) f.C(128, base - keep_h - keep_w * 1.1 - 6, 7, pal::gold, 2);
  f.R(x0, base - h, w, h, 2, stone);
  const int merlons = static_cast<int>(w / 14);
  // At level 0 the wall is 60 wide and gets 4 merlons at a pitch of 14, each 10 wide. They reach 2
  // into the wall, so no seam shows.
  for (int m = 0; m < merlons; ++m) f.R(x0 + 2 + m * (w - 4) / merlons, base - h - 10, (w - 4) / merlons - 4, 12, 1.5, stone, 2);
  f.B({{128 - 14, base}, {128 - 14, base - 24}, {128, base - 34}, {128 + 14, base - 24}, {128 + 14, base}}, hex(0x6b4630), 2.5);
  // The keep rises 30 + 4 * l above the wall and its windows end 26 below its top, so even at
  // level 0 they clear the wall by 4. Being drawn last, they are not hidden by the merlons.
  f.R(128 - keep_w / 2 + 6, base - keep_h + 14, 8, 12, 4, hex(0xffd27a), 2);
  f.R(128 + keep_w / 2 - 14, base - keep_h + 14, 8, 12, 4, hex(0xffd27a), 2);
}

using BuildFn = void (*)(Fx&, int);
// The index is the kind: it gives the letter in the file name and matches the colour each function
// takes from kKindColours, so the order must not change.
constexpr BuildFn kBuildings[6] = {house, shop, office, bank, factory, castle};

}  // namespace

// Appends 65 jobs: the sky, two variants each of skyline and street, and 60 buildings. The loop
// variables are captured by value because the closures outlive the loops.
void add_scenery_jobs(std::vector<Job>& jobs) {
  jobs.push_back({"Background/Sky", ".png", [](const std::string& file) {
                    Image img(kW, 1280);
                    sky(img.cr());
                    img.save(file);
                  }});
  for (int v = 0; v < 2; ++v) {
    jobs.push_back({"Background/Far_" + std::to_string(v), ".png", [v](const std::string& file) {
                      Image img(kW, 700);
                      far_layer(img.cr(), v);
                      img.save(file);
                    }});
    jobs.push_back({"Background/Near_" + std::to_string(v), ".png", [v](const std::string& file) {
                      Image img(kW, 400);
                      near_layer(img.cr(), v);
                      img.save(file);
                    }});
  }
  for (int k = 0; k < 6; ++k)
    for (int l = 0; l < 10; ++l) {
      // 'A' + k is an int and has to become a char again to be appended as a letter: k = 2 and l =
      // 7 give Build/Build_C7.
      const std::string path = std::string("Build/Build_") + static_cast<char>('A' + k) + std::to_string(l);
      jobs.push_back({path, ".png", [k, l](const std::string& file) {
                        // One scale per kind, set by its grandest level, so the levels visibly grow.
                        const double s = fit_scale(256, 256, kGy, 1.6, false, [k](Fx& f) { kBuildings[k](f, 9); });
                        render_creature(256, 256, kGy, s, false, [k, l](Fx& f) { kBuildings[k](f, l); }).save(file);
                      }});
    }
}

}  // namespace artgen
