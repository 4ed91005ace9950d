#pragma once
// The roulette wheel: picks a slot by weight, turns the arrow two turns and more with a smooth
// slow-down onto it, and offers the slot's prize until it is collected. The prize of a spin is
// stored with the key that paid for it, so a spin cut short by a kill or a reload is still owed.
#include <functional>
#include <string>
#include <vector>

#include "core/save_key.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/widgets.h"
#include "timers/probability_controller.h"

namespace clockout {

class DailyBonusController : public pf::Component {
 public:
  std::vector<BonusItem> BonusItems;  // the slots (scene); re-sorted at every spin
  pf::GameObject* Arrow = nullptr;    // turns about z
  pf::GameObject* Pointer = nullptr;  // hidden while the arrow turns
  pf::GameObject* RouleRewardButton = nullptr;
  pf::GameObject* SpineButton = nullptr;   // the free spin
  pf::GameObject* AdsButton = nullptr;     // the ad spin
  pf::GameObject* BackButton = nullptr;    // not interactable while a spin or its prize is pending
  pf::GameObject* NoSpinNotice = nullptr;  // shown while no spin is left in this period
  pf::Text* RouleRewardText = nullptr;
  float TestFloat = 0;  // the angle of the last chosen slot
  float speed = 10;     // the slowest turn, degrees per second (scene)
  int fullTurns = 2;    // whole turns before the slot (scene)
  std::string key;

  const pf::StoreKey& PrizeKey() const { return prizeKey_.Of(key); }
  const pf::StoreKey& AngleKey() const { return angleKey_.Of(key); }
  // Gems won by a spin and not yet collected (0: none).
  int PendingPrize() const;
  bool spinning() const { return Buttonbool; }
  // A spin runs or its prize waits: no other spin may start.
  bool Busy() const { return Buttonbool || PendingPrize() > 0; }
  bool slotsValid() const { return slotsValid_; }

  // Picks a slot, stores its prize (inside the caller's store group) and starts the turn.
  // False, with nothing changed, while busy or with an unusable wheel.
  bool ChoiceRandom();
  void RouletteReward_Ok();
  void ButtonOpenCheck();
  void ButtonOff();

  void Awake() override;
  void Start() override;

 private:
  pf::Routine RotateToAngle(pf::Vec3 rotateAxis, float currentAngle, float targetAngleValue, float speed,
                            std::function<void()> endFired);
  void RouletteReward();
  void SetBackInteractable(bool on);
  bool Buttonbool = false;
  bool slotsValid_ = false;
  SaveKey prizeKey_{"RoulePrize"}, angleKey_{"RoulePrizeAngle"};
};

// Ticks the arrow each time it passes a slot edge (an object tagged "rouletteColl").
class ArrowAniCtrl : public pf::Component {
 public:
  void OnTriggerEnter2D(pf::Collider& other) override;
  int ticks() const { return ticks_; }

 private:
  int ticks_ = 0;
};

}  // namespace clockout
