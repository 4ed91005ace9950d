#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/log.h"

namespace pf::sdl {
namespace {

Uint8 To255(float v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }
SDL_Color ToSdl(Color c) { return {To255(c.r), To255(c.g), To255(c.b), To255(c.a)}; }

constexpr SDL_Rect kCanvasPx{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};

bool Unrotated(float degrees) { return std::fabs(std::remainder(degrees, 360.0f)) < 1e-4f; }

// Screen space is y-down, so SDL's clockwise angle is the world's counter-clockwise one negated.
struct ScreenRotation {
  float cs, sn;
  explicit ScreenRotation(float worldDegrees) {
    float a = -worldDegrees * std::numbers::pi_v<float> / 180.0f;
    cs = std::cos(a);
    sn = std::sin(a);
  }
  SDL_FPoint About(SDL_FPoint pivot, float dx, float dy) const {
    return {pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs};
  }
};

int TtfAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center: break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

SDL_FRect CanvasRect(Vec2 center, Vec2 size) {
  SDL_FPoint c = CanvasPoint(center);
  float w = size.x * kPixelsPerUnit, h = size.y * kPixelsPerUnit;
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

SDL_FPoint CanvasPoint(Vec2 world) {
  return {world.x * kPixelsPerUnit + kCanvasWidth * 0.5f, kCanvasHeight * 0.5f - world.y * kPixelsPerUnit};
}

Vec2 WorldFromCanvas(float px, float py) {
  return {(px - kCanvasWidth * 0.5f) / kPixelsPerUnit, (kCanvasHeight * 0.5f - py) / kPixelsPerUnit};
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, std::string fontFile) : r_(r), fontFile_(std::move(fontFile)) {
  if (TTF_Init() != 0) {
    log::Error("SDL_ttf could not start: {}", TTF_GetError());
    fontFile_.clear();
  } else {
    ttfReady_ = true;
  }
  IMG_Init(IMG_INIT_PNG);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [file, s] : sprites_)
    if (s.tex) SDL_DestroyTexture(s.tex);
  for (auto& t : textLru_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto* m : {&fonts_, &outlineFonts_})
    for (auto& [size, f] : *m)
      if (f) TTF_CloseFont(f);
  TTF_Quit();  // counted: only the last user shuts SDL_ttf down
}

void SdlRenderer::Draw(const std::vector<DrawCmd>& cmds) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(r_, nullptr);
  clipOn_ = false;
  areaOn_ = false;
  for (size_t k = FirstVisible(cmds, kCanvasPx); k < cmds.size(); ++k) {
    const DrawCmd& c = cmds[k];
    // Nothing off the canvas is drawn.
    SDL_Rect b = Bounds(c);
    if (SDL_RectEmpty(&b)) continue;
    DrawOne(c);
  }
  if (clipOn_) SDL_RenderSetClipRect(r_, nullptr);
  clipOn_ = false;
}

void SdlRenderer::DrawOne(const DrawCmd& c) {
  if (!ApplyClip(c)) return;
  if (c.kind == DrawCmd::Kind::Text)
    DrawText(c);
  else
    DrawQuad(c);
}

namespace {
bool SameLook(const DrawCmd& a, const DrawCmd& b) {
  return a.kind == b.kind && a.sprite == b.sprite && a.center == b.center && a.size == b.size &&
         a.rotation == b.rotation && a.color == b.color && a.flipX == b.flipX && a.fill == b.fill &&
         a.fillAmount == b.fillAmount && a.fillOrigin == b.fillOrigin && a.fontSize == b.fontSize &&
         a.align == b.align && a.wrap == b.wrap && a.outline == b.outline && a.clip == b.clip &&
         (!a.clip || (a.clipRect.center == b.clipRect.center && a.clipRect.size == b.clipRect.size)) &&
         a.text == b.text;
}

// Adds r to the dirty list, merging it with any rect it touches.
void AddDirty(std::vector<SDL_Rect>& dirty, SDL_Rect r) {
  if (SDL_RectEmpty(&r)) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < dirty.size(); ++i) {
      SDL_Rect grown{dirty[i].x - 8, dirty[i].y - 8, dirty[i].w + 16, dirty[i].h + 16};
      if (SDL_HasIntersection(&grown, &r)) {
        SDL_UnionRect(&dirty[i], &r, &r);
        dirty.erase(dirty.begin() + static_cast<long>(i));
        merged = true;
        break;
      }
    }
  }
  dirty.push_back(r);
}
}  // namespace

