// The quest bar's pictures: its scroll icon and the pointing finger of the claim hint.
#include <string>

#include "art.h"
#include "artgen.h"

namespace artgen {

using namespace art;

namespace {

void job(std::vector<Job>& jobs, const std::string& path, int w, int h, std::function<void(cairo_t*)> draw) {
  jobs.push_back({path, ".png", [w, h, draw](const std::string& file) {
                    Image img(w, h);
                    draw(img.cr());
                    img.save(file);
                  }});
}

// A hand pointing left with its index finger, cuffed at the right: the claim hint on the bar.
void finger(cairo_t* cr) {
  rrect(cr, 92, 34, 30, 56, 8);  // the sleeve's cuff
  fill(cr, pal::blue, {.line = 3.5, .gloss = 0.3});
  blob(cr, {{94, 40}, {70, 34}, {52, 44}, {50, 66}, {58, 86}, {80, 92}, {96, 86}});  // the fist
  fill(cr, pal::skin, {.line = 3.5, .shade = 0.25});
  rrect(cr, 8, 40, 60, 18, 9);  // the index finger
  fill(cr, pal::skin, {.line = 3.5, .shade = 0.2});
  for (double y : {62.0, 72.0, 82.0}) {  // the folded fingers
    rrect(cr, 44, y - 4, 26, 11, 5.5);
    fill(cr, pal::skin, {.line = 2.5, .shade = 0.2});
  }
  ellipse(cr, 16, 49, 5, 4);  // the nail
  flat(cr, hex(0xffffff, 0.55));
}

// A rolled paper with a tick: the quest bar's icon.
void scroll(cairo_t* cr) {
  rrect(cr, 22, 14, 52, 68, 6);
  fill(cr, pal::cream, {.line = 3.5, .shade = 0.2});
  rrect(cr, 16, 8, 64, 12, 6);
  fill(cr, pal::coffee, {.line = 3});
  rrect(cr, 16, 76, 64, 12, 6);
  fill(cr, pal::coffee, {.line = 3});
  for (double y : {32.0, 44.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, 32, y);
    cairo_line_to(cr, 64, y);
    stroke(cr, hex(0x9a6a45, 0.7), 3);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 34, 58);
  cairo_line_to(cr, 44, 68);
  cairo_line_to(cr, 64, 50);
  stroke(cr, pal::green, 6);
}

}  // namespace

void add_quest_jobs(std::vector<Job>& jobs) {
  job(jobs, "UI/Finger", 128, 128, finger);
  job(jobs, "UI/Icon_Quest", 96, 96, scroll);
}

}  // namespace artgen
