#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "platform/draw_order.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace pf {
namespace {

std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}

bool UnderCanvas(const GameObject* o) {
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (draw_order::KindOf(*c) & draw_order::kCanvas) return true;
  return false;
}

// A canvas sorted among the others: one under no canvas, or one that overrides the sorting.
bool SortedAlone(const Canvas& cv, bool underCanvas) { return cv.overrideSorting || !underCanvas; }

// Reuses the slot (and its text's buffer) from the last frame when there is one.
DrawCmd& Next(std::vector<DrawCmd>& out, size_t& n) {
  if (n == out.size()) {
    ++n;
    return out.emplace_back();
  }
  DrawCmd& c = out[n++];
  std::string keep = std::move(c.text);
  c = DrawCmd{};
  keep.clear();
  c.text = std::move(keep);
  return c;
}

void EmitSprite(const SpriteRenderer& r, std::vector<DrawCmd>& out, size_t& n, const Rect* clip) {
  const Transform& t = r.transform();
  const auto [p, s] = t.worldPositionScale();
  Vec2 size = r.DrawSize();
  size = {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
  if (size.x <= 0 || size.y <= 0 || r.color.a <= 0) return;
  DrawCmd& c = Next(out, n);
  c.kind = DrawCmd::Kind::Quad;
  c.sprite = r.sprite.get();
  c.center = {p.x, p.y};
  c.size = size;
  c.rotation = t.rotation();
  c.color = r.color;
  c.flipX = r.flipX != (s.x < 0);
  if (clip) c.clip = true, c.clipRect = *clip;
}

void EmitTextMesh(const TextMesh& m, std::vector<DrawCmd>& out, size_t& n, const Rect* clip) {
  if (m.text.empty() || m.color.a <= 0) return;
  DrawCmd& c = Next(out, n);
  Vec3 p = m.transform().position();
  c.kind = DrawCmd::Kind::Text;
  c.center = {p.x, p.y};
  c.size = {0, 0};  // no box: one line centred on the position
  c.rotation = m.transform().rotation();
  c.color = m.color;
  c.text = m.text;
  c.fontSize = m.fontSize;
  c.align = m.alignment;
  c.wrap = false;
  c.outline = m.outline;
  if (clip) c.clip = true, c.clipRect = *clip;
}

// The state tints of the live selectables, by the graphic each one targets.
using Tints = std::unordered_map<const Graphic*, Color>;

void CollectTints(const Scene& scene, Tints& tints) {
  tints.clear();
  for (const Selectable* s : scene.selectables())
    if (s->isActiveAndEnabled())
      if (const Graphic* g = s->Target()) tints[g] = s->StateTint();
}

// Canvas contents: images, labels, and any world renderer placed inside the widget tree.
struct WidgetEmitter {
  std::vector<DrawCmd>& out;
  size_t& n;
  const Tints& tints;
  void operator()(const Component& comp, unsigned kind, const Rect* clip) {
    using namespace draw_order;
    if (kind & kGraphic) {
      auto* g = static_cast<const Graphic*>(&comp);
      if (g->color.a <= 0) return;
      Rect r = g->WorldRect();
      if (kind & kImage) {
        auto* img = static_cast<const Image*>(g);
        if (r.size.x <= 0 || r.size.y <= 0) return;
        DrawCmd& c = Next(out, n);
        c.kind = DrawCmd::Kind::Quad;
        c.sprite = img->sprite.get();
        c.fill = img->fillMethod;
        c.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
        c.fillOrigin = img->fillOrigin;
        Finish(c, *g, r, clip);
      } else if (kind & kText) {
        auto* txt = static_cast<const Text*>(g);
        if (txt->text.empty()) return;
        DrawCmd& c = Next(out, n);
        c.kind = DrawCmd::Kind::Text;
        c.text = txt->text;
        c.fontSize = txt->fontSize;
        c.align = txt->alignment;
        c.wrap = txt->wrap;
        c.outline = txt->outline;
        Finish(c, *g, r, clip);
      }
    } else if (kind & kSprite) {
      EmitSprite(static_cast<const SpriteRenderer&>(comp), out, n, clip);
    } else if (kind & kTextMesh) {
      EmitTextMesh(static_cast<const TextMesh&>(comp), out, n, clip);
    }
  }
  void Finish(DrawCmd& c, const Graphic& g, const Rect& r, const Rect* clip) const {
    c.center = r.center;
    c.size = r.size;
    c.rotation = g.transform().rotation();
    auto tint = tints.empty() ? tints.end() : tints.find(&g);
    c.color = tint == tints.end() ? g.color : g.color * tint->second;
    if (clip) c.clip = true, c.clipRect = *clip;
  }
};

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) { LayerNames() = std::move(names); }

