/*
 * Samples the running game at intervals and appends what it finds to a shared BalanceLog. Start
 * takes the baselines, then Sample calls Look, which brings the run's counts up to date, passes
 * them to the boss and return records, notes the goals whose counters rose and adds a timeline row
 * when one is due. The log outlives the recorder, so counts are kept as the log's earlier total
 * plus what this scene has added. Finish takes a last look and closes the timeline.
 */
#include "scenes/balance_recorder.h"

#include <fmt/format.h>
#include <gmp.h>

#include <algorithm>
#include <cmath>

#include "board/build_data_controller.h"
#include "board/dice_player_ctrl.h"
#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/search_warrior_ctrl.h"
#include "core/data_controller.h"
#include "gear/collection_ctrl.h"
#include "gear/gear_types.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "combat/enemy_info.h"
#include "progression/quest_manager.h"
#include "progression/statistics.h"
#include "scenes/bot.h"
#include "timers/offline_timer_ctrl.h"
#include "timers/roule_timer_ctrl.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"
#include "upgrades/percent_button.h"

namespace clockout {

double Log10Of(const pf::BigNumber& n) {
  if (mpz_sgn(n.raw().get_mpz_t()) <= 0) return 0;  // no zero made to compare with: the bot asks at every look
  long exp = 0;
  // Working from mantissa and exponent keeps numbers too large for a double finite. For 1000 this
  // gives 0.9766 * 2^10, so -0.0103 + 3.0103 = 3.
  const double mant = mpz_get_d_2exp(&exp, n.raw().get_mpz_t());  // n = mant * 2^exp, mant in [0.5, 1)
  return std::log10(mant) + static_cast<double>(exp) * std::log10(2.0);
}

namespace {

int Digits(long v) {
  int d = 1;
  for (v = std::abs(v); v >= 10; v /= 10) ++d;
  return d;
}

int UpgradeLevels() {
  auto* w = SearchWarriorCtrl::instance;
  if (!w) return 0;
  int sum = 0;
  for (AttackButton* a : w->attackButton) sum += a ? a->level : 0;
  for (PercentButton* p : w->percentButton) sum += p ? p->level : 0;
  return sum;
}

}  // namespace

namespace {

// Three attack buttons, then two percent buttons: the order of kUpgradeNames and of
// BalanceRow::upgrades. A missing button reads 0.
std::array<int, 5> EachUpgradeLevel() {
  std::array<int, 5> out{};
  if (auto* w = SearchWarriorCtrl::instance) {
    for (size_t i = 0; i < 3; ++i) out[i] = w->attackButton[i] ? w->attackButton[i]->level : 0;
    for (size_t i = 0; i < 2; ++i) out[3 + i] = w->percentButton[i] ? w->percentButton[i]->level : 0;
  }
  return out;
}

constexpr const char* kUpgradeNames[5] = {"attack", "critical damage", "double critical damage", "critical chance",
                                          "double critical chance"};

}  // namespace

void BalanceRecorder::Start() {
  offsets_ = log->carried;
  baseUpgradeLevels_ = UpgradeLevels();
  upgradeLevels_ = EachUpgradeLevel();
  drawsBest_ = BestGradeOwned();
  // Done once per log: a recorder started after a scene reload must keep the first base, or the
  // run's earlier earnings would be lost from the differences.
  if (!log->based) {
    // The figures a save on disk brought with it are not this run's.
    if (Statistics* st = Statistics::instance) {
      log->base.goldEarned = st->goldEarned().ToString();
      log->base.adsWatched = st->count(Stat::AdsWatched);
      for (int g = 0; g < kGemSources; ++g) log->base.gems[static_cast<size_t>(g)] = st->gems(static_cast<GemSource>(g));
    }
    log->based = true;
  }
  // After an absence (a new sitting) the rows go on from now, not through the time away.
  nextRow_ = log->rows.empty() ? 0 : std::max(log->rows.back().seconds + rowSeconds, pf::Time::timeD);
  // The offsets and baselines above must be in place before the first Look, which computes with
  // them.
  StartCoroutine(Sample());
}

void BalanceRecorder::Finish() {
  const double now = pf::Time::timeD;
  Look(now);
  // Look may just have added a row for this very moment; the small tolerance keeps it from being
  // doubled.
  if (log->rows.empty() || log->rows.back().seconds + 1e-6 < now) log->rows.push_back(Row(now));
}

pf::Routine BalanceRecorder::Sample() {
  for (;;) {
    Look(pf::Time::timeD);
    co_await pf::WaitSeconds{sampleSeconds};
  }
}

// Compares the levels with the snapshot of the last look and then moves the snapshot on, so
// calling it twice gives an empty text the second time. Several upgrades bought between two looks
// are joined by semicolons.
std::string BalanceRecorder::PurchaseDetail() {
  const std::array<int, 5> now = EachUpgradeLevel();
  std::string out;
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] > upgradeLevels_[i])
      out += fmt::format("{}{} +{} (Lv {})", out.empty() ? "" : "; ", kUpgradeNames[i], now[i] - upgradeLevels_[i], now[i]);
  upgradeLevels_ = now;
  return out;
}

