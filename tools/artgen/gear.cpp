// Weapons and shields, 35 of each: seven grades (D, C, B, A, S, SS, SSS) of five shapes.
// Higher grades add wraps, gems, runes, an aura, spikes and finally a rainbow.
// Weapons point up with the grip's end at the bottom centre (64, 124), their pivot.
#include <cmath>
#include <string>

#include "art.h"
#include "artgen.h"

namespace artgen {

using namespace art;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Grade {
  Col metal;   // blade / shield face
  Col trim;    // guards, rims, bands
  Col gem;     // accent stones
  Col handle;  // grips and shafts
  Col aura;    // halo from grade A on
};

// D grey, C green, B blue, A purple, S orange, SS red, SSS gold.
constexpr Grade kGrades[7] = {
    {hex(0xb4b8c2), hex(0x7d818d), hex(0x9aa0ab), hex(0x8a5a3b), hex(0x000000, 0)},
    {hex(0xc8dcc0), hex(0x5a9a4a), hex(0x5fd05a), hex(0x6b4a30), hex(0x6cff6a, 0.35)},
    {hex(0xd2e4f6), hex(0x3f73c0), hex(0x3f9af0), hex(0x34437a), hex(0x5ab0ff, 0.45)},
    {hex(0xe6d8f6), hex(0x7a4fb5), hex(0xb36af0), hex(0x4a3060), hex(0xc07aff, 0.6)},
    {hex(0xffe6c0), hex(0xe07a20), hex(0xff9a2a), hex(0x5a2a1a), hex(0xffa030, 0.7)},
    {hex(0xe04050), hex(0x2e2230), hex(0xff3040), hex(0x2a1f33), hex(0xff2a3a, 0.75)},
    {hex(0xfbe08a), hex(0xe0a020), hex(0xffffff), hex(0x7a3a9a), hex(0xffffff, 0.8)},
};

// Everything one picture needs while it is drawn. The context is borrowed from an Image that must
// outlive the Piece, and c has to be the kGrades row for g, because the drawing code tests g and
// takes its colours from c.
struct Piece {
  cairo_t* cr;
  int g;  // grade 0..6
  const Grade& c;

  void fillp(Col k, double line = 2.5) { fill(cr, k, {.line = line}); }
  void R(double x, double y, double w, double h, double r, Col k, double line = 2.5) {
    rrect(cr, x, y, w, h, r);
    fillp(k, line);
  }
  void P(const std::vector<Pt>& p, Col k, double line = 2.5) {
    poly(cr, p);
    fillp(k, line);
  }
  void C(double x, double y, double r, Col k, double line = 2.5) {
    circle(cr, x, y, r);
    fillp(k, line);
  }
  // Clears the path first, so nothing left over from an earlier shape is stroked along with the
  // line.
  void ink(const std::vector<Pt>& p, double w, Col k = pal::ink) {
    cairo_new_path(cr);
    curve(cr, p);
    stroke(cr, k, w);
  }
  // A faceted stone; the top grade's stones are rainbow.
  void gem(double x, double y, double r) {
    cairo_new_path(cr);
    poly(cr, {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}});
    if (g == 6) {
      // The pattern belongs to this call. The context takes its own reference when it becomes the
      // source, so ours can be dropped as soon as the fill is done.
      cairo_pattern_t* p = rainbow(x - r, y - r, x + r, y + r);
      cairo_set_source(cr, p);
      // Keeps the path, because the ink stroke below follows the same diamond.
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
      stroke(cr, pal::ink, 2);
    } else {
      fill(cr, c.gem, {.line = 2});
    }
    // A small white glint just above the centre, sized from r so that it scales with the stone.
    poly(cr, {{x, y - r * 0.7}, {x + r * 0.35, y - r * 0.1}, {x - r * 0.1, y - r * 0.1}});
    art::flat(cr, hex(0xffffff, 0.75));
  }
  // y0 is the top and y1 the bottom. From grade 1 on, slanted wraps follow every 6 units and stop
  // short of the end: the sword's grip from 92 to 114 gets them at 97, 103 and 109.
  void grip(double x, double y0, double y1, double w) {
    R(x - w / 2, y0, w, y1 - y0, 3, c.handle);
    if (g >= 1)
      for (double y = y0 + 5; y < y1 - 2; y += 6) ink({{x - w / 2 + 1, y + 2}, {x + w / 2 - 1, y - 2}}, 1.5, lighter(c.handle, 0.35));
  }
  // Zigzag marks 6 high, one every 12 units, starting strictly above y1. The sword's range 34 to
  // 78 gives four (34, 46, 58, 70), the hammer's 22 to 46 gives two. Below grade 3 this draws
  // nothing, so callers need no test of their own.
  void runes(double x, double y0, double y1) {
    if (g < 3) return;
    for (double y = y0; y < y1; y += 12) {
      ink({{x - 2, y}, {x + 2, y + 3}, {x - 2, y + 6}}, 1.6, with_alpha(lighter(c.aura, 0.5), 0.95));
    }
  }
};

