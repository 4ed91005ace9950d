// The thirty enemies of the way home. Nominal frame 180×220, ground at y = 212, facing left.
// Each boss is its enemy drawn again with the boss flag.
#include <cmath>
#include <string>

#include "artgen.h"
#include "creature.h"

namespace artgen {

using namespace art;

namespace {

// Each enemy is a plain function that paints back to front on the canvas it is given, so the order
// of calls is the layering: a part that should be half hidden comes before the shape that hides
// it. The functions are listed in a table, and add_enemy_jobs walks that table to queue two
// pictures per entry, one with the boss flag and one without. Horns and spikes are called
// unconditionally because those helpers act for bosses only. No function keeps state between
// calls, so running a drawing again with the same flags, for another pass or size, repeats the
// same shapes.
constexpr double kGround = 212;

void stapler_goblin(Fx& f) {
  const Col g = hex(0x7cc35a), gd = hex(0x559a45);
  // This only stores the centre and half-width for later use and paints nothing, so its place in
  // the function does not affect the layering.
  f.shadow(88, 50);
  f.leg({78, 170}, {72, 207}, 12, gd, pal::brown);
  f.leg({102, 170}, {108, 207}, 12, gd, pal::brown);
  // The far arm comes before the body so that its shoulder at (114, 138) is covered; the near arm
  // further down comes after the body and lies on top of it.
  f.arm({{114, 138}, {130, 152}, {136, 170}}, 11, gd, g);
  f.spikes({112, 136}, {126, 178}, 3, 16, 0.2);
  f.P({{50, 88}, {6, 66}, {34, 106}}, g);
  f.P({{118, 78}, {158, 52}, {130, 102}}, g);
  f.P({{44, 90}, {18, 76}, {36, 100}}, pal::pink, 0);
  f.horns(86, 66, 40, 26);
  f.B({{64, 128}, {110, 126}, {122, 162}, {104, 184}, {72, 184}, {56, 160}}, g);
  f.P({{80, 130}, {96, 130}, {100, 160}, {88, 176}, {78, 160}}, pal::red, 2.5);
  f.E(86, 96, 44, 36, g);
  f.E(50, 104, 8, 7, gd, 2.5);
  f.eye(66, 92, 10);
  // The right eye is one unit smaller and two units higher than the left one. That small
  // difference turns the face to the left, and the same offset recurs in many of the faces below.
  f.eye(96, 90, 9);
  f.brow(66, 78, 18, 0.35);
  f.brow(97, 76, 16, -0.3);
  f.mouth(76, 114, 28, 10);
  f.arm({{70, 140}, {52, 152}, {38, 146}}, 11, gd, g);
  // The stapler has its own origin near the hand at (38, 146), so it can be moved or tilted
  // without touching its parts. With -0.4 radians the left end drops: local (-32, 0) lands at
  // about (6.5, 144.5). It follows the arm so that it covers the hand.
  f.at(36, 132, -0.4, [&] {
    f.R(-32, 4, 64, 11, 4, pal::dark);
    f.R(-34, -11, 66, 15, 7, pal::red);
    f.C(27, 0, 5, pal::steel, 2.5);
    f.R(-36, -3, 10, 6, 2, pal::steel, 2);
  });
}

void coffee_slime(Fx& f) {
  const Col body = hex(0x8a5a3b), foam = pal::cream;
  f.shadow(90, 64);
  f.spikes({150, 200}, {128, 112}, 4, 18, -0.2);
  f.B({{28, 206}, {30, 170}, {44, 132}, {70, 110}, {102, 106}, {130, 118}, {150, 152}, {156, 190}, {150, 208},
       {90, 211}},
      body);
  // The horns go between the coffee and the foam: they stand on the body, and the foam painted
  // next covers their roots. Moved below the foam they would seem to float on it.
  f.horns(92, 104, 56, 28);
  f.B({{46, 132}, {62, 110}, {92, 100}, {122, 106}, {142, 126}, {136, 142}, {124, 158}, {116, 140}, {100, 144},
       {88, 156}, {78, 140}, {60, 146}},
      foam);
  // The spoon and the two wisps of steam follow the foam, so their lower ends stay visible on top
  // of it instead of sinking behind it.
  f.T({{112, 104}, {122, 78}, {126, 60}}, 7, pal::steel);
  f.E(127, 56, 8, 6, pal::steel, 2.5);
  f.T({{64, 88}, {56, 76}, {64, 64}, {58, 52}}, 6, pal::white, 2.5);
  f.T({{86, 84}, {80, 70}, {88, 58}}, 5, pal::white, 2.5);
  f.eye(68, 166, 11);
  f.eye(100, 164, 10);
  f.brow(68, 150, 16, 0.25);
  f.brow(101, 148, 14, -0.25);
  f.mouth(84, 186, 18, 8);
  f.E(44, 192, 6, 4, lighter(body, 0.3), 0);
}

void cone_imp(Fx& f) {
  const Col o = hex(0xf28a2e);
  f.shadow(90, 58);
  f.leg({70, 182}, {64, 207}, 10, pal::dark, pal::dark);
  f.leg({110, 182}, {116, 207}, 10, pal::dark, pal::dark);
  f.arm({{122, 140}, {142, 128}, {150, 112}}, 9, pal::dark, o);
  f.spikes({112, 80}, {134, 168}, 4, 14, -0.3);
  f.horns(90, 62, 22, 22);
  cairo_t* cr = f.cr;
  // Half the cone's width at height y, measured from the centre line x = 90. It grows from 6 at y
  // = 36 to 48 at y = 186, so the base runs from x = 42 to 138. The outline and the white bands
  // both use it; changing the numbers moves both.
  auto half = [](double y) { return 6 + 42 * (y - 36) / 150; };
  cairo_new_path(cr);
  cairo_move_to(cr, 84, 40);
  cairo_curve_to(cr, 86, 32, 94, 32, 96, 40);
  cairo_line_to(cr, 90 + half(186), 186);
  cairo_line_to(cr, 90 - half(186), 186);
  cairo_close_path(cr);
  // The outline is a raw cairo path, and this fill is not told about the boss flag, so the colour
  // has to pass through the boss palette here. Without that the boss cone would keep its everyday
  // orange.
  fill(cr, f.c(o));
  // Each band is 16 units high and takes its width from half() at both edges, so its ends slope
  // with the cone. For y = 78 the half-width is 17.76 at the top and 22.24 at the bottom.
  for (double y : {78.0, 136.0}) {
    const double y1 = y + 16;
    f.P({{90 - half(y), y}, {90 + half(y), y}, {90 + half(y1), y1}, {90 - half(y1), y1}}, pal::white, 2.5);
  }
  f.R(30, 182, 120, 18, 5, pal::dark);
  f.eye(78, 116, 9);
  f.eye(102, 114, 8);
  f.brow(78, 103, 14, 0.4);
  f.brow(103, 101, 12, -0.4);
  f.mouth(88, 162, 22, 8);
  f.arm({{62, 140}, {44, 152}, {32, 146}}, 9, pal::dark, o);
}

void briefcase_bat(Fx& f) {
  const Col wing = hex(0x5e4a7e), cs = hex(0x9a5f36);
  f.shadow(90, 40);
  f.B({{60, 110}, {30, 72}, {4, 62}, {12, 92}, {4, 118}, {26, 114}, {30, 138}, {52, 132}}, wing);
  // Mirrors the first wing about x = 91, close to the middle of the case at x = 92. For example
  // the tip at x = 4 becomes 178. Edit both lists together to keep the bat even.
  f.B({{124, 110}, {152, 72}, {178, 62}, {170, 92}, {178, 118}, {156, 114}, {152, 138}, {130, 132}}, wing);
  f.spikes({150, 78}, {176, 64}, 2, 16, -1.6);
  f.spikes({30, 78}, {4, 64}, 2, 16, -1.6);
  f.T({{74, 98}, {76, 80}, {106, 80}, {108, 98}}, 8, darker(cs, 0.3));
  f.horns(92, 100, 60, 22);
  // The case spans x 40 to 144 and y 96 to 170, which covers the inner ends of both wings and the
  // lower ends of the handle. That is why those come first.
  f.R(40, 96, 104, 74, 11, cs);
  f.R(40, 96, 104, 14, 6, darker(cs, 0.15), 2.5);
  f.R(56, 102, 12, 10, 2, pal::gold, 2);
  f.R(116, 102, 12, 10, 2, pal::gold, 2);
  f.eye(74, 130, 10);
  f.eye(104, 128, 9);
  f.brow(74, 116, 16, 0.35);
  f.brow(105, 114, 14, -0.35);
  f.mouth(88, 150, 26, 9);
  // The two short feet end at y = 180, well above the ground at 212, so the bat hovers over its
  // shadow.
  f.T({{76, 170}, {74, 180}}, 5, pal::dark, 2);
  f.T({{108, 170}, {110, 180}}, 5, pal::dark, 2);
}

void printer_golem(Fx& f) {
  const Col body = hex(0xcfccd8), dark = hex(0x6d6a80);
  f.shadow(92, 66);
  f.leg({66, 184}, {62, 207}, 16, dark, pal::dark);
  f.leg({118, 184}, {124, 207}, 16, dark, pal::dark);
  f.arm({{150, 130}, {164, 152}, {160, 176}}, 14, dark, body);
  // An angle of -1.57 makes a row point straight up, because y grows downwards. Elsewhere 0 points
  // right, 1.57 down and 3.14 left. The row runs just above the casing, which is painted next and
  // hides whatever reaches below its top edge at y = 92.
  f.spikes({40, 84}, {146, 84}, 6, 16, -1.57);
  f.R(26, 92, 132, 98, 14, body);
  f.R(32, 78, 120, 24, 8, hex(0xb3b0c0));
  f.R(40, 150, 104, 12, 5, pal::ink, 0);
  // The sheet starts at y = 160, inside the slot that ends at y = 162, and follows it in the order
  // of painting, so the paper seems to come out of the slot. The two ink strokes must stay after
  // the sheet to show on it.
  f.P({{44, 160}, {8, 170}, {20, 196}, {52, 178}}, pal::white, 2.5);
  f.ink({{24, 176}, {40, 170}}, 2);
  f.ink({{28, 184}, {44, 176}}, 2);
  f.R(50, 104, 84, 32, 7, hex(0x263a3a));
  f.led_eye(60, 112, 18, 14, hex(0x7dff9a));
  f.led_eye(102, 112, 18, 14, hex(0x7dff9a));
  f.C(140, 112, 5, pal::red, 2);
  f.C(140, 128, 5, pal::green, 2);
  f.arm({{36, 126}, {18, 140}, {14, 158}}, 14, dark, body);
}

void sticky_ghost(Fx& f) {
  const Col y = hex(0xf7d84a);
  f.shadow(90, 40);
  f.spikes({36, 70}, {36, 160}, 4, 14, 3.14);
  f.horns(90, 62, 60, 24);
  // The body is traced directly with cairo. Each segment starts where the last one ended, so the
  // segments cannot be reordered, and the new path drops whatever points an earlier shape may have
  // left behind.
  cairo_t* cr = f.cr;
  cairo_new_path(cr);
  cairo_move_to(cr, 36, 64);
  cairo_line_to(cr, 124, 60);
  cairo_line_to(cr, 146, 82);
  cairo_line_to(cr, 148, 162);
  // Four scallops run from right to left along the hem, each 28 wide: x goes 148, 120, 92, 64 and
  // ends at 36. The end height alternates between 166 and 170 while the control points stay at
  // 180, which gives the uneven, hanging edge.
  for (int i = 0; i < 4; ++i) {
    const double x0 = 148 - i * 28;
    cairo_curve_to(cr, x0 - 6, 180, x0 - 20, 180, x0 - 28, 166 + (i % 2) * 4);
  }
  // Continues from the last scallop at (36, 170) and bows slightly to the left on its way back to
  // the start at (36, 64). A change to the number or width of the scallops must still end at x =
  // 36.
  cairo_curve_to(cr, 30, 175, 34, 120, 36, 64);
  cairo_close_path(cr);
  fill(cr, f.c(y));
  // The folded corner reuses the outline's points (124, 60) and (146, 82), so it sits exactly on
  // the cut edge. If the outline moves, these must move too.
  f.P({{124, 60}, {146, 82}, {126, 80}}, darker(y, 0.25), 2.5);
  for (int i = 0; i < 3; ++i) f.ink({{104, 120.0 + i * 12}, {118, 117.0 + i * 12}, {136, 121.0 + i * 12}}, 2.2);
  f.eye(62, 104, 11);
  f.eye(94, 102, 10);
  f.brow(62, 88, 16, 0.3);
  f.brow(95, 86, 14, -0.3);
  f.mouth(76, 134, 22, 10);
  f.B({{30, 112}, {12, 122}, {16, 136}, {34, 128}}, y, 3);
}

void paperclip_snake(Fx& f) {
  const Col m = hex(0xc3cad6);
  f.shadow(96, 62);
  f.spikes({150, 140}, {150, 200}, 3, 14, 0);
  // The whole coil is one list of points, and where it crosses itself there is no separate front
  // and back piece. It begins at (60, 112), under the head that is painted afterwards and spans y
  // 78 to 114.
  f.T({{60, 112}, {76, 140}, {64, 166}, {50, 190}, {70, 204}, {110, 206}, {146, 198}, {150, 168}, {132, 146},
       {110, 152}, {104, 176}, {118, 190}},
      15, m);
  f.horns(60, 82, 30, 20);
  f.E(58, 96, 26, 18, m);
  f.T({{36, 104}, {22, 110}, {14, 106}}, 3, pal::red, 1.5);
  f.T({{22, 110}, {12, 116}}, 3, pal::red, 1.5);
  f.eye(50, 92, 7);
  f.eye(68, 90, 6);
  f.brow(50, 82, 12, 0.4);
  f.brow(69, 80, 10, -0.4);
  f.ink({{36, 100}, {48, 104}}, 2.5);
}

void keyboard_crab(Fx& f) {
  const Col r = hex(0xd9534f), shell = hex(0x4a4a60);
  f.shadow(92, 70);
  // Three legs per side, all with feet at y = 208. On the left the feet step by 12 (36, 48, 60)
  // and the hips by 10; on the right the feet step back by 10 (150, 140, 130) and the hips by 8,
  // so the legs fan out.
  for (int i = 0; i < 3; ++i) {
    f.T({{60.0 + i * 10, 170}, {42.0 + i * 10, 184}, {36.0 + i * 12, 208}}, 6, r, 2.5);
    f.T({{120.0 - i * 8, 170}, {140.0 - i * 6, 182}, {150.0 - i * 10, 208}}, 6, r, 2.5);
  }
  // The eye stalks and eyes come before the shell. Its top edge at y = 124 covers the stalk ends
  // at y = 128 and 126, so the stalks appear to grow from behind it.
  f.ink({{74, 128}, {70, 104}}, 3);
  f.ink({{98, 126}, {100, 102}}, 3);
  f.spikes({40, 128}, {150, 128}, 6, 14, -1.57);
  f.eye(70, 98, 9);
  f.eye(100, 96, 9);
  f.brow(70, 84, 14, 0.3);
  f.brow(101, 82, 14, -0.3);
  f.R(28, 124, 130, 54, 12, shell);
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 7; ++k)
      f.R(38 + k * 16 + (row % 2) * 5, 132 + row * 13, 12, 10, 2.5, hex(0xe2dfe9), 1.5);
  f.arm({{34, 140}, {18, 120}, {22, 96}}, 10, r, r);
  // Both halves of the claw share one local origin just above the end of the arm at (22, 96), so
  // the claw tilts as a unit. Their order decides which half overlaps the other.
  f.at(26, 86, -0.3, [&] {
    f.B({{-16, 8}, {-20, -14}, {-4, -28}, {6, -20}, {-4, -6}, {4, 6}}, r);
    f.B({{2, 10}, {18, -4}, {14, -18}, {6, -10}, {0, 2}}, r);
  });
  f.arm({{150, 142}, {166, 130}, {168, 112}}, 8, r, r);
}

void lamp_lurker(Fx& f) {
  const Col t = hex(0x3fb5a3);
  f.shadow(104, 48);
  f.E(104, 204, 44, 10, darker(t, 0.2));
  f.T({{104, 200}, {122, 168}, {130, 140}}, 10, t);
  f.C(130, 140, 8, pal::steel, 2.5);
  // The arm's two sections meet at (130, 140), where a joint sits, and this one ends at (84, 94)
  // under the next joint. To bend the lamp, change the shared point in every call that uses it.
  f.T({{130, 140}, {104, 112}, {84, 94}}, 10, t);
  f.C(84, 94, 8, pal::steel, 2.5);
  f.spikes({96, 44}, {128, 80}, 3, 16, -0.8);
  f.horns(86, 56, 30, 22);
  // The light is painted before the shade, so the shade covers the part of it that would shine
  // through the metal. The boss uses the lower value, 0.5 against 0.7.
  f.glow(40, 118, 46, hex(0xffe27a, f.boss ? 0.5 : 0.7));
  f.P({{86, 42}, {124, 78}, {58, 134}, {30, 108}}, t);
  f.E(44, 121, 22, 10, hex(0xfff0b0), 2.5);
  f.eye(82, 76, 9);
  f.eye(100, 90, 7);
  f.brow(80, 64, 14, 0.45);
  f.brow(102, 78, 11, -0.2);
}

void mug_monster(Fx& f) {
  const Col mug = hex(0xf3efe6);
  f.shadow(92, 56);
  f.leg({70, 190}, {64, 208}, 11, pal::dark, pal::red);
  f.leg({106, 190}, {112, 208}, 11, pal::dark, pal::red);
  cairo_t* cr = f.cr;
  ellipse(cr, 136, 140, 24, 30);
  ellipse(cr, 136, 140, 12, 18);
  // The two ellipses share a centre, so the even-odd rule leaves the inner one open and turns the
  // pair into a ring for the handle.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fill(cr, f.c(mug));
  // The fill rule belongs to the cairo context and stays in force after the fill. It goes back to
  // the winding rule here because later shapes that overlap themselves could otherwise show holes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  f.spikes({44, 190}, {44, 100}, 4, 12, 3.14);
  f.horns(86, 92, 56, 26);
  // The mug's right edge is at x = 136, the centre of the handle, so painting the mug now hides
  // the left half of the ring.
  f.R(38, 88, 98, 108, 16, mug);
  f.E(87, 92, 48, 9, hex(0x7a4a2c), 2.5);
  f.E(80, 90, 20, 3, hex(0xa06a44), 0);
  cairo_new_path(cr);
  cairo_move_to(cr, 116, 158);
  cairo_curve_to(cr, 106, 148, 112, 140, 116, 148);
  cairo_curve_to(cr, 120, 140, 126, 148, 116, 158);
  // The heart starts and ends at (116, 158), so it needs no explicit close. Only the line width is
  // set here; the other fill options keep their defaults.
  fill(cr, f.c(pal::red), {.line = 2});
  f.eye(62, 124, 10);
  f.eye(92, 122, 9);
  f.brow(62, 110, 16, 0.35);
  f.brow(93, 108, 14, -0.35);
  f.mouth(76, 150, 26, 10);
  f.arm({{40, 140}, {24, 156}, {22, 172}}, 8, pal::dark, pal::skin);
}

void stamp_brute(Fx& f) {
  const Col wood = hex(0xc08a55), knob = hex(0xd24b4b);
  f.shadow(90, 60);
  f.leg({70, 190}, {64, 208}, 13, pal::dark, pal::dark);
  f.leg({110, 190}, {116, 208}, 13, pal::dark, pal::dark);
  f.arm({{140, 120}, {160, 142}, {156, 166}}, 15, darker(wood, 0.15), wood);
  f.spikes({40, 112}, {140, 112}, 5, 14, -1.57);
  f.horns(90, 50, 26, 24);
  // The neck reaches y = 110, four units below the top of the block at y = 106, and the block is
  // painted later. The overlap keeps a gap from opening between them.
  f.R(78, 66, 24, 44, 6, wood);
  f.E(90, 58, 26, 18, knob);
  f.R(32, 106, 116, 62, 10, darker(wood, 0.1));
  f.R(26, 164, 128, 22, 6, pal::dark);
  f.R(30, 182, 120, 6, 3, hex(0xc0303a), 0);
  f.eye(66, 132, 10);
  f.eye(98, 130, 9);
  f.brow(66, 118, 18, 0.45);
  f.brow(99, 116, 16, -0.45);
  f.mouth(80, 152, 28, 8);
  f.arm({{40, 120}, {18, 136}, {18, 158}}, 15, darker(wood, 0.15), wood);
}

void pigeon(Fx& f) {
  const Col g = hex(0x9ea3b8), gd = hex(0x6d7290);
  f.shadow(94, 54);
  f.T({{82, 184}, {80, 207}}, 5, pal::pink, 2.5);
  f.T({{104, 184}, {106, 207}}, 5, pal::pink, 2.5);
  f.ink({{70, 208}, {80, 207}, {90, 209}}, 3);
  f.ink({{96, 208}, {106, 207}, {116, 209}}, 3);
  f.P({{136, 150}, {176, 136}, {172, 160}, {140, 176}}, gd);
  f.spikes({112, 120}, {150, 140}, 3, 16, -1.1);
  f.B({{60, 130}, {100, 116}, {144, 140}, {140, 176}, {104, 192}, {70, 186}, {54, 160}}, g);
  f.B({{92, 140}, {130, 138}, {152, 154}, {126, 170}, {98, 164}}, gd);
  f.ink({{108, 150}, {126, 152}}, 3);
  f.ink({{110, 158}, {128, 160}}, 3);
  f.B({{48, 100}, {72, 96}, {84, 126}, {74, 146}, {52, 140}}, hex(0x4fb39a));
  f.horns(58, 80, 26, 20);
  f.C(56, 92, 22, g);
  f.P({{36, 92}, {18, 100}, {36, 104}}, hex(0xe0906a), 2.5);
  f.E(38, 92, 4, 3, pal::white, 1.5);
  f.eye(52, 88, 7, hex(0xf08a3c));
  f.brow(52, 78, 14, 0.4);
  // The boss has no cap: the cap is painted last and covers the point (58, 80) from which the
  // horns are set, so it would hide their roots.
  if (!f.boss) {
    f.B({{38, 74}, {58, 66}, {76, 76}, {74, 84}, {44, 82}}, pal::red, 2.5);
    f.R(70, 76, 18, 6, 3, darker(pal::red, 0.2), 2);
  }
}

void trash_bin(Fx& f) {
  const Col m = hex(0x8d96a8);
  f.shadow(90, 58);
  f.leg({70, 196}, {64, 209}, 10, pal::dark, pal::dark);
  f.leg({110, 196}, {116, 209}, 10, pal::dark, pal::dark);
  f.P({{36, 98}, {144, 98}, {132, 200}, {48, 200}}, m);
  for (int i = 1; i < 5; ++i) {
    // Four ribs cut the front into five equal parts: 108 / 5 = 21.6 along the top edge and 84 / 5
    // = 16.8 along the bottom. The first runs from x = 57.6 to 64.8, so the ribs lean inwards with
    // the sides. A change to the bin's corners needs new steps.
    const double x = 36 + i * 21.6, xb = 48 + i * 16.8;
    f.ink({{x, 108}, {xb, 192}}, 2.5);
  }
  f.E(90, 98, 54, 10, hex(0x1e1528));
  f.led_eye(66, 92, 10, 7, hex(0xffe05a));
  f.led_eye(92, 91, 10, 7, hex(0xffe05a));
  f.spikes({40, 78}, {140, 62}, 5, 14, -1.9);
  f.horns(92, 70, 44, 22);
  // The lid, its knob and the banana peel tilt together. A negative angle raises the right side:
  // the end at local x = 58 rises by about 12.7 units, which opens the gap in which the eyes show.
  f.at(92, 76, -0.22, [&] {
    f.R(-58, -8, 116, 14, 7, lighter(m, 0.1));
    f.R(-12, -18, 24, 10, 4, pal::dark, 2.5);
    f.B({{20, -8}, {28, -22}, {40, -18}, {34, -10}, {44, -8}}, pal::yellow, 2.5);
  });
  f.T({{52, 102}, {40, 120}, {44, 138}}, 11, pal::pink);
  f.ink({{46, 116}, {44, 128}}, 2);
  f.T({{140, 96}, {156, 82}}, 3, pal::white, 2);
  f.ink({{146, 92}, {142, 84}}, 2);
  f.ink({{151, 88}, {147, 80}}, 2);
}

void sewer_rat(Fx& f) {
  const Col fur = hex(0x8a7f7a), fd = hex(0x6a605c);
  f.shadow(92, 52);
  f.T({{120, 196}, {156, 204}, {170, 180}, {162, 160}}, 6, pal::pink, 2.5);
  f.leg({80, 186}, {74, 208}, 11, fd, pal::pink);
  f.leg({108, 186}, {114, 208}, 11, fd, pal::pink);
  f.spikes({112, 100}, {136, 170}, 4, 16, -0.1);
  f.B({{70, 110}, {112, 104}, {132, 150}, {122, 192}, {80, 194}, {62, 160}}, fur);
  f.B({{78, 140}, {104, 138}, {112, 176}, {84, 182}}, lighter(fur, 0.35), 0);
  // The far ear comes before the head and the near ear at (62, 70) after it, so the head sits
  // between the two.
  f.C(92, 66, 16, fur);
  f.C(92, 66, 9, pal::pink, 0);
  f.horns(74, 62, 30, 20);
  f.B({{52, 78}, {90, 72}, {104, 96}, {88, 118}, {50, 110}, {22, 100}}, fur);
  f.C(22, 98, 5, pal::pink, 2.5);
  f.C(62, 70, 12, fur);
  f.C(62, 70, 6, pal::pink, 0);
  f.eye(50, 90, 7);
  f.eye(66, 88, 6);
  f.brow(50, 80, 12, 0.35);
  f.ink({{26, 104}, {8, 102}}, 1.5);
  f.ink({{26, 107}, {10, 112}}, 1.5);
  f.mouth(36, 106, 12, 5);
  f.arm({{70, 130}, {52, 140}, {42, 132}}, 8, fd, pal::pink);
  // The fork's handle ends at (36, 104), and the head below takes its origin six units higher.
  // Handle and head follow the arm so that the fork lies in front of the paw.
  f.T({{40, 140}, {36, 104}}, 4, pal::steel, 2);
  f.at(36, 98, 0, [&] {
    f.R(-6, -12, 12, 10, 2, pal::steel, 2);
    for (int i = 0; i < 3; ++i) f.ink({{-4.0 + i * 4, -12}, {-4.0 + i * 4, -20}}, 2);
  });
}

void desk_phone(Fx& f) {
  const Col r = hex(0xc94a4a);
  f.shadow(88, 56);
  f.leg({70, 196}, {64, 208}, 9, pal::dark, pal::dark);
  f.leg({106, 196}, {112, 208}, 9, pal::dark, pal::dark);
  V coil;
  // The cord is a circle of radius 6 whose centre drifts 30 right and 40 up. The angle runs to 28
  // radians, about four and a half turns, with roughly four points per turn. It starts at (146,
  // 170) and ends near (164, 132). Fewer points would lose the loops.
  for (int i = 0; i <= 18; ++i) {
    const double t = i / 18.0;
    coil.push_back({140 + t * 30 + 6 * std::cos(t * 28), 170 - t * 40 + 6 * std::sin(t * 28)});
  }
  f.T(coil, 4, pal::dark, 2);
  f.spikes({40, 130}, {140, 130}, 5, 12, -1.57);
  f.P({{46, 124}, {134, 124}, {148, 198}, {32, 198}}, r);
  f.horns(90, 100, 100, 22);
  f.at(90, 104, 0, [&] {
    f.R(-58, -10, 116, 16, 8, hex(0x3b3548));
    f.E(-52, 0, 14, 10, hex(0x3b3548));
    f.E(52, 0, 14, 10, hex(0x3b3548));
  });
  f.C(106, 168, 22, pal::white);
  for (int i = 0; i < 8; ++i) {
    // Eight finger holes, 0.7 radians apart, run clockwise from the lower right. The last is at
    // 5.3 radians, which leaves a gap of about 1.38, twice the normal spacing, as on a real dial.
    // The holes reach 17.5 from the centre, inside the radius of 22.
    const double a = 0.4 + i * 0.7;
    f.C(106 + 14 * std::cos(a), 168 + 14 * std::sin(a), 3.5, pal::dark, 1.5);
  }
  f.eye(60, 148, 9);
  f.eye(84, 146, 8);
  f.brow(60, 136, 14, 0.4);
  f.brow(85, 134, 12, -0.4);
  f.mouth(62, 172, 20, 8);
}

void alarm_clock(Fx& f) {
  const Col r = hex(0xd9534f);
  f.shadow(90, 54);
  f.T({{64, 170}, {50, 208}}, 7, pal::dark, 2.5);
  f.T({{116, 170}, {130, 208}}, 7, pal::dark, 2.5);
  f.E(46, 208, 9, 4, pal::dark, 2);
  f.E(126, 208, 9, 4, pal::dark, 2);
  f.T({{90, 66}, {90, 54}}, 5, pal::dark, 2);
  f.R(80, 46, 20, 8, 4, pal::dark, 2.5);
  f.spikes({40, 100}, {40, 160}, 3, 14, 3.14);
  f.spikes({140, 100}, {140, 160}, 3, 14, 0);
  f.at(50, 68, -0.6, [&] { f.E(0, 0, 20, 15, pal::gold); });
  f.at(130, 68, 0.6, [&] { f.E(0, 0, 20, 15, pal::gold); });
  f.horns(90, 74, 70, 20);
  // The case covers the lower parts of the bells, the knob stem and the tops of the legs, so all
  // of those must be painted before it.
  f.C(90, 124, 56, r);
  f.C(90, 124, 43, pal::cream);
  for (int i = 0; i < 12; ++i) {
    // One tick every 30 degrees, from radius 37 to 41, so the ticks stay inside the cream face of
    // radius 43.
    const double a = i * 3.14159 / 6;
    f.ink({{90 + 37 * std::cos(a), 124 + 37 * std::sin(a)}, {90 + 41 * std::cos(a), 124 + 41 * std::sin(a)}}, 2.5);
  }
  f.eye(74, 122, 10);
  f.eye(106, 120, 9);
  // The hands also serve as brows, which is why this face has no brow calls. Both slope down to
  // (90, 112); the left one passes x = 74 at about y = 105, just above the eye, whose top is at
  // 112. The red hub then hides the joint.
  f.ink({{90, 112}, {62, 100}}, 5);
  f.ink({{90, 112}, {116, 102}}, 4);
  f.C(90, 112, 4, pal::red, 2);
  f.mouth(90, 146, 24, 9);
  f.arm({{36, 130}, {22, 148}, {24, 162}}, 7, pal::dark, pal::white);
  f.arm({{144, 130}, {158, 142}, {160, 158}}, 7, pal::dark, pal::white);
}

void umbrella(Fx& f) {
  const Col p = hex(0x7a4fb5);
  f.shadow(92, 40);
  f.T({{94, 160}, {92, 188}, {94, 204}}, 9, pal::skin);
  f.E(86, 206, 16, 7, pal::red, 2.5);
  f.spikes({58, 150}, {130, 150}, 4, 14, 1.57);
  f.horns(92, 56, 24, 22);
  cairo_t* cr = f.cr;
  cairo_new_path(cr);
  cairo_move_to(cr, 92, 28);
  cairo_curve_to(cr, 104, 60, 138, 110, 140, 150);
  // Four scallops of width 24 run right to left, from x = 140 through 116, 92 and 68 to 44, with
  // each joint at y = 150 and the curve sagging towards 158 between them.
  for (int i = 0; i < 4; ++i) {
    const double x0 = 140 - i * 24;
    cairo_curve_to(cr, x0 - 6, 158, x0 - 18, 158, x0 - 24, 150);
  }
  // The left side is the exact mirror of the right one about x = 92: control points 138 and 104
  // become 46 and 80. Change both curves together or the canopy turns lopsided.
  cairo_curve_to(cr, 46, 110, 80, 60, 92, 28);
  cairo_close_path(cr);
  fill(cr, f.c(p));
  // The three ribs end at x = 92, 68 and 116, which are the inner joints of the scallops. They
  // have to follow if the scallops change.
  f.ink({{92, 34}, {92, 150}}, 2.5);
  f.ink({{92, 34}, {70, 90}, {68, 150}}, 2.5);
  f.ink({{92, 34}, {114, 90}, {116, 150}}, 2.5);
  f.C(92, 26, 5, pal::gold, 2);
  f.eye(84, 96, 16);
  f.brow(84, 74, 26, 0.25);
  f.mouth(84, 128, 22, 8);
  f.T({{80, 134}, {66, 150}, {54, 170}}, 10, pal::red);
}

void binder_mimic(Fx& f) {
  const Col b = hex(0x3c6fc4);
  f.shadow(90, 60);
  f.leg({60, 196}, {54, 209}, 8, pal::dark, pal::dark);
  f.leg({124, 196}, {130, 209}, 8, pal::dark, pal::dark);
  f.P({{150, 174}, {150, 142}, {36, 118}, {30, 176}}, hex(0x6a1f30));
  // The lower teeth stand on the top edge of the base at y = 176 and point up to 162. They are 14
  // wide and 18 apart, the same as the upper row.
  for (int i = 0; i < 6; ++i) {
    const double x = 40 + i * 18;
    f.P({{x, 176}, {x + 14, 176}, {x + 7, 162}}, pal::white, 2);
  }
  f.P({{40, 168}, {150, 168}, {150, 178}, {34, 178}}, pal::white, 2);
  f.B({{40, 160}, {70, 150}, {100, 158}, {90, 170}, {60, 172}}, pal::pink, 2.5);
  f.R(28, 176, 126, 22, 6, b);
  f.spikes({60, 100}, {140, 120}, 4, 14, -1.9);
  // The upper cover turns about its hinge at (150, 142). A positive angle lifts the free end:
  // local (-124, 0) lands near (31.5, 105.4). Teeth, horns, eyes and brows are all placed in this
  // tilted frame, so a new angle opens or shuts the mouth without moving them one by one.
  f.at(150, 142, 0.3, [&] {
    f.R(-124, -22, 128, 22, 6, b);
    for (int i = 0; i < 6; ++i) {
      const double x = -114 + i * 18;
      f.P({{x, 0}, {x + 14, 0}, {x + 7, 14}}, pal::white, 2);
    }
    f.horns(-70, -32, 40, 20);
    f.R(-120, -26, 120, 8, 4, darker(b, 0.2), 2);
    f.eye(-84, -30, 10);
    f.eye(-56, -30, 9);
    f.brow(-84, -44, 16, 0.45);
    f.brow(-55, -43, 14, -0.45);
  });
  for (int i = 0; i < 3; ++i) f.T({{148, 124.0 + i * 18}, {158, 128.0 + i * 18}, {150, 134.0 + i * 18}}, 4, pal::steel, 2);
}

void water_cooler(Fx& f) {
  const Col body = hex(0xe4e6ee), water = hex(0x7fc6f0, 0.95);
  f.shadow(90, 54);
  f.leg({70, 196}, {64, 209}, 12, pal::dark, pal::dark);
  f.leg({110, 196}, {116, 209}, 12, pal::dark, pal::dark);
  f.arm({{132, 124}, {152, 140}, {154, 162}}, 11, hex(0xaeb2c4), body);
  f.spikes({50, 40}, {130, 40}, 4, 14, -1.57);
  f.horns(90, 34, 44, 22);
  f.B({{50, 40}, {90, 30}, {130, 40}, {134, 86}, {110, 104}, {70, 104}, {46, 86}}, water);
  f.ink({{52, 62}, {128, 62}}, 2.5);
  f.C(108, 50, 5, hex(0xffffff, 0.8), 1.5);
  f.C(118, 80, 4, hex(0xffffff, 0.8), 1.5);
  f.eye(72, 80, 10);
  f.eye(100, 78, 9);
  f.brow(72, 66, 16, 0.35);
  f.brow(101, 64, 14, -0.35);
  // The tank starts at y = 104, exactly where the bottle ends, so the two must be moved together.
  // The eyes sit on the bottle and the mouth on the tank, which makes one face of both.
  f.R(40, 104, 100, 96, 12, body);
  f.R(48, 122, 14, 14, 3, pal::red, 2.5);
  f.R(70, 122, 14, 14, 3, pal::blue, 2.5);
  f.R(46, 160, 44, 10, 3, pal::dark, 2.5);
  f.mouth(112, 140, 20, 8);
  f.arm({{46, 124}, {26, 140}, {24, 160}}, 11, hex(0xaeb2c4), body);
}

void mouse_critter(Fx& f) {
  const Col m = hex(0xdedbe8);
  f.shadow(90, 64);
  // The cable begins at (150, 170), where the body painted later hides its root, and ends at (160,
  // 90), under the plug that follows straight after.
  f.T({{150, 170}, {172, 160}, {170, 128}, {150, 112}, {160, 90}}, 5, pal::dark, 2.5);
  f.R(154, 80, 12, 14, 3, pal::steel, 2.5);
  f.C(78, 110, 16, m);
  f.C(78, 110, 9, pal::pink, 0);
  f.C(112, 106, 16, m);
  f.C(112, 106, 9, pal::pink, 0);
  f.spikes({70, 122}, {150, 150}, 4, 14, -1.2);
  f.horns(92, 118, 50, 22);
  f.B({{24, 170}, {44, 132}, {90, 118}, {140, 132}, {158, 168}, {140, 200}, {60, 204}}, m);
  f.ink({{92, 120}, {88, 140}}, 2.5);
  f.R(82, 118, 12, 20, 5, pal::dark, 2.5);
  f.C(28, 172, 6, pal::pink, 2.5);
  f.eye(48, 158, 8);
  f.eye(70, 154, 7);
  f.brow(47, 146, 12, 0.35);
  f.ink({{30, 176}, {10, 172}}, 1.5);
  f.ink({{30, 180}, {12, 184}}, 1.5);
  f.mouth(42, 184, 12, 5);
  f.E(70, 204, 10, 5, pal::pink, 2);
  f.E(120, 204, 10, 5, pal::pink, 2);
}

void hydrant(Fx& f) {
  const Col r = hex(0xd4423b);
  f.shadow(90, 54);
  f.T({{128, 130}, {150, 150}, {142, 176}}, 3, pal::steel, 1.5);
  f.spikes({52, 86}, {128, 86}, 4, 16, -1.57);
  f.horns(90, 64, 40, 22);
  f.E(90, 86, 38, 26, r);
  f.R(82, 52, 16, 14, 3, darker(r, 0.2), 2.5);
  f.R(52, 90, 76, 100, 10, r);
  f.R(44, 96, 92, 14, 6, darker(r, 0.15));
  f.R(24, 126, 28, 24, 6, darker(r, 0.1));
  f.R(14, 130, 12, 16, 3, pal::steel, 2.5);
  f.R(128, 126, 28, 24, 6, darker(r, 0.1));
  f.R(42, 186, 96, 18, 5, darker(r, 0.2));
  f.eye(74, 130, 9);
  f.eye(102, 128, 8);
  f.brow(74, 117, 16, 0.45);
  f.brow(103, 115, 14, -0.45);
  // These teeth are a fixed grille and not a mouth call, so the boss gets no fangs here. The two
  // upright strokes and the one at half height, y = 159, split it into six teeth.
  f.R(72, 152, 38, 14, 4, pal::white, 2.5);
  f.ink({{84, 152}, {84, 166}}, 2);
  f.ink({{98, 152}, {98, 166}}, 2);
  f.ink({{72, 159}, {110, 159}}, 2);
}

void parking_meter(Fx& f) {
  const Col m = hex(0x8d96a8);
  f.shadow(90, 48);
  f.leg({82, 188}, {74, 208}, 9, pal::dark, pal::dark);
  f.leg({98, 188}, {106, 208}, 9, pal::dark, pal::dark);
  f.R(80, 110, 20, 84, 5, hex(0x5d6272));
  f.arm({{98, 130}, {126, 142}, {140, 128}}, 7, pal::dark, pal::steel);
  f.spikes({40, 60}, {140, 60}, 5, 12, -1.57);
  f.horns(90, 50, 50, 22);
  f.B({{40, 70}, {60, 42}, {120, 42}, {140, 70}, {140, 110}, {40, 110}}, m);
  f.B({{52, 68}, {68, 50}, {112, 50}, {128, 68}, {128, 96}, {52, 96}}, hex(0x263238));
  f.led_eye(62, 66, 20, 14, hex(0x7de0ff));
  f.led_eye(98, 66, 20, 14, hex(0x7de0ff));
  f.R(84, 100, 12, 6, 2, pal::ink, 0);
  f.P({{70, 50}, {70, 26}, {96, 32}, {72, 40}}, pal::red, 2.5);
  f.arm({{82, 130}, {56, 140}, {40, 130}}, 7, pal::dark, pal::steel);
}

void vending_machine(Fx& f) {
  const Col r = hex(0xc9434b);
  f.shadow(90, 64);
  f.leg({54, 200}, {48, 210}, 9, pal::dark, pal::dark);
  f.leg({126, 200}, {132, 210}, 9, pal::dark, pal::dark);
  f.arm({{150, 110}, {166, 132}, {162, 154}}, 8, pal::dark, pal::white);
  f.spikes({32, 28}, {148, 28}, 6, 14, -1.57);
  f.horns(90, 32, 70, 24);
  f.R(28, 26, 124, 178, 10, r);
  f.R(36, 34, 108, 36, 6, darker(r, 0.25));
  f.eye(68, 52, 10);
  f.eye(104, 50, 9);
  f.brow(68, 38, 18, 0.35);
  f.brow(105, 36, 16, -0.35);
  f.R(38, 78, 72, 82, 5, hex(0x2e3a5a));
  const Col cans[] = {pal::yellow, pal::green, pal::blue, pal::orange};
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 4; ++k) f.R(44 + k * 16, 84 + row * 26, 11, 20, 3, cans[(row + k) % 4], 2);
  f.R(116, 80, 28, 60, 4, hex(0xe8e4ee));
  for (int k = 0; k < 4; ++k) f.C(130, 92 + k * 13, 4, k == 0 ? pal::red : pal::dark, 1.5);
  f.mouth(76, 176, 60, 12);
  f.arm({{32, 110}, {16, 128}, {18, 148}}, 8, pal::dark, pal::white);
  f.R(8, 136, 16, 24, 4, pal::green, 2.5);
}

