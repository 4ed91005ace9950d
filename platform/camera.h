#pragma once
// The scene's main camera: an orthographic view centred on its object. The backends draw the
// 720×1280 reference canvas, which a camera of size 6.4 at the origin sees exactly.
#include "platform/math.h"
#include "platform/object.h"

namespace pf {

class Camera : public Component {
 public:
  float orthographicSize = kCanvasHeight / kPixelsPerUnit / 2;  // half the view height in world units
  float aspect = kCanvasWidth / kCanvasHeight;
};

}  // namespace pf
