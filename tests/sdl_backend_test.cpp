// The SDL backend off-screen: draw lists rendered by the software renderer and read back pixel by
// pixel, fonts with Hangul, and the mixer under the dummy audio driver. Needs no display.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/world.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "tests/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using pf::Color;
using pf::DrawCmd;
using pf::FillMethod;
using pf::TextAlign;
using pf::Vec2;

using clockout::testing::ScopedEnv;

// A directory of its own for each object, removed with its contents when the object goes out of
// scope.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "co_sdl_XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Lets unique_ptr own an SDL surface. unique_ptr does not call its deleter on a null pointer, so a
// failed load needs no special case.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Needs a surface with 4 bytes a pixel and a point inside it. Rows are pitch bytes apart, which
// may be more than the width times 4. With a pitch of 2880, pixel (10, 2) starts at byte 2 * 2880
// + 10 * 4 = 5800.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 p = 0;
  std::memcpy(&p, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
  SDL_Color c;
  SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}
// World units become canvas pixels at 100 to the unit, with y upwards and the origin at the canvas
// centre (360, 640). World (-2, 4) is therefore pixel (160, 240).
SDL_Color WorldPixel(SDL_Surface* s, Vec2 world) {
  SDL_FPoint p = pf::sdl::CanvasPoint(world);
  return PixelAt(s, static_cast<int>(p.x), static_cast<int>(p.y));
}
// Compares each channel on its own and leaves alpha out. The 8-bit channels are promoted to int
// before the subtraction, so a negative difference does not wrap.
bool Near(SDL_Color a, SDL_Color b, int tol = 4) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
// to_string prints the channels as numbers, where streaming a Uint8 would print a character.
std::string Str(SDL_Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}
// Anything drawn in nearly the letterbox colour would pass for background too, so the tests draw
// in colours far from it.
bool IsBackground(SDL_Color c) { return Near(c, pf::sdl::kLetterboxColor); }

// Bounding box of non-background pixels inside a canvas rectangle; w = 0 when there are none.
SDL_Rect InkBox(SDL_Surface* s, SDL_Rect area, SDL_Color bg = pf::sdl::kLetterboxColor) {
  // The corners start inside out, so the first ink pixel sets all four, and x1 stays at -1 when
  // there is none.
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  // The area is clipped to the surface, so it may reach past the edges. The tolerance of 24 is
  // wider than Near's default to keep the faintest antialiased edge pixels out of the box.
  for (int y = std::max(0, area.y); y < std::min(s->h, area.y + area.h); ++y)
    for (int x = std::max(0, area.x); x < std::min(s->w, area.x + area.w); ++x)
      if (!Near(PixelAt(s, x, y), bg, 24)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {0, 0, 0, 0};
  // Both corners are ink pixels, hence the + 1: ink in columns 60 to 99 is 40 wide.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kRed{255, 0, 0, 255};

// A 32×32 PNG, left half white, right half blue: every flip and turn shows.
fs::path WriteTwoToneSprite(const fs::path& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect left{0, 0, 16, 32}, right{16, 0, 16, 32};
  // SDL_MapRGBA packs the colour for the surface's own format, so the code does not depend on its
  // byte order.
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  fs::path file = dir / "two_tone.png";
  // EXPECT, because ASSERT returns without a value and this function has to return the path.
  EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return file;
}

// Only borrows the sprite, which has to outlive the drawing. Fields not set here keep DrawCmd's
// defaults, and the tests then change the one they are about.
DrawCmd Quad(Vec2 center, Vec2 size, Color color, const pf::Sprite* sprite = nullptr) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Quad;
  c.center = center;
  c.size = size;
  c.color = color;
  c.sprite = sprite;
  return c;
}
// Leaves align, outline and wrap at their defaults. The wrapping test relies on wrap being on by
// default.
DrawCmd Label(std::string text, Vec2 center, Vec2 size, int fontSize, Color color = Color::White()) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Text;
  c.text = std::move(text);
  c.center = center;
  c.size = size;
  c.fontSize = fontSize;
  c.color = color;
  return c;
}

// The font lookup and the sprite file are made once for the whole suite and shared by its tests,
// which only read them. A fixture derived from this one inherits the static set-up and gets a
// fresh set for its own suite.
class SdlDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new pf::sdl::FontLookup(pf::sdl::FindKoreanFont());
    dir_ = new TempDir;
    // Has to come after dir_, since the sprite's PNG is written into that directory.
    sprite_ = new pf::Sprite{"Test/TwoTone", WriteTwoToneSprite(dir_->path), 32, 32};
  }
  static void TearDownTestSuite() {
    delete sprite_;
    delete dir_;
    delete font_;
  }
  // Off-screen, as a screenshot is taken: no video driver, no display.
  SurfacePtr Render(const std::vector<DrawCmd>& cmds) {
    // Both guards last until the function returns, so they cover the whole rendering, and the
    // environment is put back before the caller looks at the pixels.
    ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr), noDisplay("DISPLAY", nullptr);
    std::string error;
    SurfacePtr s(pf::sdl::RenderToSurface(cmds, font_->file, &error));
    // A failed rendering is recorded here and still returned as an empty pointer, since ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(s) << error;
    return s;
  }
  static inline pf::sdl::FontLookup* font_ = nullptr;
  static inline TempDir* dir_ = nullptr;
  static inline pf::Sprite* sprite_ = nullptr;
};