long SdlRenderer::DrawChanges(const std::vector<DrawCmd>& cmds, bool full) {
  bounds_.clear();
  for (const DrawCmd& c : cmds) bounds_.push_back(Bounds(c));
  dirty_.clear();
  if (full || last_.empty()) {
    dirty_.push_back(kCanvasPx);
  } else {
    // Walk both lists in order; a command found a little further on in the other list means
    // the ones skipped were added or removed. Pixels outside the dirty areas are covered by the
    // same commands in the same order as last frame, so they are left as they are.
    constexpr size_t kLookAhead = 24;
    size_t i = 0, j = 0;
    const size_t n = cmds.size(), m = last_.size();
    while (i < n || j < m) {
      if (i < n && j < m && SameLook(cmds[i], last_[j])) {
        ++i, ++j;
        continue;
      }
      size_t ahead = 0;  // cmds[i] found at last_[j + ahead]: last_[j .. j+ahead) went away
      for (size_t k = 1; i < n && k <= kLookAhead && j + k < m; ++k)
        if (SameLook(cmds[i], last_[j + k])) {
          ahead = k;
          break;
        }
      if (ahead) {
        for (size_t k = 0; k < ahead; ++k) AddDirty(dirty_, lastBounds_[j + k]);
        j += ahead;
        continue;
      }
      size_t back = 0;  // last_[j] found at cmds[i + back]: cmds[i .. i+back) are new
      for (size_t k = 1; j < m && k <= kLookAhead && i + k < n; ++k)
        if (SameLook(cmds[i + k], last_[j])) {
          back = k;
          break;
        }
      if (back) {
        for (size_t k = 0; k < back; ++k) AddDirty(dirty_, bounds_[i + k]);
        i += back;
        continue;
      }
      if (i < n) AddDirty(dirty_, bounds_[i++]);
      if (j < m) AddDirty(dirty_, lastBounds_[j++]);
    }
  }

  long drawn = 0;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  for (const SDL_Rect& d : dirty_) {
    area_ = d;
    areaOn_ = true;
    SDL_RenderSetClipRect(r_, &area_);
    clip_ = area_;
    clipOn_ = true;
    // What was there goes: the letterbox colour under everything, as a cleared frame has.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderFillRect(r_, &area_);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    for (size_t k = FirstVisible(cmds, area_); k < cmds.size(); ++k)
      if (SDL_HasIntersection(&bounds_[k], &area_)) DrawOne(cmds[k]);
    drawn += static_cast<long>(d.w) * d.h;
  }
  areaOn_ = false;
  SDL_RenderSetClipRect(r_, nullptr);
  clipOn_ = false;
  last_ = cmds;
  lastBounds_.swap(bounds_);
  return drawn;
}

size_t SdlRenderer::FirstVisible(const std::vector<DrawCmd>& cmds, const SDL_Rect& area) {
  for (size_t k = cmds.size(); k-- > 0;) {
    const DrawCmd& c = cmds[k];
    if (c.kind != DrawCmd::Kind::Quad || c.fill != FillMethod::None || c.clip || !Unrotated(c.rotation) ||
        ToSdl(c.color).a != 255)
      continue;
    if (c.sprite) {
      const SpriteTex* t = SpriteTexture(*c.sprite);
      if (!t || !t->opaque) continue;
    }
    const SDL_FRect f = CanvasRect(c.center, c.size);
    // Only whole pixels inside the quad count as hidden.
    const float l = std::ceil(f.x), t = std::ceil(f.y), r = std::floor(f.x + f.w), b = std::floor(f.y + f.h);
    if (l <= area.x && t <= area.y && r >= area.x + area.w && b >= area.y + area.h) return k;
  }
  return 0;
}

