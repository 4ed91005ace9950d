#pragma once
#include <string>

#include "platform/scene.h"

namespace clockout {
// The scene tree as JSON: every object, shown or hidden, with name, active flag, world position,
// the text of its label if any, and its children.
std::string DumpSceneJson(const pf::Scene& scene);
}
