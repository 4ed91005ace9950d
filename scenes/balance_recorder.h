#pragma once
// The figures of a balance report: one row per game minute read from the game's own objects, and
// the moments something new happened (a purchase, a clear, a level, a draw, a building level, a
// quest), read once a second, so that the longest waits can be measured to the second.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace clockout {

struct BalanceRow {
  double seconds = 0;
  int stage = 0, bossesWon = 0, bossesLost = 0;
  std::string gold;  // decimal text
  int goldDigits = 0;
  double goldLog10 = 0;
  int gems = 0, gemDigits = 0;
  int level = 0;
  std::array<int, 5> upgrades{};  // attack, critical damage, double critical damage, critical and double chance
  int purchases = 0;              // upgrade levels bought so far this run
  int draws = 0;
  int gachaWP = 0, gachaSH = 0;
  int bestGrade = -1;             // the best grade owned of either kind, -1 none
  int buildingLevels = 0;
  int diceLaps = 0;
  int quests = 0;                 // quests done (the chain position)
  int rouletteSpins = 0;
  std::string goldEarned = "0";   // earned this run so far, decimal text
  double goldEarnedMinuteLog10 = 0;  // log10 of what was earned since the row before (0 for none)
  int adsWatched = 0;             // this run so far
};

// One stage's boss, from the moment the stage was reached to its clear.
struct StageRecord {
  int stage = 0;
  std::string bossHp;          // decimal text
  double bossHpLog10 = 0;
  int attempts = 0, losses = 0;
  double reachedAt = 0;        // game seconds
  double clearedAt = -1;       // -1 while not cleared
  // The warrior's expected damage in one whole boss fight at the last attempt (log10), and the
  // most of the boss's HP a lost fight took (0 to 1).
  double damagePerFightLog10 = 0;
  double bestLostShare = 0;
};

// A start that offered the earnings while away, and what the player took.
struct ReturnRecord {
  double at = 0;         // game seconds of the take
  double away = 0;       // the absence, seconds
  std::string gold;      // taken, decimal text
  bool multiplied = false;
  std::string refilled;  // what the timers refilled meanwhile ("dice +3, …")
};

// What the statistics held when the run began: the run's own figures are the difference.
struct StatsBase {
  std::string goldEarned = "0";
  long adsWatched = 0;
  std::array<long, 6> gems{};  // by GemSource
};

// What counts as a new goal; each has its own list of moments.
enum class GoalKind { Purchase, Clear, Level, Draw, Building, Quest };
inline constexpr int kGoalKinds = 6;

struct BalanceLog {
  std::vector<BalanceRow> rows;
  std::array<std::vector<double>, kGoalKinds> moments;  // game seconds, ascending
  std::array<std::vector<std::string>, kGoalKinds> details;  // beside each moment: which upgrade, stage, grade
  std::vector<StageRecord> stages;                          // in the order reached
  std::vector<ReturnRecord> returns;
  bool based = false;
  StatsBase base;
  std::array<long, 6> gems{};  // earned this run, by GemSource, at the last look
  // Seed, version and settings of the run: the first lines of summary.txt and report.png.
  std::vector<std::string> header;
  double endSeconds = 0;                                // the last second looked at
  // The run's counts so far of what a scene counts only for itself (purchases, clears, lost
  // fights, draws, spins): a reloaded scene carries on from here.
  std::array<long, 5> carried{};
};

// Added to a built Play_01 scene by a --report run; writes into the log it is given, which
// outlives the scene (a scene reload carries on counting).
class BalanceRecorder : public pf::Component {
 public:
  std::shared_ptr<BalanceLog> log;
  float sampleSeconds = 1;  // how often the goal counters are compared
  float rowSeconds = 60;    // one timeline row per game minute

  void Start() override;
  // The last look of a run: the goal counters and a row for the end, if the last row is older.
  void Finish();

 private:
  pf::Routine Sample();
  void Look(double now);
  BalanceRow Row(double now) const;
  // The counters seen last, per goal kind; -1 before the first look of this scene.
  std::array<long, kGoalKinds> last_{-1, -1, -1, -1, -1, -1};
  std::array<long, 5> offsets_{};  // log->carried when this scene started
  std::array<int, 5> upgradeLevels_{};  // each upgrade's level at the last look
  int drawsBest_ = -1;
  int payoutsSeen_ = 0;  // offline takes of this scene already recorded
  void LookAtReturn(double now);
  double bossShare_ = 0;  // of the running boss fight, the share of its HP taken so far
  void LookAtBoss(double now, long wonBefore, long lostBefore);
  std::string PurchaseDetail();
  int baseUpgradeLevels_ = -1;
  double nextRow_ = 0;
};

void AddBalanceRecorder(pf::Scene& scene, std::shared_ptr<BalanceLog> log);

// Base-10 logarithm of a positive big number (0 for 0 and below), without overflow.
double Log10Of(const pf::BigNumber& n);

}  // namespace clockout
