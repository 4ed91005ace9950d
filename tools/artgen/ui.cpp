// Interface pictures: currency tokens, panels and buttons (light and neutral so the game can
// tint them; flat along their edges so they stretch as 9-slices), bars, icons, bricks, dice.
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "art.h"
#include "artgen.h"

namespace artgen {

using namespace art;

namespace {

// Queues the interface pictures as jobs that draw when they are run, not when they are added.
// add_ui_jobs is the entry point: it adds the app icon in several sizes and as SVG, then the
// tokens, panels and bars, then the icons through add_icons, then bricks and dice. The PNG jobs go
// through one helper that gives the drawing function a fresh image and saves it. The drawing
// functions use fixed pixel coordinates that suit the size given when the job is added, so the two
// must change together. Shapes are painted back to front, with outlines often left until last.
constexpr double kPi = 3.14159265358979323846;

// Size and callback are captured by value because the closure outlives this call. The unnamed
// namespace keeps this helper apart from the one of the same name in timers.cpp.
void job(std::vector<Job>& jobs, const std::string& path, int w, int h, std::function<void(cairo_t*)> draw) {
  jobs.push_back({path, ".png", [w, h, draw](const std::string& file) {
                    Image img(w, h);
                    draw(img.cr());
                    img.save(file);
                  }});
}

void coin(cairo_t* cr) {
  // The dark disc sits 2 px lower than the light one and is 3 px larger, so the rim shows 1 px at
  // the top and 5 px at the bottom, which gives the coin its thickness.
  circle(cr, 32, 33, 28);
  fill(cr, hex(0xe0a020), {.line = 3.5});
  circle(cr, 32, 31, 25);
  fill(cr, pal::gold, {.line = 0});
  circle(cr, 32, 31, 19);
  stroke(cr, hex(0xd0901a), 3);
  star(cr, 32, 32, 12, 5.5, 5);
  fill(cr, hex(0xffe27a), {.line = 2, .ink = hex(0xa86a10)});
  sparkle(cr, 19, 17, 7, hex(0xffffff, 0.9));
}

void gem(cairo_t* cr) {
  // The facets below reuse these corners plus two inner points, (24, 26) and (40, 26), and
  // together cover the whole outline. Moving a corner here means moving it in the facets too.
  const std::vector<Pt> outer = {{18, 14}, {46, 14}, {58, 26}, {32, 58}, {6, 26}};
  poly(cr, outer);
  fill(cr, hex(0x3fc8e8), {.line = 0});
  const Col a = hex(0x8ae8ff), b = hex(0x2aa6d8), c = hex(0x1a7ab8), d = hex(0xc8f6ff);
  auto facet = [cr](std::vector<Pt> p, Col k) {
    poly(cr, p);
    art::flat(cr, k);
  };
  facet({{18, 14}, {46, 14}, {40, 26}, {24, 26}}, d);
  facet({{6, 26}, {18, 14}, {24, 26}}, a);
  facet({{58, 26}, {46, 14}, {40, 26}}, b);
  facet({{6, 26}, {24, 26}, {32, 58}}, b);
  facet({{24, 26}, {40, 26}, {32, 58}}, a);
  facet({{40, 26}, {58, 26}, {32, 58}}, c);
  // The ink comes after the facets, which would otherwise cover its inner half. The outline and
  // the line across the widest part share one path and one stroke.
  cairo_new_path(cr);
  poly(cr, outer);
  cairo_move_to(cr, 6, 26);
  cairo_line_to(cr, 58, 26);
  stroke(cr, pal::ink, 3);
  sparkle(cr, 20, 20, 6, hex(0xffffff, 0.95));
}

// Light, neutral, flat along every edge: stretches as a 9-slice and takes any tint.
void panel(cairo_t* cr) {
  // The darker shape reaches y = 252 and the lighter one y = 244, leaving an 8 px lip at the
  // bottom. The curves end 34 px from the left, right and top edges, but the light face starts to
  // curve 42 px above the bottom edge, so a slice border there must be at least that wide to keep
  // the corners unstretched.
  rrect(cr, 4, 4, 248, 248, 30);
  source(cr, hex(0xd8d2e0));
  cairo_fill(cr);
  rrect(cr, 4, 4, 248, 240, 30);
  source(cr, hex(0xf7f4fa));
  cairo_fill(cr);
  rrect(cr, 12, 12, 232, 224, 22);
  stroke(cr, hex(0xffffff, 0.9), 3);
  rrect(cr, 4, 4, 248, 248, 30);
  stroke(cr, pal::ink, 5);
}

// The face is 10 px shorter than the base, which leaves a darker lip at the bottom: for h = 96 the
// face ends at y = 82 and the base at 92. The ink is stroked around the base, so it encloses both.
void button(cairo_t* cr, double w, double h, double r) {
  rrect(cr, 4, 4, w - 8, h - 8, r);
  source(cr, hex(0xc4bfd0));
  cairo_fill(cr);
  rrect(cr, 4, 4, w - 8, h - 18, r);
  source(cr, hex(0xf6f4f9));
  cairo_fill(cr);
  rrect(cr, 14, 10, w - 28, (h - 18) * 0.34, r * 0.6);
  source(cr, hex(0xffffff, 0.85));
  cairo_fill(cr);
  rrect(cr, 4, 4, w - 8, h - 8, r);
  stroke(cr, pal::ink, 4);
}

void button_round(cairo_t* cr) {
  circle(cr, 64, 64, 58);
  source(cr, hex(0xc4bfd0));
  cairo_fill(cr);
  // Radius 53 around y = 59 touches the same top as the base, y = 6, and ends at 112 instead of
  // 122, giving the same 10 px lip as the rectangular button.
  circle(cr, 64, 59, 53);
  source(cr, hex(0xf6f4f9));
  cairo_fill(cr);
  ellipse(cr, 64, 32, 34, 15);
  source(cr, hex(0xffffff, 0.85));
  cairo_fill(cr);
  circle(cr, 64, 64, 58);
  stroke(cr, pal::ink, 4);
}

void bar_back(cairo_t* cr) {
  rrect(cr, 2, 2, 252, 28, 14);
  source(cr, hex(0x2a1f33));
  cairo_fill(cr);
  // A translucent dark strip along the top makes the trough look sunken.
  rrect(cr, 5, 5, 246, 10, 5);
  source(cr, hex(0x000000, 0.25));
  cairo_fill(cr);
  rrect(cr, 2, 2, 252, 28, 14);
  stroke(cr, hex(0x4a3e58), 2);
}

void bar_fill(cairo_t* cr) {
  // Inset by 3 px against the trough's 2, so at equal size a 1 px edge of the trough stays visible
  // around it. White and pale grey let a tint come through; the grey shows as a 6 px band at the
  // bottom.
  rrect(cr, 3, 3, 250, 26, 13);
  source(cr, hex(0xdad6e2));
  cairo_fill(cr);
  rrect(cr, 3, 3, 250, 20, 10);
  source(cr, hex(0xffffff));
  cairo_fill(cr);
  rrect(cr, 10, 6, 236, 6, 3);
  source(cr, hex(0xffffff));
  cairo_fill(cr);
}

void padlock(cairo_t* cr) {
  // Rebuilds the path for each of the three strokes. With y pointing down, the arc from pi to 2 pi
  // passes over the top, joining the two legs.
  auto shackle = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 50);
    cairo_line_to(cr, 28, 40);
    cairo_arc(cr, 48, 40, 20, kPi, 2 * kPi);
    cairo_line_to(cr, 68, 50);
  };
  // Narrowing strokes on one path make a tube: 16 px of ink under 9 px of metal leaves a 3.5 px
  // outline on either side, and the thin white one is the shine. The body is painted afterwards,
  // from y = 44, and hides the open ends at y = 50.
  shackle();
  stroke(cr, pal::ink, 16);
  shackle();
  stroke(cr, hex(0xc0c4d0), 9);
  shackle();
  stroke(cr, hex(0xffffff, 0.6), 3);
  rrect(cr, 16, 44, 64, 46, 10);
  fill(cr, pal::gold, {.line = 4});
  circle(cr, 48, 62, 7);
  art::flat(cr, pal::ink);
  poly(cr, {{44, 64}, {52, 64}, {54, 78}, {42, 78}});
  art::flat(cr, pal::ink);
}