void sword(Piece& p) {
  // Half the blade's width, from 6.5 at grade 0 to 10.7 at grade 6. The outline and the side
  // spikes both hang on it, so they widen together.
  const double hw = 6.5 + p.g * 0.7;
  p.C(64, 117, 6, p.c.trim);
  p.grip(64, 92, 114, 10);
  std::vector<Pt> blade;
  if (p.g == 4) {  // a flame-shaped blade
    // The sides swing out and in around hw on the way up. Both halves mirror each other about x =
    // 64, so a changed point needs its twin changed too.
    blade = {{64 - hw, 86}, {64 - hw - 3, 66}, {64 - hw + 1, 48}, {64 - hw - 2, 30}, {64, 6},
             {64 + hw + 2, 30}, {64 + hw - 1, 48}, {64 + hw + 3, 66}, {64 + hw, 86}};
  } else {
    blade = {{64 - hw, 86}, {64 - hw, 26}, {64, 6}, {64 + hw, 26}, {64 + hw, 86}};
  }
  // Side spikes come before the blade, which then covers the inked edge where they join it. The
  // last one ends at y = 81, above the blade's foot at 86.
  if (p.g >= 5) {
    for (int i = 0; i < 4; ++i) {
      const double y = 34 + i * 13;
      p.P({{64 - hw, y}, {64 - hw - 6, y + 3}, {64 - hw, y + 8}}, p.c.metal, 2);
      p.P({{64 + hw, y}, {64 + hw + 6, y + 3}, {64 + hw, y + 8}}, p.c.metal, 2);
    }
  }
  cairo_new_path(p.cr);
  if (p.g == 4)
    blob(p.cr, blade, 0.6);
  else
    poly(p.cr, blade);
  p.fillp(p.c.metal);
  p.ink({{64, 82}, {64, 22}}, 2, with_alpha(darker(p.c.metal, 0.35), 0.8));
  p.runes(64, 34, 78);
  // The guard is painted over the foot of the blade and the top of the grip, hiding the joint
  // between them.
  if (p.g >= 3) {
    p.P({{40, 84}, {30, 74}, {44, 78}, {64, 82}, {84, 78}, {98, 74}, {88, 84}, {88, 92}, {40, 92}}, p.c.trim);
  } else {
    p.R(42, 84, 44, 9, 4, p.c.trim);
  }
  if (p.g >= 2) p.gem(64, 88, 5.5);
}