TEST_F(SdlDrawTest, FindsNanumWithEveryHangulGlyph) {
  // Fatal, since everything below opens this file.
  ASSERT_TRUE(font_->ok()) << font_->error;
  EXPECT_TRUE(fs::is_regular_file(font_->file));
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* f = TTF_OpenFont(font_->file.c_str(), 32);
  ASSERT_NE(f, nullptr) << TTF_GetError();
  // A font without Hangul would still give boxes a width; only the glyph table tells.
  for (Uint32 ch : {0xD1F4u, 0xADFCu, 0xD558u, 0xC790u, 0xAC00u, 0xB098u, 0xB2E4u})  // 퇴근하자가나다
    EXPECT_TRUE(TTF_GlyphIsProvided32(f, ch)) << std::hex << ch;
  // The font has to be closed before TTF_Quit shuts the library down.
  TTF_CloseFont(f);
  TTF_Quit();

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  // A software renderer draws straight into the surface, so no window is needed.
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  {
    // The inner block ends draw's life before the SDL renderer it works on is destroyed.
    pf::sdl::SdlRenderer draw(r, font_->file);
    SDL_Point hangul = draw.MeasureText("가나다", 32), blanks = draw.MeasureText("   ", 32);
    EXPECT_GT(hangul.x, 2 * blanks.x);
    // Works out at 76 pixels in integer arithmetic, for three syllables at size 32.
    EXPECT_GE(hangul.x, 3 * 32 * 8 / 10);  // full-width syllables
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

TEST_F(SdlDrawTest, ScreenshotWithoutDisplayHasQuadSpriteAndLabels) {
  ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr), noDisplay("DISPLAY", nullptr);
  std::vector<DrawCmd> cmds{
      Quad({-2, 4}, {2, 1}, {1, 0, 0, 1}),
      Quad({2, 4}, {2, 2}, Color::White(), sprite_),
      Label("퇴근하자", {0, 0}, {6, 1}, 48),
      Label("Clock out", {0, -2}, {6, 1}, 48),
  };
  fs::path file = dir_->path / "shot.png";
  std::string error;
  ASSERT_TRUE(pf::sdl::RenderToPng(cmds, file.string(), &error)) << error;
  SurfacePtr loaded(IMG_Load(file.c_str()));
  ASSERT_TRUE(loaded) << IMG_GetError();
  // IMG_Load picks a layout to suit the file, perhaps 3 bytes a pixel, while PixelAt reads 4.
  SurfacePtr png(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_EQ(png->w, 720);
  ASSERT_EQ(png->h, 1280);
  EXPECT_TRUE(Near(WorldPixel(png.get(), {-2, 4}), kRed)) << Str(WorldPixel(png.get(), {-2, 4}));
  // The sprite is 2 units wide around x = 2, so it spans 1 to 3: 1.5 falls in the white half and
  // 2.5 in the blue one.
  EXPECT_TRUE(Near(WorldPixel(png.get(), {1.5f, 4}), kWhite));
  EXPECT_TRUE(Near(WorldPixel(png.get(), {2.5f, 4}), kBlue));
  EXPECT_TRUE(IsBackground(WorldPixel(png.get(), {0, 5.5f})));
  for (float y : {0.0f, -2.0f}) {
    // One world unit of rows around each label: rows 590 to 689 for y = 0 and 790 to 889 for y =
    // -2.
    SDL_Rect ink = InkBox(png.get(), {60, static_cast<int>(640 - y * 100 - 50), 600, 100});
    EXPECT_GT(ink.w, 100) << "label at y " << y;
    EXPECT_GT(ink.h, 20) << "label at y " << y;
  }
}

// Drawing only the changes onto the kept last frame must end where drawing the list whole does.
TEST_F(SdlDrawTest, DrawingChangesOverAKeptFrameMatchesAWholeDrawing) {
  ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr), noDisplay("DISPLAY", nullptr);
  // The turned sprite and the clipped quad are in the list because the area they cover differs
  // from their plain centre and size.
  DrawCmd turned = Quad({1, 1}, {2, 1}, Color::White(), sprite_);
  turned.rotation = 30;
  DrawCmd clipped = Quad({0, -3}, {3, 3}, {0, 1, 0, 1});
  clipped.clip = true;
  clipped.clipRect = {{0, -3}, {2, 2}};
  // From the first frame to the second only one character of the label changes. The later frames
  // are built from copies of the one before.
  std::vector<std::vector<DrawCmd>> frames{
      {Quad({0, 0}, {7.2f, 12.8f}, {0.1f, 0.1f, 0.3f, 1}), turned, Label("Gold 5A", {0, 4}, {6, 1}, 40), clipped},
      {Quad({0, 0}, {7.2f, 12.8f}, {0.1f, 0.1f, 0.3f, 1}), turned, Label("Gold 6A", {0, 4}, {6, 1}, 40), clipped},
  };
  frames.push_back(frames[1]);
  // Has to come before the insertion below, which moves the turned sprite from index 1 to 2.
  frames[2][1].rotation = 75;                                                     // turned further
  // Half transparent on purpose: blended twice onto kept pixels it would come out in a different
  // colour.
  frames[2].insert(frames[2].begin() + 1, Quad({-2, -1}, {1, 1}, {1, 0, 0, 0.5f}));  // a new one under it
  frames[2].pop_back();                                                           // the clipped one goes
  frames.push_back(frames[2]);
  frames[3][0].color = {0.3f, 0.1f, 0.1f, 1};  // the backdrop changes: all again

  // This surface is not cleared between frames, so anything DrawChanges fails to repaint stays
  // visible and is counted below.
  SurfacePtr kept(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(kept.get());
  ASSERT_NE(r, nullptr);
  {
    pf::sdl::SdlRenderer draw(r, font_->file);
    for (size_t f = 0; f < frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      draw.DrawChanges(frames[f], false);
      // SDL may hold drawing commands back in a batch. They have to reach the surface before its
      // pixels are read directly.
      SDL_RenderFlush(r);
      std::string error;
      SurfacePtr whole(pf::sdl::RenderToSurface(frames[f], font_->file, &error));
      ASSERT_TRUE(whole) << error;
      long off = 0;
      for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
          SDL_Color a = PixelAt(kept.get(), x, y), b = PixelAt(whole.get(), x, y);
          // The comparison is exact, with no tolerance. Differences are summed because a check for
          // each of the 720 * 1280 = 921600 pixels would flood the output.
          off += a.r != b.r || a.g != b.g || a.b != b.b;
        }
      EXPECT_EQ(off, 0) << off << " pixels differ";
    }
  }
  // The renderer goes before the surface it draws into, which kept frees at the end of the test.
  SDL_DestroyRenderer(r);
}

TEST_F(SdlDrawTest, ScreenshotToUnwritablePathSaysWhere) {
  std::string error;
  // The command list is empty, so only the path can make this fail.
  EXPECT_FALSE(pf::sdl::RenderToPng({}, "/nonexistent-dir/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

// Each case draws one command over the letterbox and probes points in world units.
struct Probe {
  Vec2 at;
  std::optional<SDL_Color> expect;  // nullopt: background
};
// One command with the points to look at. The name goes into the failure message, since the cases
// share one loop.
struct QuadCase {
  const char* name;
  DrawCmd cmd;
  std::vector<Probe> probes;
};

TEST_F(SdlDrawTest, QuadsTurnFlipFillAndClip) {
  // Points halfway from the centre to each edge of the 2 by 2 quad that most cases use. L is pixel
  // (310, 640) and T is (360, 590).
  const Vec2 L{-0.5f, 0}, R{0.5f, 0}, T{0, 0.5f}, B{0, -0.5f};
  // Starts from the two-tone sprite, where white and blue tell the halves apart. A tint multiplies
  // the channels, so red leaves the white half red and turns the blue half black.
  auto sprite = [&](auto&& edit) {
    DrawCmd c = Quad({0, 0}, {2, 2}, Color::White(), sprite_);
    edit(c);
    return c;
  };
  // Starts from a plain red quad. A radial fill begins at the bottom and runs clockwise, so a
  // quarter covers the lower left. Turned 90 degrees counter-clockwise with its quad, that quarter
  // moves from (-0.5, -0.5) to (0.5, -0.5).
  auto solid = [&](auto&& edit) {
    DrawCmd c = Quad({0, 0}, {2, 2}, {1, 0, 0, 1});
    edit(c);
    return c;
  };
  // Half alpha is white mixed evenly with a backdrop of (18, 18, 24): (255 + 18) / 2 is about 136
  // and (255 + 24) / 2 about 140. In the sprite fills the probe at -0.1 tells cropping from
  // squeezing, because a whole texture squeezed into the left half would show its other colour
  // there.
  const std::vector<QuadCase> cases{
      {"sprite", sprite([](DrawCmd&) {}), {{L, kWhite}, {R, kBlue}, {{1.2f, 0}, {}}}},
      {"flipX", sprite([](DrawCmd& c) { c.flipX = true; }), {{L, kBlue}, {R, kWhite}}},
      {"counter-clockwise 90", sprite([](DrawCmd& c) { c.rotation = 90; }), {{T, kBlue}, {B, kWhite}}},
      {"tinted", sprite([](DrawCmd& c) { c.color = {1, 0, 0, 1}; }), {{L, kRed}, {R, SDL_Color{0, 0, 0, 255}}}},
      {"half alpha", solid([](DrawCmd& c) { c.color = {1, 1, 1, 0.5f}; }), {{L, SDL_Color{136, 136, 140, 255}}}},
      {"solid turned 45 counter-clockwise", solid([](DrawCmd& c) { c.size = {3, 0.3f}, c.rotation = 45; }),
       {{{0.8f, 0.8f}, kRed}, {{-0.8f, -0.8f}, kRed}, {{0.8f, -0.8f}, {}}, {{1.2f, 0}, {}}}},
      {"radial turned with its quad",
       solid([](DrawCmd& c) { c.fill = FillMethod::Radial360, c.fillAmount = 0.25f, c.rotation = 90; }),
       {{{0.5f, -0.5f}, kRed}, {{-0.5f, -0.5f}, {}}}},
      {"fill from left", solid([](DrawCmd& c) { c.fill = FillMethod::Horizontal, c.fillAmount = 0.5f; }),
       {{L, kRed}, {R, {}}}},
      {"fill from right",
       solid([](DrawCmd& c) { c.fill = FillMethod::Horizontal, c.fillAmount = 0.5f, c.fillOrigin = 1; }),
       {{L, {}}, {R, kRed}}},
      {"fill from bottom", solid([](DrawCmd& c) { c.fill = FillMethod::Vertical, c.fillAmount = 0.5f; }),
       {{B, kRed}, {T, {}}}},
      {"fill from top",
       solid([](DrawCmd& c) { c.fill = FillMethod::Vertical, c.fillAmount = 0.5f, c.fillOrigin = 1; }),
       {{B, {}}, {T, kRed}}},
      {"sprite fill crops the source too",
       sprite([](DrawCmd& c) { c.fill = FillMethod::Horizontal, c.fillAmount = 0.5f; }),
       {{{-0.9f, 0}, kWhite}, {{-0.1f, 0}, kWhite}, {R, {}}}},
      {"flipped sprite fill shows the mirrored end",
       sprite([](DrawCmd& c) { c.fill = FillMethod::Horizontal, c.fillAmount = 0.5f, c.flipX = true; }),
       {{{-0.9f, 0}, kBlue}, {{-0.1f, 0}, kBlue}, {R, {}}}},
      {"radial quarter, clockwise from bottom",
       solid([](DrawCmd& c) { c.fill = FillMethod::Radial360, c.fillAmount = 0.25f; }),
       {{{-0.5f, -0.5f}, kRed}, {{0.5f, -0.5f}, {}}, {{-0.5f, 0.5f}, {}}, {{0.5f, 0.5f}, {}}}},
      {"radial three quarters",
       solid([](DrawCmd& c) { c.fill = FillMethod::Radial360, c.fillAmount = 0.75f; }),
       {{{-0.5f, -0.5f}, kRed}, {{-0.5f, 0.5f}, kRed}, {{0.5f, 0.5f}, kRed}, {{0.5f, -0.5f}, {}}}},
      {"radial sprite keeps its texture",
       sprite([](DrawCmd& c) { c.fill = FillMethod::Radial360, c.fillAmount = 1; }),
       {{{-0.9f, -0.9f}, kWhite}, {{0.9f, 0.9f}, kBlue}}},
      {"empty fill", solid([](DrawCmd& c) { c.fill = FillMethod::Horizontal, c.fillAmount = 0; }), {{L, {}}}},
      {"clipped", solid([](DrawCmd& c) { c.clip = true, c.clipRect = {{0.5f, 0}, {1, 2}}; }),
       {{L, {}}, {R, kRed}}},
      {"clipped away", solid([](DrawCmd& c) { c.clip = true, c.clipRect = {{0.5f, 0}, {0, 2}}; }),
       {{L, {}}, {R, {}}}},
  };
  for (const QuadCase& k : cases) {
    SurfacePtr s = Render({k.cmd});
    // Fatal, since the probes read the surface's pixels.
    ASSERT_TRUE(s);
    for (const Probe& p : k.probes) {
      SDL_Color got = WorldPixel(s.get(), p.at);
      if (p.expect)
        EXPECT_TRUE(Near(got, *p.expect)) << k.name << " at (" << p.at.x << "," << p.at.y << "): " << Str(got)
                                          << " instead of " << Str(*p.expect);
      else
        EXPECT_TRUE(IsBackground(got)) << k.name << " at (" << p.at.x << "," << p.at.y << "): drew " << Str(got);
    }
  }
}

TEST_F(SdlDrawTest, TextAlignsInsideItsBoxAndCentresVertically) {
  // Box from canvas x 60 to 660, rows 590..690. The outline margin must not move the glyphs.
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    for (bool outline : {false, true}) {
      DrawCmd c = Label("Clock", {0, 0}, {6, 1}, 40);
      c.align = align;
      c.outline = outline;
      SurfacePtr s = Render({c});
      // The search area is wider and taller than the text box, so glyphs that left the box are
      // still measured.
      SDL_Rect ink = InkBox(s.get(), {0, 540, 720, 200});
      std::string what = "align " + std::to_string(static_cast<int>(align)) + (outline ? " outlined" : "");
      ASSERT_GT(ink.w, 0) << what;
      if (align == TextAlign::Left) {
        // The box is 6 units wide around the centre, so its left edge is at 360 - 300 = 60.
        EXPECT_NEAR(ink.x, 60, 3) << what;
      }
      if (align == TextAlign::Right) {
        EXPECT_NEAR(ink.x + ink.w, 660, 3) << what;
      }
      if (align == TextAlign::Center) {
        EXPECT_NEAR(ink.x + ink.w / 2.0, 360, 3) << what;
      }
      // The word has tall letters but none that reach below the baseline, so its ink is not
      // centred exactly as its line is. Hence the wider tolerance.
      EXPECT_NEAR(ink.y + ink.h / 2.0, 640, 10) << what;
    }
  }
  // No box (a world text): anchored on its position.
  DrawCmd anchored = Label("Clock", {1, 0}, {0, 0}, 40);
  anchored.align = TextAlign::Left;
  SDL_Rect ink = InkBox(Render({anchored}).get(), {0, 540, 720, 200});
  // World x = 1 is pixel 360 + 100 = 460, where left-aligned text has to start.
  EXPECT_NEAR(ink.x, 460, 3);
}

TEST_F(SdlDrawTest, WrapsToTheBoxWidthOnlyWhenAsked) {
  const std::string text = "오늘도 수고했어요 Clock out now";
  DrawCmd wrapped = Label(text, {0, 0}, {2.5f, 4}, 32);
  // A copy that differs in nothing but the wrap flag, so any difference in ink comes from
  // wrapping.
  DrawCmd single = wrapped;
  single.wrap = false;
  // The rendered surface is a temporary that lives to the end of this statement, long enough for
  // InkBox to read it.
  SDL_Rect w = InkBox(Render({wrapped}).get(), {0, 340, 720, 600});
  SDL_Rect s = InkBox(Render({single}).get(), {0, 340, 720, 600});
  // The box is 2.5 units, or 250 pixels, with 2 to spare for glyph edges.
  EXPECT_LE(w.w, 250 + 2);
  EXPECT_GT(w.h, 2 * 32);  // three lines or more
  EXPECT_GT(s.w, 250);
  EXPECT_LT(s.h, 2 * 32);
}

TEST_F(SdlDrawTest, OutlineDrawsDarkEdgesAndKeepsTheLineBreaks) {
  // A box exactly as wide as the line: outlined it is wider, yet must not break.
  SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  // Measuring draws nothing, so a tiny target is enough.
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(scratch);
  // The SdlRenderer is a temporary and is gone at the semicolon, before its SDL renderer is
  // destroyed below.
  int lineW = pf::sdl::SdlRenderer(r, font_->file).MeasureText("Clock out now", 48).x;
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(scratch);
  ASSERT_GT(lineW, 0);

  struct Result {
    int dark = 0;
    SDL_Rect ink{};
  };
  auto draw = [&](bool outline) {
    // The width is the measured line turned into world units, so 300 pixels become 3.0. The height
    // of 3 leaves room for a second line, so that an unwanted break would show in the ink height.
    DrawCmd text = Label("Clock out now", {0, 0}, {lineW / 100.0f, 3}, 48);
    text.outline = outline;
    // Against mid grey both the white glyphs and the dark outline stand out.
    Color grey{0.5f, 0.5f, 0.5f, 1};
    SurfacePtr s = Render({Quad({0, 0}, {7, 3}, grey), text});
    Result res;
    // The scan stays inside the grey quad, which covers columns 10 to 709 and rows 490 to 789. The
    // letterbox around it adds up to about 60 and would count as dark.
    for (int y = 500; y < 780; ++y)
      for (int x = 10; x < 710; ++x) {
        SDL_Color p = PixelAt(s.get(), x, y);
        // The grey itself adds up to about 384, and white glyph edges blended into it are brighter
        // still, so only an outline falls below 120.
        if (p.r + p.g + p.b < 120) ++res.dark;
      }
    res.ink = InkBox(s.get(), {10, 500, 700, 280}, {128, 128, 128, 255});
    return res;
  };
  Result plain = draw(false), outlined = draw(true);
  EXPECT_EQ(plain.dark, 0);
  EXPECT_GT(outlined.dark, 500);
  EXPECT_GT(plain.ink.h, 20);
  EXPECT_LT(plain.ink.h, 60);  // one line
  // A line break would add a whole line of height, far more than the 6 pixels allowed for the
  // outline's rim.
  EXPECT_NEAR(outlined.ink.h, plain.ink.h, 6);
  EXPECT_NEAR(outlined.ink.w, plain.ink.w, 6);
}

// One renderer across frames, as the window uses it.
class SdlRendererFrames : public SdlDrawTest {
 protected:
  void SetUp() override {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    r_ = SDL_CreateSoftwareRenderer(target_);
    // Uses the font that the base fixture looked up for the suite.
    draw_ = std::make_unique<pf::sdl::SdlRenderer>(r_, font_->file);
  }
  void TearDown() override {
    // The wrapper goes first, then the SDL renderer, then the surface, since each works on the
    // next.
    draw_.reset();
    SDL_DestroyRenderer(r_);
    SDL_FreeSurface(target_);
  }
  // Clears and draws the whole list, so ink found afterwards belongs to this frame. Unlike Render
  // it keeps the same SdlRenderer from call to call, and with it whatever that has cached.
  void Frame(const std::vector<DrawCmd>& cmds) {
    SDL_SetRenderDrawColor(r_, 18, 18, 24, 255);
    SDL_RenderClear(r_);
    draw_->Draw(cmds);
    SDL_RenderFlush(r_);
  }
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* r_ = nullptr;
  std::unique_ptr<pf::sdl::SdlRenderer> draw_;
};

TEST_F(SdlRendererFrames, MissingSpriteDrawsNothingAndIsLoggedOnce) {
  pf::Sprite missing{"Enemy/Enemy_404", "/nonexistent/Enemy_404.png", 0, 0};
  // Three frames, so a renderer that reported the missing file at each draw would be logged three
  // times.
  for (int i = 0; i < 3; ++i) Frame({Quad({0, 0}, {2, 2}, Color::White(), &missing), Quad({2, 2}, {1, 1}, {1, 0, 0, 1})});
  EXPECT_TRUE(IsBackground(WorldPixel(target_, {0, 0})));
  EXPECT_TRUE(Near(WorldPixel(target_, {2, 2}), kRed));  // the rest of the list still draws
  EXPECT_EQ(pf::log::CountContaining("Enemy/Enemy_404"), 1);
}

TEST_F(SdlRendererFrames, TextCacheStaysBoundedAndStillDraws) {
  std::vector<DrawCmd> many;
  // Each number makes a different string, so no label can reuse the cached text of another.
  for (int i = 0; i < 600; ++i) many.push_back(Label("골드 " + std::to_string(i), {0, 0}, {6, 1}, 24));
  Frame(many);
  EXPECT_LE(draw_->cachedTexts(), pf::sdl::SdlRenderer::kTextCacheCap);
  Frame({Label("골드 0", {0, 0}, {6, 1}, 24)});  // evicted earlier: rendered again
  // Frame cleared the target first, so this ink comes from the label drawn again and not from the
  // 600 before it.
  EXPECT_GT(InkBox(target_, {0, 590, 720, 100}).w, 0);
}

TEST_F(SdlRendererFrames, NoFontLeavesTextOutButDrawsTheRest) {
  // The new renderer is built before the old one is destroyed, so for a moment both work on r_.
  draw_ = std::make_unique<pf::sdl::SdlRenderer>(r_, "");
  Frame({Label("퇴근하자", {0, 0}, {6, 1}, 48), Quad({2, 2}, {1, 1}, {1, 0, 0, 1})});
  EXPECT_EQ(InkBox(target_, {0, 540, 720, 200}).w, 0);
  EXPECT_TRUE(Near(WorldPixel(target_, {2, 2}), kRed));
}

// The window under SDL's offscreen driver: no display, events pushed by hand.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bool offscreen = false;
    // SDL lists the drivers it was built with, and this needs no video to be started.
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) offscreen |= std::strcmp(SDL_GetVideoDriver(i), "offscreen") == 0;
    // A skip in SetUp also keeps the test body from running, so the tests can use window_ without
    // checking it.
    if (!offscreen) GTEST_SKIP() << "this SDL has no offscreen video driver";
    std::string error;
    pf::sdl::WindowOptions o;
    // Half the canvas size in both directions, so a window coordinate is half its canvas
    // coordinate.
    o.width = 360;  // fits the offscreen driver's 1024×768 screen
    o.height = 640;
    window_ = pf::sdl::SdlWindow::Open(o, &error);
    ASSERT_TRUE(window_) << error;
    // An empty scene gives Step something to run without adding objects of its own.
    world_.engine().RegisterScene("Empty", [](pf::Scene&) {});
    world_.engine().LoadSceneNow("Empty");
    bool quit = false;
    // Emptied here so that a test's first Poll deals with its own events.
    window_->PollEvents(world_.engine(), quit);  // the window's own start-up events
  }
  // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
  // number on error, so only 1 will do.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // SDL_Event is a union: a motion and a button event keep window and position in different
  // members, so the type decides which are filled in.
  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window_->window());
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window_->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x, e.button.y = y;
    }
    Push(e);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->window());
    e.window.event = what;
    Push(e);
  }
  // quit starts as false on each call, so the result tells whether the events of this poll asked
  // to quit.
  bool Poll() {
    bool quit = false;
    window_->PollEvents(world_.engine(), quit);
    return quit;
  }

  // Members are built in this order and destroyed in reverse. The driver is therefore chosen
  // before the window opens and stays set until it has closed, and the window goes before the
  // world whose engine it feeds.
  ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv noDisplay_{"DISPLAY", nullptr};
  pf::headless::World world_;
  std::unique_ptr<pf::sdl::SdlWindow> window_;
};

