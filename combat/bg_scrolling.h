#pragma once
// One scrolling background layer of screen-wide tiles side by side; a tile that leaves on the left
// jumps to the right end.
#include <vector>

#include "platform/object.h"

namespace clockout {

class BgScrolling : public pf::Component {
 public:
  float speed = 0;  // world units per second
  std::vector<pf::GameObject*> backgrounds;
  bool movebool = false;
  float leftPosX = 0;
  float rightPosX = 0;
  float xScreenHalfSize = 0;
  float yScreenHalfSize = 0;

  // Scroll for 0.1 s.
  void MoveTruePlay();

  void Start() override;
  void Update() override;

 private:
  pf::Routine MoveTruePlay_Delay();
};

}  // namespace clockout
