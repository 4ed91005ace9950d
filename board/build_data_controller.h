#pragma once
// The buildings' bonuses as the rest of the game reads them. The buildings themselves fill them
// in when they start; until then every bonus is 0.
#include <string>

#include "platform/object.h"

namespace clockout {

class BuildDataController : public pf::Component {
 public:
  static inline BuildDataController* instance = nullptr;

  std::string key;
  pf::GameObject* BuildPanel = nullptr;
  pf::GameObject* AlbumPanel = nullptr;
  int buildGold = 0;      // + % gold of every kill and of offline earnings
  int buildAtk = 0;       // + % attack in the damage formula
  int buildSpeed = 0;     // attack-speed factor 1 + 0.01 × buildSpeed
  int buildDiceMax = 0;   // the dice cap
  int buildBossTime = 0;  // extra boss seconds
  int buildOffline = 0;   // extra offline kills' worth

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace clockout
