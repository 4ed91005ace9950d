#pragma once
// A Play_01 made of the game shell alone, booted on the headless world: enough to drive the
// wallet, the drops, the HUD and the shell the way the real scene wires them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "scenes/play_01_shell.h"
#include "scenes/scene_values.h"

namespace clockout::shell_test {

class ShellSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::log::ClearHistory();
    w = std::make_unique<pf::headless::World>(Options());
    w->engine().RegisterScene("Play_01", [this](pf::Scene& s) {
      shell = BuildShell(s, SceneValues::Load(pf::Engine::Get().resources(), "Play_01"));
    });
    BeforeLoad();
    w->engine().LoadSceneNow("Play_01");
  }
  void TearDown() override { w.reset(); }
  virtual pf::headless::WorldOptions Options() { return {}; }
  virtual void BeforeLoad() {}

  pf::SaveStore& store() { return w->store(); }
  const std::string& prefix() { return w->app().productName; }

  std::unique_ptr<pf::headless::World> w;
  ShellObjects shell;
};

}  // namespace clockout::shell_test
