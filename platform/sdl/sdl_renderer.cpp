#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/log.h"

namespace pf::sdl {
namespace {

Uint8 To255(float v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }
SDL_Color ToSdl(Color c) { return {To255(c.r), To255(c.g), To255(c.b), To255(c.a)}; }

long Area(const SDL_Rect& r) { return long{r.w} * r.h; }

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

SDL_FRect ToF(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

// The smallest whole-pixel rect around points.
SDL_Rect Around(const SDL_FPoint* p, int n, float pad) {
  float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
  for (int k = 0; k < n; ++k) l = std::min(l, p[k].x), r = std::max(r, p[k].x), t = std::min(t, p[k].y), b = std::max(b, p[k].y);
  SDL_Rect out{static_cast<int>(std::floor(l - pad)), static_cast<int>(std::floor(t - pad)), 0, 0};
  out.w = static_cast<int>(std::ceil(r + pad)) - out.x;
  out.h = static_cast<int>(std::ceil(b + pad)) - out.y;
  return out;
}

// The corners of `r` turned about `pivot` (output pixels).
void TurnedCorners(const SDL_Rect& r, SDL_FPoint pivot, float degrees, SDL_FPoint out[4]) {
  ScreenRotation rot(degrees);
  const float l = static_cast<float>(r.x), t = static_cast<float>(r.y), rr = l + r.w, b = t + r.h;
  const float xs[4] = {l, rr, rr, l}, ys[4] = {t, t, b, b};
  for (int k = 0; k < 4; ++k) out[k] = rot.About(pivot, xs[k] - pivot.x, ys[k] - pivot.y);
}

// Smoothing of a turned copy reaches about a pixel past its edges.
constexpr float kTurnPad = 2;

// `src` (premultiplied ARGB32) resampled to w×h, mirrored when asked, as a straight-alpha
// ARGB8888 surface; the edges are padded, so opaque stays opaque to the rim.
SDL_Surface* Resample(cairo_surface_t* src, int w, int h, bool flip) {
  const int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(dst);
  if (flip) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h) / sh);
  cairo_set_source_surface(cr, src, 0, 0);
  // Down to half size, interpolation already weighs every texel; smaller needs the averaging
  // filter, which costs several times more.
  const double shrink = std::min(static_cast<double>(w) / sw, static_cast<double>(h) / sh);
  cairo_pattern_set_filter(cairo_get_source(cr), w == sw && h == sh ? CAIRO_FILTER_NEAREST
                                                 : shrink >= 0.5    ? CAIRO_FILTER_BILINEAR
                                                                    : CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(dst);
  SDL_Surface* out = nullptr;
  if (cairo_surface_status(dst) == CAIRO_STATUS_SUCCESS)
    out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    const unsigned char* in = cairo_image_surface_get_data(dst);
    const int inStride = cairo_image_surface_get_stride(dst);
    for (int y = 0; y < h; ++y) {
      const auto* s = reinterpret_cast<const Uint32*>(in + y * inStride);
      auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
      for (int x = 0; x < w; ++x) {
        const Uint32 p = s[x], a = p >> 24;
        if (a == 255 || a == 0) {
          d[x] = a ? p : 0;
          continue;
        }
        auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
        d[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
      }
    }
  }
  cairo_surface_destroy(dst);
  return out;
}

// The largest rectangle of fully opaque pixels in a straight-alpha ARGB8888 surface, less a pixel
// all round: a filtered copy may take a little of the texels beside it.
SDL_Rect OpaqueInside(const SDL_Surface* s) {
  const int w = s->w, h = s->h;
  std::vector<int> height(static_cast<size_t>(w) + 1, 0), stack;
  SDL_Rect best{0, 0, 0, 0};
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) height[x] = (row[x] >> 24) == 255 ? height[x] + 1 : 0;
    // The largest rectangle under the histogram of opaque runs ending on this row.
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      while (!stack.empty() && height[stack.back()] >= height[x]) {
        const int hh = height[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (long{x - left} * hh > Area(best)) best = {left, y - hh + 1, x - left, hh};
      }
      stack.push_back(x);
    }
  }
  if (best.w <= 2 || best.h <= 2) return {0, 0, 0, 0};
  return {best.x + 1, best.y + 1, best.w - 2, best.h - 2};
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

CanvasView CanvasView::For(int outW, int outH) {
  CanvasView v;
  v.outW = std::max(1, outW);
  v.outH = std::max(1, outH);
  const double s = std::min(v.outW / static_cast<double>(kCanvasWidth), v.outH / static_cast<double>(kCanvasHeight));
  const int w = std::clamp(static_cast<int>(std::lround(kCanvasWidth * s)), 1, v.outW);
  const int h = std::clamp(static_cast<int>(std::lround(kCanvasHeight * s)), 1, v.outH);
  v.canvas = {(v.outW - w) / 2, (v.outH - h) / 2, w, h};
  return v;
}

SDL_Rect CanvasView::Snap(const SDL_FRect& f) const {
  const SDL_FPoint a = Output({f.x, f.y}), b = Output({f.x + f.w, f.y + f.h});
  SDL_Rect r{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)), 0, 0};
  r.w = static_cast<int>(std::lround(b.x)) - r.x;
  r.h = static_cast<int>(std::lround(b.y)) - r.y;
  if (f.w > 0 && r.w <= 0) r.w = 1;
  if (f.h > 0 && r.h <= 0) r.h = 1;
  return r;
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
  DropScaled();
  for (auto& [file, s] : sources_)
    if (s.image) cairo_surface_destroy(s.image);
  for (auto& t : textLru_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto* m : {&fonts_, &outlineFonts_})
    for (auto& [size, f] : *m)
      if (f) TTF_CloseFont(f);
  TTF_Quit();  // counted: only the last user shuts SDL_ttf down
}

