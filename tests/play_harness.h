#pragma once
// Boots the real "Play_01" scene in a headless World: in-memory store, fake clock, scripted
// random source. Helpers step game time, reach the scene's managers and read stored values.
#include <string>

#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/enemy_info.h"
#include "combat/enemy_list_ctrl.h"
#include "combat/search_warrior_ctrl.h"
#include "platform/big_number.h"
#include "platform/engine.h"
#include "platform/headless/world.h"
#include "scenes/scenes.h"

namespace clockout::testing {

class PlayHarness {
 public:
  // Most tests play a game whose story pages were read; `prologueRead` false starts a new player's.
  explicit PlayHarness(pf::headless::WorldOptions o = {}, bool prologueRead = true)
      : PlayHarness(o, GameOptions{}, prologueRead) {}
  PlayHarness(pf::headless::WorldOptions o, GameOptions game, bool prologueRead = true) : world_(o) {
    if (prologueRead) world_.store().SetInt("prologueClear_ClockOut", 1);
    RegisterScenes(world_.engine(), game);
    world_.engine().LoadSceneNow("Play_01");
  }

  pf::headless::World& world() { return world_; }
  pf::Scene& scene() { return world_.scene(); }
  pf::SaveStore& store() { return world_.store(); }
  pf::FakeRandom& random() { return world_.random(); }

  void Step(int frames = 1) { world_.Step(frames); }
  void StepSeconds(float s) { world_.StepSeconds(s); }
  // Starts the scene again on the same store, as a reload would.
  void Reload() { world_.engine().LoadSceneNow("Play_01"); }

  SearchWarriorCtrl& warrior() { return *SearchWarriorCtrl::instance; }
  EnemyListCtrl& pool() { return *EnemyListCtrl::instance; }
  EnemyButton& enemyLevel() { return *EnemyDataController::instance->enemyButton; }

  std::string Key(const std::string& literal) const { return literal + "ClockOut"; }
  pf::BigNumber StoredGold() {
    return pf::BigNumber::Parse(store().GetString(Key("Gold"), "5000")).value_or(pf::BigNumber(-1));
  }

  // The pooled enemies that are showing.
  int ActiveEnemies() {
    int n = 0;
    for (pf::GameObject* o : pool().objectList) n += o->activeSelf() ? 1 : 0;
    return n;
  }
  EnemyInfo* FirstActiveEnemy() {
    for (pf::GameObject* o : pool().objectList)
      if (o->activeSelf()) return o->GetComponent<EnemyInfo>();
    return nullptr;
  }
  // Steps until an enemy is the warrior's target (at most `seconds`); null if none came.
  EnemyInfo* StepUntilTarget(float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !warrior().target; ++i) Step();
    return warrior().target;
  }

 private:
  pf::headless::World world_;
};

}  // namespace clockout::testing