TEST_F(SdlWindowTest, PointerArrivesInWorldUnitsThroughTheLetterbox) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window(), &w, &h);
  ASSERT_EQ(w, 360);
  ASSERT_EQ(h, 640);
  // Window (280, 200) is canvas (560, 400) at half scale: world (2, 2.4).
  PushMouse(SDL_MOUSEBUTTONDOWN, 280, 200);
  // Poll hands the queued events to the engine and Step runs the frame in which Input shows them,
  // so the tests push, poll and step in that order before looking.
  Poll();
  world_.Step();
  EXPECT_NEAR(pf::Input::pointerPosition.x, 2.0f, 0.02f);
  EXPECT_NEAR(pf::Input::pointerPosition.y, 2.4f, 0.02f);
  EXPECT_TRUE(pf::Input::pointerHeld);
  PushMouse(SDL_MOUSEMOTION, 180, 320);  // the window centre is the world origin
  // The move and the release arrive in one poll, so a single Step has to show both the new
  // position and the released button.
  PushMouse(SDL_MOUSEBUTTONUP, 180, 320);
  Poll();
  world_.Step();
  EXPECT_NEAR(pf::Input::pointerPosition.x, 0.0f, 0.02f);
  EXPECT_NEAR(pf::Input::pointerPosition.y, 0.0f, 0.02f);
  EXPECT_FALSE(pf::Input::pointerHeld);
}

