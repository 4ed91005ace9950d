#pragma once
// What the backends draw: one flat list per frame, built from the scene in draw order.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"

namespace pf {

class Scene;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };

struct DrawCmd {
  enum class Kind { Quad, Text } kind = Kind::Quad;
  const Sprite* sprite = nullptr;  // null: a solid quad in `color`
  Vec2 center;                     // world units
  Vec2 size;                       // world units, scale applied
  float rotation = 0;              // degrees about z, counter-clockwise
  Color color;
  bool flipX = false;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  std::string text;
  int fontSize = 32;   // canvas pixels
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  bool outline = false;
  bool clip = false;
  Rect clipRect;
};

// Named sorting layers in back-to-front order, set by the scene builder.
struct SortingLayers {
  static void Set(std::vector<std::string> names);
  static int Index(const std::string& name);  // unknown names sort as 0
  static const std::vector<std::string>& Names();
};

// World renderers and canvases sorted by (layer, order, creation); a canvas draws its widgets in
// hierarchy order. Inactive objects and disabled components draw nothing.
void BuildDrawList(const Scene& scene, std::vector<DrawCmd>& out);

// The smallest font size (canvas pixels) of any text in the scene, shown or hidden; 0 without text.
int SmallestTextSize(const Scene& scene);

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(const std::vector<DrawCmd>& cmds) = 0;
};

}  // namespace pf