void BalanceRecorder::LookAtBoss(double now, long wonBefore, long lostBefore) {
  auto* edc = EnemyDataController::instance;
  if (!edc || !edc->enemyButton) return;
  std::vector<StageRecord>& stages = log->stages;
  const int stage = edc->enemyButton->level;
  // Adding logarithms multiplies the damage rate by the length of the fight; the floor of 0.1
  // keeps the logarithm finite when the timer is zero.
  auto fightLog10 = [edc] { return Bot::PowerLog10() + std::log10(std::max(edc->BossTimer(), 0.1f)); };
  // A clear raises the stage in the same frame: it belongs to the record of the stage before.
  if (log->carried[1] > wonBefore)
    for (auto it = stages.rbegin(); it != stages.rend(); ++it)
      if (it->stage < stage && it->clearedAt < 0) {
        // The search runs from the newest record back and stops at the first uncleared stage below
        // the present one.
        it->attempts += static_cast<int>(log->carried[1] - wonBefore);
        it->clearedAt = now;
        it->damagePerFightLog10 = fightLog10();
        break;
      }
  if (stages.empty() || stages.back().stage < stage) {
    StageRecord r;
    r.stage = stage;
    r.bossHp = edc->enemyButton->bossHpValueBig.ToString();
    r.bossHpLog10 = Log10Of(edc->enemyButton->bossHpValueBig);
    r.reachedAt = now;
    stages.push_back(r);
    // The share belonged to the previous boss and must not count towards a loss against this one.
    bossShare_ = 0;
  }
  StageRecord& current = stages.back();
  if (log->carried[2] > lostBefore) {
    current.attempts += static_cast<int>(log->carried[2] - lostBefore);
    current.losses += static_cast<int>(log->carried[2] - lostBefore);
    // bossShare_ still holds what an earlier look saw of the lost fight, so this has to run before
    // the share is read anew below.
    current.bestLostShare = std::max(current.bestLostShare, bossShare_);
    current.damagePerFightLog10 = fightLog10();
    bossShare_ = 0;
  }
  // While the boss stands, how much of it has been taken (seen once a second, as a player would).
  if (edc->BossEnemy && edc->BossEnemy->activeInHierarchy())
    if (auto* boss = edc->BossEnemy->GetComponent<EnemyInfo>(); boss && boss->max > pf::BigNumber(0)) {
      // The difference of logarithms gives the ratio without turning either big number into a
      // double: 250 left of 1000 is 10^(2.398 - 3) = 0.25, a share taken of 0.75.
      const double left = boss->current > pf::BigNumber(0) ? std::pow(10.0, Log10Of(boss->current) - Log10Of(boss->max)) : 0;
      bossShare_ = std::clamp(1.0 - left, 0.0, 1.0);
    }
}