TEST_F(SdlWindowTest, DefaultSizeIsAPortraitShareOfTheUsableScreenHeight) {
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  for (float fraction : {0.85f, 0.5f}) {
    // Width and height are left alone, so the size has to come from the fraction of the screen.
    pf::sdl::WindowOptions o;
    o.heightFraction = fraction;
    std::string error;
    auto win = pf::sdl::SdlWindow::Open(o, &error);
    ASSERT_TRUE(win) << error;
    int w = 0, h = 0;
    SDL_GetWindowSize(win->window(), &w, &h);
    EXPECT_NEAR(h, usable.h * fraction, 1) << fraction;
    // Width is a whole number, and one pixel of it is worth 16 / 9 = 1.78 pixels of height, hence
    // the tolerance of 2. A height of 653 goes with a width of 367, which gives 652.4.
    EXPECT_NEAR(w * 16.0 / 9.0, h, 2) << fraction;
    pf::sdl::WindowGeometry g = win->geometry();
    EXPECT_EQ(g.width, w);
    EXPECT_EQ(g.height, h);
    EXPECT_FALSE(g.fullscreen);
  }
}

TEST_F(SdlWindowTest, KeptFrameRedrawsOnlyWhatChanged) {
  // The backdrop fills the whole canvas, 7.2 by 12.8 units, and stays the same in each list here.
  const std::vector<DrawCmd> still{Quad({0, 0}, {7.2f, 12.8f}, {0.2f, 0.3f, 0.4f, 1}),
                                   Quad({-2, 3}, {1, 1}, {1, 0, 0, 1})};
  window_->Present(still);
  EXPECT_EQ(window_->redrawnShare(), 1.0) << "the first frame is drawn whole";
  window_->Present(still);
  EXPECT_EQ(window_->redrawnShare(), 0) << "nothing changed";
  std::vector<DrawCmd> moved = still;
  // A move of 0.1 unit is 10 canvas pixels. The old and new places together cover about 110 by 100
  // pixels, or 1.2 percent of the canvas, well under the 5 allowed.
  moved[1].center = {-1.9f, 3};
  window_->Present(moved);
  EXPECT_GT(window_->redrawnShare(), 0);
  EXPECT_LT(window_->redrawnShare(), 0.05) << "only around the moved square";
  // A square put in front of the first (a new command in the middle) is found as an insertion.
  std::vector<DrawCmd> inserted = moved;
  // The new square is 50 by 50 canvas pixels, about 0.3 percent. It shifts the red square one
  // place down the list without changing it.
  inserted.insert(inserted.begin() + 1, Quad({2, -3}, {0.5f, 0.5f}, {0, 1, 0, 1}));
  window_->Present(inserted);
  EXPECT_LT(window_->redrawnShare(), 0.05);
}