void SdlRenderer::SetOutput(int width, int height) {
  CanvasView v = CanvasView::For(width, height);
  if (v == view_) return;
  if (v.canvas.w != view_.canvas.w || v.canvas.h != view_.canvas.h) {
    // What was made for the old size would not be drawn again.
    DropScaled();
    for (auto& t : textLru_)
      if (t.tex) SDL_DestroyTexture(t.tex);
    textLru_.clear();
    textIndex_.clear();
  }
  view_ = v;
  last_.clear();  // the next DrawChanges draws everything
}

void SdlRenderer::DropScaled() {
  for (auto& s : scaledLru_) SDL_DestroyTexture(s.tex);
  scaledLru_.clear();
  scaledIndex_.clear();
  scaledBytes_ = 0;
}

void SdlRenderer::Draw(const std::vector<DrawCmd>& cmds) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  clipOn_ = false;
  areaOn_ = false;
  // Nothing under the last quad that hides the whole canvas shows.
  size_t first = cmds.size();
  while (first > 0) {
    const SDL_Rect q = CoverRect(cmds[--first], true);
    if (SDL_RectEquals(&q, &view_.canvas)) break;
  }
  for (size_t k = first; k < cmds.size(); ++k) {
    const DrawCmd& c = cmds[k];
    SDL_Rect b = Bounds(c);
    if (SDL_RectEmpty(&b)) continue;
    DrawOne(c);
  }
  SDL_RenderSetClipRect(r_, nullptr);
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

// Adds r to the dirty list, merged with a rect near it when their union is hardly more than the
// two: a union over a still panel between two strips would draw the panel again for nothing.
void AddDirty(std::vector<SDL_Rect>& dirty, SDL_Rect r) {
  if (SDL_RectEmpty(&r)) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < dirty.size(); ++i) {
      SDL_Rect grown{dirty[i].x - 8, dirty[i].y - 8, dirty[i].w + 16, dirty[i].h + 16};
      if (!SDL_HasIntersection(&grown, &r)) continue;
      SDL_Rect u;
      SDL_UnionRect(&dirty[i], &r, &u);
      if (Area(u) * 4 > (Area(dirty[i]) + Area(r)) * 5 + 4096) continue;
      r = u;
      dirty.erase(dirty.begin() + static_cast<long>(i));
      merged = true;
      break;
    }
  }
  dirty.push_back(r);
}

