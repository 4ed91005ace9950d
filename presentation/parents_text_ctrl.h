#pragma once
// Holds the label inside a bar object so that other components can write it through the bar.
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class ParentsTextCtrl : public pf::Component {
 public:
  pf::Text* childText = nullptr;
};

}  // namespace clockout