TEST_F(SdlWindowTest, EscapeIsTheBackKeyAndCloseQuits) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  // Escape reaches the game as a key and must not end the program by itself.
  EXPECT_FALSE(Poll());
  world_.Step();
  EXPECT_TRUE(pf::Input::GetKeyDown(pf::Key::Escape));
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(Poll());
}

TEST_F(SdlWindowTest, MinimisePausesAndRestoreEndsTheWait) {
  // A window not yet shown (it is shown at its first frame) has not been put away.
  PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  Poll();
  EXPECT_FALSE(window_->minimised());
  window_->Present({Quad({0, 0}, {1, 1}, {1, 0, 0, 1})});
  // Takes in the events that showing the window caused, so they cannot mix with the minimise event
  // pushed next.
  Poll();
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Poll();
  EXPECT_TRUE(window_->minimised());
  EXPECT_TRUE(world_.engine().paused());
  // Queued before the wait begins, so the wait finds it at once. With nothing in the queue the
  // test could hang here.
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  bool quit = false;
  EXPECT_TRUE(window_->WaitWhileMinimised(world_.engine(), quit));
  EXPECT_FALSE(quit);
  EXPECT_FALSE(window_->minimised());
  EXPECT_FALSE(world_.engine().paused());
  EXPECT_FALSE(window_->WaitWhileMinimised(world_.engine(), quit));  // not minimised: returns at once
}

