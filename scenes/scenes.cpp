#include "scenes/scenes.h"

#include <fmt/format.h>

#include "platform/time.h"
#include "scenes/demo_scene.h"

namespace clockout {

void RegisterScenes(pf::Engine& engine, const GameOptions& /*options*/) {
  engine.RegisterScene("Demo", BuildDemoScene);
}

std::string StartScene(const pf::Engine& engine) {
  return engine.HasScene("Play_01") ? "Play_01" : "Demo";
}

std::string Summary(const pf::Engine& engine) {
  return fmt::format("scene: {}\ngame seconds: {:.2f}\nframes: {}\n",
                     engine.hasScene() ? engine.scene().name() : "-", pf::Time::time, pf::Time::frameCount);
}

}  // namespace clockout