// r less what the opaque quads drawn after command `after` hide of it, added to the dirty list:
// a change under a still opaque panel shows nowhere. `covers` are the largest first; a cover is
// cut out of a piece only where it hides a good part of it, and a few pieces at most are made:
// what is left uncut is only drawn again for nothing.
void AddVisible(std::vector<SDL_Rect>& dirty, const SDL_Rect& r, size_t after,
                const std::vector<SdlRenderer::Cover>& covers, std::vector<SDL_Rect>& pieces) {
  if (SDL_RectEmpty(&r)) return;
  constexpr size_t kMaxPieces = 8;
  pieces.assign(1, r);
  for (auto it = covers.begin(); it != covers.end() && !pieces.empty() && pieces.size() <= kMaxPieces; ++it) {
    if (it->index <= after) continue;
    const SDL_Rect& q = it->rect;
    for (size_t k = pieces.size(); k-- > 0;) {
      const SDL_Rect p = pieces[k];
      SDL_Rect hit;
      if (!SDL_IntersectRect(&p, &q, &hit) || Area(hit) * 4 < Area(p)) continue;
      pieces.erase(pieces.begin() + static_cast<long>(k));
      // Above and below the cover across the whole piece, then left and right beside it.
      if (hit.y > p.y) pieces.push_back({p.x, p.y, p.w, hit.y - p.y});
      if (hit.y + hit.h < p.y + p.h) pieces.push_back({p.x, hit.y + hit.h, p.w, p.y + p.h - hit.y - hit.h});
      if (hit.x > p.x) pieces.push_back({p.x, hit.y, hit.x - p.x, hit.h});
      if (hit.x + hit.w < p.x + p.w) pieces.push_back({hit.x + hit.w, hit.y, p.x + p.w - hit.x - hit.w, hit.h});
    }
  }
  for (const SDL_Rect& p : pieces) AddDirty(dirty, p);
}
}  // namespace

long SdlRenderer::DrawChanges(const std::vector<DrawCmd>& cmds, bool full) {
  const size_t n = cmds.size(), m = last_.size();
  bounds_.assign(n, SDL_Rect{0, 0, 0, 0});
  coverRects_.assign(n, SDL_Rect{0, 0, 0, 0});
  coverPending_.assign(n, 0);
  dirty_.clear();
  added_.clear();
  removed_.clear();
  const bool whole = full || last_.empty();
  if (whole) {
    for (size_t i = 0; i < n; ++i) bounds_[i] = Bounds(cmds[i]);
    // From the top down to the first quad that hides the whole canvas; what lies under it is
    // neither drawn nor loaded now, and looked at again next frame.
    for (size_t i = n; i-- > 0;) {
      FindCover(cmds, i, true);
      if (SDL_RectEquals(&coverRects_[i], &view_.canvas)) {
        std::fill(coverPending_.begin(), coverPending_.begin() + static_cast<long>(i), 1);
        break;
      }
    }
  } else {
    // Walk both lists in order; a command found a little further on in the other list means
    // the ones skipped were added or removed. Pixels outside the dirty areas are covered by the
    // same commands in the same order as last frame, so they are left as they are. A command
    // unchanged keeps the bounds it had.
    constexpr size_t kLookAhead = 24;
    auto same = [&](size_t i, size_t j) {
      bounds_[i] = lastBounds_[j];
      if (lastCoverPending_[j])
        FindCover(cmds, i, false);
      else
        coverRects_[i] = lastCoverRects_[j];
    };
    auto added = [&](size_t i) {
      bounds_[i] = Bounds(cmds[i]);
      FindCover(cmds, i, false);
      added_.push_back(i);
    };
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && SameLook(cmds[i], last_[j])) {
        same(i++, j++);
        continue;
      }
      size_t ahead = 0;  // cmds[i] found at last_[j + ahead]: last_[j .. j+ahead) went away
      for (size_t k = 1; i < n && k <= kLookAhead && j + k < m; ++k)
        if (SameLook(cmds[i], last_[j + k])) {
          ahead = k;
          break;
        }
      if (ahead) {
        for (size_t k = 0; k < ahead; ++k) removed_.push_back(j + k);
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
        for (size_t k = 0; k < back; ++k) added(i + k);
        i += back;
        continue;
      }
      if (i < n) added(i++);
      if (j < m) removed_.push_back(j++);
    }
  }
  covers_.clear();
  for (size_t i = 0; i < n; ++i)
    if (!SDL_RectEmpty(&coverRects_[i])) covers_.push_back({i, coverRects_[i]});
  coversBySize_ = covers_;
  std::stable_sort(coversBySize_.begin(), coversBySize_.end(),
                   [](const Cover& a, const Cover& b) { return Area(a.rect) > Area(b.rect); });

  if (whole) {
    // The letterbox bars too: a new output holds nothing of the last frame.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, 255);
    SDL_RenderClear(r_);
    dirty_.push_back(view_.canvas);
  } else {
    // Where a command came or went, less what opaque quads above it hide in its own frame. A
    // pixel hidden so in both frames shows the same quads above it, matched in order.
    for (size_t i : added_) AddVisible(dirty_, bounds_[i], i, coversBySize_, pieces_);
    for (size_t j : removed_) AddVisible(dirty_, lastBounds_[j], j, lastCoversBySize_, pieces_);
  }

  long drawn = 0;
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
    for (size_t k = FirstVisible(area_); k < cmds.size(); ++k)
      if (SDL_HasIntersection(&bounds_[k], &area_)) DrawOne(cmds[k]);
    drawn += Area(d);
  }
  areaOn_ = false;
  SDL_RenderSetClipRect(r_, nullptr);
  clipOn_ = false;
  last_ = cmds;
  lastBounds_.swap(bounds_);
  lastCoverRects_.swap(coverRects_);
  lastCoverPending_.swap(coverPending_);
  lastCoversBySize_.swap(coversBySize_);
  return drawn;
}