void BalanceRecorder::LookAtReturn(double now) {
  OfflineTimerCtrl* off = OfflineTimerCtrl::instance;
  // The payout count tells a new take from one already recorded; nothing is written while it
  // stands still.
  if (!off || off->payouts() <= payoutsSeen_) return;
  payoutsSeen_ = off->payouts();
  ReturnRecord r;
  r.at = now;
  r.away = off->AwaySeconds();
  r.gold = off->goldPaid().ToString();
  r.multiplied = off->multipliedPayouts() > 0;
  r.refilled = off->RefillSummary();
  log->returns.push_back(r);
}

void BalanceRecorder::Look(double now) {
  auto* edc = EnemyDataController::instance;
  auto* pick = PickCollectionCtrl::instance;
  auto* roule = RouleTimer_Ctrl::instance;
  std::array<long, 5>& carried = log->carried;
  // Kept before the counts are overwritten: LookAtBoss finds new wins and losses by comparing the
  // two.
  const long wonBefore = carried[1], lostBefore = carried[2];
  // With 40 purchases carried in, 100 levels at this scene's start and 103 now, the run stands at
  // 43. The other counts need no base, as the scene's own counters are added whole.
  carried[0] = offsets_[0] + (UpgradeLevels() - baseUpgradeLevels_);
  carried[1] = offsets_[1] + (edc ? edc->bossWins() : 0);
  carried[2] = offsets_[2] + (edc ? edc->bossLosses() : 0);
  carried[3] = offsets_[3] + (pick ? pick->drawsMade() : 0);
  carried[4] = offsets_[4] + (roule ? roule->spins() : 0);
  // In the order of GoalKind, since the loop below casts its index to that type.
  const std::array<long, kGoalKinds> counters{
      carried[0],
      carried[1],
      MyLevelCtrl::instance ? MyLevelCtrl::instance->level : 0,
      carried[3],
      BuildDataController::instance ? BuildDataController::instance->TotalLevels() : 0,
      QuestManager::instance ? QuestManager::instance->currentQuest() : 0,
  };
  LookAtBoss(now, wonBefore, lostBefore);
  LookAtReturn(now);
  for (int k = 0; k < kGoalKinds; ++k) {
    // The first look of a scene finds -1 and only sets the mark, so progress loaded from a save is
    // no new goal. A counter that rises by several between two looks still makes one moment.
    if (last_[k] >= 0 && counters[k] > last_[k]) {
      log->moments[k].push_back(now);
      std::string detail;
      switch (static_cast<GoalKind>(k)) {
        case GoalKind::Purchase: detail = PurchaseDetail(); break;
        case GoalKind::Clear:
          // The clear has already raised the stage, so the one cleared is the level before.
          detail = fmt::format("stage {}", edc && edc->enemyButton ? edc->enemyButton->level - 1 : 0);
          break;
        case GoalKind::Level: detail = fmt::format("level {}", counters[k]); break;
        case GoalKind::Draw: {
          const int best = BestGradeOwned();
          detail = fmt::format("{} draws in all; best grade {}{}", counters[k], GradeName(best),
                               best > drawsBest_ ? " (new)" : "");
          drawsBest_ = best;
          break;
        }
        case GoalKind::Building: detail = fmt::format("{} building levels", counters[k]); break;
        case GoalKind::Quest: detail = fmt::format("quest {} done", counters[k]); break;
      }
      // Pushed once for each moment above, which keeps the two lists matched by index.
      log->details[k].push_back(detail);
    } else if (k == static_cast<int>(GoalKind::Purchase)) {
      // With no rise in the total the snapshot still follows the levels, so a drop does not
      // distort the detail of a later purchase.
      upgradeLevels_ = EachUpgradeLevel();
    }
    last_[k] = counters[k];
  }
  if (Statistics* st = Statistics::instance)
    for (int g = 0; g < kGemSources; ++g)
      log->gems[static_cast<size_t>(g)] = st->gems(static_cast<GemSource>(g)) - log->base.gems[static_cast<size_t>(g)];
  log->endSeconds = now;
  // At most one row per look, however many are due: with the next row at 120 and a look at 250,
  // one row is written and the mark moves through 180 and 240 to 300. rowSeconds must be above
  // zero for that loop to end.
  if (now + 1e-6 >= nextRow_) {
    log->rows.push_back(Row(now));
    while (nextRow_ <= now + 1e-6) nextRow_ += rowSeconds;
  }
}

