#pragma once
// Puts the world text label on this object into a sorting layer and order set in the scene, so it
// draws in front of (or behind) the sprites around it.
#include <string>

#include "platform/object.h"

namespace clockout {

class SortingLayerInMeshRenderer : public pf::Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  void Start() override;
};

}  // namespace clockout
