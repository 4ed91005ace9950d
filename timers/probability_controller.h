#pragma once
// The roulette's slots and the weighted choice among them.
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace clockout {

struct BonusItem {
  int ID = 0;
  float ProbabilityPercent = 0;  // the slot's weight in percent
  float Angle = 0;               // degrees, clockwise from the arrow's rest
  int Prize = 0;                 // gems the slot pays

  float Percent() const { return ProbabilityPercent / 100.0f; }
  int CompareTo(const BonusItem& obj) const {
    return Percent() < obj.Percent() ? -1 : Percent() > obj.Percent() ? 1 : 0;
  }
};

class ProbabilityController {
 public:
  // Single-precision sums of weights written as whole percents miss 1.0 by a few ulps.
  static constexpr float kTolerance = 1e-4f;

  // Sorts `items` by weight, highest first, and returns the index of the chosen one in that order.
  static int ChoiceRandom(std::vector<BonusItem>& items, pf::Random& random);
  // Index i with chance probability[i] / sum. Throws std::invalid_argument "Overall probability is
  // greater than 1" when the sum is above 1 (beyond the tolerance) and when nothing has weight.
  static int GetRandom(const std::vector<float>& probability, pf::Random& random);
  // What is wrong with a wheel, or nothing: no slot, a negative or non-finite weight, weights
  // adding up to more than 100 or to nothing, an angle outside [0, 360) or used twice, a prize
  // below 1.
  static std::optional<std::string> CheckSlots(const std::vector<BonusItem>& items);
};

}  // namespace clockout
