#pragma once
// The dice board: a token goes round a closed track of 20 spots, one roll of a die at a time.
// Every spot but the start pays bricks of one kind or extra dice; a lap finished within five
// rolls pays gems, doubled for the lap by a rewarded ad watched before its first roll.
//
// A roll is one change of the store: the die spent, the target spot, the rolls of the lap and
// the target's reward (or the lap's gems) are written together when the roll is made. The token
// then travels and only the reward's tokens fly on arrival, so a kill during travel loses nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/widgets.h"

namespace clockout {

class diceinfo : public pf::Component {
 public:
  std::string TypeStr;
  pf::Image* image = nullptr;
  int rewardCount = 0;
  pf::Text* rewardText = nullptr;

  void SetStart(int count, std::shared_ptr<const pf::Sprite> spr);
  void SetAdsx2();
  void OnEnable() override;  // the board shows: its counters and token follow again
};

// The rolling die: turns and shows face after face while it is shown.
class DiceAniLook : public pf::Component {
 public:
  pf::Image* image = nullptr;
  std::array<std::shared_ptr<const pf::Sprite>, 6> faces{};
  float faceSeconds = 0.06f;
  float degreesPerSecond = 720;
  void Update() override;

 private:
  float next_ = 0;
  int face_ = 0;
};

class DicePlayerCtrl : public pf::Component {
 public:
  static inline DicePlayerCtrl* instance = nullptr;
  static constexpr int kFaces = 6;

  std::string key;
  float speed = 8;
  std::vector<pf::GameObject*> diceSpotList;  // track order; element 0 is the start
  pf::GameObject* player = nullptr;
  bool movebool = false;
  bool adsbtnbool = false;
  pf::GameObject* DiceAni = nullptr;
  pf::Image* DiceResult = nullptr;
  pf::GameObject* failicon = nullptr;
  pf::Button* StartBtn = nullptr;
  pf::Button* AdsBtn = nullptr;
  pf::Button* CloseBtn = nullptr;
  std::array<std::shared_ptr<const pf::Sprite>, 6> DiceSprite{};
  pf::Text* MissionText = nullptr;
  pf::Text* rewardText = nullptr;
  int diareward = 100;
  pf::GameObject* BoardPanel = nullptr;  // the panel the board lives on
  // The board's own counters of the six brick kinds and the dice: where its tokens fly, and
  // their labels (bricks held, dice "3/5").
  std::array<pf::GameObject*, 7> rewardTargets{};
  std::array<pf::Text*, 7> countText{};
  // Scene values: the lap's mission and the roll's timing.
  int lapReward = 100;     // gems for a lap within missionRolls rolls (doubled by the ad)
  int missionRolls = 5;
  int lapTokens = 15;      // gem tokens flying for the lap reward
  float rollSeconds = 0.5f;  // the rolling die shows this long, then the face
  float lockSeconds = 0.5f;  // the controls stay locked at least this long after the face

  // Persistent (P = save prefix): "DiceSpotNum_" + P, "MissionCount_" + P, "Adsx2_Watching_" + P.
  int DiceSpotNum() const;
  void DiceSpotNum(int v);
  int MissionCount() const;
  void MissionCount(int v);
  int Adsx2_Watching() const;
  void Adsx2_Watching(int v);

  // The roll control: the dice counter spends a die and calls OnClick_DiceCount.
  void OnClickStartBtn();
  void OnClick_DiceCount();
  void OnClickAdsBtn();
  void OnClickAdsBtnx2_Complete();
  void OnClickBoardOpen();
  void OnClickBoardClose();
  void DiceMovePlayer(int count);
  void FinalStartSpot();
  void BrickRandomSetStart();
  void Adsx2_Apply();
  // A face index 0 … 5, uniform.
  static int RollFace();

  diceinfo* SpotInfo(int num) const;
  bool rolling() const { return rolling_; }
  // Run counts for the summary.
  int rolls() const { return rolls_; }
  int laps() const { return laps_; }
  int lapsWon() const { return lapsWon_; }
  int bricksWon() const { return bricksWon_; }
  int diceWon() const { return diceWon_; }
  int doubled() const { return doubled_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Step();  // the token's move, the board's counters, the end of a roll
  pf::Routine DiceAniDelay(int face);
  void RefreshCounts();
  float nextCounts_ = 0;
  std::array<int, 8> shownCounts_{-1, -1, -1, -1, -1, -1, -1, -1};
  void RefreshMission();
  void SetRewardText();
  void Lock(bool locked);
  void ShowOffer(bool on);
  // Credits the reward of `spot` now; returns what its tokens fly as (type, count).
  void CreditSpot(int spot);

  bool rolling_ = false;   // from the press until the token has arrived and the lock time is over
  bool faceShown_ = false;
  float unlockAt_ = 0;
  int payType_ = -1;       // what flies on arrival: marker index, or -1 for nothing
  int payCount_ = 0;
  pf::GameObject* payFrom_ = nullptr;
  int rolls_ = 0, laps_ = 0, lapsWon_ = 0, bricksWon_ = 0, diceWon_ = 0, doubled_ = 0;
};

}  // namespace clockout
