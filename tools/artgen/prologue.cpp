// The four story pages of the prologue, 512x512: the job he wanted, the end of the working day,
// an office where nobody leaves, and the warrior taking up his sword.
#include <cmath>
#include <string>

#include "art.h"
#include "artgen.h"

namespace artgen {

using namespace art;

namespace {

// Many coordinates below are plain numbers laid out for a page of this size, so changing it means
// placing them again.
constexpr int kSize = 512;
constexpr double kPi = 3.14159265358979323846;

// Covers everything inside the clip, so it has to be the first thing drawn on a page. The alpha of
// both colours is ignored.
void sky(cairo_t* cr, Col top, Col bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kSize);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// The warrior's picture at (x, y) (its feet), scaled.
void warrior_at(cairo_t* cr, double x, double y, double scale, const Image& w) {
  cairo_save(cr);
  // The point (100, 252) in the warrior's picture is the one that lands on (x, y). The shift comes
  // before the scaling and is therefore in page units: at x = 110 and scale 0.95 the picture
  // starts at 15.
  cairo_translate(cr, x - 100 * scale, y - 252 * scale);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, w.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Takes one random number per pane from the caller's generator, so a different grid size also
// changes what is drawn from that generator afterwards. With zero or fewer rows it draws nothing.
void windows(cairo_t* cr, double x, double y, int cols, int rows, double w, double h, double gap, Col lit, Col dark,
             Rng& rng, double litShare) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      rrect(cr, x + c * (w + gap), y + r * (h + gap), w, h, 3);
      flat(cr, rng.uni() < litShare ? lit : dark);
    }
}

void frame(cairo_t* cr) {
  // Pages are drawn inside a rounded clip along this same path, which would cut off the outer half
  // of the border. Call this last, since later drawing would no longer be clipped.
  cairo_reset_clip(cr);
  rrect(cr, 4, 4, kSize - 8, kSize - 8, 26);
  stroke(cr, pal::ink, 8);
}

// 1: the tower of the company he wanted, a bright morning, confetti.
void page_job(cairo_t* cr, const Image& w) {
  sky(cr, hex(0x7fc8f0), hex(0xdff3ff));
  glow_spot(cr, 420, 90, 90, hex(0xfff2b0, 0.9));
  circle(cr, 420, 90, 38);
  fill(cr, pal::yellow, {.line = 0});
  Rng rng(7);
  rrect(cr, 150, 60, 220, 420, 10);
  fill(cr, hex(0x5b7bb8));
  windows(cr, 172, 86, 5, 11, 28, 24, 11, hex(0xcfe8ff), hex(0x3d5a94), rng, 0.6);
  // The door is painted after the windows and covers part of the two lowest rows.
  rrect(cr, 228, 410, 64, 70, 6);
  fill(cr, hex(0x2f3f6a));
  rrect(cr, 190, 40, 140, 34, 8);
  fill(cr, pal::orange);
  rrect(cr, 0, 470, kSize, 42, 0);
  fill(cr, hex(0x9aa0ab), {.line = 0});
  for (int i = 0; i < 40; ++i) {
    // These numbers follow the 55 already used for the windows, so changing the window grid moves
    // the confetti too.
    const double x = rng.range(20, 492), y = rng.range(20, 300);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Each piece turns about its own centre, which the translate has put at the origin. Half a
    // turn is enough because a rectangle looks the same after it.
    cairo_rotate(cr, rng.range(0, kPi));
    rrect(cr, -5, -3, 10, 6, 1.5);
    flat(cr, hsv(rng.uni(), 0.7, 1.0));
    cairo_restore(cr);
  }
  warrior_at(cr, 110, 496, 0.95, w);
  frame(cr);
}

// 2: the office window at sunset, the clock at six.
void page_clock(cairo_t* cr) {
  sky(cr, hex(0x3b2d5c), hex(0xf08a3c));
  Rng rng(11);
  for (int i = 0; i < 9; ++i) {
    // Nine buildings 54 wide at steps of 60, from -10 to 524, so the skyline runs off both sides
    // of the page.
    const double x = i * 60 - 10, h = rng.range(120, 260);
    rrect(cr, x, kSize - h, 54, h, 4);
    fill(cr, hex(0x2a2540), {.line = 2});
    // The number of window rows follows the random height: a building 200 high gets int(7.69) - 1
    // = 6.
    windows(cr, x + 8, kSize - h + 14, 3, static_cast<int>(h / 26) - 1, 10, 12, 6, hex(0xffd27a), hex(0x3a3356), rng, 0.5);
  }
  // The window frame of the office.
  rrect(cr, 0, 0, kSize, 40, 0);
  fill(cr, hex(0xe8e2d4), {.line = 0});
  rrect(cr, 0, 0, 40, kSize, 0);
  fill(cr, hex(0xe8e2d4), {.line = 0});
  rrect(cr, kSize - 40, 0, 40, kSize, 0);
  fill(cr, hex(0xe8e2d4), {.line = 0});
  // The middle bar is centred on the page, and the clock face painted later covers part of it.
  rrect(cr, 246, 0, 20, kSize, 0);
  fill(cr, hex(0xe8e2d4), {.line = 0});
  // The clock: 6 o'clock.
  const double cx = 256, cy = 190;
  circle(cr, cx, cy, 104);
  fill(cr, pal::white, {.line = 6});
  for (int h = 0; h < 12; ++h) {
    const double a = h * kPi / 6;
    cairo_new_path(cr);
    // The angle runs clockwise from twelve, hence sine for x and minus cosine for y, which grows
    // downwards. At h = 3 the mark starts 82 to the right of the centre.
    cairo_move_to(cr, cx + 82 * std::sin(a), cy - 82 * std::cos(a));
    cairo_line_to(cr, cx + 94 * std::sin(a), cy - 94 * std::cos(a));
    stroke(cr, pal::ink, h % 3 == 0 ? 7 : 3);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - 76);
  stroke(cr, pal::ink, 6);
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy + 54);
  stroke(cr, pal::red, 9);
  circle(cr, cx, cy, 9);
  fill(cr, pal::red, {.line = 2});
  frame(cr);
}

