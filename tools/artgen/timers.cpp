// The roulette's pictures (wheel, arrow, main-screen icon) and the ad mark on ad buttons.
#include <cmath>
#include <string>

#include "art.h"
#include "artgen.h"

namespace artgen {

using namespace art;

namespace {

// Queues four PNG drawing jobs. The job helper wraps a size and a drawing callback in a closure,
// and nothing is drawn until that closure is called with a file name. It then makes an image of
// its own, so the jobs share no drawing state. Within a picture, shapes are painted back to front,
// so the order of the calls decides what covers what.
constexpr double kPi = 3.14159265358979323846;

// The closure copies the size and the callback, because it runs after this call has returned.
void job(std::vector<Job>& jobs, const std::string& path, int w, int h, std::function<void(cairo_t*)> draw) {
  jobs.push_back({path, ".png", [w, h, draw](const std::string& file) {
                    Image img(w, h);
                    draw(img.cr());
                    img.save(file);
                  }});
}

// A disc with a gold rim and studs; the slots are laid on it by the scene, so no segments here.
void wheel(cairo_t* cr, double c, double r, int studs) {
  circle(cr, c, c + r * 0.02, r);
  fill(cr, hex(0xd89a22), {.line = r * 0.03});
  circle(cr, c, c, r * 0.9);
  fill(cr, hex(0x232a4a), {.line = r * 0.02, .gloss = 0.4});
  circle(cr, c, c, r * 0.84);
  stroke(cr, hex(0x3a4470), r * 0.02);
  for (int i = 0; i < studs; ++i) {
    // Angles run clockwise from the top; 0.95 r lies midway between the rim's radius r and the
    // inner disc's 0.9 r. With 24 studs the step is 15 degrees.
    const double a = 2 * kPi * i / studs;
    circle(cr, c + std::sin(a) * r * 0.95, c - std::cos(a) * r * 0.95, r * 0.035);
    fill(cr, hex(0xfff1b8), {.line = r * 0.008});
  }
}

// A needle pointing up from its hub at the bottom, with a round tail.
void arrow(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  poly(cr, {{cx, h * 0.02},
            {cx + w * 0.42, h * 0.2},
            {cx + w * 0.14, h * 0.24},
            {cx + w * 0.1, h * 0.9},
            {cx - w * 0.1, h * 0.9},
            {cx - w * 0.14, h * 0.24},
            {cx - w * 0.42, h * 0.2}});
  fill(cr, hex(0xdc4e4e), {.line = w * 0.05});
  poly(cr, {{cx, h * 0.05}, {cx + w * 0.12, h * 0.2}, {cx - w * 0.12, h * 0.2}});
  flat(cr, hex(0xffb0a0, 0.8));
  // The hub is painted last to hide the shaft's lower end; on the 56 by 230 picture its centre is
  // (28, 207).
  circle(cr, cx, h * 0.9, w * 0.22);
  fill(cr, hex(0xb83a3a), {.line = w * 0.05});
}

}  // namespace

void add_timer_jobs(std::vector<Job>& jobs) {
  job(jobs, "UI/RouletteWheel", 480, 480, [](cairo_t* cr) { wheel(cr, 240, 232, 24); });
  job(jobs, "UI/RouletteArrow", 56, 230, [](cairo_t* cr) { arrow(cr, 56, 230); });
  job(jobs, "UI/Icon_Roulette", 96, 96, [](cairo_t* cr) {
    const double c = 48, r = 40;
    circle(cr, c, c + 1, r);
    fill(cr, hex(0xd89a22), {.line = 3});
    const Col cols[6] = {pal::gold, pal::blue, pal::teal, pal::purple, pal::pink, pal::red};
    for (int i = 0; i < 6; ++i) {
      // Sector 0 is centred on the top, from -120 to -60 degrees; with y pointing down, the next
      // ones follow clockwise.
      const double a0 = -kPi / 2 + 2 * kPi * i / 6 - kPi / 6, a1 = a0 + 2 * kPi / 6;
      cairo_move_to(cr, c, c);
      cairo_arc(cr, c, c, r * 0.82, a0, a1);
      cairo_close_path(cr);
      fill(cr, cols[i], {.line = 1.5, .shade = 0.3, .gloss = 0.3});
    }
    poly(cr, {{c, 4}, {c + 9, 20}, {c - 9, 20}});
    fill(cr, hex(0xdc4e4e), {.line = 2.5});
    circle(cr, c, c, 8);
    fill(cr, pal::gold, {.line = 2.5});
  });
  job(jobs, "UI/Icon_Ad", 96, 96, [](cairo_t* cr) {
    rrect(cr, 8, 16, 80, 64, 14);
    fill(cr, pal::white, {.line = 3.5});
    poly(cr, {{38, 32}, {64, 48}, {38, 64}});
    fill(cr, hex(0xe0902a), {.line = 3});
  });
}

}  // namespace artgen
