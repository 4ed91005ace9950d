/*
 * Carries a roll from the press to the unlocked controls and keeps the lap's state in the save
 * store. OnClickStartBtn goes through the dice counter to OnClick_DiceCount, which locks the
 * controls and has DiceMovePlayer store the target and credit its reward at once. The rest is
 * display: DiceAniDelay shows the face and sets movebool, then Step moves the token, sends off the
 * reward tokens and clears rolling_. Update switches the component off when it is idle and hidden,
 * so whatever starts work has to call SetEnabled(true). Awake draws the spots before Start doubles
 * them.
 */
#include "board/dice_player_ctrl.h"

#include "progression/statistics.h"

#include <algorithm>
#include <cmath>

#include "ads/ad_mob_manager.h"
#include "board/brick.h"
#include "board/brick_get_manager.h"
#include "board/brick_random_select.h"
#include "board/build_data_controller.h"
#include "core/coins_manager.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/time.h"
#include "presentation/Language_Ctrl.h"
#include "timers/dice_count_ctrl.h"

namespace clockout {
namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }
void Show(pf::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

// ---- diceinfo ----

void diceinfo::SetStart(int count, std::shared_ptr<const pf::Sprite> spr) {
  if (image) image->sprite = std::move(spr);
  rewardCount = count;
  if (rewardText) rewardText->text = "+" + std::to_string(count);
}

// Update may have switched the board off while its panel was hidden, and it cannot switch itself
// back on, so the spots do it as they show.
void diceinfo::OnEnable() {
  if (DicePlayerCtrl* board = DicePlayerCtrl::instance) board->SetEnabled(true);
}

void diceinfo::SetAdsx2() {
  if (rewardText) rewardText->text = "+" + std::to_string(rewardCount);
}

// With the default values the picture makes two full turns a second and changes face about every
// 0.06 s, going from face 5 back to 0.
void DiceAniLook::Update() {
  gameObject->transform.localRotation += degreesPerSecond * pf::Time::deltaTime;
  if (!image || pf::Time::time < next_) return;
  next_ = pf::Time::time + faceSeconds;
  face_ = (face_ + 1) % 6;
  image->sprite = faces[static_cast<size_t>(face_)];
}

// ---- DicePlayerCtrl: stored state ----

// A stored spot outside the track (an edited save) reads as the start.
int DicePlayerCtrl::DiceSpotNum() const {
  const int v = Store().GetInt("DiceSpotNum_" + key, 0);
  return v >= 0 && v < static_cast<int>(std::max<size_t>(diceSpotList.size(), 1)) ? v : 0;
}
void DicePlayerCtrl::DiceSpotNum(int v) { Store().SetInt("DiceSpotNum_" + key, v); }
int DicePlayerCtrl::MissionCount() const { return std::max(0, Store().GetInt("MissionCount_" + key, 0)); }
void DicePlayerCtrl::MissionCount(int v) { Store().SetInt("MissionCount_" + key, v); }
// Anything but a stored 1 reads as 0, so an odd value does not double a lap.
int DicePlayerCtrl::Adsx2_Watching() const { return Store().GetInt("Adsx2_Watching_" + key, 0) == 1 ? 1 : 0; }
void DicePlayerCtrl::Adsx2_Watching(int v) { Store().SetInt("Adsx2_Watching_" + key, v); }

// Gives null for an index off the track or an empty slot, so callers test the result instead of
// the range.
diceinfo* DicePlayerCtrl::SpotInfo(int num) const {
  if (num < 0 || num >= static_cast<int>(diceSpotList.size()) || !diceSpotList[static_cast<size_t>(num)]) return nullptr;
  return diceSpotList[static_cast<size_t>(num)]->GetComponent<diceinfo>();
}

int DicePlayerCtrl::RollFace() { return pf::Engine::Get().random().Range(0, kFaces); }

// ---- lifecycle ----

void DicePlayerCtrl::Awake() {
  // The stored values build their names from key, so it has to be set before any of them is read
  // or written.
  key = pf::Engine::Get().app().productName;
  instance = this;
  BrickRandomSetStart();
}

void DicePlayerCtrl::Start() {
  // On spot 0 the lap has not begun, so the doubling offer is open; on any other spot it is under
  // way and the offer stays hidden.
  if (DiceSpotNum() == 0) {
    adsbtnbool = true;
    ShowOffer(true);
  } else {
    ShowOffer(false);
  }
  // A lap doubled before the game was closed stays doubled; its spots are new draws, doubled.
  if (Adsx2_Watching() == 1) Adsx2_Apply();
  if (failicon) Show(failicon, MissionCount() >= missionRolls);
  if (DiceAni) Show(DiceAni, false);
  if (player && !diceSpotList.empty()) player->transform.localPosition = diceSpotList[DiceSpotNum()]->transform.localPosition;
  RefreshMission();
}

void DicePlayerCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DicePlayerCtrl::OnClickBoardOpen() {
  Show(BoardPanel, true);
  // A travelling token is left alone: the stored spot is already its target, so placing it here
  // would cut the move short.
  if (player && !diceSpotList.empty() && !movebool) {
    pf::Vec3 p = diceSpotList[static_cast<size_t>(DiceSpotNum())]->transform.localPosition;
    player->transform.localPosition = {p.x, p.y, 0};
  }
  RefreshMission();
}

void DicePlayerCtrl::OnClickBoardClose() {
  if (rolling_) return;  // the close control is locked while a roll runs
  Show(BoardPanel, false);
}

// ---- labels ----

void DicePlayerCtrl::RefreshMission() {
  if (!MissionText) return;
  const Language_Ctrl* l = Language_Ctrl::instance;
  std::string t = (l ? l->MissionStr : "Reward ") + std::to_string(MissionCount()) + "/" + std::to_string(missionRolls) +
                  (l ? l->MissionRollsStr : " rolls");
  if (MissionText->text != t) MissionText->text = std::move(t);
}

void DicePlayerCtrl::SetRewardText() {
  if (rewardText) rewardText->text = std::to_string(diareward);
}

void DicePlayerCtrl::ShowOffer(bool on) {
  if (AdsBtn) Show(AdsBtn->gameObject, on);
}

void DicePlayerCtrl::Lock(bool locked) {
  if (StartBtn) StartBtn->interactable = !locked;
  if (CloseBtn) CloseBtn->interactable = !locked;
}

// ---- set-up and doubling ----

void DicePlayerCtrl::BrickRandomSetStart() {
  // The gem reward returns to its undoubled value together with the new draws. The loop starts at
  // 1 because the start spot pays nothing.
  diareward = lapReward;
  SetRewardText();
  if (auto* deck = BrickRandomSelect::instance)
    for (int i = 1; i < static_cast<int>(diceSpotList.size()); ++i) deck->StartRandomCall(i);
}

// Doubles the drawn counts in place, so a second call on the same draws would double them again: 3
// becomes 6, then 12. Adsx2_Watching guards against that. The gems are worked out from lapReward
// and stay at twice that value.
void DicePlayerCtrl::Adsx2_Apply() {
  for (int i = 1; i < static_cast<int>(diceSpotList.size()); ++i)
    if (diceinfo* d = SpotInfo(i)) {
      d->rewardCount = 2 * d->rewardCount;
      d->SetAdsx2();
    }
  ShowOffer(false);
  diareward = 2 * lapReward;
  SetRewardText();
}

void DicePlayerCtrl::OnClickAdsBtn() {
  if (rolling_ || !adsbtnbool || Adsx2_Watching() == 1) return;
  if (auto* ads = AdMobManager::instance) ads->AdMobVideoPlay_G();
}

void DicePlayerCtrl::OnClickAdsBtnx2_Complete() {
  // Once per lap, and only before its first roll: a second report, or one after the lap has
  // begun, changes nothing.
  if (Adsx2_Watching() == 1 || MissionCount() > 0) {
    pf::log::Info("dice board: doubling report ignored (already doubled or the lap has begun)");
    return;
  }
  // Stored so that Start can double the fresh draws if the game closes before the lap ends.
  Adsx2_Watching(1);
  adsbtnbool = false;
  ++doubled_;
  Adsx2_Apply();
}

// ---- a roll ----

void DicePlayerCtrl::OnClickStartBtn() {
  // Tested before the dice counter is called, so a press during a roll spends no die.
  if (rolling_ || movebool) return;
  auto* dice = DiceCountCtrl::instance;
  if (!dice) return;
  // The die, the target spot and its reward: one change of the store.
  pf::SaveGroup g(Store());
  dice->KeyUse();
}

void DicePlayerCtrl::OnClick_DiceCount() {
  if (rolling_ || movebool) {
    pf::log::Warn("dice board: a roll asked for while the last one runs; ignored");
    return;
  }
  rolling_ = true;
  SetEnabled(true);  // the roll ends in Update
  // Until DiceAniDelay sets this again, Step must not end the roll: movebool is still false and
  // unlockAt_ still holds the time of the roll before.
  faceShown_ = false;
  Show(DiceAni, true);
  if (DiceResult) Show(DiceResult->gameObject, false);
  Lock(true);
  // The first roll of a lap withdraws the offer.
  if (adsbtnbool && AdsBtn && AdsBtn->gameObject->activeSelf()) {
    adsbtnbool = false;
    ShowOffer(false);
  }
  const int face = RollFace();
  {
    // Grouped here as well, for a call that does not come through OnClickStartBtn.
    pf::SaveGroup g(Store());
    // The face is an index and the move is one more: index 4 moves the token 5 spots.
    DiceMovePlayer(face + 1);
  }
  ++rolls_;
  StartCoroutine(DiceAniDelay(face));
}

// Only shows the result; target and reward were stored before it started. movebool stays false
// during the wait, so the token stands still until the face appears.
pf::Routine DicePlayerCtrl::DiceAniDelay(int face) {
  co_await pf::WaitSeconds{rollSeconds};
  if (DiceResult) {
    DiceResult->sprite = DiceSprite[static_cast<size_t>(std::clamp(face, 0, kFaces - 1))];
    Show(DiceResult->gameObject, true);
  }
  Show(DiceAni, false);
  faceShown_ = true;
  movebool = true;
  SetEnabled(true);  // the token moves in Update
  // With the default values the controls open about one second after the press at the earliest:
  // 0.5 s of rolling, then 0.5 s of lock.
  unlockAt_ = pf::Time::time + lockSeconds;
}

void DicePlayerCtrl::DiceMovePlayer(int count) {
  // This roll is counted before the lap check below, so with five mission rolls a lap ending on
  // the fifth tests 5 > 5 and wins, while a sixth roll loses it.
  MissionCount(MissionCount() + 1);
  RefreshMission();
  // Shows with the fifth roll already; if that roll ends the lap, FinalStartSpot hides the icon
  // again.
  if (MissionCount() >= missionRolls) Show(failicon, true);
  int spot = DiceSpotNum() + count;
  // Cleared first, because a roll that ends the lap skips CreditSpot and then has no spot tokens
  // to fly.
  payType_ = -1;
  payCount_ = 0;
  payFrom_ = nullptr;
  const int spots = static_cast<int>(diceSpotList.size());
  // On 20 spots, a 5 rolled from spot 17 gives 22 and ends on the start, just as 20 would.
  if (spot >= spots) {
    // The lap ends on the start itself; steps beyond it are not carried over.
    spot = 0;
    DiceSpotNum(0);
    ++laps_;
    Statistics::Count(Stat::DiceLaps);
    if (MissionCount() > missionRolls) {
      pf::log::Info("완주 미션실패");
      FinalStartSpot();
    } else {
      pf::log::Info("완주 미션성공");
      // Read before FinalStartSpot, which sets diareward back to lapReward: a doubled 200 would
      // otherwise be paid as 100.
      const int reward = diareward;
      FinalStartSpot();
      ++lapsWon_;
      if (auto* coins = CoinsManager::instance)
        coins->MissionCoinList_call("dia", lapTokens, std::to_string(reward),
                                    GameManager::instance ? GameManager::instance->gameObject : nullptr, 1,
                                    GemSource::DiceBoard);
    }
    // FinalStartSpot zeroes the count without touching the label.
    RefreshMission();
  } else {
    DiceSpotNum(spot);
    CreditSpot(spot);
  }
}

// Looks for each marker in TypeStr: a brick marker adds to that building's bricks and saves them,
// the dice marker adds dice. The match stays in payType_, payCount_ and payFrom_ for Step to show
// on arrival.
void DicePlayerCtrl::CreditSpot(int spot) {
  diceinfo* d = SpotInfo(spot);
  if (!d || spot == 0) return;
  const std::string& t = d->TypeStr;
  const int n = d->rewardCount;
  auto* build = BuildDataController::instance;
  for (int i = 0; i < kBrickKinds; ++i)
    if (t.find(kRewardMarkers[static_cast<size_t>(i)]) != std::string::npos) {
      if (Buildinfo* b = build ? build->buildinfo[static_cast<size_t>(i)] : nullptr) {
        b->current += n;
        b->current_Save();
        b->UpdateUI();
      }
      bricksWon_ += n;
      payType_ = i;
    }
  if (t.find(kRewardMarkers[kDiceIndex]) != std::string::npos) {
    if (auto* dice = DiceCountCtrl::instance) dice->AddKeyCount(n);
    diceWon_ += n;
    payType_ = kDiceIndex;
  }
  payCount_ = n;
  payFrom_ = d->gameObject;
}

// shownCounts_ remembers what the labels show, starting at -1 so that even a first 0 is written.
// Its elements 6 and 7 are the dice held and their cap, since a change of either alters the one
// label.
void DicePlayerCtrl::RefreshCounts() {
  auto* build = BuildDataController::instance;
  for (int i = 0; i < kBrickKinds; ++i) {
    Buildinfo* b = build ? build->buildinfo[static_cast<size_t>(i)] : nullptr;
    const int n = b ? b->current : 0;
    if (!countText[static_cast<size_t>(i)] || shownCounts_[static_cast<size_t>(i)] == n) continue;
    shownCounts_[static_cast<size_t>(i)] = n;
    countText[static_cast<size_t>(i)]->text = std::to_string(n);
  }
  if (auto* dice = DiceCountCtrl::instance; dice && countText[kDiceIndex]) {
    const int have = dice->Keycount(), cap = dice->Maxcount();
    if (shownCounts_[6] != have || shownCounts_[7] != cap) {
      shownCounts_[6] = have;
      shownCounts_[7] = cap;
      countText[kDiceIndex]->text = std::to_string(have) + "/" + std::to_string(cap);
    }
  }
}

// Opens the next lap after a won or a lost one. Zeroing MissionCount and Adsx2_Watching together
// is what lets the next ad report pass its check in OnClickAdsBtnx2_Complete.
void DicePlayerCtrl::FinalStartSpot() {
  MissionCount(0);
  BrickRandomSetStart();
  adsbtnbool = true;
  ShowOffer(true);
  Show(failicon, false);
  Adsx2_Watching(0);
}

void DicePlayerCtrl::Update() {
  if (!movebool && !rolling_ && !(BoardPanel && BoardPanel->activeSelf())) {
    // Off the board, with no token moving and no roll ending: a roll, or the board's spots when
    // it shows again, wake it.
    SetEnabled(false);
    return;
  }
  Step();
}

void DicePlayerCtrl::Step() {
  if (movebool && player && !diceSpotList.empty()) {
    const pf::Vec3 to = diceSpotList[static_cast<size_t>(DiceSpotNum())]->transform.localPosition;
    pf::Vec3 p = player->transform.localPosition;
    const float dx = to.x - p.x, dy = to.y - p.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float step = speed * pf::Time::deltaTime;
    // The last step lands on the target instead of passing it, which also keeps a zero distance
    // out of the division. Otherwise the offset is scaled to the step: with dx 3, dy 4 and step 1
    // the token moves by 0.6 and 0.8.
    if (dist <= step || dist == 0) p = {to.x, to.y, 0};
    else p = {p.x + dx / dist * step, p.y + dy / dist * step, 0};
    player->transform.localPosition = p;
    const float ex = to.x - p.x, ey = to.y - p.y;
    if (std::sqrt(ex * ex + ey * ey) < 0.01f) {
      // Arrived: the reward was credited with the roll; its tokens show it now.
      if (payType_ >= 0 && payCount_ > 0 && payFrom_)
        if (auto* fly = BrickGetManager::instance) {
          const size_t i = static_cast<size_t>(payType_);
          fly->OnClickBrick_Call(kRewardMarkers[i], payFrom_, rewardTargets[i] ? rewardTargets[i] : fly->endPosList[i],
                                 payCount_);
        }
      // Cleared so the same reward does not fly twice.
      payType_ = -1;
      movebool = false;
    }
  }
  // The counters are read from the store a few times a second, only while the board shows.
  if (BoardPanel && BoardPanel->activeSelf() && pf::Time::time >= nextCounts_) {
    nextCounts_ = pf::Time::time + 0.1f;
    RefreshCounts();
  }
  // Waits for both the arrival and the lock time, so a long move keeps the controls locked past
  // unlockAt_.
  if (rolling_ && faceShown_ && !movebool && pf::Time::time >= unlockAt_) {
    rolling_ = false;
    Lock(false);
  }
}

}  // namespace clockout
