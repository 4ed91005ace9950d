#include "scenes/scenes.h"

#include <fmt/format.h>

#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/search_warrior_ctrl.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "scenes/demo_scene.h"
#include "scenes/main_0.h"
#include "scenes/play_01.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {

void RegisterScenes(pf::Engine& engine, const GameOptions& /*options*/) {
  engine.RegisterScene("Demo", BuildDemoScene);
  engine.RegisterScene("Play_01", BuildPlay01);
  engine.RegisterScene("Main_0", BuildMain0);
}

std::string StartScene(const pf::Engine& engine) {
  return engine.HasScene("Play_01") ? "Play_01" : "Demo";
}

std::string Summary(const pf::Engine& engine) {
  std::string out = fmt::format("scene: {}\ngame seconds: {:.2f}\nframes: {}\n",
                                engine.hasScene() ? engine.scene().name() : "-", pf::Time::time, pf::Time::frameCount);
  const std::string& prefix = engine.app().productName;
  if (auto* edc = EnemyDataController::instance; edc && edc->enemyButton)
    out += fmt::format("stage: {}\n", edc->enemyButton->level);
  if (engine.hasScene() && engine.scene().name() == "Play_01")
    out += fmt::format("gold: {}\n", engine.store().GetString("Gold" + prefix, "5000"));
  if (MyLevelCtrl::instance) out += fmt::format("level: {}\n", MyLevelCtrl::instance->level);
  if (SearchWarriorCtrl::instance) out += fmt::format("kills: {}\n", SearchWarriorCtrl::instance->kills());
  return out;
}

}  // namespace clockout
