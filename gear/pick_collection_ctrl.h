#pragma once
// Gacha draws: batches of 10 or 35 bought with gems, result cards, and the upgrade-all buttons.
//
// A batch is paid, counted, rolled and awarded at once in one atomic save group, then its cards
// are shown one per frame: a process killed mid-batch has either all of it or none of it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gear/gear_types.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/widgets.h"

namespace clockout {

class PickLevelCtrl;

// The component of one result card.
class Pickinfo : public pf::Component {
 public:
  pf::Image* bgimage = nullptr;
  pf::Image* image = nullptr;
  pf::Text* LvText = nullptr;
};

class PickCollectionCtrl : public pf::Component {
 public:
  static inline PickCollectionCtrl* instance = nullptr;

  PickType pickType = PickType::pick_wp;
  std::function<void()> openGemShop;  // too few gems for a draw: the shop's gem tab (scene wiring)
  pf::GameObject* PickScrollView = nullptr;
  pf::GameObject* ContentRoot = nullptr;
  pf::Prefab TemplatePick;
  pf::Button* Pick10Btn = nullptr;
  pf::Button* Pick35Btn = nullptr;
  pf::Button* PickOkBtn = nullptr;
  PickLevelCtrl* pickLevelCtrl_WP = nullptr;
  PickLevelCtrl* pickLevelCtrl_SH = nullptr;
  int PickDia10 = 100;
  int PickDia35 = 300;
  // Cards are laid out in rows of this many, `cardStep` apart, from `firstCardPos`.
  int cardsPerRow = 7;
  pf::Vec3 firstCardPos;
  pf::Vec2 cardStep{1, 1};

  void OnClickPick_10count_Type(const std::string& BtnType);
  void OnClickPick_35count_Type(const std::string& BtnType);
  void OnClickPick_10count();
  void OnClickPick_35count();
  // The free ten-draw of "WP" or "SH": its price is credited as the batch starts and taken back by
  // it, so the gems are unchanged. False, with nothing credited, when no batch started (one runs).
  bool OnClickPick_10count_Free(const std::string& BtnType);
  // Awards one copy of item `num` of "pick_wp" or "pick_sh" (stored at once); its card follows.
  void BoxRandomResult(const std::string& type, int num);
  // type "pick_wp", "pick_sh", "upgrade_wp" or "upgrade_sh"; level is shown on upgrade cards.
  void PickPanelResult(const std::string& type, const std::string& level, int num);
  void OnClickPickOkBtn();
  void UpgradeCheck_WP();
  void UpgradeCheck_SH();
  void OnClickButton_AllUpgrade_WP();
  void OnClickButton_AllUpgrade_SH();

  bool running() const { return pickLoopbool; }
  // Run totals for the summary.
  int drawsMade() const { return drawsMade_; }
  int batchesMade() const { return batchesMade_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  // `credit` gems are added in the batch's own store group, only when it really starts.
  bool StartBatch(int count, int price, int credit = 0);
  void SelectKind(const std::string& BtnType);
  pf::Routine PickLoop(std::string type, int count);
  void UpgradeCheck(PickType kind);
  void AllUpgrade(PickType kind);

  bool pickLoopbool = false;
  int pickLoopcount = 0;
  std::vector<int> pending_;  // item indexes of the running batch, shown one per frame
  int cardsShown_ = 0;
  int drawsMade_ = 0, batchesMade_ = 0;
};

}  // namespace clockout
