#pragma once
// Reward drops: the one road for giving gold ("coin") or gems ("dia"). A drop credits the wallet at
// once, shows "+amount" at the counter for a second and flies a few tokens from the reward's place
// to the counter.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/big_number.h"
#include "platform/camera.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "progression/statistics.h"

namespace clockout {



// One "+amount" label. Its display object's first child carries the world text.
class CoinValue : public pf::Component {
 public:
  pf::GameObject* coinNumObject = nullptr;
  std::string value = "0";
  pf::BigNumber valueBig;
  pf::Camera* camSize = nullptr;
  GemSource source = GemSource::Other;  // where gems of this drop come from (statistics)

  void OnEnable() override;

  void MissionClearCoin();
  // The credit and "+amount" of a gold drop whose valueBig is set and value is its decimal text.
  void ClearGold(std::string_view digits);
  void MissionClearDia();
  void CamSizeCheck();
  void ObjectFalse();
};

// The pool of labels, made on the first frame and handed out first-idle-in-order.
class CoinValueList : public pf::Component {
 public:
  static constexpr int kLabelCount = 30;

  pf::Prefab coinNumTemplate;
  pf::GameObject* root = nullptr;
  std::vector<pf::GameObject*> objectList;

  void Start() override;
  // The first label whose object is inactive, or null when all are busy.
  pf::GameObject* GetPoolObj_A();
};

class CoinsManager : public pf::Component {
 public:
  static inline CoinsManager* instance = nullptr;

  CoinValueList* coinValueList = nullptr;
  pf::GameObject* goldTextPos = nullptr;
  pf::GameObject* diaTextPos = nullptr;
  pf::GameObject* CoinRoot = nullptr;
  pf::GameObject* DiaRoot = nullptr;
  pf::Prefab animatedCoinTemplate;
  pf::Prefab animatedDiaTemplate;
  pf::GameObject* cointarget = nullptr;
  pf::GameObject* diatarget = nullptr;
  int maxCoins = 0;
  std::deque<pf::GameObject*> coinsQueue;
  std::deque<pf::GameObject*> diasQueue;
  float minAnimDuration = 0.5f;
  float maxAnimDuration = 1.0f;
  pf::Ease easeType = pf::Ease::Linear;
  float spread = 0;
  pf::Vec3 CointargetPosition;
  pf::Vec3 DiatargetPosition;

  // type "coin" or "dia"; value the amount as decimal text; pos where the tokens start.
  void MissionCoinList_call(const std::string& type, int count, const std::string& value, pf::GameObject* pos,
                            float spread2, GemSource source = GemSource::Other);
  // The same drop of gold for a caller that holds the amount as a number and its decimal text
  // (a kill): nothing parsed or printed again.
  void DropGold(int count, const pf::BigNumber& gold, std::string_view digits, pf::GameObject* pos, float spread2);

  void Awake() override;
  void OnDestroy() override;

  void CoinListGet_All(const std::string& type, int count, pf::GameObject* pos, pf::GameObject* obj);
  void AddCoins(const std::string& type, pf::Vec3 position, int amount);
  void CoinAnimate(pf::Vec3 position, int amount);
  void DiaAnimate(pf::Vec3 position, int amount);
  void PrepareCoins();

 private:
  void Fly(std::deque<pf::GameObject*>& queue, pf::Vec3 from, pf::Vec3 to, int amount);
  // With no label to carry it, a drop still pays in full.
  void CreditWithoutLabel(const std::string& type, const std::string& value, GemSource source);
  // A free "+amount" label, shown, the drop's spread taken; null when every label is busy.
  CoinValue* TakeLabel(float spread2);
};

// Shared by the label and the label-less credit: add a gem amount given as text to the wallet.
void AddDia(const std::string& value, GemSource source = GemSource::Other);

}  // namespace clockout