// Reads log->carried as it stands, so Look has to refresh the counts first. Figures whose object
// is absent keep the defaults of BalanceRow.
BalanceRow BalanceRecorder::Row(double now) const {
  BalanceRow r;
  r.seconds = now;
  if (auto* edc = EnemyDataController::instance; edc && edc->enemyButton) r.stage = edc->enemyButton->level;
  r.bossesWon = static_cast<int>(log->carried[1]);
  r.bossesLost = static_cast<int>(log->carried[2]);
  if (auto* dc = DataController::Instance()) {
    const pf::BigNumber gold = dc->gold();
    r.gold = gold.ToString();
    // The minus sign of a negative amount is not a digit.
    r.goldDigits = static_cast<int>(r.gold.size()) - (r.gold.rfind('-', 0) == 0 ? 1 : 0);
    r.goldLog10 = Log10Of(gold);
    r.gems = dc->Dia();
    r.gemDigits = Digits(r.gems);
  }
  if (MyLevelCtrl::instance) r.level = MyLevelCtrl::instance->level;
  if (auto* w = SearchWarriorCtrl::instance) {
    for (size_t i = 0; i < 3; ++i) r.upgrades[i] = w->attackButton[i] ? w->attackButton[i]->level : 0;
    for (size_t i = 0; i < 2; ++i) r.upgrades[3 + i] = w->percentButton[i] ? w->percentButton[i]->level : 0;
  }
  r.purchases = static_cast<int>(log->carried[0]);
  r.draws = static_cast<int>(log->carried[3]);
  if (auto* pick = PickCollectionCtrl::instance) {
    if (pick->pickLevelCtrl_WP) r.gachaWP = pick->pickLevelCtrl_WP->level;
    if (pick->pickLevelCtrl_SH) r.gachaSH = pick->pickLevelCtrl_SH->level;
  }
  r.bestGrade = BestGradeOwned();
  if (auto* b = BuildDataController::instance) r.buildingLevels = b->TotalLevels();
  if (auto* d = DicePlayerCtrl::instance) r.diceLaps = d->laps();
  if (auto* q = QuestManager::instance) r.quests = q->currentQuest();
  r.rouletteSpins = static_cast<int>(log->carried[4]);
  if (Statistics* st = Statistics::instance) {
    // The base is kept as decimal text; text that does not parse counts as 0.
    const pf::BigNumber earned = st->goldEarned() - pf::BigNumber::Parse(log->base.goldEarned).value_or(pf::BigNumber(0));
    r.goldEarned = earned.ToString();
    const pf::BigNumber before =
        log->rows.empty() ? pf::BigNumber(0) : pf::BigNumber::Parse(log->rows.back().goldEarned).value_or(pf::BigNumber(0));
    // Row is evaluated before its result is appended, so the last row in the log is still the
    // previous one. From 4000 to 5000 earned gives log10(1000) = 3; the closing row from Finish
    // may cover less than a full interval.
    r.goldEarnedMinuteLog10 = Log10Of(earned - before);
    r.adsWatched = static_cast<int>(st->count(Stat::AdsWatched) - log->base.adsWatched);
  }
  return r;
}

void AddBalanceRecorder(pf::Scene& scene, std::shared_ptr<BalanceLog> log) {
  auto* rec = scene.CreateObject("BalanceRecorder")->AddComponent<BalanceRecorder>();
  // Has to be set before Start runs, which reads the log straight away without a null check.
  rec->log = std::move(log);
}

}  // namespace clockout
