#pragma once
// How many levels one press of an upgrade's buy button takes: 1, 10, 100 or as many as the gold
// pays for. The choice is the player's, kept in the store, and shared by the five upgrades; the
// chooser button beside them goes to the next amount on each press.
#include <array>
#include <string>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

enum class BulkAmount { One = 0, Ten = 1, Hundred = 2, Most = 3 };
inline constexpr int kBulkAmounts = 4;

// What one press buys from `level`, whose next level costs `price`: `want` levels (fewer where the
// last level comes first), or with want 0 as many as `gold` pays for. While a level is left it is
// at least one, so that its price can be shown (and found too dear). At the last level: none, at
// `price`. The prices grow one level at a time, as single purchases would take them.
struct LevelsPrice {
  int levels = 0;
  pf::BigNumber cost{0};
};
LevelsPrice PriceOfLevels(const pf::BigNumber& price, int percent, int level, int maxlevel, int want,
                          const pf::BigNumber& gold);

class BulkBuy : public pf::Component {
 public:
  static inline BulkBuy* instance = nullptr;
  static constexpr const char* kAmountKey = "bulkBuyAmount";  // + the save prefix

  pf::Text* label = nullptr;
  std::array<std::string, kBulkAmounts> captions{"x1", "x10", "x100", "Max"};  // by BulkAmount

  BulkAmount amount() const { return amount_; }
  // The levels a press asks for: 1, 10, 100, or 0 for as many as the gold pays for.
  int want() const;
  void SetAmount(BulkAmount a);  // remembered at once
  void Cycle();                  // the chooser's press

  void Awake() override;
  void Start() override { Show(); }
  void OnDestroy() override;

 private:
  void Show();
  BulkAmount amount_ = BulkAmount::One;
};

// The levels a press asks for now: the chooser's, or one without a chooser in the scene.
int BulkWant();

}  // namespace clockout