TEST_F(SdlWindowTest, KeepAwakeHoldsOffTheScreensaverOnlyWhileAsked) {
  pf::Application& app = world_.app();
  window_->Attach(app);
  // The starting state: attaching alone must not hold the screensaver off.
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  app.SetKeepAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  app.SetKeepAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  // Draws a quad and a text first, so the window is closed after real use and not straight after
  // opening.
  window_->Present({Quad({0, 0}, {1, 1}, {1, 0, 0, 1}), Label("퇴근하자", {0, -2}, {6, 1}, 40)});
  // The window goes while the application lives on, so a hook left behind would outlast the window
  // it was made for.
  window_.reset();
  EXPECT_FALSE(app.onKeepAwake);  // the window took its hooks with it
}

// A mono 16-bit PCM tone.
fs::path WriteWav(const fs::path& dir, float seconds) {
  // Half a second is 11025 samples, or 22050 bytes.
  const int rate = 22050, n = static_cast<int>(rate * seconds);
  std::vector<int16_t> samples(n);
  for (int i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159f * 440 / rate));
  fs::path file = dir / "tone.wav";
  std::ofstream out(file, std::ios::binary);
  // Writes the number's bytes as they lie in memory, which gives the little-endian fields WAV
  // needs on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(n * 2);
  // The first size counts what follows it: 36 bytes of header and then the samples, 22086 for half
  // a second. The format fields are plain PCM, one channel, the rate, 2 bytes a sample and so rate
  // * 2 bytes a second, and 16 bits.
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
      u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  return file;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  // Declared before clip_, whose initialiser writes the tone into this directory.
  TempDir dir_;
  pf::AudioClip clip_{"Sound/Tone", WriteWav(dir_.path, 0.5f), 0.5f};
};

