// co_artgen OUTDIR [--only TEXT] [--sheet PREFIX]
// Draws every picture and sound of the game into OUTDIR. With --sheet it also writes one
// contact sheet per resource folder (PREFIX<folder>.png) for looking the art over.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "art.h"
#include "artgen.h"

namespace fs = std::filesystem;

namespace {

// Lays the pictures out in a grid whose cells fit the largest one. The number under a picture is
// its place among those that loaded, so a skipped file moves the later numbers down.
void write_sheet(const std::string& file, const std::string& dir, const std::vector<std::string>& paths) {
  std::vector<cairo_surface_t*> pics;
  int cell_w = 0, cell_h = 0;
  for (const auto& p : paths) {
    cairo_surface_t* s = cairo_image_surface_create_from_png((dir + "/" + p + ".png").c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      // Cairo returns a surface object even on failure, and that has to be released as well.
      cairo_surface_destroy(s);
      continue;
    }
    cell_w = std::max(cell_w, cairo_image_surface_get_width(s));
    cell_h = std::max(cell_h, cairo_image_surface_get_height(s));
    pics.push_back(s);
  }
  if (pics.empty()) return;
  const int pad = 8, label = 14;
  // As many columns as fit in about 1800 pixels: 13 for pictures 128 wide. The inner max keeps one
  // column when a single picture is wider than that.
  const int cols = std::max(1, std::min(static_cast<int>(pics.size()), std::max(1, 1800 / (cell_w + pad))));
  // Rounds up, so a partly filled last row still gets its height: 35 pictures in 13 columns make 3
  // rows.
  const int rows = (static_cast<int>(pics.size()) + cols - 1) / cols;
  const int W = cols * (cell_w + pad) + pad, H = rows * (cell_h + pad + label) + pad;
  art::Image sheet(W, H);
  cairo_t* cr = sheet.cr();
  art::source(cr, art::hex(0x6b5f7d));
  cairo_paint(cr);
  for (size_t i = 0; i < pics.size(); ++i) {
    const int x = pad + static_cast<int>(i % cols) * (cell_w + pad);
    const int y = pad + static_cast<int>(i / cols) * (cell_h + pad + label);
    art::source(cr, art::hex(0x7d7190));
    cairo_rectangle(cr, x, y, cell_w, cell_h);
    cairo_fill(cr);
    cairo_set_source_surface(cr, pics[i], x, y);
    cairo_paint(cr);
    art::source(cr, art::hex(0xffffff));
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, x, y + cell_h + 11);
    cairo_show_text(cr, std::to_string(i).c_str());
    cairo_surface_destroy(pics[i]);
  }
  sheet.save(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [--only TEXT] [--sheet PREFIX]\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  std::string only, sheet;
  // Options come as name and value pairs, and a repeated option replaces the earlier value.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--only")
      only = argv[i + 1];
    else if (opt == "--sheet")
      sheet = argv[i + 1];
    else {
      std::fprintf(stderr, "co_artgen: unknown option %s\n", opt.c_str());
      return 2;
    }
  }

  // Long jobs first (the music loop, the big backgrounds) so the threads finish together.
  std::vector<artgen::Job> jobs;
  artgen::add_sound_jobs(jobs);
  artgen::add_scenery_jobs(jobs);
  artgen::add_character_jobs(jobs);
  artgen::add_gear_jobs(jobs);
  artgen::add_ui_jobs(jobs);
  artgen::add_timer_jobs(jobs);
  artgen::add_prologue_jobs(jobs);
  artgen::add_quest_jobs(jobs);
  // Plain substring match on the path without its extension: Weapon_1 also keeps Weapon_10 to
  // Weapon_19.
  if (!only.empty())
    std::erase_if(jobs, [&](const artgen::Job& j) { return j.path.find(only) == std::string::npos; });

  try {
    // The folders are made before the threads start, so a job can write its file straight away.
    for (const auto& j : jobs) fs::create_directories(fs::path(out) / fs::path(j.path).parent_path());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "co_artgen: %s\n", e.what());
    return 1;
  }

  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  std::mutex log;
  auto worker = [&] {
    // fetch_add gives each index to exactly one thread, and a thread stops at the first index past
    // the end. The jobs vector must not change while the pool runs.
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      const auto& j = jobs[i];
      try {
        // Exceptions are caught per job: one leaving the thread function would end the whole
        // program, while this way the other jobs carry on.
        j.make(out + "/" + j.path + j.ext);
      } catch (const std::exception& e) {
        std::lock_guard lock(log);
        std::fprintf(stderr, "co_artgen: %s: %s\n", j.path.c_str(), e.what());
        ++failures;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
  // thread.
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  // Read after the joins, so the count is final. Any failed job ends the run here, before contact
  // sheets are written.
  if (failures > 0) return 1;

  if (!sheet.empty()) {
    // Groups the pictures by folder. Jobs with another extension stay out, since write_sheet can
    // only load PNG files.
    std::map<std::string, std::vector<std::string>> groups;
    for (const auto& j : jobs)
      if (j.ext == ".png") groups[fs::path(j.path).parent_path().string()].push_back(j.path);
    try {
      for (const auto& [folder, paths] : groups) write_sheet(sheet + folder + ".png", out, paths);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "co_artgen: %s\n", e.what());
      return 1;
    }
  }
  std::printf("co_artgen: %zu resources in %s\n", jobs.size(), out.c_str());
  // Cairo's font caches and fontconfig's configuration live until the process ends; freed here so
  // that the sanitizer build's leak check sees only real leaks.
  cairo_debug_reset_static_data();
  FcFini();
  return 0;
}
