#pragma once
// Draws the engine's draw list with an SDL_Renderer onto the 720×1280 canvas (a window with a
// logical size, or a software renderer over a surface). World units map to canvas pixels as
// px = x·100 + 360, py = 640 − y·100.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render.h"

namespace pf::sdl {

// Behind the canvas: the letterbox bars and anything the scene leaves uncovered.
inline constexpr SDL_Color kLetterboxColor{18, 18, 24, 255};
inline constexpr SDL_Color kTextOutlineColor{20, 16, 24, 255};
inline constexpr int kTextOutlinePx = 2;

SDL_FRect CanvasRect(Vec2 center, Vec2 size);
SDL_FPoint CanvasPoint(Vec2 world);
Vec2 WorldFromCanvas(float px, float py);

class SdlRenderer final : public Renderer {
 public:
  // Does not own `r`. `fontFile` is a TTF with Hangul; empty or unreadable: text draws nothing
  // (logged once) and everything else still draws.
  SdlRenderer(SDL_Renderer* r, std::string fontFile);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Draw(const std::vector<DrawCmd>& cmds) override;
  // Draws onto a target that still holds the last frame drawn through here: only the canvas
  // areas where this list differs from the last one are drawn again (each with every command
  // that reaches into it, in order). `full` redraws everything, as after a resize.
  // Returns the canvas pixels drawn again.
  long DrawChanges(const std::vector<DrawCmd>& cmds, bool full);

  // Pixel size of a text as the renderer would draw it unwrapped; {0,0} without a font.
  SDL_Point MeasureText(const std::string& utf8, int fontSize);
  // One font object per size (SDL_ttf drops its glyph cache on a size change); null without a font.
  TTF_Font* Font(int fontSize, bool outline);
  bool hasFont() const { return !fontFile_.empty(); }
  // Before the first text is drawn.
  void SetFontFile(std::string file) { fontFile_ = ttfReady_ ? std::move(file) : std::string(); }
  size_t cachedTexts() const { return textLru_.size(); }
  static constexpr size_t kTextCacheCap = 512;

 private:
  struct SpriteTex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    // Every texel the same opaque colour (a plain white square): drawn as a fill, which costs a
    // software rasteriser far less than stretching the texture over a large area.
    bool solid = false;
    SDL_Color texel{255, 255, 255, 255};
    bool opaque = false;  // no texel lets anything through
  };
  // Index of the last command that hides all of `area` (an opaque unturned quad over it), or 0:
  // nothing before it needs drawing there.
  size_t FirstVisible(const std::vector<DrawCmd>& cmds, const SDL_Rect& area);
  struct TextTex {
    std::string key;
    SDL_Texture* tex = nullptr;  // null: could not be rendered; kept so it is not retried per frame
    int w = 0, h = 0;
    int pad = 0;  // outline margin around the glyphs
  };

  void DrawOne(const DrawCmd& c);
  // The canvas pixels a command can touch (rotation, outline and filtering included), or an
  // empty rect when it draws nothing.
  SDL_Rect Bounds(const DrawCmd& c);
  void DrawQuad(const DrawCmd& c);
  void DrawRadial(const DrawCmd& c, const SpriteTex* s, SDL_Color col);
  void DrawText(const DrawCmd& c);
  struct TextTex;
  bool PlaceText(const DrawCmd& c, const TextTex** tex, SDL_FRect* dst, SDL_FRect* box);
  bool ApplyClip(const DrawCmd& c);
  const SpriteTex* SpriteTexture(const pf::Sprite& s);
  const TextTex* TextTexture(const DrawCmd& c, int size, SDL_Color col, int wrapPx);
  SDL_Surface* RenderTextSurface(const std::string& text, int size, SDL_Color col, int wrapPx, bool outline,
                                 TextAlign align, int* pad);

  SDL_Renderer* r_;
  std::string fontFile_;
  bool ttfReady_ = false;
  bool fontLogged_ = false;
  bool clipOn_ = false;
  SDL_Rect clip_{};
  // While drawing changes: the area being redrawn; every clip is cut to it.
  bool areaOn_ = false;
  SDL_Rect area_{};
  std::vector<DrawCmd> last_;
  std::vector<SDL_Rect> lastBounds_, bounds_, dirty_;
  std::map<int, TTF_Font*> fonts_, outlineFonts_;
  std::unordered_map<std::string, SpriteTex> sprites_;
  std::list<TextTex> textLru_;  // most recent first
  std::unordered_map<std::string, std::list<TextTex>::iterator> textIndex_;
  std::string keyBuf_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

}  // namespace pf::sdl
