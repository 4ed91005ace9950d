#pragma once
// Sprites and text in the world; canvases of widgets (images, labels, buttons, sliders, input
// fields, scroll views). Widget sizes are world units like positions (100 px per unit).
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace pf {

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color;
  Vec2 size;  // zero: the sprite's own size
  bool flipX = false;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vec2 DrawSize() const;
};

// A text label in the world (damage numbers, floating amounts).
class TextMesh : public Component {
 public:
  std::string text;
  Color color;
  int fontSize = 32;
  TextAlign alignment = TextAlign::Center;
  bool outline = true;
  int sortingLayer = 0;
  int sortingOrder = 0;
};

// Root of a widget tree. Its widgets draw in hierarchy order; canvases sort with world renderers.
// A canvas under another draws inside it, unless it overrides the sorting: then it is sorted by its
// own layer and order like a canvas of its own (a panel raised over the others).
class Canvas : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool overrideSorting = false;
};

class Graphic : public Component {
 public:
  Color color;  // drawn under the state tint of a live Selectable targeting it
  Vec2 size{1, 1};  // world units, before scale
  bool raycastTarget = true;
  Rect WorldRect() const;  // centred on the object's world position, scaled
};

class Image : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 32;
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;
  bool outline = false;
};

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// Shared by the interactive widgets: the pointer reaches the nearest one above the hit graphic.
class Selectable : public Component {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // tinted by state; null: a Graphic on the same object
  ColorBlock colors;
  void SetInteractable(bool on) { interactable = on; }
  Graphic* Target() const;
  bool pressed() const { return pressed_; }
  // The tint of the state, laid over the target's colour where it is drawn: the colour itself
  // stays what the game set, and nothing is done per frame.
  Color StateTint() const { return !interactable ? colors.disabled : pressed_ ? colors.pressed : colors.normal; }

  // Pointer plumbing, called by the router.
  virtual void PointerDown(Vec2 p);
  virtual void PointerDrag(Vec2 p);
  virtual void PointerUp(Vec2 p, bool inside);

 protected:
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void()>> onPress;    // pointer down
  // Pointer down, interactable or not: feedback (a click sound) that a press was felt.
  std::vector<std::function<void()>> onAnyPress;
  std::vector<std::function<void()>> onRelease;  // pointer up, inside or not
  std::vector<std::function<void(Vec2)>> onDrag;
  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  // A click as the pointer makes it: press then release inside.
  void Click();

  void PointerDown(Vec2 p) override;
  void PointerDrag(Vec2 p) override;
  void PointerUp(Vec2 p, bool inside) override;
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Image* fillImage = nullptr;     // shown with fillAmount = normalised value
  GameObject* handle = nullptr;   // moved along the slider's width
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);               // notifies
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void Update() override;

  void PointerDown(Vec2 p) override;
  void PointerDrag(Vec2 p) override;

 private:
  void SetFromPointer(Vec2 p);
  float value_ = 0;
  // What the last frame showed.
  float shownMin_ = NAN, shownMax_ = NAN, shownValue_ = NAN, shownFill_ = NAN;
  const Image* shownFillImage_ = nullptr;
  bool shownWhole_ = false;
};

class InputField : public Selectable {
 public:
  std::string text;
  Text* textComponent = nullptr;
  Text* placeholder = nullptr;
  int characterLimit = 0;  // 0: none
  std::vector<std::function<void(const std::string&)>> onValueChanged;
  std::vector<std::function<void(const std::string&)>> onEndEdit;
  bool focused() const { return focused_; }
  void SetText(std::string t);
  // Keyboard, routed by the engine to the focused field.
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();
  void Update() override;
  void PointerUp(Vec2 p, bool inside) override;

 private:
  bool focused_ = false;
};

// Drags its content inside the viewport (the Graphic on its object); children outside are clipped.
class ScrollRect : public Selectable {
 public:
  GameObject* content = nullptr;
  bool vertical = true;
  bool horizontal = false;
  float contentHeight = 0;  // world units the content spans; limits the scroll
  float contentWidth = 0;
  void PointerDown(Vec2 p) override;
  void PointerDrag(Vec2 p) override;
  void ScrollBy(Vec2 d);

 private:
  Vec2 last_;
  Vec3 home_;
  bool homeSet_ = false;
};

// Centre of the widget a pointer would press on that object; nullopt when it has none.
std::optional<Vec2> WidgetCentre(const GameObject& o);

// Routes pointer events to the topmost raycast target's nearest Selectable. A raycast target
// without one (a panel backdrop) blocks the widgets below it.
class PointerRouter {
 public:
  void Handle(Scene& scene, const PointerEvent& e);
  // True when the focused text field took the key.
  bool Key(Scene& scene, pf::Key k);
  void Text(Scene& scene, const std::string& utf8);
  // The topmost raycast target under p (null when none), as a press would find it.
  GameObject* HitTest(const Scene& scene, Vec2 p) const;
  // The Selectable a press at p would reach, or null (also under an open panel that covers it).
  Selectable* SelectableAt(const Scene& scene, Vec2 p) const;
  Selectable* ReachableAt(const Scene& scene, Vec2 p) const;  // interactable or not
  void Forget(const GameObject* o);  // the object is going away
  // After the input of a frame: a press held on what a panel now covers is let go, without a click.
  void LetGoCovered(Scene& scene);
  float lastPress() const { return lastPress_; }  // unscaled time of the last press down
  // The text field taking the keyboard, or null (keyboard shortcuts stay out of its way).
  const InputField* focusedField() const { return focused_ && focused_->focused() ? focused_ : nullptr; }

 private:
  Selectable* pressed_ = nullptr;  // receives the release
  Selectable* dragged_ = nullptr;  // receives the moves (an enclosing scroll view once it scrolls)
  Vec2 pressPos_;
  InputField* focused_ = nullptr;
  float lastPress_ = -1e9f;
};

}  // namespace pf
