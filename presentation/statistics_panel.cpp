/*
 * Turns the game's running figures into text for the statistics page. Value reads one figure from
 * the object that keeps it, Refresh writes the rows that have a text widget, and OnEnable fills
 * the page at once before starting the one-second loop in Follow. Nothing is cached here apart
 * from the count of openings. A figure whose source is absent shows as "-".
 */
#include "presentation/statistics_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "gear/collection_ctrl.h"
#include "gear/gear_types.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "progression/quest_manager.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {

std::string StatisticsPanel::Value(StatRow row) const {
  const Statistics* st = Statistics::instance;
  if (!st) return "-";
  // The L option groups digits by the global locale, so 1234567 can read "1,234,567".
  auto count = [st](Stat s) { return fmt::format("{:L}", st->count(s)); };
  switch (row) {
    case StatRow::TimePlayed: return DurationText(st->secondsPlayed(), words);
    case StatRow::Kills: return count(Stat::Kills);
    case StatRow::Bosses:
      return fmt::format(fmt::runtime(bossesFormat), st->count(Stat::BossesWon), st->count(Stat::BossesLost));
    case StatRow::BestStage: {
      auto* edc = EnemyDataController::instance;
      return edc && edc->enemyButton ? std::to_string(edc->enemyButton->level) : "-";
    }
    case StatRow::GoldEarned: return ShortText(st->goldEarned());
    case StatRow::Gems: {
      long all = 0;
      for (int g = 0; g < kGemSources; ++g) all += st->gems(static_cast<GemSource>(g));
      return std::to_string(all);
    }
    case StatRow::GemSources: {
      std::string out;
      for (int g = 0; g < kGemSources; ++g) {
        const long n = st->gems(static_cast<GemSource>(g));
        // Sources that gave nothing are left out, and the comma depends on what is already
        // written: counts 5, 0 and 3 give two entries with one comma between them.
        if (n <= 0) continue;
        out += fmt::format("{}{} {}", out.empty() ? "" : ", ", gemSourceWords[static_cast<size_t>(g)], n);
      }
      return out.empty() ? "-" : out;
    }
    case StatRow::Draws: {
      auto* pick = PickCollectionCtrl::instance;
      if (!pick || !pick->pickLevelCtrl_WP || !pick->pickLevelCtrl_SH) return "-";
      return std::to_string(pick->pickLevelCtrl_WP->current + pick->pickLevelCtrl_SH->current);
    }
    case StatRow::BestGrade: {
      const int best = BestGradeOwned();
      // A negative grade means that nothing is owned yet.
      return best >= 0 ? GradeName(best) : "-";
    }
    case StatRow::DiceLaps: return count(Stat::DiceLaps);
    case StatRow::Quests: return QuestManager::instance ? std::to_string(QuestManager::instance->currentQuest()) : "-";
    case StatRow::RouletteSpins: return count(Stat::RouletteSpins);
    case StatRow::AdsWatched: return count(Stat::AdsWatched);
    case StatRow::LongestAbsence: return DurationText(st->longestAbsence(), words);
  }
  return "-";
}

void StatisticsPanel::Refresh() {
  // The row number serves both as index into values and as StatRow, so the widgets must be stored
  // in the enum's order and kStatRows must match its length.
  for (int r = 0; r < kStatRows; ++r)
    if (pf::Text* t = values[static_cast<size_t>(r)]) {
      std::string v = Value(static_cast<StatRow>(r));
      // Unchanged text is left alone, so a quiet second does not touch the widget.
      if (t->text != v) t->text = std::move(v);
    }
}

void StatisticsPanel::OnEnable() {
  ++opened_;
  Refresh();
  StartCoroutine(Follow());
}

pf::Routine StatisticsPanel::Follow() {
  for (;;) {
    // The wait comes first because OnEnable has just refreshed the rows.
    co_await pf::WaitSeconds{1.0f};
    Refresh();
  }
}

}  // namespace clockout