void cactus(Fx& f) {
  const Col g = hex(0x5aa85a), pot = hex(0xc8703e);
  f.shadow(90, 52);
  f.T({{70, 130}, {42, 124}, {38, 96}}, 20, g);
  f.T({{112, 146}, {140, 140}, {142, 114}}, 18, g);
  f.spikes({72, 58}, {108, 58}, 3, 16, -1.57);
  f.horns(90, 66, 36, 20);
  f.R(64, 52, 52, 122, 26, g);
  f.ink({{80, 66}, {80, 170}}, 2.5);
  f.ink({{100, 66}, {100, 170}}, 2.5);
  // A local generator with a fixed seed gives the same spines every time the function runs. A
  // drawing is also run for a separate outline pass, so spines that changed between runs would not
  // match their outline.
  Rng rng(23);
  for (int i = 0; i < 14; ++i) {
    const double x = rng.range(60, 124), y = rng.range(60, 168);
    // Leaves the face free: eyes and mouth lie inside x 72 to 108 and y 86 to 140. Both numbers
    // are taken before the test, so a skipped spine still uses up its pair, and changing this box
    // does not shift the others. Fewer than 14 spines may appear.
    if (x > 72 && x < 108 && y > 86 && y < 140) continue;
    f.ink({{x, y}, {x - 4, y - 4}}, 1.8);
  }
  f.E(90, 50, 12, 8, pal::pink, 2.5);
  f.C(90, 50, 4, pal::yellow, 1.5);
  f.eye(80, 104, 9);
  f.eye(102, 102, 8);
  f.brow(80, 92, 14, 0.4);
  f.brow(103, 90, 12, -0.4);
  f.mouth(90, 124, 20, 8);
  f.P({{54, 172}, {126, 172}, {118, 208}, {62, 208}}, pot);
  f.R(48, 164, 84, 16, 5, lighter(pot, 0.1));
}