void axe(Piece& p) {
  p.grip(64, 30, 120, 9);
  p.R(58, 114, 12, 8, 3, p.c.trim);
  const bool dbl = p.g >= 3;
  // Draws one half of the head. s is -1 for the left and 1 for the right; it multiplies each
  // horizontal offset from the shaft, so one set of numbers serves both sides.
  auto bit = [&](double s) {
    const double x = 64;
    cairo_new_path(p.cr);
    cairo_move_to(p.cr, x, 26);
    cairo_curve_to(p.cr, x + s * 16, 24, x + s * 30, 14, x + s * 40, 6);
    cairo_curve_to(p.cr, x + s * 52, 22, x + s * 52, 44, x + s * 40, 60);
    cairo_curve_to(p.cr, x + s * 30, 52, x + s * 16, 46, x, 46);
    cairo_close_path(p.cr);
    p.fillp(p.c.metal);
    cairo_new_path(p.cr);
    // A light line just inside the cutting edge: it bulges to control points at 47 where the edge
    // uses 52, and it stops 6 units short of either corner.
    cairo_move_to(p.cr, x + s * 38, 12);
    cairo_curve_to(p.cr, x + s * 47, 24, x + s * 47, 42, x + s * 38, 54);
    stroke(p.cr, with_alpha(lighter(p.c.metal, 0.7), 0.9), 2.5);
  };
  bit(-1);
  if (dbl) bit(1);
  // The spike's base at y = 26 lies under the collar, which starts at 24 and is painted next. The
  // collar also hides the seam at x = 64 where the two halves meet.
  if (p.g >= 5) p.P({{58, 26}, {64, 4}, {70, 26}}, p.c.metal);
  p.R(56, 24, 16, 24, 4, p.c.trim);
  if (p.g >= 2) p.gem(64, 36, 5);
}

void hammer(Piece& p) {
  p.grip(64, 42, 120, 9);
  p.R(58, 114, 12, 8, 3, p.c.trim);
  if (p.g >= 5) {
    // The spikes go down before the head. At grades 5 and 6 the head is 62 or 64 wide, so its left
    // side is at 33 or 32 and covers the spike bases at 34; the right side mirrors this.
    for (int i = 0; i < 3; ++i) {
      const double y = 20 + i * 12;
      p.P({{34, y}, {24, y + 4}, {34, y + 8}}, p.c.metal, 2);
      p.P({{94, y}, {104, y + 4}, {94, y + 8}}, p.c.metal, 2);
    }
    p.P({{56, 14}, {64, 2}, {72, 14}}, p.c.metal, 2);
  }
  // The head grows evenly about x = 64, from 52 wide at grade 0 to 64 at grade 6. The end bands
  // are placed from w and move out with it.
  const double w = 52 + p.g * 2;
  p.R(64 - w / 2, 14, w, 38, 7, p.c.metal);
  p.R(64 - w / 2 - 3, 12, 10, 42, 4, p.c.trim);
  p.R(64 + w / 2 - 7, 12, 10, 42, 4, p.c.trim);
  if (p.g >= 1) p.R(58, 12, 12, 42, 3, p.c.trim, 2);
  if (p.g >= 2) p.gem(64, 33, 6);
  // One column of runes on each side of the middle band, which spans 58 to 70.
  p.runes(46, 22, 46);
  p.runes(82, 22, 46);
}

void spear(Piece& p) {
  p.grip(64, 36, 122, 7);
  // The second wing is the first one mirrored: each pair of x values adds up to 128. Both are
  // painted before the spearhead and the collar, which overlap their roots.
  if (p.g >= 3) {  // halberd wings
    cairo_new_path(p.cr);
    cairo_move_to(p.cr, 64, 40);
    cairo_curve_to(p.cr, 52, 40, 40, 34, 34, 24);
    cairo_curve_to(p.cr, 44, 44, 52, 52, 64, 52);
    cairo_close_path(p.cr);
    p.fillp(p.c.metal);
    cairo_new_path(p.cr);
    cairo_move_to(p.cr, 64, 40);
    cairo_curve_to(p.cr, 76, 40, 88, 34, 94, 24);
    cairo_curve_to(p.cr, 84, 44, 76, 52, 64, 52);
    cairo_close_path(p.cr);
    p.fillp(p.c.metal);
  }
  const double hw = 9 + p.g * 0.6;
  cairo_new_path(p.cr);
  blob(p.cr, {{64, 2}, {64 + hw, 24}, {64 + hw * 0.6, 36}, {64, 40}, {64 - hw * 0.6, 36}, {64 - hw, 24}}, 0.8);
  p.fillp(p.c.metal);
  p.ink({{64, 8}, {64, 34}}, 2, with_alpha(darker(p.c.metal, 0.35), 0.8));
  // Covers the place where the spearhead's lower point at y = 40 overlaps the top of the shaft at
  // 36.
  p.R(58, 38, 12, 8, 3, p.c.trim);
  if (p.g >= 1) {  // tassel
    // Three strands leave one point and fan out to x = 57, 64 and 71. The knot is drawn afterwards
    // to cover their common start.
    for (int i = -1; i <= 1; ++i) p.ink({{64, 48}, {64.0 + i * 5, 60}, {64.0 + i * 7, 70}}, 3.5, p.c.gem);
    p.C(64, 49, 4, p.c.gem, 2);
  }
  if (p.g >= 2) p.gem(64, 24, 4);
}

