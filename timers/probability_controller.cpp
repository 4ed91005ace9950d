/*
 * Picks a wheel slot at random in proportion to its weight. ChoiceRandom sorts the slots and hands
 * their weights to GetRandom, which throws on unusable sums; CheckSlots tests a wheel beforehand
 * and returns the first problem as text.
 */
#include "timers/probability_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace clockout {

int ProbabilityController::ChoiceRandom(std::vector<BonusItem>& items, pf::Random& random) {
  // The caller's vector itself is reordered, so the returned index fits it only until it is sorted
  // again. Equal weights keep their order.
  std::stable_sort(items.begin(), items.end(),
                   [](const BonusItem& a, const BonusItem& b) { return -a.CompareTo(b) < 0; });
  std::vector<float> p;
  p.reserve(items.size());
  for (const BonusItem& it : items) p.push_back(it.Percent());
  return GetRandom(p, random);
}

int ProbabilityController::GetRandom(const std::vector<float>& probability, pf::Random& random) {
  float total = 0;
  for (float p : probability) total += p;
  if (total > 1.0f + kTolerance) throw std::invalid_argument("Overall probability is greater than 1");
  // Written as a negation so that a NaN sum is refused too.
  if (!(total > 0)) throw std::invalid_argument("No slot has a chance");
  // Scaling by the sum lets weights below 1 in total still choose a slot: for 0.5 and 0.3, a roll
  // of 0.75 gives r = 0.6, which passes the first slot, leaves 0.1 and picks index 1.
  float r = random.Range(0.0f, 1.0f) * total;
  int last = -1;
  for (size_t i = 0; i < probability.size(); ++i) {
    if (probability[i] <= 0) continue;  // a slot without weight is never chosen, not even at r = 0
    last = static_cast<int>(i);
    if (r <= probability[i]) return last;
    r -= probability[i];
  }
  // Rounding left r above the sum: the last slot that can be chosen.
  return last;
}

std::optional<std::string> ProbabilityController::CheckSlots(const std::vector<BonusItem>& items) {
  if (items.empty()) return "the wheel has no slot";
  std::vector<BonusItem> p = items;
  float total = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const BonusItem& it = items[i];
    // NaN would pass the comparison with zero, hence the finite test.
    if (!std::isfinite(it.ProbabilityPercent) || it.ProbabilityPercent < 0)
      return fmt::format("slot {}: weight {} is not a percent of zero or more", i, it.ProbabilityPercent);
    if (!std::isfinite(it.Angle) || it.Angle < 0 || it.Angle >= 360)
      return fmt::format("slot {}: angle {} is outside 0 to 360 degrees", i, it.Angle);
    for (size_t j = 0; j < i; ++j)
      if (items[j].Angle == it.Angle) return fmt::format("slots {} and {} share the angle {}", j, i, it.Angle);
    if (it.Prize < 1) return fmt::format("slot {}: prize {} pays nothing", i, it.Prize);
    total += it.Percent();
  }
  if (total > 1.0f + kTolerance) return fmt::format("the weights add up to {} percent, more than 100", total * 100);
  if (!(total > 0)) return "no slot has a weight above zero";
  return std::nullopt;
}

}  // namespace clockout
