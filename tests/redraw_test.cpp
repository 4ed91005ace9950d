// Drawing only what changed must leave the very pixels a whole frame gives: a seeded fight with
// the gear, gacha and level pass screens open over it, a batch of cards being dealt and the
// roulette spinning, drawn both ways at several window sizes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/play_harness.h"

namespace {

// One output size: a kept frame drawn by changes, and a whole frame drawn afresh.
struct Output {
  int w, h;
  SDL_Surface* kept = nullptr;
  SDL_Surface* whole = nullptr;
  SDL_Renderer* keptR = nullptr;
  SDL_Renderer* wholeR = nullptr;
  std::unique_ptr<pf::sdl::SdlRenderer> keptDraw, wholeDraw;

  Output(int width, int height, const std::string& font) : w(width), h(height) {
    kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    whole = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    keptR = SDL_CreateSoftwareRenderer(kept);
    wholeR = SDL_CreateSoftwareRenderer(whole);
    keptDraw = std::make_unique<pf::sdl::SdlRenderer>(keptR, font);
    wholeDraw = std::make_unique<pf::sdl::SdlRenderer>(wholeR, font);
    keptDraw->SetOutput(w, h);
    wholeDraw->SetOutput(w, h);
  }
  ~Output() {
    keptDraw.reset();
    wholeDraw.reset();
    SDL_DestroyRenderer(keptR);
    SDL_DestroyRenderer(wholeR);
    SDL_FreeSurface(kept);
    SDL_FreeSurface(whole);
  }
  void DrawWhole(const std::vector<pf::DrawCmd>& cmds) {
    const SDL_Color bg = pf::sdl::kLetterboxColor;
    SDL_SetRenderDrawColor(wholeR, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(wholeR);
    wholeDraw->Draw(cmds);
    SDL_RenderFlush(wholeR);
  }
  // Pixels that differ, and where the first one is.
  long Differ(int* fx, int* fy) const {
    long n = 0;
    for (int y = 0; y < h; ++y) {
      const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(kept->pixels) + y * kept->pitch);
      const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(whole->pixels) + y * whole->pitch);
      if (std::memcmp(a, b, static_cast<size_t>(w) * 4) == 0) continue;
      for (int x = 0; x < w; ++x)
        if (a[x] != b[x] && n++ == 0) *fx = x, *fy = y;
    }
    return n;
  }
};

TEST(PartialRedraw, ChangedAreasAloneGiveTheWholeFrameAtEveryWindowSize) {
  const pf::sdl::FontLookup font = pf::sdl::FindKoreanFont();
  ASSERT_TRUE(font.ok()) << font.error;
  clockout::testing::PlayHarness game;
  game.store().SetInt("DiaCount_ClockOut", 100000);  // for batches of 35
  game.Reload();
  game.StepSeconds(3);  // the fight is under way

  // The canvas itself, the default windows of 1080- and 1200-line screens, a big portrait
  // screen, odd sizes and a window wider than the canvas's shape (bars at the sides).
  const std::vector<std::pair<int, int>> sizes{{720, 1280}, {451, 802}, {516, 918}, {1080, 1920},
                                               {333, 777},  {601, 500}};
  std::vector<std::unique_ptr<Output>> outs;
  for (auto [w, h] : sizes) outs.push_back(std::make_unique<Output>(w, h, font.file));

  // What the player presses, in turn; each starts by closing whatever was open.
  const std::vector<std::vector<const char*>> screens{
      {}, {"BottomPickButton", "Pick35Button_WP"}, {"BottomGearButton"}, {"BottomPickButton"}, {"LevelPassButton"},
      {"RouletteButton", "RouleSpinButton"}};
  std::vector<pf::DrawCmd> cmds;
  int frame = 0;
  long redrawn = 0, possible = 0;
  for (const auto& presses : screens) {
    std::string what = presses.empty() ? "the fight" : "";
    if (!presses.empty()) {
      game.StepSeconds(3);  // the batch is dealt before its panel may close
      for (const char* close : {"PickOkBtn", "PickCloseButton", "GearCloseButton", "LevelPassCloseButton"})
        if (game.world().Click(close)) game.Step(30);
      for (const char* press : presses) {
        ASSERT_TRUE(game.world().Click(press)) << press;
        game.Step(30);  // a panel opens over a few frames
        what += std::string(what.empty() ? "" : ", ") + press;
      }
    }
    for (int f = 0; f < 48; ++f, ++frame) {
      game.Step();
      cmds.clear();
      pf::BuildDrawList(game.scene(), cmds);
      const bool check = f % 6 == 5;
      for (auto& o : outs) {
        const long n = o->keptDraw->DrawChanges(cmds, false);
        SDL_RenderFlush(o->keptR);
        if (frame > 0) redrawn += n, possible += long{o->w} * o->h;
        if (!check) continue;
        o->DrawWhole(cmds);
        int x = 0, y = 0;
        const long off = o->Differ(&x, &y);
        ASSERT_EQ(off, 0) << o->w << "×" << o->h << ", frame " << frame << " (" << what << "): " << off << " pixels differ, the first at " << x << "," << y;
      }
    }
  }
  // Still panels are left alone: far less than every pixel is drawn again.
  EXPECT_LT(redrawn, possible / 3);
}

}  // namespace