void sabre(Piece& p) {
  p.grip(64, 90, 120, 9);
  if (p.g >= 1)
    for (double y = 94; y < 118; y += 7) {
      // Diamonds down the grip at y = 94, 101, 108 and 115. The last one reaches 122, past the
      // grip's end at 120, and the pommel painted at the end of this function covers that
      // overhang.
      cairo_new_path(p.cr);
      poly(p.cr, {{64, y}, {68, y + 3.5}, {64, y + 7}, {60, y + 3.5}});
      art::flat(p.cr, with_alpha(lighter(p.c.handle, 0.5), 0.8));
    }
  cairo_new_path(p.cr);
  const double w = 9 + p.g * 0.5;
  cairo_move_to(p.cr, 64 - w / 2, 86);
  // Both edges run to one tip at (86, 6), which gives the blade its lean to the right. The foot
  // stays centred on x = 64 for any w.
  cairo_curve_to(p.cr, 62 - w / 2, 56, 68, 28, 86, 6);
  cairo_curve_to(p.cr, 82, 30, 72 + w / 2, 56, 64 + w / 2, 86);
  cairo_close_path(p.cr);
  p.fillp(p.c.metal);
  cairo_new_path(p.cr);
  cairo_move_to(p.cr, 64 - w / 2 + 3, 82);
  cairo_curve_to(p.cr, 63 - w / 2 + 3, 56, 69, 30, 84, 10);
  stroke(p.cr, with_alpha(lighter(p.c.metal, 0.7), 0.9), 2);
  if (p.g >= 5) {
    for (int i = 0; i < 3; ++i) {
      const double y = 40 + i * 14;
      // Each barb sits a little further left than the one above, as the blade's back does. At
      // grade 5, w is 11.5 and x goes 75.75, 73.65, 71.55.
      const double x = 70 + w / 2 - (y - 40) * 0.15;
      p.P({{x - 1, y}, {x + 7, y - 2}, {x, y + 7}}, p.c.metal, 2);
    }
  }
  // The oval guard spans 82.5 to 93.5 and so bridges the gap between the blade's foot at 86 and
  // the grip's top at 90.
  cairo_new_path(p.cr);
  ellipse(p.cr, 64, 88, 15, 5.5);
  p.fillp(p.c.trim);
  if (p.g >= 2) p.gem(64, 104, 4);
  p.R(59, 118, 10, 6, 2, p.c.trim, 2);
}

using GearFn = void (*)(Piece&);
// The position here is the shape number i % 5 used by add_gear_jobs, so reordering the table
// changes which weapon each numbered file shows.
constexpr GearFn kWeapons[5] = {sword, axe, hammer, spear, sabre};