void paper_plane(Fx& f) {
  f.shadow(96, 46);
  f.spikes({70, 108}, {150, 72}, 4, 14, -2.0);
  f.P({{14, 118}, {164, 64}, {118, 124}}, hex(0xf4f1ea));
  f.P({{14, 118}, {118, 124}, {104, 148}}, hex(0xc9c6d6));
  f.P({{14, 118}, {164, 64}, {100, 112}}, hex(0xe1deea), 2.5);
  f.horns(44, 104, 20, 16);
  for (int i = 0; i < 3; ++i) f.ink({{62.0 + i * 22, 104.0 - i * 8}, {80.0 + i * 22, 98.0 - i * 8}}, 1.5);
  f.eye(40, 112, 8);
  f.eye(56, 108, 7);
  f.brow(40, 102, 12, 0.4);
  f.brow(57, 98, 10, -0.3);
  for (int i = 0; i < 3; ++i) f.T({{150.0 + i * 6, 100.0 + i * 16}, {174.0, 98.0 + i * 16}}, 3, pal::white, 2);
}

void shredder(Fx& f) {
  const Col bin = hex(0x4b4a5e), head = hex(0x34333f);
  f.shadow(90, 56);
  f.C(58, 204, 7, pal::dark, 2.5);
  f.C(124, 204, 7, pal::dark, 2.5);
  f.arm({{146, 100}, {166, 120}, {164, 146}}, 8, pal::steel, pal::steel);
  f.R(42, 118, 98, 84, 8, bin);
  f.R(56, 140, 70, 46, 5, hex(0x2a2a36));
  Rng rng(25);
  for (int i = 0; i < 10; ++i) {
    const double x = 60 + i * 6.5;
    // Each strip takes three random numbers, for the sideways lean, the right top and the left
    // top, and a braced list evaluates them in that order. Tops fall between y = 150 and 172, and
    // the last strip ends at x = 124.5 at most, inside the window that ends at 126.
    f.flat({{x, 186}, {x + 4, 186}, {x + 4 + rng.range(-2, 2), 186 - rng.range(14, 36)}, {x, 186 - rng.range(14, 36)}},
           hex(0xe8e4ee));
  }
  f.spikes({40, 78}, {146, 78}, 6, 14, -1.57);
  f.horns(92, 74, 60, 22);
  f.R(32, 76, 118, 46, 10, head);
  f.R(44, 118, 96, 6, 3, pal::ink, 0);
  for (int i = 0; i < 9; ++i) {
    const double x = 48 + i * 10;
    // The sine gives uneven lengths without random numbers: 16, then about 25.9, 13.4 and 6.7. The
    // result stays between 6 and 26, so a strip can never get a negative height.
    const double len = 16 + 10 * std::sin(i * 1.7);
    f.R(x, 120, 7, len, 2, pal::white, 1.8);
  }
  f.led_eye(56, 90, 18, 12, hex(0xff5050));
  f.led_eye(92, 90, 18, 12, hex(0xff5050));
  f.R(122, 86, 14, 8, 3, pal::green, 2);
  f.arm({{36, 100}, {16, 116}, {18, 140}}, 8, pal::steel, pal::steel);
}

