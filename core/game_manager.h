#pragma once
// The game shell: keeps the screen on, switches the buffs on at start, shows the loading cover,
// toggles panels, answers the back key with the exit prompt and tells the go-home timer about
// pauses and resumes.
#include <array>
#include <string>

#include "platform/object.h"

namespace clockout {

class BuffCoolTimer;
class GoHomeTimerCtrl;

class GameManager : public pf::Component {
 public:
  static inline GameManager* instance = nullptr;

  std::string key;
  pf::GameObject* LoadingPanel = nullptr;
  pf::GameObject* OptionPanel = nullptr;
  pf::GameObject* ReviewPanel = nullptr;
  pf::GameObject* ExitPanel = nullptr;
  std::array<BuffCoolTimer*, 3> buffCoolTimer{};  // attack, gold, speed
  GoHomeTimerCtrl* goHomeTimerCtrl = nullptr;
  bool isPaused = false;
  std::string reviewUrl;  // the store page, a scene setting

  void PanelOnOff(pf::GameObject* panel);
  void ExitPanel_Yes();
  void ReviewLinkurl();
  void ResetScene();
  void ResetData();
  void StartBuffs();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
};

}  // namespace clockout
