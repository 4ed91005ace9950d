#pragma once
// The order things draw in, shared by the draw list and the pointer's hit test so that what is
// drawn on top is what the pointer reaches.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/widgets.h"

namespace pf::draw_order {

// What a component is to the draw list, found once per component type (dynamic_cast on every
// component of every frame was most of the draw list's time).
enum Kind : unsigned {
  kCanvas = 1,
  kSprite = 2,
  kTextMesh = 4,
  kGraphic = 8,
  kImage = 16,
  kText = 32,
  kScroll = 64,
};
unsigned KindOf(const Component& c);

// A world renderer (SpriteRenderer, TextMesh) not under a canvas, or a canvas not under another.
struct Layered {
  int layer = 0;
  int order = 0;
  size_t seq = 0;  // creation order of the object, then component order
  const Component* c = nullptr;
  bool canvas = false;
};
// Back to front by (layer, order, creation).
void Collect(const Scene& scene, std::vector<Layered>& out);
// Only the canvases of Collect, in the same order (what the pointer can reach).
void CollectCanvases(const Scene& scene, std::vector<Layered>& out);

inline Rect Intersect(const Rect& a, const Rect& b) {
  float l = std::max(a.center.x - a.size.x * 0.5f, b.center.x - b.size.x * 0.5f);
  float r = std::min(a.center.x + a.size.x * 0.5f, b.center.x + b.size.x * 0.5f);
  float bo = std::max(a.center.y - a.size.y * 0.5f, b.center.y - b.size.y * 0.5f);
  float t = std::min(a.center.y + a.size.y * 0.5f, b.center.y + b.size.y * 0.5f);
  return {{(l + r) * 0.5f, (bo + t) * 0.5f}, {std::max(0.0f, r - l), std::max(0.0f, t - bo)}};
}

// The rect a scroll view clips its content to.
inline bool ViewportRect(const ScrollRect& s, Rect* out) {
  const Graphic* g = s.gameObject->GetComponent<Graphic>();
  if (!g) g = s.Target();
  if (!g) return false;
  *out = g->WorldRect();
  return true;
}

struct ContentClip {
  const GameObject* content;
  Rect rect;
};

// A child's clip: its parent's, narrowed by each scroll view it is the content of (kept in r).
inline const Rect* ChildClip(const GameObject* ch, const Rect* clip, const std::vector<ContentClip>& scrolls, Rect& r) {
  const Rect* cc = clip;
  for (const ContentClip& s : scrolls)
    if (s.content == ch) {
      r = cc ? Intersect(*cc, s.rect) : s.rect;
      cc = &r;
    }
  return cc;
}

// Depth first in sibling order over the active part of a canvas: f(component, kind, clip or null)
// for every active and enabled component the draw list knows. A disabled canvas hides its
// subtree; the content of a scroll view (and everything below it) is clipped to the viewport.
// A canvas of its own below the walk's root (overrideSorting) is left to its own turn.
inline bool SkipCanvas(const Component& c, bool root) {
  if (!(KindOf(c) & kCanvas)) return false;
  return !c.enabled() || (!root && static_cast<const Canvas&>(c).overrideSorting);
}

template <class F>
void Walk(const GameObject& o, const Rect* clip, std::vector<ContentClip>& scrolls, F& f, bool root = true) {
  const auto& comps = o.components();
  for (const auto& c : comps)
    if (SkipCanvas(*c, root)) return;
  const size_t mark = scrolls.size();
  for (const auto& c : comps) {
    if (!c->isActiveAndEnabled()) continue;
    const unsigned kind = KindOf(*c);
    if (kind & kScroll) {
      auto* s = static_cast<const ScrollRect*>(c.get());
      Rect r;
      if (s->content && ViewportRect(*s, &r)) scrolls.push_back({s->content, r});
    }
    if (kind) f(*c, kind, clip);
  }
  for (const GameObject* ch : o.children()) {
    if (!ch->activeSelf() || ch->destroyed()) continue;
    Rect r;
    Walk(*ch, ChildClip(ch, clip, scrolls, r), scrolls, f, false);
  }
  scrolls.resize(mark);
}

// Walk in reverse, front to back, until f returns true (the pointer wants only what is on top):
// the same components with the same clips as Walk, visited in exactly the opposite order.
template <class F>
bool WalkFrontToBack(const GameObject& o, const Rect* clip, std::vector<ContentClip>& scrolls, F& f,
                     bool root = true) {
  const auto& comps = o.components();
  for (const auto& c : comps)
    if (SkipCanvas(*c, root)) return false;
  const size_t mark = scrolls.size();
  for (const auto& c : comps) {
    if (!c->isActiveAndEnabled() || !(KindOf(*c) & kScroll)) continue;
    auto* s = static_cast<const ScrollRect*>(c.get());
    Rect r;
    if (s->content && ViewportRect(*s, &r)) scrolls.push_back({s->content, r});
  }
  const auto& children = o.children();
  bool done = false;
  for (auto it = children.rbegin(); !done && it != children.rend(); ++it) {
    const GameObject* ch = *it;
    if (!ch->activeSelf() || ch->destroyed()) continue;
    Rect r;
    done = WalkFrontToBack(*ch, ChildClip(ch, clip, scrolls, r), scrolls, f, false);
  }
  scrolls.resize(mark);
  for (auto it = comps.rbegin(); !done && it != comps.rend(); ++it) {
    const auto& c = *it;
    if (!c->isActiveAndEnabled()) continue;
    if (const unsigned kind = KindOf(*c)) done = f(*c, kind, clip);
  }
  return done;
}

}  // namespace pf::draw_order
