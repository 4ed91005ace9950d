/*
 * Declares the call that fills a given scene with the demo.
 */
#pragma once
#include "platform/scene.h"

namespace clockout {
void BuildDemoScene(pf::Scene& scene);
}