void calculator(Fx& f) {
  const Col beige = hex(0xd9cdb3);
  f.shadow(90, 50);
  f.leg({70, 196}, {64, 209}, 9, pal::dark, pal::dark);
  f.leg({110, 196}, {116, 209}, 9, pal::dark, pal::dark);
  f.arm({{138, 110}, {156, 124}, {158, 146}}, 8, pal::dark, beige);
  f.spikes({40, 50}, {140, 50}, 5, 14, -1.57);
  f.horns(90, 50, 56, 22);
  f.R(38, 46, 104, 156, 14, beige);
  f.R(48, 58, 84, 36, 6, hex(0x9fb59a));
  f.P({{58, 68}, {80, 74}, {80, 84}, {58, 80}}, hex(0x2f3d2f), 0);
  f.P({{122, 68}, {100, 74}, {100, 84}, {122, 80}}, hex(0x2f3d2f), 0);
  // The display eyes are plain slanted shapes and not eye calls, so nothing in them turns fiercer
  // for the boss. The red light over each one makes up for that.
  if (f.boss) {
    f.glow(70, 78, 18, hex(0xff4040, 0.8));
    f.glow(110, 78, 18, hex(0xff4040, 0.8));
  }
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) {
      // The tests run in order: the last column is orange in every row, then the top left key is
      // red, and the rest are grey.
      const Col key = (k == 3) ? pal::orange : (row == 0 && k == 0) ? pal::red : hex(0x6d6a80);
      f.R(50 + k * 21, 104 + row * 22, 17, 16, 4, key, 2);
    }
  f.arm({{42, 110}, {24, 124}, {22, 146}}, 8, pal::dark, beige);
  f.smile(90, 188, 30);
}

