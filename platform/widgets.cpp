/*
 * Gives widgets their behaviour and leads pointer and keyboard input to them. PointerRouter finds
 * the front graphic under the pointer, climbs to its Selectable and remembers it as pressed, so
 * later moves and the release go to that widget even when the pointer has left it. Widgets change
 * their own state and then call their listeners through Fire. Listeners may hide or remove
 * widgets, so the router clears its pointers before calls that end a press or an edit, and Forget
 * has to be called for an object that goes away.
 */
#include "platform/widgets.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/draw_order.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace pf {
namespace {

// Listeners may add listeners or hide their own widget; a copy keeps the walk safe, and one
// failing listener does not stop the frame.
template <class... A>
void Fire(const std::vector<std::function<void(A...)>>& listeners, const GameObject* o, A... args) {
  if (listeners.empty()) return;
  auto copy = listeners;
  for (auto& fn : copy) {
    // Calling an empty std::function would throw, so empty entries are passed over.
    if (!fn) continue;
    try {
      fn(args...);
    } catch (const std::exception& e) {
      log::Error("widget callback on '{}' failed: {}", o->name, e.what());
    } catch (...) {
      log::Error("widget callback on '{}' failed", o->name);
    }
  }
}

// The test for acting on input: null, locked, hidden and disabled widgets all fail it.
bool Usable(const Selectable* s) { return s && s->interactable && s->isActiveAndEnabled(); }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed.
size_t SequenceLength(const std::string& s, size_t i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length: 0xE2 shifted right by 4 is 0xE, so three bytes are
  // expected. A continuation byte in first place matches no pattern and gives 0.
  size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 0;
  return len;
}

// Counts the bytes that start a character, so "é", two bytes long, counts once.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (char ch : s)
    if (!IsContinuation(static_cast<unsigned char>(ch))) ++n;
  return n;
}

// The first `limit` code points of s.
void TruncateCodePoints(std::string& s, size_t limit) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
    // Cuts at the start of the first character beyond the limit, never inside one. With limit 2,
    // "aéb" reaches n == 2 at byte 3 and keeps the three bytes of "aé".
    if (n++ == limit) {
      s.resize(i);
      return;
    }
  }
}

// The slider's own Graphic comes before its tint target, which may be a smaller part such as the
// handle.
const Graphic* TrackGraphic(const Slider& s) {
  if (const Graphic* g = s.gameObject->GetComponent<Graphic>()) return g;
  return s.Target();
}

void ShowSliderValue(Slider& s) {
  float n = s.normalizedValue();
  if (s.fillImage) {
    if (s.fillImage->fillMethod == FillMethod::None) s.fillImage->fillMethod = FillMethod::Horizontal;
    s.fillImage->fillAmount = n;
  }
  if (s.handle) {
    if (const Graphic* track = TrackGraphic(s)) {
      Rect r = track->WorldRect();
      Vec3 p = s.handle->transform.position();
      // Measured from the track's left edge: centre 5, width 4 and n 0.25 give 5 - 2 + 1 = 4. The
      // handle keeps its y and z.
      p.x = r.center.x - r.size.x * 0.5f + r.size.x * n;
      s.handle->transform.SetPosition(p);
    }
  }
}