TEST_F(SdlAudioTest, LoopPlaysUntilStoppedAndMuteKeepsItPlaying) {
  // Has to be set before the device is constructed, which is when SDL picks its driver.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  pf::sdl::SdlAudioDevice audio;
  ASSERT_TRUE(audio.open());
  // Looped, so the half-second tone cannot run out by itself and be taken for a stop.
  pf::VoiceId v = audio.Play(clip_, true, 1.0f);
  ASSERT_NE(v, 0);
  EXPECT_TRUE(audio.IsPlaying(v));
  audio.SetVolume(v, 0);
  // Volume 0 must leave the voice running, so that unmuting can bring the loop back.
  EXPECT_TRUE(audio.IsPlaying(v));
  audio.Stop(v);
  EXPECT_FALSE(audio.IsPlaying(v));
}

TEST_F(SdlAudioTest, ReusedChannelDoesNotAnswerForTheOldVoice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  pf::sdl::SdlAudioDevice audio;
  ASSERT_TRUE(audio.open());
  pf::VoiceId first = audio.Play(clip_, true, 1.0f);
  audio.Stop(first);
  pf::VoiceId second = audio.Play(clip_, true, 1.0f);  // takes the freed channel
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_FALSE(audio.IsPlaying(first));
  // Both calls use the old id and must leave the new voice alone, even if it sits on the same
  // channel.
  audio.Stop(first);
  audio.SetVolume(first, 0);
  EXPECT_TRUE(audio.IsPlaying(second));
  // Every voice busy (the stopped one may still be fading out): the rest are dropped, not stolen
  // from the loops.
  std::vector<pf::VoiceId> loops{second};
  // Stops at the first refusal, where Play returns 0. The size limit lets in one voice more than
  // kMixVoices, so a device that never refused would fail the check below instead of looping
  // without end.
  for (pf::VoiceId v; static_cast<int>(loops.size()) <= pf::kMixVoices && (v = audio.Play(clip_, true, 1.0f));)
    loops.push_back(v);
  // One fewer is accepted because the channel of the stopped voice may not be free yet.
  EXPECT_GE(static_cast<int>(loops.size()), pf::kMixVoices - 1);
  EXPECT_LE(static_cast<int>(loops.size()), pf::kMixVoices);
  EXPECT_EQ(audio.Play(clip_, false, 1.0f), 0);
  for (pf::VoiceId v : loops) EXPECT_TRUE(audio.IsPlaying(v));
}

