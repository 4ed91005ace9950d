#pragma once
// The player level: one step of experience per kill, a level-up when the need is reached, the
// need growing by a third at each level. The level bar shows the progress in whole percent and
// the level-up panel offers its gem rewards at every level-up.
#include <functional>
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class MyLevelCtrl : public pf::Component {
 public:
  static inline MyLevelCtrl* instance = nullptr;

  // Gems of the panel's plain reward and of its bigger one; each flies that many tokens.
  static constexpr int kOkReward = 3;
  static constexpr int kReOkReward = 15;

  pf::Slider* slider = nullptr;  // 0 to 100
  int level = 1;
  pf::BigNumber addcurrent;  // experience of one kill
  pf::BigNumber current;     // collected within the present level
  pf::BigNumber max;         // needed to leave the present level
  int startaddcurrent = 0;
  int startMax = 1000;
  int maxLevel = 10000;  // the last level; experience past its need is not counted. Scene value.
  std::string myname;
  pf::Text* levelText = nullptr;
  pf::Text* expText = nullptr;
  pf::Text* LevelUpText = nullptr;
  pf::GameObject* LevelUpPanel = nullptr;
  pf::BigNumber Bigvalue;      // progress in whole percent, as last shown
  // Level-ups whose reward is not taken yet, stored with the level: the panel offers them one
  // by one, oldest first, whenever the fight is bare.
  int rewardsWaiting = 0;
  // Under the panel's prompt while more than one reward waits: how many follow this one.
  pf::Text* moreWaitingText = nullptr;
  std::function<std::string(int more)> moreWaitingCaption;
  std::string Bigvaluestring;

  // The experience of one kill; levels up at most once, dropping what is beyond the need.
  void PurchaseExp();
  // Every later kill is worth a quarter more (truncating). Stored with the next kill.
  void addcurentUpgrade();
  // The level-up growth: the new level starts at 0 and needs a third more.
  void UpdateUpgrade();
  // The growth of the need at one level-up (a third more, truncating), and the need of `level`:
  // that growth applied level − 1 times to startMax. Loading rebuilds the need with it.
  static pf::BigNumber NextNeed(const pf::BigNumber& need);
  static pf::BigNumber NeedAt(int startMax, int level);
  // The growth of the experience per kill at one stage rise (a quarter more, truncating), and
  // the experience per kill at `stage`: that growth applied stage − 1 times to startaddcurrent.
  static pf::BigNumber NextExp(const pf::BigNumber& perKill);
  static pf::BigNumber ExpAt(int startaddcurrent, int stage);
  void UpdateUI();

  // The level-up panel's buttons.
  void LvUpReward_OkBtn();
  void LvUpReward_AdsBtn();
  void LvUpReward_ReOkBtn();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LvupPopup();
  void ShowWaitingLevel();
  void PayGems(int gems);
  void Save();
};

}  // namespace clockout