// Shield outlines, centred in the 128 frame.
void shield_path(cairo_t* cr, int k, double inset) {
  const double i = inset;
  cairo_new_path(cr);
  switch (k) {
    case 0:  // heater
      cairo_move_to(cr, 18 + i, 14 + i);
      cairo_curve_to(cr, 44, 8 + i, 84, 8 + i, 110 - i, 14 + i);
      // The lower point moves in by 1.3 times the inset, since a sharp corner must retreat further
      // than a side for the rim to look even. With inset 8 it rises from 120 to 109.6.
      cairo_curve_to(cr, 112 - i, 60, 100 - i, 96, 64, 120 - i * 1.3);
      cairo_curve_to(cr, 28 + i, 96, 16 + i, 60, 18 + i, 14 + i);
      cairo_close_path(cr);
      break;
    case 1:  // round
      circle(cr, 64, 64, 56 - i);
      break;
    case 2:  // kite
      cairo_move_to(cr, 64, 6 + i);
      cairo_curve_to(cr, 90 - i, 10 + i, 104 - i, 28, 102 - i, 46);
      cairo_curve_to(cr, 98 - i, 80, 80, 104, 64, 124 - i * 1.4);
      cairo_curve_to(cr, 48, 104, 30 + i, 80, 26 + i, 46);
      cairo_curve_to(cr, 24 + i, 28, 38 + i, 10 + i, 64, 6 + i);
      cairo_close_path(cr);
      break;
    case 3:  // tower
      cairo_move_to(cr, 24 + i, 22 + i);
      cairo_curve_to(cr, 44, 6 + i, 84, 6 + i, 104 - i, 22 + i);
      cairo_line_to(cr, 104 - i, 104 - i);
      cairo_curve_to(cr, 84, 118 - i, 44, 118 - i, 24 + i, 104 - i);
      cairo_close_path(cr);
      break;
    default: {  // badge
      std::vector<Pt> pts;
      for (int n = 0; n < 8; ++n) {
        // Starting an eighth of pi round puts a flat side of the octagon at the top instead of a
        // corner.
        const double a = kPi / 8 + n * kPi / 4;
        pts.push_back({64 + (58 - i) * std::cos(a), 64 + (58 - i) * std::sin(a)});
      }
      poly(cr, pts);
      break;
    }
  }
}

void emblem(Piece& p, int k) {
  const Col e = p.g >= 4 ? pal::gold : lighter(p.c.metal, 0.6);
  // Adding the grade shifts the emblem by one from grade to grade, while the five shapes of one
  // grade get five different ones. Shape 0 has the cross at grade 0 and the star at grade 1.
  switch ((k + p.g) % 5) {
    case 0:
      p.P({{58, 30}, {70, 30}, {70, 54}, {92, 54}, {92, 66}, {70, 66}, {70, 96}, {58, 96}, {58, 66}, {36, 66}, {36, 54}, {58, 54}}, e);
      break;
    case 1:
      cairo_new_path(p.cr);
      star(p.cr, 64, 62, 28, 12, 5);
      p.fillp(e);
      break;
    case 2:
      p.P({{34, 50}, {64, 72}, {94, 50}, {94, 64}, {64, 88}, {34, 64}}, e);
      p.P({{44, 34}, {64, 48}, {84, 34}, {84, 44}, {64, 58}, {44, 44}}, e);
      break;
    case 3:
      p.C(64, 64, 22, e);
      p.C(64, 64, 12, p.c.trim);
      break;
    default:
      p.P({{64, 28}, {88, 64}, {64, 100}, {40, 64}}, e);
      break;
  }
}