void SdlRenderer::FindCover(const std::vector<DrawCmd>& cmds, size_t i, bool load) {
  bool pending = false;
  coverRects_[i] = CoverRect(cmds[i], load, &pending);
  coverPending_[i] = pending;
}

size_t SdlRenderer::FirstVisible(const SDL_Rect& area) const {
  for (size_t k = covers_.size(); k-- > 0;) {
    const SDL_Rect& q = covers_[k].rect;
    if (q.x <= area.x && q.y <= area.y && q.x + q.w >= area.x + area.w && q.y + q.h >= area.y + area.h)
      return covers_[k].index;
  }
  return 0;
}

SDL_Rect SdlRenderer::CoverRect(const DrawCmd& c, bool load, bool* pending) {
  if (pending) *pending = false;
  if (c.kind != DrawCmd::Kind::Quad || c.fill != FillMethod::None || c.clip || !Unrotated(c.rotation) ||
      ToSdl(c.color).a != 255 || c.size.x <= 0 || c.size.y <= 0)
    return {0, 0, 0, 0};
  // Copies are one texel a pixel, so the snapped rect is exactly what the quad covers.
  SDL_Rect q = view_.Snap(CanvasRect(c.center, c.size));
  if (c.sprite) {
    // What the sprite's texels tell is known once it is loaded, which drawing it does: a quad
    // hidden from the start is not loaded for this unless asked.
    const SpriteSource* s = nullptr;
    if (load) {
      if (!(s = Source(*c.sprite))) return {0, 0, 0, 0};
    } else if (auto src = sources_.find(c.sprite->file.native()); src == sources_.end()) {
      if (pending) *pending = true;
      return {0, 0, 0, 0};
    } else if (!(s = src->second.image ? &src->second : nullptr)) {
      return {0, 0, 0, 0};
    }
    if (!s->solid && !s->opaque) {
      // A panel with round corners still hides what is under its middle.
      auto it = scaledIndex_.find(ScaledKey{s, q.w, q.h, c.flipX});
      if (it == scaledIndex_.end()) {
        if (pending) *pending = true;
        return {0, 0, 0, 0};
      }
      const SDL_Rect& inside = it->second->inside;
      q = {q.x + inside.x, q.y + inside.y, inside.w, inside.h};
    }
  }
  SDL_Rect hit;
  if (!SDL_IntersectRect(&q, &view_.canvas, &hit)) return {0, 0, 0, 0};
  return hit;
}