// The root counts as part of its own subtree.
bool InSubtree(const Selectable* s, const GameObject* root) {
  if (!s || !root) return false;
  for (const GameObject* o = s->gameObject; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// The nearest active and enabled Selectable on o or above it, interactable or not.
Selectable* NearestSelectable(GameObject* o) {
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

// Starts at the parent, so a scroll view never finds itself; one that is locked or hidden is
// passed over for the next one out.
ScrollRect* EnclosingScroll(const Selectable* s) {
  for (GameObject* o = s->gameObject->parent(); o; o = o->parent())
    if (auto* sr = o->GetComponent<ScrollRect>(); sr && Usable(sr)) return sr;
  return nullptr;
}

// A press that only clicks hands a long enough drag to the scroll view around it.
bool HandsDragOn(const Selectable* s) {
  // A button with drag listeners keeps its drag, and so do sliders, whose value follows the
  // pointer.
  if (auto* b = dynamic_cast<const Button*>(s)) return b->onDrag.empty();
  return dynamic_cast<const InputField*>(s) != nullptr;
}

constexpr float kDragThreshold = 0.1f;  // world units (10 canvas pixels)
constexpr float kWheelStep = 0.6f;      // world units per wheel notch

}  // namespace

// --- renderers and graphics --------------------------------------------------------------

Vec2 SpriteRenderer::DrawSize() const {
  // One non-zero component is enough to override the sprite's size, and the other is then used as
  // it stands, even when zero.
  if (size.x != 0 || size.y != 0) return size;
  if (!sprite) return {0, 0};
  return {sprite->width / kPixelsPerUnit, sprite->height / kPixelsPerUnit};
}

// The absolute scale keeps the size positive for mirrored objects: width 2 at scale -1.5 gives 3.
Rect Graphic::WorldRect() const {
  const auto [p, s] = transform().worldPositionScale();
  return {{p.x, p.y}, {size.x * std::fabs(s.x), size.y * std::fabs(s.y)}};
}

// --- Selectable --------------------------------------------------------------------------

// Asked for every drawn frame and press; the cached draw kind spares a dynamic_cast per component.
Graphic* Selectable::Target() const {
  if (targetGraphic) return targetGraphic;
  if (!gameObject) return nullptr;
  for (const auto& c : gameObject->components())
    if (!c->destroyed() && (draw_order::KindOf(*c) & draw_order::kGraphic)) return static_cast<Graphic*>(c.get());
  return nullptr;
}

void Selectable::PointerDown(Vec2) { pressed_ = true; }
void Selectable::PointerDrag(Vec2) {}
void Selectable::PointerUp(Vec2, bool) { pressed_ = false; }

// --- Button ------------------------------------------------------------------------------

void Button::Click() {
  if (!isActiveAndEnabled()) return;
  Fire(onAnyPress, gameObject);
  if (!Usable(this)) return;
  Fire(onPress, gameObject);
  Fire(onRelease, gameObject);
  Fire(onClick, gameObject);
}

void Button::PointerDown(Vec2 p) {
  Selectable::PointerDown(p);
  Fire(onAnyPress, gameObject);
  Fire(onPress, gameObject);
}

void Button::PointerDrag(Vec2 p) {
  if (Usable(this)) Fire(onDrag, gameObject, p);
}

// onRelease fires even when the button was locked during the press, so whatever onPress began can
// be ended. The click needs the button still usable after those listeners ran.
void Button::PointerUp(Vec2 p, bool inside) {
  Selectable::PointerUp(p, inside);
  Fire(onRelease, gameObject);
  if (inside && Usable(this)) Fire(onClick, gameObject);
}

// --- Slider ------------------------------------------------------------------------------

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  if (value_ != before) Fire(onValueChanged, gameObject, value_);
}

void Slider::SetValueWithoutNotify(float v) {
  // Limits may be given in reverse, while std::clamp needs them in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through std::clamp unchanged, so it becomes the lower limit.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  value_ = v;
  ShowSliderValue(*this);
}

// Also works with reversed limits: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75. Equal
// limits give 0 instead of a division by zero.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Update() {
  // Limits may have changed, or the fill been set by others; a handle follows its track wherever
  // that moved. (A value is whole once shown with wholeNumbers, and changes only through a show.)
  if (!handle && minValue == shownMin_ && maxValue == shownMax_ && value_ == shownValue_ &&
      (!wholeNumbers || shownWhole_) && fillImage == shownFillImage_ && (!fillImage || fillImage->fillAmount == shownFill_))
    return;
  // The shown fields start as NaN, which equals nothing, so the first update always gets here. New
  // limits can change the value, and this does so without calling onValueChanged.
  SetValueWithoutNotify(value_);
  shownMin_ = minValue;
  shownMax_ = maxValue;
  shownValue_ = value_;
  shownWhole_ = wholeNumbers;
  shownFillImage_ = fillImage;
  shownFill_ = fillImage ? fillImage->fillAmount : NAN;
}

