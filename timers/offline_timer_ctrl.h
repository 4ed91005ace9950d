#pragma once
// Gold earned while away. At start, when at least MaxTime seconds have passed since the last
// grant, the panel (the first child) opens and is filled a moment later, once the gear and the
// buildings have loaded their bonuses: the gold of OfflineReward kills of the current normal enemy
// with the shield and building gold bonuses. The player takes it, or watches a rewarded ad and
// takes it AdsMultiply times on the second panel (the second child).
//
// Where the clock or the store cannot be trusted:
// - a missing stored time (a first start) stamps now and pays nothing;
// - an unreadable one, or a clock set back before it, restarts the absence at now and pays nothing;
// - the take controls do nothing until the amounts exist, and each offer pays once: a late or a
//   second ad report after a payout pays nothing;
// - a payout and its new stamp are one change of the store.
#include <array>
#include <chrono>
#include <string>

#include "platform/big_number.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/widgets.h"
#include "progression/statistics.h"

namespace clockout {

class RefillTimer;

class OfflineTimerCtrl : public pf::Component {
 public:
  static inline OfflineTimerCtrl* instance = nullptr;

  std::string key;       // the save prefix
  float MaxTime = 0;     // seconds since the last grant that open the panel (scene)
  int AdsMultiply = 2;   // the ad's multiplier (scene)
  pf::TimePoint startTime{};
  std::string startTimestr;
  pf::Text* AdsMultiplyText = nullptr;  // "x" + AdsMultiply
  pf::Text* offText_0 = nullptr;        // "kill: " + gold of one kill + " x " + kills
  pf::Text* offText_1 = nullptr;        // the plain amount
  pf::Text* offText_2 = nullptr;        // the multiplied amount beside the ad offer
  pf::Text* offText_3 = nullptr;        // the multiplied amount on the panel after the ad
  std::chrono::microseconds ts{0};      // time since the last grant, measured at start
  pf::BigNumber goldBig;                // the gold of one kill
  pf::BigNumber BigB;                   // the plain amount
  pf::BigNumber BigC;                   // the multiplied amount
  // Scene values: the wait before the panel is filled, and the payout's drop.
  float fillDelay = 2.0f;
  int payTokens = 30;
  float paySpread = 1.0f;
  // What the wall-clock timers refilled meanwhile, shown under the gold: the dice, the roulette
  // keys and the free draws, with the words of the player's language (scene).
  pf::Text* refillText = nullptr;
  RefillTimer* diceTimer = nullptr;
  RefillTimer* keyTimer = nullptr;
  std::array<RefillTimer*, 2> drawTimers{};
  std::string refillTitle, diceWord, keyWord, drawWord;
  // "Away for 5 h 12 min": the absence that ended with this start ("{}" the duration).
  pf::Text* awayText = nullptr;
  std::string awayFormat = "Away for {}";
  DurationWords awayWords;
  // The absence in seconds: from the last moment seen running where the statistics know it,
  // else the time since the last grant.
  double AwaySeconds() const;
  // "dice +3, roulette keys +1" (the refilled kinds only), "" when nothing was.
  std::string RefillSummary() const;
  // The take and ad controls: not pressable until the amounts exist.
  pf::Button* takeButton = nullptr;
  pf::Button* adsButton = nullptr;

  std::string TimerKey() const { return key + "OfflineTimerStr"; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Measures the time since the last grant and opens the panel when it is long enough.
  void RefilKey();
  // Stamps now as the last grant.
  void DayCheck();
  // Reads the stored stamp; false when it is missing or unreadable.
  bool Time_Load();
  // The take control: pays the plain amount and closes.
  void OffPanel_Off();
  // Kind 4 of the ad dispatch, after the ad was watched: the multiplied panel.
  void AdsRewardPanel_On();
  // The multiplied panel's take control: pays the multiplied amount and closes.
  void AdsRewardPanel_Off();
  // The ad control: asks for a rewarded ad of the offline kind.
  void OnClick_AdsButton();
  void NormalEnemyGetGold();

  enum class State { Closed, Filling, Offer, Multiplied };
  State state() const { return state_; }
  int payouts() const { return payouts_; }
  int multipliedPayouts() const { return multiplied_; }
  const pf::BigNumber& goldPaid() const { return paid_; }

 private:
  void OfflineKeyCount();
  pf::Routine OfflineKeyCount_Delay();
  void Fill();
  void Pay(const pf::BigNumber& amount);
  pf::GameObject* Panel(size_t i) const;
  void SetControls(bool on);

  State state_ = State::Closed;
  int payouts_ = 0;
  int multiplied_ = 0;
  pf::BigNumber paid_{0};
};

}  // namespace clockout
