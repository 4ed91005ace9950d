/*
 * Draws a board spot's reward by weight and hands it to that spot. StartRandomCall empties the
 * last result and calls ResultSelect, which gets an entry through RandomCard and CardAt, rolls a
 * count and writes both into the spot's diceinfo. CheckDeck stands apart from a draw and returns
 * the first reason a deck is unfit.
 */
#include "board/brick_random_select.h"

#include <fmt/format.h>

#include <cmath>

#include "board/dice_player_ctrl.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace clockout {
namespace {
// Rounding to whole hundredths drops float error: 33.3f becomes 3330.
long Hundredths(float w) { return std::lround(static_cast<double>(w) * 100.0); }
}  // namespace

int BrickRandomSelect::MarkerIndex(const std::string& name) {
  // The whole name, not a containment test: a name like "Brick_A" also contains "B".
  for (size_t i = 0; i < kRewardMarkers.size(); ++i)
    if (name == kRewardMarkers[i]) return static_cast<int>(i);
  return -1;
}

std::string BrickRandomSelect::CheckDeck(const std::vector<Brick>& deck) {
  if (deck.empty()) return "the deck has no entries";
  long sum = 0;
  for (size_t i = 0; i < deck.size(); ++i) {
    const Brick& b = deck[i];
    if (MarkerIndex(b.name) < 0)
      return fmt::format("entry {} is named {:?}; expected \"A\" … \"F\" or \"dice\"", i, b.name);
    if (b.max < 2) return fmt::format("entry {} ({:?}) has max {}; counts run 1 … max − 1, so max needs at least 2", i,
                                      b.name, b.max);
    if (!(b.weight >= 0) || !std::isfinite(b.weight))
      return fmt::format("entry {} ({:?}) has weight {}; expected 0 or more", i, b.name, b.weight);
    sum += Hundredths(b.weight);
  }
  if (sum != 10000) return fmt::format("the weights add up to {:.2f}; expected 100", static_cast<double>(sum) / 100.0);
  return "";
}

// With weights 40, 30, 30, a = 40 still gives the first entry (4000 >= 4000), 41 to 70 the second
// and 71 to 100 the third.
std::optional<Brick> BrickRandomSelect::CardAt(int a) const {
  // In whole hundredths, so 40 + 30 + 30 reaches 100 exactly.
  long sum = 0;
  const long target = static_cast<long>(a) * 100;
  for (const Brick& b : deck) {
    sum += Hundredths(b.weight);
    if (sum >= target) return b;
  }
  return std::nullopt;
}

std::optional<Brick> BrickRandomSelect::RandomCard() {
  const float u = pf::Engine::Get().random().Range(0.0f, 1.0f);
  // Rounds to a whole percent, so u = 0.404 gives 40. The ends 0 and 100 each cover half a step.
  const int a = static_cast<int>(std::nearbyint(static_cast<double>(u) * static_cast<double>(total)));
  if (auto card = CardAt(a)) return card;
  // A deck short of 100 (checked when the scene is built): the last entry that can be drawn.
  for (auto it = deck.rbegin(); it != deck.rend(); ++it)
    if (it->weight > 0) return *it;
  return std::nullopt;
}

void BrickRandomSelect::StartRandomCall(int num) {
  if (Runbool) return;
  Runbool = true;
  result.clear();
  total = 100;
  ResultSelect(num);
}

void BrickRandomSelect::ResultSelect(int i) {
  if (auto card = RandomCard()) result.push_back(*card);
  // Cleared before the early returns below; otherwise one failed draw would block all later calls.
  Runbool = false;
  if (result.empty()) {
    pf::log::Warn("brick deck: no entry drawn for spot {}", i);
    return;
  }
  const Brick& drawn = result.front();
  // The upper bound is excluded: max 4 gives 1 to 3, and max 2 gives 1.
  const int count = drawn.max > 1 ? pf::Engine::Get().random().Range(1, drawn.max) : 1;
  auto* board = DicePlayerCtrl::instance;
  diceinfo* spot = board ? board->SpotInfo(i) : nullptr;
  const int index = MarkerIndex(drawn.name);
  if (!spot || index < 0) return;
  spot->TypeStr = kRewardMarkers[static_cast<size_t>(index)];
  spot->SetStart(count, sprites[static_cast<size_t>(index)]);
}

}  // namespace clockout