void alley_cat(Fx& f) {
  const Col o = hex(0xe08a3c), od = hex(0xb5652a);
  f.shadow(92, 62);
  f.T({{136, 150}, {164, 130}, {160, 90}, {144, 80}}, 12, o);
  f.leg({60, 176}, {52, 208}, 11, od, o);
  f.leg({128, 176}, {136, 208}, 11, od, o);
  f.spikes({70, 118}, {136, 126}, 5, 16, -1.57);
  f.B({{44, 150}, {76, 116}, {120, 116}, {146, 146}, {136, 184}, {60, 184}}, o);
  for (int i = 0; i < 3; ++i) f.ink({{86.0 + i * 16, 120}, {90.0 + i * 16, 136}}, 3);
  // The near pair of legs is painted over the body in the lighter fur; the darker pair came before
  // the body, so it reads as the far side.
  f.leg({76, 180}, {72, 208}, 11, o, o);
  f.leg({112, 180}, {116, 208}, 11, o, o);
  f.horns(52, 88, 44, 20);
  f.P({{30, 96}, {34, 58}, {56, 84}}, o);
  f.P({{60, 84}, {80, 58}, {82, 96}}, o);
  f.P({{70, 72}, {78, 64}, {78, 78}}, hex(0x2a1f33), 0);
  f.C(54, 110, 30, o);
  f.E(44, 124, 14, 9, lighter(o, 0.5), 0);
  f.eye(42, 106, 7, hex(0x8ee06a));
  f.eye(62, 104, 7, hex(0x8ee06a));
  f.brow(42, 96, 12, 0.4);
  f.brow(63, 94, 11, -0.4);
  f.C(38, 118, 3, pal::pink, 1.5);
  f.mouth(40, 126, 14, 6);
  f.ink({{28, 120}, {10, 116}}, 1.5);
  f.ink({{28, 124}, {12, 128}}, 1.5);
  f.R(60, 90, 14, 6, 2, pal::white, 1.5);
}

