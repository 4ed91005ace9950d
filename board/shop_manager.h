#pragma once
// The shop: tab A tells what gems buy and where (this game sells no gems), the brick tab sells
// bricks for gems in bundles of 10, 50 or 100. Also holds the bar the game shell hides at start.
#include <array>
#include <string>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/widgets.h"

namespace clockout {

class ShopManager : public pf::Component {
 public:
  static inline ShopManager* instance = nullptr;

  pf::GameObject* ShopPanel = nullptr;
  pf::GameObject* Shopbar = nullptr;
  pf::Image* Tap_A = nullptr;
  pf::Image* Tap_B = nullptr;
  pf::GameObject* Tap_Plus = nullptr;
  pf::Text* Tap_PlusText = nullptr;
  int tapPlus = 10;
  pf::GameObject* ScrollView_A = nullptr;
  pf::GameObject* ScrollView_B = nullptr;
  std::array<pf::Text*, 6> GemPriceText{};
  std::array<pf::Text*, 6> brickCountText{};
  std::array<pf::GameObject*, 6> brickStartPos{};
  std::array<pf::Color, 2> color{};
  int brickGemPrice = 5;  // gems per brick, any kind (scene)
  int tokensPerBuy = 10;  // tokens a bought bundle flies, whatever its size (scene)

  void OnClickPanel_Off();
  void OnClickTap_A_Oepn();
  void OnClickTap_B_Oepn();
  void OnClickTap_Plus();
  // Buys one bundle of kind `type` (0 … 5); too few gems: warning type 2.
  void OnClickBrickGemBuy(int type);
  void BrickGet(int type);
  void BrickCountLoop(int count);
  bool open() const { return ShopPanel && ShopPanel->activeSelf(); }
  int bought() const { return bought_; }

  void Awake() override { instance = this; }
  void Start() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  int bought_ = 0;  // bricks bought this run
};

}  // namespace clockout