// Icons share a 96×96 frame and the 3 px ink line.
void up_arrow(cairo_t* cr, double x, double y, double s) {
  // The arrow reaches s in each direction from (x, y); the head takes the upper half and the stem
  // is 0.9 s wide.
  poly(cr, {{x, y - s}, {x + s, y}, {x + s * 0.45, y}, {x + s * 0.45, y + s}, {x - s * 0.45, y + s}, {x - s * 0.45, y},
            {x - s, y}});
  fill(cr, hex(0x6cd85a), {.line = 3});
}

// Drawn upright around the origin, from the tip at -40 to the pommel's end at 44, then scaled,
// turned and moved into place; pi / 4 points the blade to the upper right. Line widths are divided
// by s to cancel the scaling: at s = 0.6 a width of 5 comes out as 3 in the caller's units. s must
// not be zero.
void icon_sword(cairo_t* cr, double cx, double cy, double ang, double s, Col blade) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, ang);
  cairo_scale(cr, s, s);
  poly(cr, {{-6, 14}, {-6, -30}, {0, -40}, {6, -30}, {6, 14}});
  fill(cr, blade, {.line = 3 / s});
  rrect(cr, -16, 12, 32, 8, 3);
  fill(cr, pal::gold, {.line = 3 / s});
  rrect(cr, -4, 20, 8, 16, 2);
  fill(cr, pal::brown, {.line = 3 / s});
  circle(cr, 0, 39, 5);
  fill(cr, pal::gold, {.line = 3 / s});
  cairo_restore(cr);
}

