#pragma once
// The roulette's keys and window. In each period the first spin is free; after it, spins are had
// by watching an ad, up to AdsMaxcount spins per period, the free one included. When a period
// passes the key count becomes 1 and the period's spin count 0.
#include "timers/refill_timer.h"

namespace clockout {

class DailyBonusController;

class RouleTimer_Ctrl : public RefillTimer {
 public:
  static inline RouleTimer_Ctrl* instance = nullptr;

  pf::Text* bar_0Text = nullptr;    // the ad-spin panel's message
  pf::Text* AdsCountStr = nullptr;  // "spins used/AdsMaxcount"
  int Maxcount = 1;                 // key cap (scene)
  int AdsMaxcount = 3;              // spins per period (scene)
  pf::GameObject* AdsRoulePanel = nullptr;
  pf::GameObject* RouleWindow = nullptr;
  pf::GameObject* Timerbar = nullptr;    // the countdown on the main-screen button
  pf::GameObject* ButtonGlow = nullptr;  // on the main-screen button while the keys are full
  DailyBonusController* dailyBonusController = nullptr;

  int Keycount() const override;
  void SetKeycount(int v) override;
  int Adscount() const;
  void SetAdscount(int v);
  int Cap() const override { return Maxcount; }
  const pf::StoreKey& CountKey() const override { return countKey_.Of(key); }
  const pf::StoreKey& AdsKey() const { return adsKey_.Of(key); }
  const pf::StoreKey& TimerKey() const override { return timerKey_.Of(key); }
  // 1 while a watched ad's spin waits to be taken.
  const pf::StoreKey& AdSpinKey() const { return adSpinKey_.Of(key); }

  void OnClick_RouleWindowOn();
  void RouleWindowOff();
  // Spends a spin and starts it: type 0 the free spin (the period starts now), 1 an ad spin.
  // False, with nothing spent, when no spin is left or the wheel is busy.
  bool KeyUse(int type);
  // An ad of the roulette's kind was watched: the panel that gives the spin.
  void AdsVideoing();
  void RewardVideo_Key();
  void AdsRoulePanel_Off();
  // Whether an ad spin may be asked for now.
  bool AdSpinOpen() const;
  // The ad-spin button: a rewarded ad of the roulette's kind, when an ad spin is open.
  void OnClick_AdsButton();
  // A spin could be made or collected now (free, after an ad, or a prize waiting).
  bool SpinWaiting() const;
  int spins() const { return spins_; }
  int adSpins() const { return adSpins_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  int Credited(int, int) const override { return 1; }
  void AfterCredit() override;
  void FullLook() override;
  void CountingLook() override;
  void OnDayCheck() override;
  void OnCountdownEnd() override;

 private:
  SaveKey countKey_{"RouleKey"}, adsKey_{"RouleAds"}, timerKey_{"RouleKeyTimer"}, adSpinKey_{"RouleAdSpin"};
  void UpdateAdsCount();
  void FullLookWithoutCheck();
  bool adSpinGranted_ = false;  // the stored AdSpinKey, read at start
  int spins_ = 0;               // made in this run, for the summary
  int adSpins_ = 0;
};

}  // namespace clockout
