#include "upgrades/my_level_ctrl.h"

#include <charconv>

#include "core/coins_manager.h"
#include "core/data_controller.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "progression/level_pass_controller.h"

namespace clockout {

void MyLevelCtrl::Awake() { instance = this; }

void MyLevelCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MyLevelCtrl::Start() {
  if (DataController* wallet = DataController::Instance()) wallet->LoadMyLevel(this);
  UpdateUI();
  if (LevelPassController::instance) LevelPassController::instance->LvPassInfoReward_StartCheck();
  if (rewardsWaiting > 0) LvupPopup();
}

void MyLevelCtrl::Save() {
  if (DataController* wallet = DataController::Instance()) wallet->SaveMyLevel(this);
}

void MyLevelCtrl::PurchaseExp() {
  pf::SaveGroup step(pf::Engine::Get().store());
  if (level >= maxLevel) {
    // The last level: the bar fills and stays full, nothing overflows.
    if (current < max) current = current + addcurrent < max ? current + addcurrent : max;
    Save();
    UpdateUI();
    return;
  }
  if (current >= max) {
    // Only the kill after the need was reached levels up, so a kill raises one level at most.
    level += 1;
    UpdateUpgrade();
    rewardsWaiting += 1;
    Save();
    if (LevelPassController::instance) LevelPassController::instance->LvPassInfoReward_UpdateUICheck();
    LvupPopup();
    UpdateUI();
    return;
  }
  current += addcurrent;
  if (current >= max) {
    PurchaseExp();
    return;
  }
  Save();
  UpdateUI();
}

void MyLevelCtrl::UpdateUpgrade() {
  current = pf::BigNumber(0);
  max = NextNeed(max);
}

pf::BigNumber MyLevelCtrl::NextNeed(const pf::BigNumber& need) { return need + need / pf::BigNumber(3); }

pf::BigNumber MyLevelCtrl::NeedAt(int startMax, int level) {
  pf::BigNumber need(startMax);
  for (int i = 1; i < level; ++i) need = NextNeed(need);
  return need;
}

void MyLevelCtrl::addcurentUpgrade() { addcurrent = NextExp(addcurrent); }

pf::BigNumber MyLevelCtrl::NextExp(const pf::BigNumber& perKill) { return perKill + perKill / pf::BigNumber(4); }

pf::BigNumber MyLevelCtrl::ExpAt(int startaddcurrent, int stage) {
  pf::BigNumber perKill(startaddcurrent);
  for (int i = 1; i < stage; ++i) perKill = NextExp(perKill);
  return perKill;
}

void MyLevelCtrl::UpdateUI() {
  // At every kill: the texts and the percentage are written in the storage they already have.
  if (expText) {
    std::string& t = expText->text;
    t.clear();
    current.AppendDecimal(t);
    t += '/';
    max.AppendDecimal(t);
  }
  if (levelText) levelText->text = std::to_string(level);
  Bigvalue.SetPercentOf(current, max);
  Bigvaluestring.clear();
  Bigvalue.AppendDecimal(Bigvaluestring);
  if (!slider) return;
  slider->minValue = 0;
  slider->maxValue = 100;
  // Past the need (a stored value edited by hand) the figure has more digits than an int holds.
  long long pct = 0;
  auto res = std::from_chars(Bigvaluestring.data(), Bigvaluestring.data() + Bigvaluestring.size(), pct);
  if (res.ec != std::errc()) pct = 100;
  slider->SetValueWithoutNotify(static_cast<float>(pct < 0 ? 0 : pct > 100 ? 100 : pct));
}

// The panel asks to open; it waits for the fight to be bare (an open panel, a press under way).
void MyLevelCtrl::LvupPopup() {
  ShowWaitingLevel();
  if (LevelUpPanel && !LevelUpPanel->activeSelf()) scene().modals().Request(LevelUpPanel);
}

// The oldest level whose reward waits.
void MyLevelCtrl::ShowWaitingLevel() {
  if (LevelUpText) LevelUpText->text = "Level " + std::to_string(level - rewardsWaiting + 1);
  if (moreWaitingText) {
    const int more = rewardsWaiting - 1;
    moreWaitingText->gameObject->SetActive(more > 0);
    if (more > 0 && moreWaitingCaption) moreWaitingText->text = moreWaitingCaption(more);
  }
}

void MyLevelCtrl::PayGems(int gems) {
  if (rewardsWaiting <= 0) {  // a second press on a panel already paid
    if (LevelUpPanel) LevelUpPanel->SetActive(false);
    return;
  }
  {
    // The gems and the reward taken: one change.
    pf::SaveGroup take(pf::Engine::Get().store());
    if (CoinsManager* drops = CoinsManager::instance) {
      pf::GameObject* from = GameManager::instance ? GameManager::instance->gameObject : gameObject;
      drops->MissionCoinList_call("dia", gems, std::to_string(gems), from, 1.0f, GemSource::LevelUps);
    } else {
      pf::log::Warn("level-up reward: no reward drops in the scene; {} gems not paid", gems);
    }
    rewardsWaiting -= 1;
    Save();
  }
  // The next waiting level's reward follows on the same panel.
  if (rewardsWaiting > 0) ShowWaitingLevel();
  else if (LevelUpPanel) LevelUpPanel->SetActive(false);
}

void MyLevelCtrl::LvUpReward_OkBtn() { PayGems(kOkReward); }

void MyLevelCtrl::LvUpReward_ReOkBtn() { PayGems(kReOkReward); }

void MyLevelCtrl::LvUpReward_AdsBtn() { LvUpReward_ReOkBtn(); }

}  // namespace clockout