void burst(cairo_t* cr, double x, double y, double r, Col outer, Col inner) {
  // The inner star has no ink line, so the outline stays on the outer one; for r = 38 their tips
  // reach 38 and 22.8.
  star(cr, x, y, r, r * 0.55, 9, 0.1);
  fill(cr, outer, {.line = 3});
  star(cr, x, y, r * 0.6, r * 0.33, 9, 0.3);
  fill(cr, inner, {.line = 0});
}

void target(cairo_t* cr, double x, double y, double r, Col ring) {
  // Four shrinking discs, each covering the middle of the one before, leave alternating white and
  // coloured rings. Painting them in another order would hide the small ones.
  circle(cr, x, y, r);
  fill(cr, pal::white, {.line = 3});
  circle(cr, x, y, r * 0.7);
  fill(cr, ring, {.line = 2});
  circle(cr, x, y, r * 0.42);
  fill(cr, pal::white, {.line = 2});
  circle(cr, x, y, r * 0.18);
  fill(cr, ring, {.line = 2});
}

void speaker(cairo_t* cr) {
  poly(cr, {{14, 38}, {30, 38}, {50, 20}, {50, 76}, {30, 58}, {14, 58}});
  fill(cr, hex(0xe8e4ee), {.line = 3.5});
}

void add_icons(std::vector<Job>& jobs) {
  job(jobs, "UI/Icon_Atk", 96, 96, [](cairo_t* cr) {
    icon_sword(cr, 44, 48, kPi / 4, 1.05, hex(0xd8dfe8));
    up_arrow(cr, 72, 70, 14);
  });
  job(jobs, "UI/Icon_CritDmg", 96, 96, [](cairo_t* cr) {
    burst(cr, 48, 48, 38, pal::orange, pal::yellow);
    icon_sword(cr, 48, 48, kPi / 4, 0.7, hex(0xd8dfe8));
  });
  job(jobs, "UI/Icon_DoubleCritDmg", 96, 96, [](cairo_t* cr) {
    burst(cr, 34, 36, 28, pal::red, pal::orange);
    // Painted second, so this larger burst overlaps the first, and the sword shares its centre.
    burst(cr, 60, 58, 32, pal::orange, pal::yellow);
    icon_sword(cr, 60, 58, kPi / 4, 0.6, hex(0xd8dfe8));
  });
  job(jobs, "UI/Icon_CritChance", 96, 96, [](cairo_t* cr) {
    target(cr, 46, 50, 38, pal::red);
    cairo_move_to(cr, 46, 50);
    // The ink line runs 2 px further than the brown one in x and y and is twice as wide, leaving 2
    // px of outline along both sides of the shaft.
    cairo_line_to(cr, 82, 14);
    stroke(cr, pal::ink, 8);
    cairo_move_to(cr, 46, 50);
    cairo_line_to(cr, 80, 16);
    stroke(cr, pal::brown, 4);
    poly(cr, {{80, 16}, {90, 6}, {92, 18}, {84, 22}});
    fill(cr, pal::teal, {.line = 2.5});
  });
  job(jobs, "UI/Icon_DoubleCritChance", 96, 96, [](cairo_t* cr) {
    target(cr, 34, 34, 26, pal::purple);
    target(cr, 58, 58, 32, pal::red);
  });
  job(jobs, "UI/Icon_Boss", 96, 96, [](cairo_t* cr) {
    // s is -1 and then 1, mirroring the shape about x = 48. The horns come before the head so that
    // it covers their roots.
    for (int s = -1; s <= 1; s += 2) {
      cairo_new_path(cr);
      cairo_move_to(cr, 48 + s * 16, 30);
      cairo_curve_to(cr, 48 + s * 30, 24, 48 + s * 38, 14, 48 + s * 40, 4);
      cairo_curve_to(cr, 48 + s * 44, 22, 48 + s * 38, 36, 48 + s * 26, 42);
      cairo_close_path(cr);
      fill(cr, hex(0xeee0c4), {.line = 3});
    }
    blob(cr, {{48, 18}, {78, 30}, {80, 58}, {66, 70}, {66, 86}, {30, 86}, {30, 70}, {16, 58}, {18, 30}});
    fill(cr, hex(0xd24b4b), {.line = 3.5});
    for (int s = -1; s <= 1; s += 2) {
      poly(cr, {{48 + s * 6.0, 50}, {48 + s * 26.0, 42}, {48 + s * 22.0, 58}});
      fill(cr, hex(0xffe45c), {.line = 2.5});
    }
    rrect(cr, 34, 68, 28, 10, 3);
    fill(cr, pal::mouth, {.line = 2.5});
    for (int i = 0; i < 4; ++i) {
      // The .0 makes the coordinates floating point; a plain int expression that varies with i
      // would be a narrowing conversion inside the braces.
      poly(cr, {{36.0 + i * 7, 68}, {42.0 + i * 7, 68}, {39.0 + i * 7, 75}});
      art::flat(cr, pal::white);
    }
  });
  job(jobs, "UI/Icon_Auto", 96, 96, [](cairo_t* cr) {
    for (int half = 0; half < 2; ++half) {
      // Each arc stops 0.35 rad short of a half turn at both ends. The resulting 0.7 rad gap is
      // about 21 px long at radius 30, room for the 16 px arrowhead.
      const double a0 = half * kPi + 0.35, a1 = a0 + kPi - 0.7;
      cairo_new_path(cr);
      cairo_arc(cr, 48, 48, 30, a0, a1);
      // The copy lets the second stroke retrace the arc after the first has used the path. It
      // belongs to the caller and has to be destroyed.
      cairo_path_t* p = cairo_copy_path(cr);
      stroke(cr, pal::ink, 16);
      cairo_append_path(cr, p);
      stroke(cr, hex(0x6cd85a), 9);
      cairo_path_destroy(p);
      const double ex = 48 + 30 * std::cos(a1), ey = 48 + 30 * std::sin(a1);
      // (tx, ty) is the direction of travel at the arc's end and (nx, ny) points outward from the
      // centre, so the head spans 14 px to either side and its tip lies 16 px ahead.
      const double tx = -std::sin(a1), ty = std::cos(a1);
      const double nx = std::cos(a1), ny = std::sin(a1);
      poly(cr, {{ex + nx * 14, ey + ny * 14}, {ex + tx * 16, ey + ty * 16}, {ex - nx * 14, ey - ny * 14}});
      fill(cr, hex(0x6cd85a), {.line = 3});
    }
    poly(cr, {{40, 34}, {62, 48}, {40, 62}});
    fill(cr, pal::white, {.line = 3});
  });
  job(jobs, "UI/Icon_Sound", 96, 96, [](cairo_t* cr) {
    speaker(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      // The waves are centred on the speaker's front edge, x = 50, with radii 14, 25 and 36; a
      // larger step would push the last one towards the frame's right edge at 96.
      cairo_arc(cr, 50, 48, 14.0 + i * 11, -0.8, 0.8);
      cairo_path_t* p = cairo_copy_path(cr);
      stroke(cr, pal::ink, 9);
      cairo_append_path(cr, p);
      stroke(cr, hex(0x6cd85a), 4);
      cairo_path_destroy(p);
    }
  });
  job(jobs, "UI/Icon_SoundOff", 96, 96, [](cairo_t* cr) {
    speaker(cr);
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, 60, 48 - s * 14);
      cairo_line_to(cr, 86, 48 + s * 14);
      cairo_path_t* p = cairo_copy_path(cr);
      stroke(cr, pal::ink, 14);
      cairo_append_path(cr, p);
      stroke(cr, pal::red, 7);
      cairo_path_destroy(p);
    }
  });
  job(jobs, "UI/Icon_Pass", 96, 96, [](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 48, 48);
    cairo_rotate(cr, -0.25);
    cairo_new_path(cr);
    cairo_move_to(cr, -38, -22);
    cairo_line_to(cr, 38, -22);
    // The negative direction carries the arc through (31, 0), inside the ticket, and so cuts a
    // notch; cairo_arc between the same angles would make a bulge. The left side mirrors this.
    cairo_arc_negative(cr, 38, 0, 7, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 38, 22);
    cairo_line_to(cr, -38, 22);
    cairo_arc_negative(cr, -38, 0, 7, kPi / 2, -kPi / 2);
    cairo_close_path(cr);
    fill(cr, pal::purple, {.line = 3.5});
    // Five 4 px dashes with 4 px gaps form the tear line. These steps are exact in a double, so y
    // = 16 is included.
    for (double y = -16; y <= 16; y += 8) {
      cairo_new_path(cr);
      cairo_move_to(cr, 20, y);
      cairo_line_to(cr, 20, y + 4);
      stroke(cr, hex(0xffffff, 0.8), 2.5);
    }
    star(cr, -8, 0, 15, 7, 5);
    fill(cr, pal::gold, {.line = 2.5});
    cairo_restore(cr);
  });
  job(jobs, "UI/Icon_Level", 96, 96, [](cairo_t* cr) {
    star(cr, 48, 50, 42, 20, 5);
    fill(cr, pal::gold, {.line = 3.5});
    // The two chevrons stand 14 px apart, and the lower one is painted over the upper.
    for (int i = 0; i < 2; ++i) {
      const double y = 50 + i * 14;
      poly(cr, {{48, y - 14}, {62, y}, {56, y + 5}, {48, y - 3}, {40, y + 5}, {34, y}});
      fill(cr, hex(0x6cd85a), {.line = 2.5});
    }
  });
}

