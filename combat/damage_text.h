#pragma once
// One floating damage number: rises, fades and hides itself after falseTime.
#include <array>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class DamageText : public pf::Component {
 public:
  float moveSpeed = 0;   // world units per second
  float alphaSpeed = 0;  // per second
  float falseTime = 0;   // seconds
  pf::TextMesh* numberText = nullptr;
  pf::Color alpha;
  std::array<pf::Color, 2> ColorList{};  // [0] normal hit, [1] critical or double critical

  void FalseTextObject();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace clockout
