#pragma once
// Draws the engine's draw list with an SDL_Renderer onto the 720×1280 canvas, letterboxed in the
// output at whatever size it has. World units map to canvas pixels as px = x·100 + 360,
// py = 640 − y·100; canvas pixels map to whole output pixels through a CanvasView.
//
// Everything is drawn one texel a pixel: sprites are scaled to the size they show at once (with
// a good filter) and kept; text is rendered at its output size. A frame is then plain copies,
// and a copy cut by a clip gives the very pixels the whole copy would.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render.h"

typedef struct _cairo_surface cairo_surface_t;

namespace pf::sdl {

// Behind the canvas: the letterbox bars and anything the scene leaves uncovered.
inline constexpr SDL_Color kLetterboxColor{18, 18, 24, 255};
inline constexpr SDL_Color kTextOutlineColor{20, 16, 24, 255};
inline constexpr int kTextOutlinePx = 2;

SDL_FRect CanvasRect(Vec2 center, Vec2 size);
SDL_FPoint CanvasPoint(Vec2 world);
Vec2 WorldFromCanvas(float px, float py);

// Where the canvas lies in an output of outW×outH pixels: as large as fits, centred, its edges
// on whole pixels.
struct CanvasView {
  int outW = static_cast<int>(kCanvasWidth), outH = static_cast<int>(kCanvasHeight);
  SDL_Rect canvas{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};

  static CanvasView For(int outW, int outH);
  float scaleX() const { return static_cast<float>(canvas.w) / kCanvasWidth; }
  float scaleY() const { return static_cast<float>(canvas.h) / kCanvasHeight; }
  // Output pixels per canvas pixel for text (the smaller axis, as the canvas is fitted).
  float scale() const { return std::min(scaleX(), scaleY()); }
  SDL_FPoint Output(SDL_FPoint canvasPx) const {
    return {canvas.x + canvasPx.x * scaleX(), canvas.y + canvasPx.y * scaleY()};
  }
  SDL_FPoint Canvas(float outX, float outY) const {
    return {(outX - canvas.x) / scaleX(), (outY - canvas.y) / scaleY()};
  }
  // A canvas rectangle with its edges on the nearest output pixel edges, so that neighbours
  // meet without a gap; anything wider than nothing keeps at least one pixel.
  SDL_Rect Snap(const SDL_FRect& canvasRect) const;
  bool operator==(const CanvasView& o) const {
    return outW == o.outW && outH == o.outH && canvas.x == o.canvas.x && canvas.y == o.canvas.y &&
           canvas.w == o.canvas.w && canvas.h == o.canvas.h;
  }
};

class SdlRenderer final : public Renderer {
 public:
  // Does not own `r`. `fontFile` is a TTF with Hangul; empty or unreadable: text draws nothing
  // (logged once) and everything else still draws.
  SdlRenderer(SDL_Renderer* r, std::string fontFile);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The output's size in pixels (default 720×1280, the canvas itself). A new canvas size lets
  // the scaled sprites of the old one go and makes the next DrawChanges draw everything.
  void SetOutput(int width, int height);
  const CanvasView& view() const { return view_; }

  // Draws the whole list over what the output holds (the caller clears it).
  void Draw(const std::vector<DrawCmd>& cmds) override;
  // Draws onto an output that still holds the last frame drawn through here: only the areas
  // where this list differs from the last one are drawn again (each with every command that
  // reaches into it, in order). `full` clears the output and draws everything, as a new or
  // resized output needs. Returns the output pixels drawn again.
  long DrawChanges(const std::vector<DrawCmd>& cmds, bool full);

  // Pixel size of a text as the renderer would draw it unwrapped at canvas scale; {0,0} without a font.
  SDL_Point MeasureText(const std::string& utf8, int fontSize);
  // One font object per size (SDL_ttf drops its glyph cache on a size change); null without a font.
  TTF_Font* Font(int fontSize, bool outline);
  bool hasFont() const { return !fontFile_.empty(); }
  // Before the first text is drawn.
  void SetFontFile(std::string file) { fontFile_ = ttfReady_ ? std::move(file) : std::string(); }
  size_t cachedTexts() const { return textLru_.size(); }
  static constexpr size_t kTextCacheCap = 512;
  // Scaled sprite textures kept, and their bytes; the least recently drawn go past the cap.
  size_t cachedSprites() const { return scaledLru_.size(); }
  size_t cachedSpriteBytes() const { return scaledBytes_; }
  static constexpr size_t kSpriteCacheBytes = size_t{96} << 20;