// A chunky brick seen slightly from above, in the colour of its building kind.
void brick(cairo_t* cr, Col c) {
  ellipse(cr, 32, 56, 26, 5);
  art::flat(cr, hex(0x1a1024, 0.25));
  // The top, side and front faces meet at (50, 22), so their corners must move together. A lighter
  // top and a darker side suggest light from above.
  poly(cr, {{6, 22}, {18, 10}, {60, 10}, {50, 22}});
  fill(cr, lighter(c, 0.35), {.line = 3, .shade = 0.2});
  poly(cr, {{50, 22}, {60, 10}, {60, 40}, {50, 54}});
  fill(cr, darker(c, 0.3), {.line = 3, .shade = 0.2});
  rrect(cr, 6, 22, 44, 32, 3);
  fill(cr, c, {.line = 3});
  for (int i = 0; i < 2; ++i) {
    ellipse(cr, 24.0 + i * 16, 16, 5, 2.5);
    art::flat(cr, darker(c, 0.25));
  }
  // The mortar lines are collected into one path and stroked once; with separate strokes the
  // translucent colour would darken where they meet.
  cairo_move_to(cr, 10, 38);
  cairo_line_to(cr, 46, 38);
  cairo_move_to(cr, 28, 22);
  cairo_line_to(cr, 28, 38);
  cairo_move_to(cr, 18, 38);
  cairo_line_to(cr, 18, 54);
  cairo_move_to(cr, 38, 38);
  cairo_line_to(cr, 38, 54);
  stroke(cr, with_alpha(darker(c, 0.4), 0.8), 2);
}