int SortingLayers::Index(const std::string& name) {
  const auto& names = LayerNames();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

const std::vector<std::string>& SortingLayers::Names() { return LayerNames(); }

namespace draw_order {

unsigned KindOfType(const Component& c);

unsigned KindOf(const Component& c) {
  if (c.drawKind_ != ~0u) return c.drawKind_;
  c.drawKind_ = KindOfType(c);
  return c.drawKind_;
}

unsigned KindOfType(const Component& c) {
  // Keyed by the type's own type_info object; a type seen under two such objects is classified
  // twice, which is harmless.
  static thread_local std::unordered_map<const std::type_info*, unsigned> known;
  const std::type_info* t = &typeid(c);
  if (auto it = known.find(t); it != known.end()) return it->second;
  unsigned k = 0;
  if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
  if (dynamic_cast<const SpriteRenderer*>(&c)) k |= kSprite;
  if (dynamic_cast<const TextMesh*>(&c)) k |= kTextMesh;
  if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic;
  if (dynamic_cast<const Image*>(&c)) k |= kImage;
  if (dynamic_cast<const Text*>(&c)) k |= kText;
  if (dynamic_cast<const ScrollRect*>(&c)) k |= kScroll;
  known.emplace(t, k);
  return k;
}

namespace {
// Every canvas, with whether it lies under another, in the order they sort in: the canvases are
// taken again when the scene's tree changes (as the draw list's candidates are), the order only
// when a layer or order has changed since. Asked at every press; showing, hiding and enabling
// change neither.
struct SortedCanvases {
  struct Entry {
    const Canvas* cv;
    bool underCanvas;
    int layer, order;  // as sorted
  };
  bool taken = false;
  uint64_t version = 0;
  std::vector<Entry> list;
};
}  // namespace

void CollectCanvases(const Scene& scene, std::vector<Layered>& out) {
  static thread_local SortedCanvases cache;
  bool sort = false;
  if (!cache.taken || cache.version != scene.hierarchyVersion()) {
    cache.taken = sort = true;
    cache.version = scene.hierarchyVersion();
    cache.list.clear();
    // The live ones only: one destroyed is freed later without a change of the tree.
    for (const Canvas* cv : scene.canvases())
      if (!cv->destroyed())
        cache.list.push_back({cv, UnderCanvas(cv->gameObject->parent()), cv->sortingLayer, cv->sortingOrder});
  }
  for (SortedCanvases::Entry& e : cache.list)
    if (e.layer != e.cv->sortingLayer || e.order != e.cv->sortingOrder) {
      e.layer = e.cv->sortingLayer;
      e.order = e.cv->sortingOrder;
      sort = true;
    }
  // Creation of the object, then of the component, as Collect numbers them.
  if (sort)
    std::sort(cache.list.begin(), cache.list.end(), [](const SortedCanvases::Entry& a, const SortedCanvases::Entry& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      uint64_t ao = a.cv->gameObject->order(), bo = b.cv->gameObject->order();
      return ao != bo ? ao < bo : a.cv->order() < b.cv->order();
    });
  out.clear();
  for (const SortedCanvases::Entry& e : cache.list)
    if (e.cv->isActiveAndEnabled() && SortedAlone(*e.cv, e.underCanvas))
      out.push_back({e.layer, e.order, 0, e.cv, true});
}

namespace {
// What may be sorted among the others, active or not, in creation order; rebuilt only when the
// scene's tree changes (showing, hiding and re-sorting need no rebuild).
struct Candidate {
  const Component* c;
  size_t seq;
  unsigned kind;
  bool underCanvas;  // a canvas's parent is: it sorts alone only if it overrides the sorting
};
struct Candidates {
  uint64_t version = 0;
  std::vector<Candidate> list;
};

const std::vector<Candidate>& CandidatesOf(const Scene& scene) {
  static thread_local Candidates cache;
  if (cache.version == scene.hierarchyVersion()) return cache.list;
  cache.version = scene.hierarchyVersion();
  cache.list.clear();
  size_t seq = 0;
  for (const GameObject* o : scene.Objects()) {
    for (const auto& up : o->components()) {
      const Component* c = up.get();
      const unsigned kind = KindOf(*c);
      if (kind & kCanvas)
        cache.list.push_back({c, seq++, kind, UnderCanvas(o->parent())});
      else if ((kind & (kSprite | kTextMesh)) && !UnderCanvas(o))
        cache.list.push_back({c, seq++, kind, false});
    }
  }
  return cache.list;
}
}  // namespace

void Collect(const Scene& scene, std::vector<Layered>& out) {
  out.clear();
  for (const Candidate& cand : CandidatesOf(scene)) {
    const Component* c = cand.c;
    if (!c->isActiveAndEnabled()) continue;
    if (cand.kind & kCanvas) {
      auto* cv = static_cast<const Canvas*>(c);
      if (SortedAlone(*cv, cand.underCanvas)) out.push_back({cv->sortingLayer, cv->sortingOrder, cand.seq, c, true});
    } else if (cand.kind & kSprite) {
      auto* s = static_cast<const SpriteRenderer*>(c);
      out.push_back({s->sortingLayer, s->sortingOrder, cand.seq, c, false});
    } else {
      auto* m = static_cast<const TextMesh*>(c);
      out.push_back({m->sortingLayer, m->sortingOrder, cand.seq, c, false});
    }
  }
  std::sort(out.begin(), out.end(), [](const Layered& a, const Layered& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
}

}  // namespace draw_order

void BuildDrawList(const Scene& scene, std::vector<DrawCmd>& out) {
  static thread_local std::vector<draw_order::Layered> items;
  static thread_local std::vector<draw_order::ContentClip> scrolls;
  static thread_local Tints tints;
  draw_order::Collect(scene, items);
  CollectTints(scene, tints);
  size_t n = 0;
  WidgetEmitter emit{out, n, tints};
  for (const auto& it : items) {
    if (it.canvas) {
      scrolls.clear();
      draw_order::Walk(*it.c->gameObject, nullptr, scrolls, emit);
    } else if (draw_order::KindOf(*it.c) & draw_order::kSprite) {
      EmitSprite(static_cast<const SpriteRenderer&>(*it.c), out, n, nullptr);
    } else {
      EmitTextMesh(static_cast<const TextMesh&>(*it.c), out, n, nullptr);
    }
  }
  out.resize(n);
}

int SmallestTextSize(const Scene& scene) {
  int smallest = 0;
  auto take = [&](int size) {
    if (size > 0 && (smallest == 0 || size < smallest)) smallest = size;
  };
  for (const GameObject* o : scene.Objects())
    for (const auto& c : o->components()) {
      const unsigned kind = draw_order::KindOf(*c);
      if (kind & draw_order::kText) take(static_cast<const Text*>(c.get())->fontSize);
      if (kind & draw_order::kTextMesh) take(static_cast<const TextMesh*>(c.get())->fontSize);
    }
  return smallest;
}

}  // namespace pf