void shield(Piece& p, int k) {
  cairo_t* cr = p.cr;
  if (p.g >= 5) {  // rim spikes
    const int n = 8;
    for (int s = 0; s < n; ++s) {
      // The half step turns the ring by 22.5 degrees, so no spike points straight up. Tips lie 62
      // from the centre, just inside the 128 frame, and the body painted next covers whatever it
      // overlaps.
      const double a = -kPi / 2 + s * 2 * kPi / n + kPi / n;
      const double r0 = 44, r1 = 62;
      const double x0 = 64 + r0 * std::cos(a), y0 = 64 + r0 * std::sin(a);
      // A vector at right angles to the spike, 7 long, which sets half the width of its base.
      const double px = -std::sin(a) * 7, py = std::cos(a) * 7;
      p.P({{x0 - px, y0 - py}, {64 + r1 * std::cos(a), 64 + r1 * std::sin(a)}, {x0 + px, y0 + py}}, p.c.trim, 2);
    }
  }
  shield_path(cr, k, 0);
  p.fillp(p.g >= 4 ? pal::gold : p.c.trim, 3);
  shield_path(cr, k, 8);
  // The face outline is used again for the rainbow, the clip and the last stroke, so a copy is
  // kept. It must be freed with cairo_path_destroy after the last of them.
  cairo_path_t* face = cairo_copy_path(cr);
  const Col main = p.g == 0 ? hex(0x8e929c) : p.g == 5 ? p.c.metal : p.g == 6 ? pal::white : darker(p.c.gem, 0.1);
  p.fillp(main, 2.5);
  if (p.g == 6) {  // mother-of-pearl rainbow over the white face
    cairo_append_path(cr, face);
    cairo_pattern_t* rb = rainbow(20, 10, 108, 118, 0.5);
    cairo_set_source(cr, rb);
    cairo_fill(cr);
    cairo_pattern_destroy(rb);
  }
  // A second colour on one half of the face gives the shapes heraldry.
  cairo_save(cr);
  // Clipping to the face keeps the half tint off the rim. The save and restore around it end the
  // clip before the emblem and rivets are drawn.
  cairo_append_path(cr, face);
  cairo_clip(cr);
  cairo_new_path(cr);
  // Even shapes are tinted on the right half, odd ones below the diagonal from top left to bottom
  // right.
  if (k % 2 == 0)
    cairo_rectangle(cr, 64, 0, 64, 128);
  else
    poly(cr, {{0, 0}, {128, 128}, {0, 128}});
  art::flat(cr, p.g == 6 ? with_alpha(pal::gold, 0.5) : with_alpha(darker(p.c.gem, 0.35), 0.45));
  cairo_restore(cr);
  // Inked after the rainbow and the tint, because both reach right up to this line.
  cairo_append_path(cr, face);
  stroke(cr, pal::ink, 2.5);
  cairo_path_destroy(face);
  emblem(p, k);
  if (p.g >= 2) p.gem(64, 64, 7);
  // Rivets on the rim.
  for (int s = 0; s < 6; ++s) {
    const double a = -kPi / 2 + s * kPi / 3 + kPi / 6;
    // Round and badge shields have their rim further out. The round one's rim runs from 48 to 56,
    // so a radius of 50 lands on it.
    const double r = (k == 1 || k == 4) ? 50 : 44;
    p.C(64 + r * std::cos(a), 64 + r * std::sin(a) * 1.02, 2.6, lighter(p.c.trim, 0.4), 1.5);
  }
}

// Puts the halo and the outline under the drawn layer, which is why a piece is first drawn on its
// own Image. Halo size grows from 8 at grade 1 to 16 at grade 5; grade 6 swaps the flat aura for a
// rainbow.
Image finish(const Image& layer, int g) {
  Image out(128, 128);
  cairo_t* oc = out.cr();
  const Grade& c = kGrades[g];
  if (g == 6) {
    cairo_pattern_t* rb = rainbow(0, 0, 128, 128, 0.85);
    halo(oc, layer.surface(), 16, rb);
    cairo_pattern_destroy(rb);
  } else if (g >= 1) {
    halo(oc, layer.surface(), 6.0 + g * 2.0, c.aura);
  }
  outline(oc, layer.surface(), 2.0, pal::ink);
  cairo_set_source_surface(oc, layer.surface(), 0, 0);
  cairo_paint(oc);
  if (g >= 4) {
    // The seed depends on the grade alone, so weapons and shields of one grade sparkle in the same
    // places. Grades 4, 5 and 6 get two, three and four sparkles.
    Rng rng(g * 31);
    for (int i = 0; i < g - 2; ++i)
      sparkle(oc, rng.range(14, 114), rng.range(10, 100), rng.range(4, 8), hex(0xffffff, 0.9));
  }
  return out;
}

}  // namespace

void add_gear_jobs(std::vector<Job>& jobs) {
  for (int i = 0; i < 35; ++i) {
    // i / 5 is the grade and i % 5 the shape, so Weapon_23 is a grade 4 spear. The lambda copies i
    // because it runs after this loop has ended, and each job draws on an Image of its own.
    jobs.push_back({"Weapon/Weapon_" + std::to_string(i), ".png", [i](const std::string& file) {
                      Image layer(128, 128);
                      Piece p{layer.cr(), i / 5, kGrades[i / 5]};
                      kWeapons[i % 5](p);
                      finish(layer, i / 5).save(file);
                    }});
    jobs.push_back({"Shield/Shield_" + std::to_string(i), ".png", [i](const std::string& file) {
                      Image layer(128, 128);
                      Piece p{layer.cr(), i / 5, kGrades[i / 5]};
                      shield(p, i % 5);
                      finish(layer, i / 5).save(file);
                    }});
  }
}

}  // namespace artgen
