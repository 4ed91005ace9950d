#pragma once
// The scene's main camera as the game sees it: an orthographic view centred on its object.
#include "platform/object.h"

namespace clockout {

class Camera : public pf::Component {
 public:
  float orthographicSize = 6.4f;  // half the view height in world units
  float aspect = 720.0f / 1280.0f;
};

}  // namespace clockout
