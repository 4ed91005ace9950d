#pragma once
// The brick deck: draws each dice-board spot's reward (a brick kind or extra dice, and a count)
// from weighted entries whose weights are percentages adding up to 100.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/brick.h"
#include "platform/object.h"
#include "platform/render.h"

namespace clockout {

class BrickRandomSelect : public pf::Component {
 public:
  static inline BrickRandomSelect* instance = nullptr;

  std::vector<Brick> deck;
  float total = 100;
  std::vector<Brick> result;
  bool Runbool = false;
  std::array<std::shared_ptr<const pf::Sprite>, 7> sprites{};

  // Draws the reward of board spot `num` into its diceinfo.
  void StartRandomCall(int num);
  void ResultSelect(int i);
  // The weighted choice; a draw beyond the deck gives the last entry with weight above 0.
  std::optional<Brick> RandomCard();
  // The entry at draw value a (0 … 100) by the running sum of weights, in whole hundredths.
  std::optional<Brick> CardAt(int a) const;

  // Why a deck cannot be drawn from (a name without exactly one marker, max below 2, weights not
  // adding up to 100); empty when it can.
  static std::string CheckDeck(const std::vector<Brick>& deck);
  // Index 0-6 of the one marker in `name`, -1 without one; names are "A" … "F" or "dice".
  static int MarkerIndex(const std::string& name);

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace clockout