void noodle_box(Fx& f) {
  const Col box = hex(0xf2eee4);
  f.shadow(90, 52);
  f.leg({72, 196}, {66, 209}, 9, pal::dark, pal::dark);
  f.leg({108, 196}, {114, 209}, 9, pal::dark, pal::dark);
  f.T({{52, 70}, {90, 36}, {128, 70}}, 3, pal::steel, 1.5);
  f.T({{100, 84}, {122, 20}}, 5, hex(0xc89a5a), 2);
  f.T({{110, 86}, {142, 30}}, 5, hex(0xc89a5a), 2);
  f.spikes({44, 80}, {136, 80}, 5, 12, -1.57);
  f.horns(90, 82, 70, 20);
  f.P({{38, 78}, {142, 78}, {126, 198}, {54, 198}}, box);
  f.P({{38, 78}, {60, 64}, {120, 64}, {142, 78}}, darker(box, 0.1), 2.5);
  // The noodles start at y = 76, just above the front edge at 78, and follow the box, so they hang
  // over its rim. Every second one is 10 units longer. The face comes later still and stays clear
  // of them.
  for (int i = 0; i < 5; ++i) {
    const double x = 52 + i * 18;
    f.T({{x, 76}, {x - 4, 96}, {x + 2, 112}, {x - 2, 126.0 + (i % 2) * 10}}, 4, pal::yellow, 1.5);
  }
  f.C(94, 160, 16, pal::red, 2.5);
  f.eye(70, 142, 9);
  f.eye(100, 140, 8);
  f.brow(70, 130, 14, 0.35);
  f.brow(101, 128, 12, -0.35);
  f.mouth(84, 176, 22, 8);
}

