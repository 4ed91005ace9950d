#pragma once
// The gear and gacha part of the Play_01 scene: the four table loaders, the gear screen, the draw
// screen with its result view and odds panel, the bottom menu and the prologue. Each screen has
// its own builder file and its own table in scenes/Play_01.toml:
//   play_01_tables.cpp       [tables]
//   play_01_gear.cpp         [gear]
//   play_01_pick.cpp         [pick], [pick.result], [pick.odds]
//   play_01_bottom_menu.cpp  [bottommenu]
//   play_01_prologue.cpp     [prologue]
#include <array>
#include <string>
#include <vector>

#include "platform/modal.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/play_01_shell.h"
#include "scenes/scene_values.h"

namespace clockout {

class BuildTableLoad;
class GachaTableInput;
class GachaTableLoad;
class GearCommonCtrl;
class GearDataController;
class MarkManager;
class PickCollectionCtrl;
class PickAdsTimer;
class PickLevelCtrl;
class PrologueCtrl;
class QuestTableLoad;
class RandomSelect;
class SHCollectionCtrl;
class SearchWarriorCtrl;
class WPCollectionCtrl;
class WeaponTableLoad;

struct GearObjects {
  // Loaders.
  WeaponTableLoad* weaponTable = nullptr;
  GachaTableLoad* gachaTable = nullptr;
  BuildTableLoad* buildTable = nullptr;
  QuestTableLoad* questTable = nullptr;
  // Gear screen.
  pf::GameObject* canvas = nullptr;  // the screens' canvas, over the HUD
  GearDataController* gearData = nullptr;
  GearCommonCtrl* gearCommon = nullptr;
  MarkManager* marks = nullptr;
  WPCollectionCtrl* weapons = nullptr;
  SHCollectionCtrl* shields = nullptr;
  // Draw screen.
  PickCollectionCtrl* pick = nullptr;
  RandomSelect* randomSelect = nullptr;
  PickLevelCtrl* pickLevelWP = nullptr;
  PickLevelCtrl* pickLevelSH = nullptr;
  GachaTableInput* odds = nullptr;
  // The free ten-draw timers, built with the refill timers; the draw screen gives them controls.
  PickAdsTimer* freeDrawWP = nullptr;
  PickAdsTimer* freeDrawSH = nullptr;
  PrologueCtrl* prologue = nullptr;
  // Labels the language component fills.
  std::array<pf::Text*, 4> gearText{};
  std::array<pf::Text*, 17> pickText{};
  std::array<pf::Text*, 3> pickLvText{};
  std::array<pf::Text*, 2> pickScrollText{};
  std::array<pf::Text*, 4> bottomBtnText{};
  std::array<pf::Text*, 4> prologueText{};
  pf::Text* optionText = nullptr;
  // The screens the bottom menu switches between take its presses with their own.
  pf::Modal* gearModal = nullptr;
  pf::Modal* pickModal = nullptr;
  std::vector<pf::Modal*> menuScreens;
  pf::GameObject* bottomMenu = nullptr;  // the row of the menu's buttons
  // Save names of the gear items and gacha levels (checked unique).
  std::vector<std::string> saveNames;
};

// Whether the captions the language table does not carry are Korean (decided as Language_Ctrl will).
bool KoreanCaptions(const SceneValues& v);

void BuildTables(pf::Scene& s, const SceneValues& v, GearObjects& out);
void BuildGearScreen(pf::Scene& s, const SceneValues& v, SearchWarriorCtrl* warrior, GearObjects& out);
void BuildPickScreen(pf::Scene& s, const SceneValues& v, GearObjects& out);
void BuildBottomMenu(pf::Scene& s, const SceneValues& v, GearObjects& out);
void BuildPrologue(pf::Scene& s, const SceneValues& v, const ShellObjects& shell, GearObjects& out);
// Every save name of the scene's stored objects is used once: throws SceneValueError naming a
// name given twice.
void CheckSaveNamesUnique(const SceneValues& v, const std::vector<std::string>& names);

}  // namespace clockout
