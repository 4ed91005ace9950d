#pragma once
// The buildings, the shop and the dice board of the Play_01 scene, each with its own builder
// file and table in scenes/Play_01.toml:
//   play_01_build.cpp  [build], [build.album]     the six buildings and the album
//   play_01_shop.cpp   [shop], [shop.gems]        both shop tabs and the brick tokens
//   play_01_board.cpp  [board], [[board.deck]]    the dice board and the brick deck
#include <array>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/play_01_gear.h"
#include "scenes/play_01_shell.h"
#include "scenes/play_01_timers.h"
#include "scenes/scene_values.h"

namespace clockout {

class AdMobManager;
class BuildDataController;
class DicePlayerCtrl;
class ShopManager;
class RouleTimer_Ctrl;

struct BoardObjects {
  BuildDataController* build = nullptr;
  ShopManager* shop = nullptr;
  DicePlayerCtrl* board = nullptr;
  std::array<pf::Text*, 2> buildText{};  // the building and album panels' titles
  std::vector<pf::Text*> shopText;       // the shop's two tab captions
};

// Fills the controller made early in BuildPlay01 (the fight reads its bonuses from creation).
void BuildBuildings(pf::Scene& s, const SceneValues& v, BuildDataController* build, const GearObjects& gear,
                    BoardObjects& out);
void BuildShop(pf::Scene& s, const SceneValues& v, const ShellObjects& shell, const GearObjects& gear,
               RouleTimer_Ctrl* roulette, BoardObjects& out);
void BuildBoard(pf::Scene& s, const SceneValues& v, const ShellObjects& shell, const TimerObjects& timers,
                AdMobManager* ads, BoardObjects& out);

}  // namespace clockout
