#pragma once
// The game shell's part of the Play_01 scene: the HUD canvas with the two currency counters, the
// loading cover, the exit and review prompts, the reward-drop tokens and labels, and the manager
// objects (wallet, number formatter, drops, shell, HUD, player data, go-home timer, quests, shop
// bar holder, buff buttons). The Play_01 builder calls BuildShell first and hangs the fight on it.
#include <array>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/scene_values.h"

namespace clockout {

class BigIntegerCtrl_global;

class BuffCoolTimer;
class CoinsManager;
class CoinValueList;
class DataController;
class GameManager;
class GoHomeTimerCtrl;
class LoadingCooltimer;
class PlayerDataController;
class QuestManager;
class ShopManager;
class UIManager;

struct ShellObjects {
  // Widgets of the screen overlay: counters at the top, prompts above everything else.
  pf::GameObject* hudCanvas = nullptr;
  pf::GameObject* goldCounter = nullptr;  // gold icon + label; coin tokens fly here
  pf::GameObject* diaCounter = nullptr;   // gem icon + label; gem tokens fly here
  pf::Text* goldText = nullptr;
  pf::Text* diaText = nullptr;
  pf::Text* dicediaText = nullptr;     // gem count of the dice board screen (parked until it exists)
  pf::Text* totalBuildText = nullptr;  // "Total: n/36"

  pf::GameObject* loadingPanel = nullptr;
  pf::GameObject* exitPanel = nullptr;    // buttons "ExitYesButton", "ExitNoButton"
  pf::GameObject* reviewPanel = nullptr;  // buttons "ReviewYesButton", "ReviewNoButton"
  pf::GameObject* optionPanel = nullptr;
  pf::GameObject* optionButton = nullptr; // ≡ in the top bar; it opens the options over any screen
  pf::GameObject* buffRoot = nullptr;     // the three buff buttons (attack, gold, speed)

  // Fixed texts the language component fills (each holds an English placeholder until then).
  pf::Text* exitText = nullptr;     // the exit question
  pf::Text* reviewText = nullptr;   // the review question
  pf::Text* optionText = nullptr;   // the options panel's caption
  pf::Text* loadingText = nullptr;  // the notice on the loading cover
  pf::GameObject* krLogo = nullptr; // loading-cover logos, one per language (English shown)
  pf::GameObject* enLogo = nullptr;
  std::array<pf::Text*, 3> buffText{};  // the buff buttons' titles

  // Parents of the flying tokens and the "+amount" labels (world space, above the fight).
  pf::GameObject* coinRoot = nullptr;
  pf::GameObject* diaRoot = nullptr;
  pf::GameObject* labelRoot = nullptr;

  // The main camera (orthographic size read by the reward labels).
  pf::Camera* mainCamera = nullptr;

  // The shell's object: start point of reward tokens that have no place of their own.
  pf::GameObject* shellObject = nullptr;

  GameManager* gameManager = nullptr;
  UIManager* uiManager = nullptr;
  PlayerDataController* playerData = nullptr;
  DataController* dataController = nullptr;
  BigIntegerCtrl_global* bigInteger = nullptr;
  CoinsManager* coinsManager = nullptr;
  CoinValueList* coinValueList = nullptr;
  GoHomeTimerCtrl* goHomeTimer = nullptr;
  QuestManager* questManager = nullptr;
  ShopManager* shopManager = nullptr;
  LoadingCooltimer* loadingCooltimer = nullptr;
  std::array<BuffCoolTimer*, 3> buffCoolTimer{};
};

// Reads the [wallet], [coins], [shell], [hud] and [gohome] sections of the scene values.
// Throws SceneValueError naming a missing or mistyped value.
ShellObjects BuildShell(pf::Scene& s, const SceneValues& v);

}  // namespace clockout
