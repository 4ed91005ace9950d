#include "scenes/bot.h"

#include <optional>

#include "core/data_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/widgets.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"

namespace clockout {

void Bot::Start() { StartCoroutine(Think()); }

pf::Routine Bot::Think() {
  for (;;) {
    co_await pf::WaitSeconds{thinkSeconds};
    Act();
  }
}

// One press per look, as a player's one finger: the most urgent thing first.
bool Bot::Act() {
  for (const std::string& name : confirmButtons)
    if (PressIfUsable(name)) return true;
  if (pf::Time::time >= nextPassCheck_ && ClaimPass()) return true;
  if ((devStep_ > 0 || pf::Time::time >= nextDevCheck_) && DevRound()) return true;
  if (PressIfUsable(bossButton)) return true;
  return BuyCheapestUpgrade();
}

bool Bot::PressObject(pf::GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  auto* sel = o->GetComponent<pf::Selectable>();
  if (!sel || !sel->interactable || !sel->isActiveAndEnabled()) return false;
  auto centre = pf::WidgetCentre(*o);
  if (!centre) return false;
  // Something on top (a panel, the loading cover) would take the press: a player would not tap.
  if (pf::Engine::Get().pointer().SelectableAt(scene(), *centre) != sel) return false;
  pf::Engine::Get().PushPointer({pf::PointerEvent::Type::Down, *centre});
  pf::Engine::Get().PushPointer({pf::PointerEvent::Type::Up, *centre});
  ++presses_;
  return true;
}

bool Bot::PressIfUsable(const std::string& name) { return !name.empty() && PressObject(scene().Find(name)); }

bool Bot::BuyCheapestUpgrade() {
  pf::BigNumber gold = DataController::Instance()->gold();
  pf::GameObject* best = nullptr;
  std::optional<pf::BigNumber> bestCost;
  auto consider = [&](pf::GameObject* o, const pf::BigNumber& cost, int level, int maxlevel, pf::GameObject* lock,
                      pf::Button* btn) {
    if (lock && lock->activeInHierarchy()) return;
    if (maxlevel > 0 && level >= maxlevel) return;
    if (cost > gold || (bestCost && !(cost < *bestCost))) return;
    bestCost = cost;
    best = btn ? btn->gameObject : o;
  };
  for (const std::string& name : upgradeButtons) {
    pf::GameObject* o = scene().Find(name);
    if (!o) continue;
    if (auto* a = o->GetComponentInChildren<AttackButton>())
      consider(o, a->currentCostBig, a->level, a->maxlevel, a->Lock, a->upgradeBtn);
    else if (auto* p = o->GetComponentInChildren<PercentButton>())
      consider(o, p->currentCostBig, p->level, p->maxlevel, p->Lock, p->upgradeBtn);
  }
  return best && PressObject(best);
}

bool Bot::ClaimPass() {
  pf::GameObject* open = scene().Find(passOpenButton);
  if (!open) return false;
  // Opened, every claimable row pressed one look at a time, then closed again.
  pf::GameObject* close = scene().Find(passCloseButton);
  if (!close) {
    return PressObject(open);
  }
  for (pf::GameObject* o : scene().Objects()) {
    for (const std::string& prefix : passClaimPrefixes)
      if (o->name.rfind(prefix, 0) == 0 && PressObject(o)) return true;
  }
  nextPassCheck_ = pf::Time::time + passCheckSeconds;
  return PressObject(close);
}

// Opens the developer panels, presses through them and closes them: one press per look.
bool Bot::DevRound() {
  if (devButtons.empty()) return false;
  if (devStep_ == 0 && !scene().Find(devButtons[0])) {
    nextDevCheck_ = pf::Time::time + devCheckSeconds;  // not a developer run (or not yet shown)
    return false;
  }
  if (!PressIfUsable(devButtons[devStep_])) {
    // Something covers the panels for long (a prompt): give the round up, the last press closes.
    if (devStep_ > 0 && ++devFails_ > 40) devStep_ = devButtons.size() - 1;
    return false;
  }
  devFails_ = 0;
  if (++devStep_ == devButtons.size()) {
    devStep_ = 0;
    ++devRounds_;
    nextDevCheck_ = pf::Time::time + devCheckSeconds;
  }
  return true;
}

void AddBot(pf::Scene& scene, const SceneValues& values) {
  const SceneValues b = values.Table("bot");
  auto* bot = scene.CreateObject("Bot")->AddComponent<Bot>();
  bot->thinkSeconds = b.Float("thinkSeconds");
  bot->passCheckSeconds = b.Float("passCheckSeconds");
  bot->confirmButtons = b.Strings("confirmButtons");
  bot->upgradeButtons = b.Strings("upgradeButtons");
  bot->bossButton = b.String("bossButton");
  bot->passOpenButton = b.String("passOpenButton");
  bot->passCloseButton = b.String("passCloseButton");
  bot->passClaimPrefixes = b.Strings("passClaimPrefixes");
  bot->devButtons = b.Strings("devButtons");
  bot->devCheckSeconds = b.Float("devCheckSeconds");
  pf::log::Info("bot playing");
}

}  // namespace clockout
