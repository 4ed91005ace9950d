#pragma once
// One reward of the level pass: a row's entry on the first track (LvPassInfo) or on the second
// (BuyLvPassInfo). Locked below the row's level, claimable from it, claimed once and for good.
#include <string>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

// What the entries of both tracks share.
class LvPassEntry : public pf::Component {
 public:
  std::string name;  // the entry's part of its save key, different for every entry
  int level = 0;     // the player level the row needs
  int rewardCount = 0;  // gems
  pf::Text* RewardText = nullptr;
  pf::Button* rewardBtn = nullptr;
  pf::GameObject* ClearBtn = nullptr;  // the cover over a claimed reward
  bool isPurchased = false;

  // Locked, claimable (shows the controller's mark) or claimed.
  void UpdateUI();

 protected:
  // Claims once: marks, refreshes, stores, then pays from the claim button.
  void Claim();
  virtual void Load() = 0;
  virtual void Save() = 0;
};

class LvPassInfo : public LvPassEntry {
 public:
  pf::Text* levelText = nullptr;  // the row's level; shown once per row, on this track

  void LvPassInfoStart();
  void PurchaseItem_Free();
  void Start() override;

 protected:
  void Load() override;
  void Save() override;
};

class BuyLvPassInfo : public LvPassEntry {
 public:
  void LvPassInfoStart();
  void PurchaseItem_Buy();
  void Start() override;

 protected:
  void Load() override;
  void Save() override;
};

}  // namespace clockout
