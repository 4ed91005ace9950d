// The office-worker warrior, facing right, without weapon and shield (those are separate
// sprites so they can swing). Nominal frame 200×260, ground at y = 252, drawn 1:1.
#include <string>

#include "artgen.h"
#include "creature.h"

namespace artgen {

void add_enemy_jobs(std::vector<Job>& jobs);

using namespace art;

namespace {

constexpr double kGround = 252;

void warrior(Fx& f) {
  const Col shirt = hex(0xf4f2ec), trousers = hex(0x3d4460), shoe = hex(0x6b4630);
  const Col hair = hex(0x2e2a3a), tie = hex(0xd24b4b), band = hex(0x3f7fd6);
  f.shadow(104, 50);
  // Far side: weapon arm, raised forward; the fist is the weapon's pivot.
  f.T({{112, 134}, {126, 142}, {134, 143}}, 15, darker(shirt, 0.12));
  f.T({{132, 143}, {144, 136}, {150, 128}}, 12, darker(pal::skin, 0.08));
  f.C(154, 124, 10, darker(pal::skin, 0.08), 2.5);
  f.leg({96, 186}, {84, 242}, 19, darker(trousers, 0.15), shoe);
  // Headband tails fly out behind.
  f.T({{72, 62}, {50, 70}, {34, 62}}, 8, band, 2.5);
  f.T({{72, 66}, {54, 82}, {40, 84}}, 7, darker(band, 0.1), 2.5);
  // Torso: shirt, trousers top, belt.
  f.B({{80, 130}, {120, 126}, {132, 160}, {128, 196}, {84, 198}, {74, 162}}, shirt);
  f.R(80, 186, 50, 14, 4, hex(0x3a2c28), 2.5);
  f.R(100, 187, 10, 11, 2, pal::gold, 1.5);
  f.leg({116, 194}, {128, 242}, 20, trousers, shoe);
  // Collar and loosened tie.
  f.P({{96, 126}, {106, 140}, {116, 124}}, shirt, 2.5);
  f.P({{103, 136}, {111, 136}, {116, 168}, {108, 180}, {100, 166}}, tie, 2.5);
  f.P({{102, 130}, {112, 130}, {112, 138}, {102, 138}}, darker(tie, 0.15), 2);
  // Lanyard and ID card.
  f.ink({{92, 130}, {90, 158}}, 2);
  f.R(82, 156, 16, 20, 3, pal::white, 2);
  f.R(85, 160, 10, 6, 1.5, band, 0);
  // Head.
  f.C(84, 88, 9, pal::skin, 2.5);
  f.E(106, 80, 44, 46, pal::skin);
  f.B({{62, 76}, {66, 44}, {96, 30}, {130, 36}, {150, 58}, {140, 62}, {132, 52}, {116, 56}, {96, 56}, {84, 70},
       {76, 96}, {64, 100}},
      hair);
  f.P({{70, 52}, {74, 26}, {90, 40}, {100, 18}, {112, 38}, {128, 22}, {130, 42}, {148, 40}, {140, 58}, {70, 60}}, hair);
  f.R(64, 56, 88, 12, 6, band, 2.5);
  f.P({{132, 66}, {150, 66}, {146, 78}, {140, 70}, {134, 74}}, hair, 2.5);
  f.C(84, 88, 8, pal::skin, 2.5);
  f.ink({{81, 84}, {85, 86}, {84, 92}}, 2);
  f.eye(120, 84, 7, hex(0x5a3b2a), 1);
  f.eye(140, 82, 6, hex(0x5a3b2a), 1);
  f.brow(119, 73, 16, -0.3);
  f.brow(140, 71, 13, 0.35);
  f.ink({{146, 90}, {150, 98}, {144, 100}}, 2.5);
  f.ink({{124, 108}, {134, 110}, {142, 106}}, 3);
  f.E(114, 98, 6, 3, hex(0xf29a8a, 0.6), 0);
  // Near side: shield arm, forearm forward; the fist is the shield's pivot.
  f.T({{90, 136}, {90, 152}, {94, 166}}, 16, shirt);
  f.T({{96, 167}, {110, 171}, {120, 172}}, 13, pal::skin);
  f.C(127, 172, 11, pal::skin, 2.5);
}

}  // namespace

art::Image render_warrior() { return render_creature(200, 260, kGround, 1.0, false, warrior, false); }

void add_character_jobs(std::vector<Job>& jobs) {
  add_enemy_jobs(jobs);
  jobs.push_back({"Player/Warrior", ".png",
                  [](const std::string& file) { render_warrior().save(file); }});
}

}  // namespace artgen