SDL_Rect SdlRenderer::Bounds(const DrawCmd& c) {
  SDL_FRect f;
  SDL_FPoint pivot;
  float rotation = c.rotation;
  if (c.kind == DrawCmd::Kind::Text) {
    if (c.text.empty() || ToSdl(c.color).a == 0 || !hasFont()) return {0, 0, 0, 0};
    const TextTex* t = nullptr;
    SDL_FRect box;
    if (!PlaceText(c, &t, &f, &box)) return {0, 0, 0, 0};
    pivot = {box.x + box.w * 0.5f, box.y + box.h * 0.5f};
  } else {
    if (ToSdl(c.color).a == 0 || c.size.x <= 0 || c.size.y <= 0) return {0, 0, 0, 0};
    f = CanvasRect(c.center, c.size);
    pivot = {f.x + f.w * 0.5f, f.y + f.h * 0.5f};
  }
  float l = f.x, t = f.y, r = f.x + f.w, b = f.y + f.h;
  if (!Unrotated(rotation)) {
    ScreenRotation rot(rotation);
    const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    l = t = 1e9f;
    r = b = -1e9f;
    for (int k = 0; k < 4; ++k) {
      SDL_FPoint p = rot.About(pivot, xs[k] - pivot.x, ys[k] - pivot.y);
      l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
    }
  }
  // Filtering reaches a pixel or two beyond the edge at any scale.
  constexpr float kPad = 3;
  SDL_Rect out{static_cast<int>(std::floor(l - kPad)), static_cast<int>(std::floor(t - kPad)), 0, 0};
  out.w = static_cast<int>(std::ceil(r + kPad)) - out.x;
  out.h = static_cast<int>(std::ceil(b + kPad)) - out.y;
  if (c.clip) {
    SDL_FRect cf = CanvasRect(c.clipRect.center, c.clipRect.size);
    SDL_Rect cr{static_cast<int>(std::floor(cf.x)), static_cast<int>(std::floor(cf.y)),
                static_cast<int>(std::ceil(cf.w)) + 1, static_cast<int>(std::ceil(cf.h)) + 1};
    if (!SDL_IntersectRect(&out, &cr, &out)) return {0, 0, 0, 0};
  }
  SDL_Rect hit;
  if (!SDL_IntersectRect(&out, &kCanvasPx, &hit)) return {0, 0, 0, 0};
  return hit;
}

bool SdlRenderer::ApplyClip(const DrawCmd& c) {
  SDL_Rect rect;
  if (!c.clip) {
    if (!areaOn_) {
      if (clipOn_) SDL_RenderSetClipRect(r_, nullptr);
      clipOn_ = false;
      return true;
    }
    rect = area_;
  } else {
    SDL_FRect f = CanvasRect(c.clipRect.center, c.clipRect.size);
    int l = static_cast<int>(std::lround(f.x)), t = static_cast<int>(std::lround(f.y));
    rect = {l, t, static_cast<int>(std::lround(f.x + f.w)) - l, static_cast<int>(std::lround(f.y + f.h)) - t};
    if (rect.w <= 0 || rect.h <= 0) return false;  // nothing shows through an empty clip
    if (areaOn_ && !SDL_IntersectRect(&rect, &area_, &rect)) return false;
  }
  if (!clipOn_ || !SDL_RectEquals(&rect, &clip_)) {
    SDL_RenderSetClipRect(r_, &rect);
    clip_ = rect;
    clipOn_ = true;
  }
  return true;
}

const SdlRenderer::SpriteTex* SdlRenderer::SpriteTexture(const pf::Sprite& s) {
  const std::string& key = s.file.native();
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second.tex ? &it->second : nullptr;
  SpriteTex t;
  SDL_Surface* loaded = IMG_Load(key.c_str());
  SDL_Surface* surf = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (surf) {
    t.tex = SDL_CreateTextureFromSurface(r_, surf);
    if (SDL_LockSurface(surf) == 0) {
      const auto* px = static_cast<const Uint32*>(surf->pixels);
      const int stride = surf->pitch / 4;
      const Uint32 first = px[0];
      bool same = (first >> 24) == 0xff, opaque = true;
      for (int y = 0; opaque && y < surf->h; ++y)
        for (int x = 0; x < surf->w; ++x) {
          const Uint32 p = px[y * stride + x];
          same = same && p == first;
          if ((p >> 24) != 0xff) {
            opaque = false;
            break;
          }
        }
      SDL_UnlockSurface(surf);
      t.opaque = opaque;
      if (same) {
        t.solid = true;
        t.texel = {static_cast<Uint8>(first >> 16), static_cast<Uint8>(first >> 8), static_cast<Uint8>(first), 255};
      }
    }
    SDL_FreeSurface(surf);
  }
  if (!t.tex) {
    log::Warn("sprite \"{}\" could not be loaded from \"{}\": {}; it is not drawn", s.path, key, IMG_GetError());
  } else {
    SDL_QueryTexture(t.tex, nullptr, nullptr, &t.w, &t.h);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
  }
  SpriteTex& slot = sprites_[key] = t;
  return slot.tex ? &slot : nullptr;
}