TEST_F(SdlAudioTest, MissingFileOrNoDeviceIsSilentNotFatal) {
  {
    // The block closes this device and puts the driver setting back before the second half chooses
    // another.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    pf::sdl::SdlAudioDevice audio;
    pf::AudioClip missing{"Sound/Gone", dir_.path / "gone.wav", 1};
    EXPECT_EQ(audio.Play(missing, false, 1), 0);
    EXPECT_EQ(audio.Play(missing, true, 1), 0);
    // Two plays of the missing clip, one of them looped, leave a single log line.
    EXPECT_EQ(pf::log::CountContaining("Sound/Gone"), 1);
  }
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  pf::sdl::SdlAudioDevice audio;
  EXPECT_FALSE(audio.open());
  pf::VoiceId v = audio.Play(clip_, true, 1);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(audio.IsPlaying(v));
  // Nothing to check afterwards: with no device, stopping or setting the volume of id 0 simply has
  // to return.
  audio.Stop(v);
  audio.SetVolume(v, 1);
}

}  // namespace

namespace {
TEST_F(SdlWindowTest, SpaceAndTheDigitsAreHeldKeysAndADroppedFileReachesInput) {
  // Sends a key event with the state and repeat flag SDL would fill in, so a held key's repeats
  // can be told from a fresh press.
  auto key = [&](Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window_->window());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    Push(e);
  };
  key(SDL_KEYDOWN, SDLK_SPACE);
  key(SDL_KEYDOWN, SDLK_3);
  Poll();
  world_.Step();
  EXPECT_TRUE(pf::Input::GetKeyDown(pf::Key::Space));
  EXPECT_TRUE(pf::Input::GetKey(pf::Key::Digit3));
  key(SDL_KEYDOWN, SDLK_3, true);  // the system's repeat is no new press: the game times a hold
  Poll();
  world_.Step();
  // GetKeyDown is for the frame of the press alone, while GetKey lasts until the release.
  EXPECT_FALSE(pf::Input::GetKeyDown(pf::Key::Digit3));
  EXPECT_TRUE(pf::Input::GetKey(pf::Key::Digit3));
  key(SDL_KEYUP, SDLK_3);
  // The keypad 5 has a keycode of its own and has to arrive as the same Digit5 as the key in the
  // top row.
  key(SDL_KEYDOWN, SDLK_KP_5);
  Poll();
  world_.Step();
  EXPECT_FALSE(pf::Input::GetKey(pf::Key::Digit3));
  EXPECT_TRUE(pf::Input::GetKeyDown(pf::Key::Digit5));

  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  drop.drop.windowID = SDL_GetWindowID(window_->window());
  // In SDL 2 whoever receives a drop event frees its file name with SDL_free, so the name has to
  // be allocated by SDL and cannot be a literal.
  drop.drop.file = SDL_strdup("/home/player/Documents/clockout-save.db");
  Push(drop);
  Poll();
  world_.Step();
  EXPECT_EQ(pf::Input::droppedFile, "/home/player/Documents/clockout-save.db");
  world_.Step();
  EXPECT_EQ(pf::Input::droppedFile, "");  // for one frame
}
}  // namespace

// A remembered window on the screen it opens on: as big as it was if that fits with its frame,
// else shrunk in its shape; moved in until the whole frame, title bar first, is on the screen.
TEST(WindowFit, RememberedWindowIsFittedToTheScreenItOpensOn) {
  using pf::sdl::WindowGeometry;
  // The openbox frame takes 2 pixels across and 22 down, 21 of them the title bar. The expected
  // sizes below are for the content without it.
  const pf::sdl::WindowFrame openbox{1, 21, 1, 1}, none{};
  // The remembered geometry, the screen's usable area and the frame go in, and want is what has to
  // come out.
  struct Case {
    const char* what;
    WindowGeometry was;
    SDL_Rect usable;
    pf::sdl::WindowFrame frame;
    WindowGeometry want;
  };
  // The portrait case has 1024 - 22 = 1002 rows for the content, and 1002 * 1080 / 1920 gives a
  // width of 563. Off the right and bottom edges, x becomes 1920 - 450 - 2 = 1468 and y becomes
  // 1080 - 800 - 22 = 258. The position is thus that of the frame's corner, which is why y = 0
  // shows the title bar.
  const Case cases[] = {
      {"fits: left as it was", {396, 77, 516, 918}, {0, 0, 1920, 1080}, openbox, {396, 77, 516, 918}},
      {"a tall window from a portrait screen", {100, 50, 1080, 1920}, {0, 0, 1280, 1024}, openbox, {100, 0, 563, 1002}},
      {"above the screen: the title bar comes back", {300, -200, 450, 800}, {0, 0, 1920, 1080}, openbox, {300, 0, 450, 800}},
      {"off the right and bottom edges", {1700, 900, 450, 800}, {0, 0, 1920, 1080}, openbox, {1468, 258, 450, 800}},
      {"a panel at the top of the screen", {10, 0, 450, 800}, {0, 40, 1920, 1040}, openbox, {10, 40, 450, 800}},
      {"no window manager", {0, 0, 720, 1280}, {0, 0, 1366, 768}, none, {0, 0, 432, 768}},
      {"a second screen to the right", {2000, 100, 450, 800}, {1920, 0, 1280, 1024}, openbox, {2000, 100, 450, 800}},
  };
  for (const Case& c : cases) {
    const WindowGeometry got = pf::sdl::FitToScreen(c.was, c.usable, c.frame);
    EXPECT_EQ(got, c.want) << c.what << ": got " << got.x << "," << got.y << " " << got.width << "×" << got.height;
  }
  // Shrunk no narrower than the readable minimum, which fits.
  const WindowGeometry got = pf::sdl::FitToScreen({0, 0, 1080, 1920}, {0, 0, 1920, 1080}, openbox, 700, 1000);
  // The height left is 1080 - 22 = 1058, which in the old shape would make the width 595. The
  // minimum of 700 wins, so here the shape is given up, while 1058 is already above the minimum
  // height of 1000.
  EXPECT_EQ(got.width, 700);
  EXPECT_EQ(got.height, 1058);
}
