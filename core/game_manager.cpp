/*
 * Ties app events to panels, buffs and the go-home timer through pointers that may be null, in
 * which case that step is skipped. Awake publishes the object in instance, and Start then turns
 * the buffs on and raises LoadingPanel. Pause and resume are paired through isPaused.
 */
#include "core/game_manager.h"

#include "board/shop_manager.h"
#include "combat/search_warrior_ctrl.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "timers/buff_cool_timer.h"
#include "timers/go_home_timer_ctrl.h"

namespace clockout {

void GameManager::Awake() {
  instance = this;
  key = pf::Engine::Get().app().productName;
  pf::Engine::Get().app().SetKeepAwake(true);
}

void GameManager::OnDestroy() {
  // Another manager may have taken instance in its own Awake, so only the current holder clears
  // it.
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  StartBuffs();
  if (LoadingPanel) LoadingPanel->SetActive(true);
}

void GameManager::StartBuffs() {
  if (SearchWarriorCtrl* warrior = SearchWarriorCtrl::instance) {
    warrior->atkbuffbool = true;
    warrior->goldbuffbool = true;
    warrior->speedbuffbool = true;
  }
  for (BuffCoolTimer* b : buffCoolTimer)
    if (b) b->BuffOn_Complete();
  if (ShopManager::instance && ShopManager::instance->Shopbar) ShopManager::instance->Shopbar->SetActive(false);
}

void GameManager::Update() {
  // A toggle, so a second press closes the prompt again.
  if (pf::Input::GetKeyDown(pf::Key::Escape)) PanelOnOff(ExitPanel);
}

void GameManager::PanelOnOff(pf::GameObject* panel) {
  if (panel) panel->SetActive(!panel->activeSelf());
}

void GameManager::ExitPanel_Yes() {
  if (ExitPanel) ExitPanel->SetActive(false);
  pf::Engine::Get().app().MoveToBackground();
}

void GameManager::ReviewLinkurl() {
  if (ReviewPanel) ReviewPanel->SetActive(false);
  // The panel is already closed here, so an empty address still dismisses it.
  if (reviewUrl.empty()) {
    pf::log::Warn("review: no store page address is set");
    return;
  }
  pf::Engine::Get().app().OpenURL(reviewUrl);
}

void GameManager::ResetScene() { pf::Engine::Get().LoadScene("Main_0"); }

// Bound to a button; erasing nothing is the settled behaviour for now.
void GameManager::ResetData() {}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) {
    isPaused = true;
    pf::log::Info("어플리케이션이 비활성화");
    // DayCheck runs on the way out, RefilKey on the way back, and a resume with no pause before it
    // does neither.
    if (goHomeTimerCtrl) goHomeTimerCtrl->DayCheck();
  } else if (isPaused) {
    isPaused = false;
    pf::log::Info("어플리케이션이 활성화 되었습니다.");
    if (goHomeTimerCtrl) goHomeTimerCtrl->RefilKey();
  }
}

}  // namespace clockout
