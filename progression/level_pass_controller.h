#pragma once
// The level pass: rows of two gem rewards, one on each track, that open with the player level.
// The mark on the main screen tells that something can be claimed; opening the panel hides it.
#include <string>
#include <vector>

#include "platform/object.h"

namespace clockout {

class BuyLvPassInfo;
class LvPassInfo;
class MyLevelCtrl;

class LevelPassController : public pf::Component {
 public:
  static inline LevelPassController* instance = nullptr;

  pf::GameObject* LevelPassPanel = nullptr;
  pf::GameObject* Mark = nullptr;
  pf::GameObject* Passbar = nullptr;  // the second track's bar, shown from the first frame on
  std::vector<LvPassInfo*> lvPassInfo;
  std::vector<BuyLvPassInfo*> buyLvPassInfo;  // same order, at least as long as lvPassInfo
  MyLevelCtrl* myLevelCtrl = nullptr;

  // Loads and shows every row (after the player level has loaded).
  void LvPassInfoReward_StartCheck();
  void LevelPassStart();
  // Refreshes every row (at a level-up).
  void LvPassInfoReward_UpdateUICheck();
  // Opens `panel` (hiding the mark) or closes it.
  void LevelPassPanel_OnOff(pf::GameObject* panel);

  // name + prefix + "_isPurchased": 1 is claimed, anything else is not.
  void LoadLvPassInfo(LvPassInfo* info);
  void SaveLvPassInfo(LvPassInfo* info);
  void LoadBuyLvPassInfo(BuyLvPassInfo* info);
  void SaveBuyLvPassInfo(BuyLvPassInfo* info);

  // The player level the rows measure: 1 when there is none.
  int PlayerLevel() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::string key;  // the save prefix
  bool LoadClaimed(const std::string& name) const;
  void SaveClaimed(const std::string& name, bool claimed);
};

}  // namespace clockout