  // An opaque unturned quad of the list: what it hides, nothing drawn before it shows.
  struct Cover {
    size_t index;
    SDL_Rect rect;
  };

 private:
  // A sprite file as loaded: premultiplied for scaling, and what its texels tell.
  struct SpriteSource {
    cairo_surface_t* image = nullptr;  // null: could not be loaded (logged once)
    int w = 0, h = 0;
    // Every texel the same opaque colour (a plain white square): drawn as a fill.
    bool solid = false;
    SDL_Color texel{255, 255, 255, 255};
    bool opaque = false;  // no texel lets anything through
  };
  struct ScaledKey {
    const SpriteSource* source;
    int w, h;
    bool flip;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const {
      size_t h = std::hash<const void*>()(k.source);
      h ^= (static_cast<size_t>(k.w) * 0x9E3779B1u) ^ (static_cast<size_t>(k.h) << 20) ^ (k.flip ? 0x55555555u : 0);
      return h;
    }
  };
  struct Scaled {
    ScaledKey key;
    SDL_Texture* tex = nullptr;
    SDL_Rect inside{0, 0, 0, 0};  // the part every copy of it hides whole
  };
  struct TextTex {
    std::string key;
    SDL_Texture* tex = nullptr;  // null: could not be rendered; kept so it is not retried per frame
    int w = 0, h = 0;
    int pad = 0;  // outline margin around the glyphs
  };

  // Index of the last command that hides all of `area` (an opaque unturned quad over it), or 0:
  // nothing before it needs drawing there.
  size_t FirstVisible(const SDL_Rect& area) const;
  // The output pixels a command hides whole, or an empty rect; `pending` when that is known only
  // once the quad has been drawn at this size (or its sprite loaded, which `load` does now).
  SDL_Rect CoverRect(const DrawCmd& c, bool load, bool* pending = nullptr);
  void FindCover(const std::vector<DrawCmd>& cmds, size_t i, bool load);
  void DrawOne(const DrawCmd& c);
  // The output pixels a command can touch, or an empty rect when it draws nothing.
  SDL_Rect Bounds(const DrawCmd& c);
  void DrawQuad(const DrawCmd& c);
  void DrawRadial(const DrawCmd& c, const SDL_Rect& full, SDL_Texture* tex, SDL_Color col);
  void DrawText(const DrawCmd& c);
  bool PlaceText(const DrawCmd& c, const TextTex** tex, SDL_Rect* dst, SDL_FPoint* pivot);
  bool ApplyClip(const DrawCmd& c);
  const SpriteSource* Source(const pf::Sprite& s);
  // The sprite at w×h output pixels (mirrored when asked), made on first use; `inside` gets the
  // part of it that is opaque throughout.
  SDL_Texture* ScaledTexture(const SpriteSource& s, int w, int h, bool flip, SDL_Rect* inside = nullptr);
  void DropScaled();
  const TextTex* TextTexture(const DrawCmd& c, int size, SDL_Color col, int wrapPx);
  SDL_Surface* RenderTextSurface(const std::string& text, int size, SDL_Color col, int wrapPx, bool outline,
                                 TextAlign align, int* pad);

  SDL_Renderer* r_;
  CanvasView view_;
  std::string fontFile_;
  bool ttfReady_ = false;
  bool fontLogged_ = false;
  bool clipOn_ = false;
  SDL_Rect clip_{};
  // While drawing changes: the area being redrawn; every clip is cut to it.
  bool areaOn_ = false;
  SDL_Rect area_{};
  std::vector<DrawCmd> last_;
  std::vector<SDL_Rect> lastBounds_, bounds_, dirty_, coverRects_, lastCoverRects_, pieces_;
  std::vector<Cover> covers_, coversBySize_, lastCoversBySize_;  // in list order; the largest first
  std::vector<char> coverPending_, lastCoverPending_;
  std::vector<size_t> added_, removed_;
  std::map<int, TTF_Font*> fonts_, outlineFonts_;
  std::unordered_map<std::string, SpriteSource> sources_;
  std::list<Scaled> scaledLru_;  // most recent first
  std::unordered_map<ScaledKey, std::list<Scaled>::iterator, ScaledKeyHash> scaledIndex_;
  size_t scaledBytes_ = 0;
  std::list<TextTex> textLru_;  // most recent first
  std::unordered_map<std::string, std::list<TextTex>::iterator> textIndex_;
  std::string keyBuf_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

}  // namespace pf::sdl