void traffic_light(Fx& f) {
  const Col h = hex(0x3a3d4a);
  f.shadow(90, 46);
  f.leg({80, 180}, {72, 208}, 9, pal::dark, pal::dark);
  f.leg({100, 180}, {108, 208}, 9, pal::dark, pal::dark);
  f.arm({{120, 110}, {142, 96}, {150, 76}}, 7, pal::dark, pal::dark);
  f.T({{150, 76}, {150, 40}}, 4, pal::steel, 2);
  f.at(150, 34, 0, [&] {
    cairo_t* cr = f.cr;
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
      // The offset of an eighth of pi puts the first corner at about (16.6, 6.9), which gives the
      // octagon flat edges at the top and bottom. Without it a corner would point straight up.
      const double a = 3.14159 / 8 + i * 3.14159 / 4;
      const double x = 18 * std::cos(a), y = 18 * std::sin(a);
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fill(cr, f.c(pal::red));
    f.R(-11, -3, 22, 6, 2, pal::white, 0);
  });
  f.spikes({60, 30}, {120, 30}, 4, 14, -1.57);
  f.horns(90, 34, 50, 24);
  f.R(56, 28, 68, 156, 14, h);
  // The hoods are placed at y = 58, 102 and 146, the same centres as the three lenses written out
  // below. They must be changed together.
  for (int i = 0; i < 3; ++i) {
    const double y = 58 + i * 44;
    f.P({{60, y - 20}, {120, y - 20}, {126, y - 28}, {54, y - 28}}, darker(h, 0.2), 2);
  }
  // The light goes under the top lens so that it shows as a ring around it. Only this lamp is lit,
  // and it carries the single eye.
  f.glow(90, 58, 40, hex(0xff4a3a, 0.55));
  f.C(90, 58, 17, hex(0xff5a4a));
  f.eye(90, 58, 9);
  f.brow(90, 42, 24, 0);
  f.C(90, 102, 17, hex(0x8a7a3a));
  f.C(90, 146, 17, hex(0x3a6a4a));
  f.ink({{78, 146}, {102, 146}}, 3);
}

