/*
 * Prices a press of one or more levels and keeps the amount chosen for it. The chooser registers
 * itself in Awake, and BulkWant reads the amount through that instance; the value 0 travels on to
 * PriceOfLevels as "no fixed count".
 */
#include "upgrades/bulk_buy.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {

LevelsPrice PriceOfLevels(const pf::BigNumber& price, int percent, int level, int maxlevel, int want,
                          const pf::BigNumber& gold) {
  LevelsPrice out;
  const int left = maxlevel - level;
  if (left <= 0) {
    out.cost = price;
    return out;
  }
  // At level 95 of 100, a want of 10 is cut to 5.
  const int limit = want > 0 ? std::min(want, left) : left;
  pf::BigNumber next = price;
  out.levels = 1;
  out.cost = price;
  while (out.levels < limit) {
    next = GrowPrice(next, percent);
    // With prices 100, 110, 121 and gold 250, the total reaches 210; adding 121 would make 331, so
    // it stops at two levels.
    if (want == 0 && gold < out.cost + next) break;
    out.cost = out.cost + next;
    ++out.levels;
  }
  return out;
}

int BulkBuy::want() const {
  switch (amount_) {
    case BulkAmount::One: return 1;
    case BulkAmount::Ten: return 10;
    case BulkAmount::Hundred: return 100;
    case BulkAmount::Most: return 0;
  }
  return 1;
}

int BulkWant() { return BulkBuy::instance ? BulkBuy::instance->want() : 1; }

void BulkBuy::Awake() {
  instance = this;
  const int stored = pf::Engine::Get().store().GetInt(kAmountKey + pf::Engine::Get().app().productName, 0);
  // The amount indexes captions in Show, so the range is checked before the cast.
  if (stored >= 0 && stored < kBulkAmounts) amount_ = static_cast<BulkAmount>(stored);
  else pf::log::Warn("stored bulk-buy amount {} is unknown; one level a press", stored);
  Show();
}

void BulkBuy::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BulkBuy::SetAmount(BulkAmount a) {
  amount_ = a;
  pf::Engine::Get().store().SetInt(kAmountKey + pf::Engine::Get().app().productName, static_cast<int>(a));
  Show();
}

void BulkBuy::Cycle() { SetAmount(static_cast<BulkAmount>((static_cast<int>(amount_) + 1) % kBulkAmounts)); }

void BulkBuy::Show() {
  if (label) label->text = captions[static_cast<size_t>(amount_)];
}

}  // namespace clockout