// 3: late at night, every desk still taken, screens glowing; a question hangs over them.
void page_nobody(cairo_t* cr) {
  sky(cr, hex(0x161a30), hex(0x2a2f52));
  Rng rng(23);
  for (int row = 0; row < 3; ++row) {
    // Rows stand at y = 250, 362 and 474 with scales 0.75, 0.9 and 1.05. They are drawn from back
    // to front so that nearer, larger figures overlap those behind.
    const double y = 250 + row * 112, s = 0.75 + row * 0.15;
    for (int i = 0; i < 4; ++i) {
      const double x = 70 + i * 124 + (row % 2) * 30;
      glow_spot(cr, x, y - 60 * s, 64 * s, hex(0x7fe0ff, 0.35));
      // Monitor on the desk beyond him, its light on his back.
      rrect(cr, x - 60 * s, y - 42 * s, 120 * s, 14 * s, 3 * s);
      fill(cr, hex(0x8a6a52), {.line = 2.5 * s});
      rrect(cr, x - 32 * s, y - 92 * s, 64 * s, 44 * s, 4 * s);
      fill(cr, hex(0xbff4ff), {.line = 3 * s});
      // The worker from behind: shoulders and head.
      blob(cr, {{x - 36 * s, y + 14 * s}, {x - 28 * s, y - 20 * s}, {x + 28 * s, y - 20 * s}, {x + 36 * s, y + 14 * s}});
      fill(cr, hex(0x3a3356), {.line = 2.5 * s});
      // The head comes after the screen because it reaches slightly above the screen's lower edge.
      circle(cr, x, y - 36 * s, 17 * s);
      fill(cr, hex(0x2e2a3a), {.line = 2.5 * s});
    }
  }
  // The question mark.
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 150);
  cairo_move_to(cr, 212, 150);
  // Adds the letter's outline to the path instead of painting it, so it can be filled and inked
  // like the other shapes.
  cairo_text_path(cr, "?");
  fill(cr, pal::yellow, {.line = 6});
  frame(cr);
}

// 4: the warrior with his sword raised, rays behind him.
void page_fight(cairo_t* cr, const Image& w) {
  sky(cr, hex(0x8e2f3f), hex(0xf0a040));
  for (int i = 0; i < 16; ++i) {
    // Rays start every 22.5 degrees and are 11.25 wide, so rays and gaps alternate evenly. A
    // length of 600 passes the farthest corner, about 394 from (256, 300).
    const double a0 = i * kPi / 8, a1 = a0 + kPi / 16;
    cairo_new_path(cr);
    cairo_move_to(cr, 256, 300);
    cairo_line_to(cr, 256 + 600 * std::cos(a0), 300 + 600 * std::sin(a0));
    cairo_line_to(cr, 256 + 600 * std::cos(a1), 300 + 600 * std::sin(a1));
    cairo_close_path(cr);
    flat(cr, hex(0xfff0c0, 0.18));
  }
  glow_spot(cr, 256, 300, 200, hex(0xfff6d0, 0.6));
  // The sword, held high.
  cairo_save(cr);
  // The sword is drawn upright around the origin near its guard and then tilted about 20 degrees
  // clockwise, which puts the tip near (410, 32), still inside the page.
  cairo_translate(cr, 330, 250);
  cairo_rotate(cr, 0.35);
  rrect(cr, -12, -200, 24, 190, 6);
  fill(cr, hex(0xdfe6f0), {.line = 4});
  poly(cr, {{-12, -200}, {0, -232}, {12, -200}});
  fill(cr, hex(0xdfe6f0), {.line = 4});
  rrect(cr, -40, -14, 80, 16, 6);
  fill(cr, pal::gold, {.line = 4});
  rrect(cr, -8, 0, 16, 46, 5);
  fill(cr, pal::coffee, {.line = 4});
  cairo_restore(cr);
  sparkle(cr, 300, 60, 18, hex(0xffffff, 0.95));
  sparkle(cr, 400, 120, 12, hex(0xffffff, 0.9));
  // Painted after the sword, so the warrior covers any part of it that he overlaps.
  warrior_at(cr, 240, 500, 1.45, w);
  frame(cr);
}

}  // namespace

void add_prologue_jobs(std::vector<Job>& jobs) {
  for (int i = 0; i < 4; ++i)
    jobs.push_back({"Prologue/Page_" + std::to_string(i), ".png", [i](const std::string& file) {
                      Image page(kSize, kSize);
                      cairo_t* cr = page.cr();
                      // The clip is set before any drawing, which leaves the corners outside the
                      // rounded border unpainted.
                      rrect(cr, 4, 4, kSize - 8, kSize - 8, 26);
                      cairo_clip(cr);
                      if (i == 0 || i == 3) {
                        // Only the first and last pages need the warrior, and each renders its own
                        // copy, so jobs on different threads share no picture.
                        Image w = render_warrior();
                        if (i == 0) page_job(cr, w);
                        else page_fight(cr, w);
                      } else if (i == 1) {
                        page_clock(cr);
                      } else {
                        page_nobody(cr);
                      }
                      page.save(file);
                    }});
}

}  // namespace artgen