void SdlRenderer::DrawQuad(const DrawCmd& c) {
  SDL_Color col = ToSdl(c.color);
  if (col.a == 0 || c.size.x <= 0 || c.size.y <= 0) return;
  const SpriteTex* s = nullptr;
  if (c.sprite && !(s = SpriteTexture(*c.sprite))) return;
  if (c.fill == FillMethod::Radial360) return DrawRadial(c, s, col);

  const SDL_FRect full = CanvasRect(c.center, c.size);
  SDL_FRect dst = full;
  SDL_Rect src{0, 0, s ? s->w : 0, s ? s->h : 0};
  float amount = c.fill == FillMethod::None ? 1.0f : std::clamp(c.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (amount < 1 && c.fill == FillMethod::Horizontal) {
    bool fromRight = c.fillOrigin == 1;
    dst.w = full.w * amount;
    if (fromRight) dst.x = full.x + full.w - dst.w;
    if (s) {
      src.w = std::max(1, static_cast<int>(std::lround(s->w * amount)));
      // A mirrored sprite shows its other end on that side.
      if (fromRight != c.flipX) src.x = s->w - src.w;
    }
  } else if (amount < 1 && c.fill == FillMethod::Vertical) {
    bool fromTop = c.fillOrigin == 1;
    dst.h = full.h * amount;
    if (!fromTop) dst.y = full.y + full.h - dst.h;
    if (s) {
      src.h = std::max(1, static_cast<int>(std::lround(s->h * amount)));
      if (!fromTop) src.y = s->h - src.h;
    }
  }
  // A cropped quad still turns about the centre of the whole one.
  SDL_FPoint pivot{full.x + full.w * 0.5f - dst.x, full.y + full.h * 0.5f - dst.y};

  if (s && s->solid) {
    // The tint times the one texel colour, as the texture would have given.
    col = {static_cast<Uint8>(col.r * s->texel.r / 255), static_cast<Uint8>(col.g * s->texel.g / 255),
           static_cast<Uint8>(col.b * s->texel.b / 255), col.a};
    s = nullptr;
  }
  if (s) {
    SDL_SetTextureColorMod(s->tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(s->tex, col.a);
    SDL_RenderCopyExF(r_, s->tex, &src, &dst, -c.rotation, &pivot, c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    return;
  }
  SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
  if (Unrotated(c.rotation)) {
    SDL_RenderFillRectF(r_, &dst);
    return;
  }
  ScreenRotation rot(c.rotation);
  SDL_FPoint mid{dst.x + pivot.x, dst.y + pivot.y};
  SDL_Vertex v[4];
  const float xs[4] = {dst.x, dst.x + dst.w, dst.x + dst.w, dst.x};
  const float ys[4] = {dst.y, dst.y, dst.y + dst.h, dst.y + dst.h};
  for (int i = 0; i < 4; ++i) v[i] = {rot.About(mid, xs[i] - mid.x, ys[i] - mid.y), col, {0, 0}};
  const int idx[6] = {0, 1, 2, 2, 3, 0};
  SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

// A fan from the centre to the rim of the unit square, clockwise from the origin side (0 bottom,
// 1 right, 2 top, 3 left). Rim points every 45° land on edge midpoints and corners, so the
// straight edges between them are exact.
void SdlRenderer::DrawRadial(const DrawCmd& c, const SpriteTex* s, SDL_Color col) {
  float amount = std::clamp(c.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  static constexpr float kStart[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const float* start = kStart[std::clamp(c.fillOrigin, 0, 3)];
  const SDL_FRect full = CanvasRect(c.center, c.size);
  const SDL_FPoint mid{full.x + full.w * 0.5f, full.y + full.h * 0.5f};
  ScreenRotation rot(c.rotation);

  verts_.clear();
  indices_.clear();
  auto add = [&](float ux, float uy) {  // unit square, y up
    SDL_Vertex v;
    v.position = rot.About(mid, ux * full.w * 0.5f, -uy * full.h * 0.5f);
    v.color = col;
    float u = (ux + 1) * 0.5f;
    v.tex_coord = {c.flipX ? 1 - u : u, (1 - uy) * 0.5f};
    verts_.push_back(v);
  };
  add(0, 0);
  const float end = amount * 360.0f;
  for (float a = 0;; a += 45.0f) {
    float t = std::min(a, end) * std::numbers::pi_v<float> / 180.0f;
    // Clockwise in a y-up frame.
    float dx = start[0] * std::cos(t) + start[1] * std::sin(t);
    float dy = -start[0] * std::sin(t) + start[1] * std::cos(t);
    float m = std::max(std::fabs(dx), std::fabs(dy));
    add(dx / m, dy / m);
    if (a >= end) break;
  }
  for (int i = 1; i + 1 < static_cast<int>(verts_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  if (s) {
    // Vertex colours carry the tint here.
    SDL_SetTextureColorMod(s->tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(s->tex, 255);
  }
  SDL_RenderGeometry(r_, s ? s->tex : nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

TTF_Font* SdlRenderer::Font(int fontSize, bool outline) {
  if (fontFile_.empty()) return nullptr;
  auto& fonts = outline ? outlineFonts_ : fonts_;
  if (auto it = fonts.find(fontSize); it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), fontSize);
  if (!f)
    log::Error("font \"{}\" could not be opened at size {}: {}", fontFile_, fontSize, TTF_GetError());
  else if (outline)
    TTF_SetFontOutline(f, kTextOutlinePx);
  fonts[fontSize] = f;
  return f;
}

SDL_Point SdlRenderer::MeasureText(const std::string& utf8, int fontSize) {
  SDL_Point p{0, 0};
  if (TTF_Font* f = Font(std::clamp(fontSize, 1, 512), false)) TTF_SizeUTF8(f, utf8.c_str(), &p.x, &p.y);
  return p;
}

SDL_Surface* SdlRenderer::RenderTextSurface(const std::string& text, int size, SDL_Color col, int wrapPx,
                                            bool outline, TextAlign align, int* pad) {
  *pad = 0;
  TTF_Font* f = Font(size, false);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, TtfAlign(align));
  // The wrapped call also breaks lines at '\n' when wrapPx is 0.
  SDL_Surface* fg = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), col, static_cast<Uint32>(wrapPx));
  if (!fg) {
    log::Warn("text \"{}\" could not be rendered: {}", text, TTF_GetError());
    return nullptr;
  }
  if (!outline) return fg;
  TTF_Font* of = Font(size, true);
  if (!of) return fg;
  TTF_SetFontWrappedAlign(of, TtfAlign(align));
  // Every outlined line is 2·outline wider, so this width breaks the lines where `fg` broke them.
  Uint32 outlineWrap = wrapPx ? static_cast<Uint32>(wrapPx + 2 * kTextOutlinePx) : 0;
  SDL_Surface* bg = TTF_RenderUTF8_Blended_Wrapped(of, text.c_str(), kTextOutlineColor, outlineWrap);
  if (!bg) return fg;
  if (bg->h != fg->h + 2 * kTextOutlinePx) {
    // The outline broke its lines elsewhere; plain text beats a misplaced outline.
    log::Warn("outline of \"{}\" wrapped differently; drawn without it", text);
    SDL_FreeSurface(bg);
    return fg;
  }
  SDL_SetSurfaceBlendMode(fg, SDL_BLENDMODE_BLEND);
  SDL_Rect at{kTextOutlinePx, kTextOutlinePx, 0, 0};
  SDL_BlitSurface(fg, nullptr, bg, &at);
  SDL_FreeSurface(fg);
  *pad = kTextOutlinePx;
  return bg;
}

const SdlRenderer::TextTex* SdlRenderer::TextTexture(const DrawCmd& c, int size, SDL_Color col, int wrapPx) {
  keyBuf_.clear();
  keyBuf_ += std::to_string(size);
  keyBuf_ += '|';
  keyBuf_ += std::to_string((col.r << 16) | (col.g << 8) | col.b);
  keyBuf_ += '|';
  keyBuf_ += std::to_string(wrapPx);
  keyBuf_ += c.outline ? "|o" : "|-";
  keyBuf_ += static_cast<char>('0' + static_cast<int>(c.align));
  keyBuf_ += '|';
  keyBuf_ += c.text;
  if (auto it = textIndex_.find(keyBuf_); it != textIndex_.end()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second);
    return &textLru_.front();
  }
  TextTex t;
  t.key = keyBuf_;
  if (SDL_Surface* surf = RenderTextSurface(c.text, size, {col.r, col.g, col.b, 255}, wrapPx, c.outline, c.align,
                                            &t.pad)) {
    t.tex = SDL_CreateTextureFromSurface(r_, surf);
    t.w = surf->w;
    t.h = surf->h;
    SDL_FreeSurface(surf);
    if (!t.tex) {
      log::Warn("text \"{}\" ({}×{} px) could not become a texture: {}", c.text, t.w, t.h, SDL_GetError());
    } else {
      SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    }
  }
  textLru_.push_front(std::move(t));
  textIndex_[textLru_.front().key] = textLru_.begin();
  while (textLru_.size() > kTextCacheCap) {
    TextTex& old = textLru_.back();
    if (old.tex) SDL_DestroyTexture(old.tex);  // SDL flushes first if this frame still uses it
    textIndex_.erase(old.key);
    textLru_.pop_back();
  }
  return &textLru_.front();
}

// The text is rendered at the size it shows in output pixels (the window's, not the canvas's),
// so it is drawn one texel a pixel: sharp at any window size, with no scaling.
bool SdlRenderer::PlaceText(const DrawCmd& c, const TextTex** tex, SDL_FRect* dst, SDL_FRect* box) {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  const float k = sx > 0.05f ? sx : 1.0f;
  const int size = std::clamp(static_cast<int>(std::lround(c.fontSize * k)), 1, 512);
  const int wrapPx =
      c.wrap && c.size.x > 0 ? std::max(1, static_cast<int>(std::lround(c.size.x * kPixelsPerUnit * k))) : 0;
  const TextTex* t = TextTexture(c, size, ToSdl(c.color), wrapPx);
  if (!t || !t->tex) return false;
  // Place the ink (not the outline margin) in the box; a zero-width box anchors at its centre.
  *box = CanvasRect(c.center, c.size);
  const float inkW = static_cast<float>(t->w - 2 * t->pad) / k, inkH = static_cast<float>(t->h - 2 * t->pad) / k;
  float x = box->x;
  if (c.align == TextAlign::Center) x = box->x + (box->w - inkW) * 0.5f;
  if (c.align == TextAlign::Right) x = box->x + box->w - inkW;
  float y = box->y + (box->h - inkH) * 0.5f;
  // Whole output pixels keep the glyphs sharp.
  x = std::round(x * k) / k - static_cast<float>(t->pad) / k;
  y = std::round(y * k) / k - static_cast<float>(t->pad) / k;
  *dst = {x, y, static_cast<float>(t->w) / k, static_cast<float>(t->h) / k};
  *tex = t;
  return true;
}

void SdlRenderer::DrawText(const DrawCmd& c) {
  if (c.text.empty()) return;
  SDL_Color col = ToSdl(c.color);
  if (col.a == 0) return;
  if (!hasFont()) {
    if (!fontLogged_) log::Error("no font to draw text with; labels are left out");
    fontLogged_ = true;
    return;
  }
  const TextTex* t = nullptr;
  SDL_FRect dst, box;
  if (!PlaceText(c, &t, &dst, &box)) return;
  SDL_FPoint pivot{box.x + box.w * 0.5f - dst.x, box.y + box.h * 0.5f - dst.y};
  SDL_SetTextureAlphaMod(t->tex, col.a);
  SDL_RenderCopyExF(r_, t->tex, nullptr, &dst, -c.rotation, &pivot, SDL_FLIP_NONE);
}

}  // namespace pf::sdl