using DrawFn = void (*)(Fx&);
// The position in this table is the number in the file name: stapler_goblin becomes Enemy_0 and
// traffic_light Enemy_29. Inserting or sorting entries renumbers the pictures after them. A
// missing entry would still compile but leave a null pointer, so the table, its size and the loop
// below must agree.
constexpr DrawFn kEnemies[30] = {
    stapler_goblin, coffee_slime, cone_imp,     briefcase_bat, printer_golem,   sticky_ghost,
    paperclip_snake, keyboard_crab, lamp_lurker, mug_monster,   stamp_brute,     pigeon,
    trash_bin,      sewer_rat,     desk_phone,   alarm_clock,   umbrella,        binder_mimic,
    water_cooler,   mouse_critter, hydrant,      parking_meter, vending_machine, cactus,
    paper_plane,    shredder,      calculator,   alley_cat,     noodle_box,      traffic_light,
};

}  // namespace

// Appends 60 jobs to the list and leaves what is already there. They alternate by index: Boss_0,
// Enemy_0, Boss_1 and so on.
void add_enemy_jobs(std::vector<Job>& jobs) {
  for (int i = 0; i < 30; ++i) {
    // The index is captured by value because the job outlives this turn of the loop. At the top
    // scale of 1.45 the nominal 180×220 frame measures 261×319, which leaves some room in the
    // 300×340 picture for the halo.
    jobs.push_back({"Boss/Boss_" + std::to_string(i), ".png", [i](const std::string& file) {
                      render_creature(300, 340, kGround, 1.45, true, kEnemies[i]).save(file);
                    }});
    // At a scale of 1.0 the picture has the size of the nominal frame, so the coordinates in the
    // drawings are roughly pixels unless the drawing has to shrink to fit.
    jobs.push_back({"Enemy/Enemy_" + std::to_string(i), ".png", [i](const std::string& file) {
                      render_creature(180, 220, kGround, 1.0, false, kEnemies[i]).save(file);
                    }});
  }
}

}  // namespace artgen
