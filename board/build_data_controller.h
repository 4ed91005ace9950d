#pragma once
// The six buildings, one per brick kind, and the controller that holds their bonuses, saves and
// loads them and owns the building and album panels. A building's level raises one bonus: gold,
// attack, attack speed, the dice cap, the boss time or the offline earnings.
#include <array>
#include <string>
#include <vector>

#include "board/brick.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/widgets.h"

namespace clockout {

class Buildinfo;

class BuildDataController : public pf::Component {
 public:
  static inline BuildDataController* instance = nullptr;

  std::string key;
  std::array<pf::Text*, 6> brickCountText{};
  std::vector<int> levelMaxCount;  // element n: bricks from level n to n + 1 (scene)
  std::array<Buildinfo*, 6> buildinfo{};
  pf::GameObject* BuildPanel = nullptr;
  pf::GameObject* AlbumPanel = nullptr;
  float startDelay = 1.0f;  // the panel shown at start closes after this (scene)
  int buildGold = 0;        // + % gold of every kill and of offline earnings
  int buildAtk = 0;         // + % attack in the damage formula
  int buildSpeed = 0;       // attack-speed factor 1 + 0.01 × buildSpeed
  int buildDiceMax = 0;     // the dice cap
  int buildBossTime = 0;    // extra boss seconds
  int buildOffline = 0;     // extra offline kills' worth

  void LoadBuildButton(Buildinfo* b);
  void SaveBuildButton(Buildinfo* b);
  void OnClickBuildPanel_Open();
  void OnClickBuildPanel_Close();
  void OnClickAlbumPanel_Open();
  void OnClickAlbumPanel_Close();
  void Start_Delay();
  // Levels of all six buildings together (the HUD's total).
  int TotalLevels() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowCounts();  // the brick counts that changed
  std::array<int, 6> shownCounts_{-1, -1, -1, -1, -1, -1};
};

class Buildinfo : public pf::Component {
 public:
  BrickType brickType = BrickType::Brick_A;
  std::string titleString;
  std::string SaveName;
  int current = 0;
  int MaxCount = 0;
  int level = 0;
  int maxlevel = 0;
  pf::Text* titleText = nullptr;
  pf::Text* albumText = nullptr;
  pf::Text* MaxCountText = nullptr;
  std::array<pf::Color, 2> btnColorList{};
  std::array<pf::Color, 2> albumColorList{};
  pf::Button* upgradeBtn = nullptr;
  pf::GameObject* upgradeClear = nullptr;
  pf::Image* brickimage = nullptr;
  // One picture per level 0 … maxlevel: the top level shows its own, element maxlevel.
  std::vector<pf::Image*> imageList;
  // One entry per level reached, 1 … maxlevel: entry i is level i + 1 and shows its picture.
  std::vector<pf::Image*> albumList;
  std::vector<int> buildtable;  // element n: what reaching level n + 1 adds
  int total = 0;
  bool loaded = false;  // set by LoadBuildButton, so a later start does not read over new bricks

  void PurchaseUpgrade();
  // A press on the raise control while it takes none: too few bricks says so.
  void OnPressLocked();
  void current_Save();
  void UpdateUI();
  void UpdateUpgrade();
  void AlbumList_Update();
  // What the levels reached add up to (the bonus the building gives).
  int ReachedBonus() const;

  // "Build/Build_A" + level and "Brick/Brick_0" for kind A, and so on.
  std::string PicturePath(int lv) const;
  std::string BrickPath() const;
  // Whether the picture, album and level lists fit maxlevel; the reason otherwise.
  std::string CheckLists(size_t levelCosts) const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;  // the panel shows: its counts follow the bricks again
};

}  // namespace clockout
