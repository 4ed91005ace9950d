#pragma once
// The small steps every scene builder repeats: an object at a place, a picture, a label.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/modal.h"
#include "platform/render.h"
#include "platform/widgets.h"
#include "scenes/scene_values.h"

namespace clockout::kit {

// A picture by path; "" means none. A missing one is logged and draws nothing.
inline std::shared_ptr<const pf::Sprite> Sprite(const std::string& path) {
  return path.empty() ? nullptr : pf::Engine::Get().resources().TryLoadSprite(path);
}

inline pf::Vec2 Size2(pf::Vec3 v) { return {v.x, v.y}; }

// "left", "center" or "right" at that path; anything else names the value and the path.
inline pf::TextAlign Align(const SceneValues& v, const std::string& path) {
  const std::string a = v.String(path);
  if (a == "left") return pf::TextAlign::Left;
  if (a == "right") return pf::TextAlign::Right;
  if (a == "center") return pf::TextAlign::Center;
  throw SceneValueError(v.source() + ": " + path + ": expected \"left\", \"center\" or \"right\", got \"" + a + "\"");
}

// A sorting layer by name; a name that is no layer would quietly draw on the first one.
inline int SortingLayer(const SceneValues& v, const std::string& path) {
  const std::string name = v.String(path);
  const auto& names = pf::SortingLayers::Names();
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    std::string known;
    for (const auto& n : names) known += (known.empty() ? "\"" : ", \"") + n + "\"";
    throw SceneValueError(v.source() + ": " + path + ": \"" + name + "\" is no sorting layer, expected one of " + known);
  }
  return pf::SortingLayers::Index(name);
}

inline pf::GameObject* Node(pf::Scene& s, const std::string& name, pf::GameObject* parent, pf::Vec3 pos) {
  pf::GameObject* o = s.CreateObject(name, parent);
  o->transform.localPosition = pos;
  return o;
}

inline pf::Image* AddImage(pf::GameObject* o, const std::string& sprite, pf::Vec2 size, pf::Color color,
                           bool raycast = true) {
  auto* img = o->AddComponent<pf::Image>();
  img->sprite = Sprite(sprite);
  img->size = size;
  img->color = color;
  img->raycastTarget = raycast;
  return img;
}

// A button on `o` whose picture takes its press tint.
inline pf::Button* MakeButton(pf::GameObject* o, const std::string& sprite, pf::Vec2 size, pf::Color color) {
  pf::Image* img = AddImage(o, sprite, size, color, true);
  auto* b = o->AddComponent<pf::Button>();
  b->targetGraphic = img;
  return b;
}

// A button on an object of its own, calling `onClick` when tapped.
inline pf::Button* MakeButton(pf::Scene& s, const std::string& name, pf::GameObject* parent, pf::Vec3 pos,
                              pf::Vec2 size, pf::Color color, std::function<void()> onClick,
                              const std::string& sprite = "UI/Button") {
  pf::Button* b = MakeButton(Node(s, name, parent, pos), sprite, size, color);
  if (onClick) b->AddListener(std::move(onClick));
  return b;
}

// A caption that is either one text or a pair { en = "…", ko = "…" } picked by the language.
inline std::string Localized(const SceneValues& v, const std::string& path, bool korean) {
  if (v.Has(path + ".en")) return v.String(path + (korean ? ".ko" : ".en"));
  return v.String(path);
}

// An outlined label on its own object.
inline pf::Text* AddText(pf::Scene& s, const std::string& name, pf::GameObject* parent, pf::Vec3 pos, pf::Vec2 size,
                         const std::string& text, int fontSize, pf::Color color,
                         pf::TextAlign align = pf::TextAlign::Center) {
  auto* t = Node(s, name, parent, pos)->AddComponent<pf::Text>();
  t->text = text;
  t->size = size;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  t->outline = true;
  return t;
}

// Makes `panel` a modal panel (platform/modal.h): a canvas of its own, sorted as the one it sits in
// until it opens over another panel. `back` is what Escape presses (null: Escape leaves it open).
inline pf::Modal* MakeModal(pf::GameObject* panel, pf::Button* back,
                            pf::Modal::Arrival arrival = pf::Modal::Arrival::OnTop) {
  const pf::GameObject* up = panel->parent();
  const pf::Canvas* outer = up ? up->GetComponentInParent<pf::Canvas>() : nullptr;
  auto* canvas = panel->AddComponent<pf::Canvas>();
  canvas->overrideSorting = true;
  if (outer) {
    canvas->sortingLayer = outer->sortingLayer;
    canvas->sortingOrder = outer->sortingOrder;
  }
  auto* m = panel->AddComponent<pf::Modal>();
  m->canvas = canvas;
  m->baseOrder = canvas->sortingOrder;
  m->back = back;
  m->arrival = arrival;
  return m;
}

}  // namespace clockout::kit