void die(cairo_t* cr, int n) {
  rrect(cr, 8, 10, 80, 80, 18);
  art::flat(cr, hex(0xc8c2d4));
  // The face ends 6 px above the base, which shows below it as the die's edge. The outline follows
  // the full height of both.
  rrect(cr, 8, 6, 80, 78, 18);
  fill(cr, pal::white, {.line = 0, .shade = 0.4});
  rrect(cr, 8, 6, 80, 84, 18);
  stroke(cr, pal::ink, 4);
  const double lo = 28, mid = 46, hi = 64;
  std::vector<Pt> pips;
  switch (n) {
    case 1: pips = {{mid, mid}}; break;
    case 2: pips = {{lo, lo}, {hi, hi}}; break;
    case 3: pips = {{lo, lo}, {mid, mid}, {hi, hi}}; break;
    case 4: pips = {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}}; break;
    case 5: pips = {{lo, lo}, {hi, lo}, {mid, mid}, {lo, hi}, {hi, hi}}; break;
    // Six lands here, as would any number outside 1 to 5.
    default: pips = {{lo, lo}, {hi, lo}, {lo, mid}, {hi, mid}, {lo, hi}, {hi, hi}}; break;
  }
  for (auto p : pips) {
    circle(cr, p.x, p.y, n == 1 ? 12 : 7.5);
    fill(cr, n == 1 ? pal::red : pal::ink, {.line = 0, .shade = 0.5, .gloss = 0.8});
  }
}

}  // namespace