SDL_Rect SdlRenderer::Bounds(const DrawCmd& c) {
  SDL_Rect out;
  if (c.kind == DrawCmd::Kind::Text) {
    if (c.text.empty() || ToSdl(c.color).a == 0 || !hasFont()) return {0, 0, 0, 0};
    const TextTex* t = nullptr;
    SDL_FPoint pivot;
    if (!PlaceText(c, &t, &out, &pivot)) return {0, 0, 0, 0};
    if (!Unrotated(c.rotation)) {
      SDL_FPoint p[4];
      TurnedCorners(out, pivot, c.rotation, p);
      out = Around(p, 4, kTurnPad);
    }
  } else {
    if (ToSdl(c.color).a == 0 || c.size.x <= 0 || c.size.y <= 0) return {0, 0, 0, 0};
    out = view_.Snap(CanvasRect(c.center, c.size));
    if (!Unrotated(c.rotation)) {
      SDL_FPoint p[4];
      TurnedCorners(out, {out.x + out.w * 0.5f, out.y + out.h * 0.5f}, c.rotation, p);
      out = Around(p, 4, kTurnPad);
    }
  }
  if (c.clip) {
    SDL_Rect cr = view_.Snap(CanvasRect(c.clipRect.center, c.clipRect.size));
    if (!SDL_IntersectRect(&out, &cr, &out)) return {0, 0, 0, 0};
  }
  SDL_Rect hit;
  if (!SDL_IntersectRect(&out, &view_.canvas, &hit)) return {0, 0, 0, 0};
  return hit;
}

bool SdlRenderer::ApplyClip(const DrawCmd& c) {
  // Nothing reaches into the letterbox bars.
  SDL_Rect rect = areaOn_ ? area_ : view_.canvas;
  if (c.clip) {
    SDL_Rect cr = view_.Snap(CanvasRect(c.clipRect.center, c.clipRect.size));
    if (cr.w <= 0 || cr.h <= 0) return false;  // nothing shows through an empty clip
    if (!SDL_IntersectRect(&rect, &cr, &rect)) return false;
  }
  if (!clipOn_ || !SDL_RectEquals(&rect, &clip_)) {
    SDL_RenderSetClipRect(r_, &rect);
    clip_ = rect;
    clipOn_ = true;
  }
  return true;
}

const SdlRenderer::SpriteSource* SdlRenderer::Source(const pf::Sprite& sprite) {
  const std::string& key = sprite.file.native();
  if (auto it = sources_.find(key); it != sources_.end()) return it->second.image ? &it->second : nullptr;
  SpriteSource s;
  SDL_Surface* loaded = IMG_Load(key.c_str());
  SDL_Surface* surf = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (surf && SDL_LockSurface(surf) == 0) {
    s.w = surf->w;
    s.h = surf->h;
    s.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.w, s.h);
    if (cairo_surface_status(s.image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s.image);
      s.image = nullptr;
    }
  }
  if (s.image) {
    unsigned char* out = cairo_image_surface_get_data(s.image);
    const int outStride = cairo_image_surface_get_stride(s.image);
    const Uint32 first = *static_cast<const Uint32*>(surf->pixels);
    bool same = (first >> 24) == 0xff, opaque = true;
    for (int y = 0; y < s.h; ++y) {
      const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surf->pixels) + y * surf->pitch);
      auto* d = reinterpret_cast<Uint32*>(out + y * outStride);
      for (int x = 0; x < s.w; ++x) {
        const Uint32 p = px[x], a = p >> 24;
        same = same && p == first;
        opaque = opaque && a == 0xff;
        auto pre = [a](Uint32 c) { return (c * a + 127) / 255; };
        d[x] = (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
      }
    }
    cairo_surface_mark_dirty(s.image);
    s.opaque = opaque;
    if (same) {
      s.solid = true;
      s.texel = {static_cast<Uint8>(first >> 16), static_cast<Uint8>(first >> 8), static_cast<Uint8>(first), 255};
    }
  }
  if (surf) {
    SDL_UnlockSurface(surf);
    SDL_FreeSurface(surf);
  }
  if (!s.image)
    log::Warn("sprite \"{}\" could not be loaded from \"{}\": {}; it is not drawn", sprite.path, key, IMG_GetError());
  SpriteSource& slot = sources_[key] = s;
  return slot.image ? &slot : nullptr;
}