void Slider::SetFromPointer(Vec2 p) {
  const Graphic* track = TrackGraphic(*this);
  if (!track) return;
  Rect r = track->WorldRect();
  if (r.size.x <= 0) return;
  // The inverse of the handle's placement: on a track from 3 to 7, a pointer at 4 gives 0.25.
  float n = std::clamp((p.x - (r.center.x - r.size.x * 0.5f)) / r.size.x, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::PointerDown(Vec2 p) {
  Selectable::PointerDown(p);
  if (Usable(this)) SetFromPointer(p);
}

void Slider::PointerDrag(Vec2 p) {
  if (Usable(this)) SetFromPointer(p);
}

// --- InputField --------------------------------------------------------------------------

void InputField::SetText(std::string t) {
  if (characterLimit > 0) TruncateCodePoints(t, static_cast<size_t>(characterLimit));
  if (t == text) return;
  text = std::move(t);
  Fire<const std::string&>(onValueChanged, gameObject, text);
}

void InputField::TypeText(const std::string& utf8) {
  if (!Usable(this)) return;
  size_t count = CodePoints(text);
  // Built in a copy so that a whole batch of typed text causes one onValueChanged, or none if
  // nothing was accepted.
  std::string next = text;
  for (size_t i = 0; i < utf8.size();) {
    size_t len = SequenceLength(utf8, i);
    if (len == 0) {  // malformed byte: dropped
      ++i;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    bool control = len == 1 && (b < 0x20 || b == 0x7F);  // one line, no control characters
    if (!control) {
      if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
      next.append(utf8, i, len);
      ++count;
    }
    i += len;
  }
  if (next == text) return;
  text = std::move(next);
  Fire<const std::string&>(onValueChanged, gameObject, text);
}

void InputField::Backspace() {
  if (!Usable(this) || text.empty()) return;
  // Steps back over continuation bytes to the lead byte, so one press removes a whole code point.
  size_t i = text.size() - 1;
  while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
  text.resize(i);
  Fire<const std::string&>(onValueChanged, gameObject, text);
}

void InputField::Submit() {
  // Cleared before the listeners run, so they already see the field as left.
  focused_ = false;
  Fire<const std::string&>(onEndEdit, gameObject, text);
}

// `text` is public and may be set directly; this applies the limit then, without notifying, and
// brings the label and placeholder in line.
void InputField::Update() {
  if (characterLimit > 0 && CodePoints(text) > static_cast<size_t>(characterLimit))
    TruncateCodePoints(text, static_cast<size_t>(characterLimit));
  if (textComponent && textComponent->text != text) textComponent->text = text;
  if (placeholder && placeholder->enabled() != text.empty()) placeholder->SetEnabled(text.empty());
}

void InputField::PointerUp(Vec2 p, bool inside) {
  Selectable::PointerUp(p, inside);
  if (inside && Usable(this)) focused_ = true;
}

// --- ScrollRect --------------------------------------------------------------------------

void ScrollRect::PointerDown(Vec2 p) {
  Selectable::PointerDown(p);
  last_ = p;
}

void ScrollRect::PointerDrag(Vec2 p) {
  if (Usable(this)) ScrollBy(p - last_);
  // Updated even when the view is locked or the content is at its limit, so scrolling resumes from
  // the pointer's present place without a jump.
  last_ = p;
}

void ScrollRect::ScrollBy(Vec2 d) {
  if (!content) return;
  Transform& t = content->transform;
  // The content's place at the first scroll becomes the origin that all later limits are measured
  // from.
  if (!homeSet_) {
    home_ = t.localPosition;
    homeSet_ = true;
  }
  Rect view;
  Vec2 viewSize = draw_order::ViewportRect(*this, &view) ? view.size : Vec2{};
  // Limits are world units; the content moves in its parent's units.
  Vec3 ps = content->parent() ? content->parent()->transform.lossyScale() : Vec3{1, 1, 1};
  float sx = ps.x != 0 ? std::fabs(ps.x) : 1, sy = ps.y != 0 ? std::fabs(ps.y) : 1;
  Vec3 pos = t.localPosition;
  if (horizontal) {
    // Room is how far the content exceeds the view, in the parent's units: width 10 in a view of 4
    // under scale 2 leaves 3. Content that fits has no room and stays at home.
    float room = std::max(0.0f, contentWidth - viewSize.x) / sx;
    pos.x = std::clamp(pos.x + d.x / sx, home_.x - room, home_.x);  // starts at its left edge
  }
  if (vertical) {
    float room = std::max(0.0f, contentHeight - viewSize.y) / sy;
    pos.y = std::clamp(pos.y + d.y / sy, home_.y, home_.y + room);  // starts at its top
  }
  t.localPosition = pos;
}

// --- PointerRouter -----------------------------------------------------------------------

GameObject* PointerRouter::HitTest(const Scene& scene, Vec2 p) const {
  // Kept between calls to reuse their storage.
  static thread_local std::vector<draw_order::Layered> items;
  static thread_local std::vector<draw_order::ContentClip> scrolls;
  draw_order::CollectCanvases(scene, items);
  GameObject* hit = nullptr;
  // From the front: the first target under p is the one on top.
  auto visit = [&](const Component& c, unsigned kind, const Rect* clip) {
    if (!(kind & draw_order::kGraphic)) return false;
    auto* g = static_cast<const Graphic*>(&c);
    if (!g->raycastTarget) return false;
    // Graphics scrolled out of their viewport cannot be hit, though their rectangles still lie
    // there.
    if (clip && !clip->Contains(p)) return false;
    if (!g->WorldRect().Contains(p)) return false;
    hit = g->gameObject;
    return true;
  };
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->canvas) continue;
    scrolls.clear();
    if (draw_order::WalkFrontToBack(*it->c->gameObject, nullptr, scrolls, visit)) break;
  }
  return hit;
}

// A locked widget on top gives null; the search does not go on to a usable one beneath.
Selectable* PointerRouter::SelectableAt(const Scene& scene, Vec2 p) const {
  Selectable* s = ReachableAt(scene, p);
  return s && s->interactable ? s : nullptr;
}

// The selectable under p, interactable or not, unless an open panel covers it.
Selectable* PointerRouter::ReachableAt(const Scene& scene, Vec2 p) const {
  GameObject* hit = HitTest(scene, p);
  if (!hit || !scene.modals().TakesInput(hit)) return nullptr;
  return NearestSelectable(hit);
}

void PointerRouter::LetGoCovered(Scene& scene) {
  if (!pressed_ || scene.modals().TakesInput(pressed_->gameObject)) return;
  Selectable* s = pressed_;
  // Cleared first, since the release listeners may call back into the router or remove the widget.
  pressed_ = dragged_ = nullptr;
  s->PointerUp(Input::pointerPosition, false);
}

void PointerRouter::Handle(Scene& scene, const PointerEvent& e) {
  switch (e.type) {
    case PointerEvent::Type::Down: {
      lastPress_ = Time::unscaledTime;
      if (pressed_) {  // a release we never saw
        Selectable* s = pressed_;
        pressed_ = dragged_ = nullptr;
        // Passing false for `inside` ends the old press with its release but no click.
        s->PointerUp(e.pos, false);
      }
      Selectable* s = SelectableAt(scene, e.pos);
      if (!s) {
        if (Selectable* off = ReachableAt(scene, e.pos)) {
          // A button that takes no presses still lets the player hear that the press landed,
          // and a list still scrolls when dragged from one of its locked entries.
          if (auto* b = dynamic_cast<Button*>(off)) Fire(b->onAnyPress, b->gameObject);
          s = EnclosingScroll(off);
        }
      }
      // A press on the field being edited keeps the edit open.
      if (focused_ && focused_ != s) {
        InputField* f = focused_;
        focused_ = nullptr;
        f->Submit();  // a press elsewhere ends the edit
      }
      if (!s) return;
      pressed_ = dragged_ = s;
      pressPos_ = e.pos;
      s->PointerDown(e.pos);
      return;
    }
    case PointerEvent::Type::Move: {
      // A widget hidden or disabled during the drag gets no moves, but remains pressed until the
      // release.
      if (!dragged_ || !dragged_->isActiveAndEnabled()) return;
      Vec2 d = e.pos - pressPos_;
      if (dragged_ == pressed_ && HandsDragOn(pressed_) && std::hypot(d.x, d.y) > kDragThreshold) {
        if (ScrollRect* sr = EnclosingScroll(pressed_)) {
          // The list scrolls instead; the press ends without a click.
          Selectable* s = pressed_;
          pressed_ = dragged_ = sr;
          s->PointerUp(e.pos, false);
          // Begins at the original press point, so the drag below also scrolls the distance spent
          // crossing the threshold.
          sr->PointerDown(pressPos_);
        }
      }
      // Tested again because the release listeners above may have led to Forget.
      if (dragged_) dragged_->PointerDrag(e.pos);
      return;
    }
    case PointerEvent::Type::Up: {
      Selectable* s = pressed_;
      pressed_ = dragged_ = nullptr;
      if (!s) return;
      // The release has to land on the same widget with no panel over it. A locked widget still
      // counts here; the widget itself decides whether to click.
      bool inside = ReachableAt(scene, e.pos) == s;
      s->PointerUp(e.pos, inside);
      if (auto* f = dynamic_cast<InputField*>(s); f && f->focused()) focused_ = f;
      return;
    }
    case PointerEvent::Type::Wheel: {
      Selectable* s = ReachableAt(scene, e.pos);
      ScrollRect* sr = dynamic_cast<ScrollRect*>(s);
      if (s && !sr) sr = EnclosingScroll(s);
      // A positive notch moves the content down by 0.6, back towards its top.
      if (sr && Usable(sr)) sr->ScrollBy({0, -e.wheel * kWheelStep});
      return;
    }
  }
}

// A focused field takes every key, also those it does nothing with, so typing does not set off
// shortcuts.
bool PointerRouter::Key(Scene&, pf::Key k) {
  if (!focused_) return false;
  if (!Usable(focused_) || !focused_->focused()) {
    InputField* f = focused_;
    focused_ = nullptr;
    if (f->focused()) f->Submit();  // hidden or disabled while editing: the edit ends
    return false;
  }
  if (k == pf::Key::Backspace) focused_->Backspace();
  // Escape leaves the field with what was typed; the next one is the panel's.
  if (k == pf::Key::Enter || k == pf::Key::Escape) {
    InputField* f = focused_;
    focused_ = nullptr;
    f->Submit();
  }
  return true;
}

void PointerRouter::Text(Scene&, const std::string& utf8) {
  if (!focused_) return;
  if (!Usable(focused_) || !focused_->focused()) {
    InputField* f = focused_;
    focused_ = nullptr;
    if (f->focused()) f->Submit();
    return;
  }
  focused_->TypeText(utf8);
}

// Only drops the pointers, with no release or end of edit sent to a widget that is going away.
void PointerRouter::Forget(const GameObject* o) {
  if (InSubtree(pressed_, o)) pressed_ = nullptr;
  if (InSubtree(dragged_, o)) dragged_ = nullptr;
  if (InSubtree(focused_, o)) focused_ = nullptr;
}

// Prefers the Selectable's target, then falls back to a Graphic on the object itself.
std::optional<Vec2> WidgetCentre(const GameObject& o) {
  if (auto* s = o.GetComponent<Selectable>())
    if (Graphic* g = s->Target()) return g->WorldRect().center;
  if (auto* g = o.GetComponent<Graphic>()) return g->WorldRect().center;
  return std::nullopt;
}

}  // namespace pf