// The index is the number in the Brick_ file names, so reordering the colours changes which file
// gets which.
const Col kKindColours[6] = {hex(0xdc4e4e), hex(0xf08a3c), hex(0xf6c945), hex(0x6cbf5c), hex(0x4a8fd9), hex(0x8e5cc7)};

// The desktop icon, drawn on a 256-unit grid and scaled to each size: a sunset tile (the after-work
// sky of the game) with a wall clock at five past six and the warrior's sword across it. Up to 32
// pixels the lines stay at least a pixel wide and only the quarter marks are drawn.
void app_icon(cairo_t* cr, int size) {
  const double k = size / 256.0;
  const bool small = size <= 32;
  // At size 16 one pixel is 16 units, so an 8 unit line is widened to 16; from size 32 up the 8
  // unit minimum already covers a pixel.
  const double px = 1 / k;  // one pixel in grid units
  // The scale is left on the context, so each call needs a fresh one.
  cairo_scale(cr, k, k);
  rrect(cr, 12, 12, 232, 232, 48);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 12, 0, 244);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0x4a / 255.0, 0x3a / 255.0, 0x8c / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0xe8 / 255.0, 0x6a / 255.0, 0x4a / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0xff / 255.0, 0xc0 / 255.0, 0x50 / 255.0);
  cairo_set_source(cr, sky);
  // Keeps the tile's path for the outline below. The context holds its own reference to the
  // gradient, so it can be released here.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  stroke(cr, pal::ink, std::max(8.0, px));
  circle(cr, 128, 124, 78);
  fill(cr, pal::white, {.line = std::max(8.0, px)});
  // A step of 3 leaves the marks at 12, 3, 6 and 9, which are also the larger ones.
  for (int h = 0; h < 12; h += small ? 3 : 1) {
    const double a = h * kPi / 6;
    circle(cr, 128 + 62 * std::sin(a), 124 - 62 * std::cos(a), h % 3 == 0 ? std::max(7.0, 0.6 * px) : 4);
    flat(cr, pal::ink);
  }
  // Hands at 6:05: the hour hand just past six, the minute hand on the one.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Angles are clockwise from twelve. Five minutes move the hour hand 2.5 degrees, pi / 72, past
  // six, and the minute hand 30 degrees, pi / 6.
  const double hour = kPi + kPi / 72, minute = kPi / 6;
  cairo_move_to(cr, 128, 124);
  cairo_line_to(cr, 128 + 38 * std::sin(hour), 124 - 38 * std::cos(hour));
  stroke(cr, pal::ink, std::max(12.0, 1.5 * px));
  cairo_move_to(cr, 128, 124);
  cairo_line_to(cr, 128 + 56 * std::sin(minute), 124 - 56 * std::cos(minute));
  stroke(cr, pal::red, std::max(8.0, 1.2 * px));
  circle(cr, 128, 124, 9);
  flat(cr, pal::ink);
  icon_sword(cr, 196, 190, kPi / 4, 1.5, hex(0xd8dfe8));
}

