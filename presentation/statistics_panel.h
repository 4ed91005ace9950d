#pragma once
// The statistics page of the options: one row per figure, label at the left and value at the
// right, written when the page opens and once a second while it shows.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/widgets.h"
#include "progression/statistics.h"

namespace clockout {

// The rows, in the order they are shown.
enum class StatRow {
  TimePlayed, Kills, Bosses, BestStage, GoldEarned, Gems, GemSources, Draws, BestGrade, DiceLaps, Quests,
  RouletteSpins, AdsWatched, LongestAbsence
};
inline constexpr int kStatRows = 14;

class StatisticsPanel : public pf::Component {
 public:
  static inline StatisticsPanel* instance = nullptr;

  pf::GameObject* panel = nullptr;
  std::array<pf::Text*, kStatRows> values{};
  DurationWords words;
  std::string bossesFormat = "{} won, {} lost";             // won, lost
  std::array<std::string, kGemSources> gemSourceWords{};  // by GemSource
  int opened() const { return opened_; }

  // The value of a row as shown, in the player's language.
  std::string Value(StatRow row) const;
  void Refresh();

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void OnEnable() override;

 private:
  pf::Routine Follow();
  int opened_ = 0;
};

}  // namespace clockout