SDL_Texture* SdlRenderer::ScaledTexture(const SpriteSource& s, int w, int h, bool flip, SDL_Rect* inside) {
  const ScaledKey key{&s, w, h, flip};
  if (auto it = scaledIndex_.find(key); it != scaledIndex_.end()) {
    scaledLru_.splice(scaledLru_.begin(), scaledLru_, it->second);
    if (inside) *inside = scaledLru_.front().inside;
    return scaledLru_.front().tex;
  }
  SDL_Surface* surf = Resample(s.image, w, h, flip);
  SDL_Texture* tex = surf ? SDL_CreateTextureFromSurface(r_, surf) : nullptr;
  const SDL_Rect opaqueInside = s.opaque ? SDL_Rect{0, 0, w, h} : surf ? OpaqueInside(surf) : SDL_Rect{0, 0, 0, 0};
  if (inside) *inside = opaqueInside;
  if (surf) SDL_FreeSurface(surf);
  if (!tex) {
    log::Warn("a sprite could not be scaled to {}×{}: {}", w, h, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Only turned copies are filtered; a straight one is texel for pixel either way.
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  scaledLru_.push_front({key, tex, opaqueInside});
  scaledIndex_[key] = scaledLru_.begin();
  scaledBytes_ += static_cast<size_t>(w) * h * 4;
  while (scaledBytes_ > kSpriteCacheBytes && scaledLru_.size() > 1) {
    Scaled& old = scaledLru_.back();
    scaledBytes_ -= static_cast<size_t>(old.key.w) * old.key.h * 4;
    SDL_DestroyTexture(old.tex);  // SDL flushes first if this frame still uses it
    scaledIndex_.erase(old.key);
    scaledLru_.pop_back();
  }
  return tex;
}

void SdlRenderer::DrawQuad(const DrawCmd& c) {
  SDL_Color col = ToSdl(c.color);
  if (col.a == 0 || c.size.x <= 0 || c.size.y <= 0) return;
  const SpriteSource* s = nullptr;
  if (c.sprite && !(s = Source(*c.sprite))) return;
  const SDL_Rect full = view_.Snap(CanvasRect(c.center, c.size));
  if (full.w <= 0 || full.h <= 0) return;
  if (s && s->solid) {
    // The tint times the one texel colour, as the texture would have given.
    col = {static_cast<Uint8>(col.r * s->texel.r / 255), static_cast<Uint8>(col.g * s->texel.g / 255),
           static_cast<Uint8>(col.b * s->texel.b / 255), col.a};
    s = nullptr;
  }
  if (c.fill == FillMethod::Radial360) {
    SDL_Texture* tex = s ? ScaledTexture(*s, full.w, full.h, false) : nullptr;
    if (s && !tex) return;
    return DrawRadial(c, full, tex, col);
  }

  // A fill shows the part of the whole quad on its origin side, in whole pixels.
  SDL_Rect dst = full;
  const float amount = c.fill == FillMethod::None ? 1.0f : std::clamp(c.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (amount < 1 && c.fill == FillMethod::Horizontal) {
    dst.w = static_cast<int>(std::lround(full.w * amount));
    if (c.fillOrigin == 1) dst.x = full.x + full.w - dst.w;
  } else if (amount < 1 && c.fill == FillMethod::Vertical) {
    dst.h = static_cast<int>(std::lround(full.h * amount));
    if (c.fillOrigin != 1) dst.y = full.y + full.h - dst.h;
  }
  if (dst.w <= 0 || dst.h <= 0) return;
  // A cropped quad still turns about the centre of the whole one.
  const SDL_FPoint pivot{full.x + full.w * 0.5f - dst.x, full.y + full.h * 0.5f - dst.y};

  if (s) {
    // Mirrored in the texture, so the crop is the same on either side.
    SDL_Texture* tex = ScaledTexture(*s, full.w, full.h, c.flipX);
    if (!tex) return;
    const SDL_Rect src{dst.x - full.x, dst.y - full.y, dst.w, dst.h};
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    if (Unrotated(c.rotation)) {
      // An opaque copy is a plain copy: the software renderer then moves rows instead of
      // blending every pixel.
      SDL_SetTextureBlendMode(tex, s->opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(r_, tex, &src, &dst);
    } else {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);  // the turned corners let the rest through
      const SDL_FRect fd = ToF(dst);
      SDL_RenderCopyExF(r_, tex, &src, &fd, -c.rotation, &pivot, SDL_FLIP_NONE);
    }
    return;
  }
  SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
  if (Unrotated(c.rotation)) {
    SDL_RenderFillRect(r_, &dst);
    return;
  }
  SDL_FPoint p[4];
  TurnedCorners(dst, {dst.x + pivot.x, dst.y + pivot.y}, c.rotation, p);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {p[i], col, {0, 0}};
  const int idx[6] = {0, 1, 2, 2, 3, 0};
  SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

// A fan from the centre to the rim of the unit square, clockwise from the origin side (0 bottom,
// 1 right, 2 top, 3 left). Rim points every 45° land on edge midpoints and corners, so the
// straight edges between them are exact.
void SdlRenderer::DrawRadial(const DrawCmd& c, const SDL_Rect& full, SDL_Texture* tex, SDL_Color col) {
  float amount = std::clamp(c.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  static constexpr float kStart[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const float* start = kStart[std::clamp(c.fillOrigin, 0, 3)];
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
  if (tex) {
    // Vertex colours carry the tint here.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_RenderGeometry(r_, tex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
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

// The text is rendered at the size it shows in output pixels, so it is drawn one texel a pixel:
// sharp at any window size, with no scaling.
bool SdlRenderer::PlaceText(const DrawCmd& c, const TextTex** tex, SDL_Rect* dst, SDL_FPoint* pivot) {
  const float k = view_.scale();
  const int size = std::clamp(static_cast<int>(std::lround(c.fontSize * k)), 1, 512);
  const int wrapPx =
      c.wrap && c.size.x > 0 ? std::max(1, static_cast<int>(std::lround(c.size.x * kPixelsPerUnit * k))) : 0;
  const TextTex* t = TextTexture(c, size, ToSdl(c.color), wrapPx);
  if (!t || !t->tex) return false;
  // Place the ink (not the outline margin) in the box; a zero-width box anchors at its centre.
  const SDL_FRect cb = CanvasRect(c.center, c.size);
  const SDL_FPoint a = view_.Output({cb.x, cb.y}), b = view_.Output({cb.x + cb.w, cb.y + cb.h});
  const float inkW = static_cast<float>(t->w - 2 * t->pad), inkH = static_cast<float>(t->h - 2 * t->pad);
  float x = a.x;
  if (c.align == TextAlign::Center) x = (a.x + b.x - inkW) * 0.5f;
  if (c.align == TextAlign::Right) x = b.x - inkW;
  const float y = (a.y + b.y - inkH) * 0.5f;
  // Whole output pixels keep the glyphs sharp.
  *dst = {static_cast<int>(std::lround(x)) - t->pad, static_cast<int>(std::lround(y)) - t->pad, t->w, t->h};
  *pivot = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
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
  SDL_Rect dst;
  SDL_FPoint pivot;
  if (!PlaceText(c, &t, &dst, &pivot)) return;
  SDL_SetTextureAlphaMod(t->tex, col.a);
  if (Unrotated(c.rotation)) {
    SDL_RenderCopy(r_, t->tex, nullptr, &dst);
    return;
  }
  const SDL_FRect fd = ToF(dst);
  const SDL_FPoint around{pivot.x - fd.x, pivot.y - fd.y};
  SDL_RenderCopyExF(r_, t->tex, nullptr, &fd, -c.rotation, &around, SDL_FLIP_NONE);
}

}  // namespace pf::sdl