void add_ui_jobs(std::vector<Job>& jobs) {
  job(jobs, "UI/AppIcon", 256, 256, [](cairo_t* cr) { app_icon(cr, 256); });
  // size is captured by value, since the drawing runs after the loop has ended.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    job(jobs, "Icon/clockout_" + std::to_string(size), size, size, [size](cairo_t* cr) { app_icon(cr, size); });
  // The same drawing as vectors, for the desktop's scalable icon.
  jobs.push_back({"Icon/clockout", ".svg", [](const std::string& file) {
                    cairo_surface_t* svg = cairo_svg_surface_create(file.c_str(), 256, 256);
                    cairo_t* cr = cairo_create(svg);
                    app_icon(cr, 256);
                    cairo_destroy(cr);
                    // Finishing the surface writes out the rest of the file, so the status is read
                    // after it to catch write errors too. The surface is destroyed before the
                    // throw so that a failure does not leak it.
                    cairo_surface_finish(svg);
                    const cairo_status_t st = cairo_surface_status(svg);
                    cairo_surface_destroy(svg);
                    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(st));
                  }});
  job(jobs, "UI/Coin", 64, 64, coin);
  job(jobs, "UI/Gem", 64, 64, gem);
  job(jobs, "UI/Panel", 256, 256, panel);
  job(jobs, "UI/Button", 256, 96, [](cairo_t* cr) { button(cr, 256, 96, 30); });
  job(jobs, "UI/ButtonRound", 128, 128, button_round);
  job(jobs, "UI/BarBack", 256, 32, bar_back);
  job(jobs, "UI/BarFill", 256, 32, bar_fill);
  job(jobs, "UI/Lock", 96, 96, padlock);
  job(jobs, "UI/White", 8, 8, [](cairo_t* cr) {
    source(cr, hex(0xffffff));
    cairo_paint(cr);
  });
  job(jobs, "UI/Circle", 64, 64, [](cairo_t* cr) {
    // A radius of 31.5 leaves half a pixel on each side for the smoothed edge.
    circle(cr, 32, 32, 31.5);
    art::flat(cr, hex(0xffffff));
  });
  add_icons(jobs);
  // Brick files count from 0, matching the colour array, while dice files count from 1, matching
  // their pips.
  for (int i = 0; i < 6; ++i)
    job(jobs, "Brick/Brick_" + std::to_string(i), 64, 64, [i](cairo_t* cr) { brick(cr, kKindColours[i]); });
  for (int n = 1; n <= 6; ++n)
    job(jobs, "Dice/Dice_" + std::to_string(n), 96, 96, [n](cairo_t* cr) { die(cr, n); });
}

}  // namespace artgen
