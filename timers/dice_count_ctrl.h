#pragma once
// The dice counter: dice come back one per period up to the cap, also while the game is closed.
// Dice won on the board go above the cap; only the dice building raises the cap.
#include <functional>

#include "timers/refill_timer.h"

namespace clockout {

class DiceCountCtrl : public RefillTimer {
 public:
  static inline DiceCountCtrl* instance = nullptr;

  std::string name = "dicecount";
  pf::GameObject* TimerRoot = nullptr;  // the countdown's frame, shown while refilling
  pf::Text* KeyText = nullptr;          // "3/5"
  pf::GameObject* mark = nullptr;       // shown while full
  int startCount = 5;                   // dice of a new game (scene)
  int defaultMaxcount = 5;              // the cap before any building raised it (scene)

  // The board's roll and the shop's brick tab, wired by the screens that own them.
  std::function<void()> startRoll;
  std::function<void()> openBrickShop;
  // What the dice building adds to the cap, asked before the first check so that time away
  // fills up to the cap the building gives, not to a stale stored one.
  std::function<int()> buildingBonus;

  int CapWith(int buildingAdds) const { return defaultMaxcount + buildingAdds; }

  int Keycount() const override;
  void SetKeycount(int v) override;
  int Maxcount() const;
  void SetMaxcount(int v);
  int Cap() const override { return Maxcount(); }
  const pf::StoreKey& CountKey() const override { return countKey_.Of(key, name); }
  const pf::StoreKey& MaxKey() const { return maxKey_.Of(key, name); }
  const pf::StoreKey& TimerKey() const override { return timerKey_.Of(key, name); }

  // Spends a die and starts a roll; with none, warns and opens the brick shop. False when refused.
  bool KeyUse();
  void AddKeyCount(int count);
  void AddMaxCount(int maxcount);
  void TimerDirectComplete();
  void UpdateCountLabel() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  int Credited(int count, int periods) const override { return count + periods; }
  SaveKey countKey_{"KEY_COUNT"}, maxKey_{"Maxcount_"}, timerKey_{"KEYTimer"};
  void FullLook() override;
  void CountingLook() override;
  void OnCountdownStep() override;
};

}  // namespace clockout
