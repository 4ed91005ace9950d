#pragma once
// The files of a balance report: timeline.csv, summary.txt and report.png in one folder.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scenes/balance_recorder.h"

namespace clockout {

struct PacingGap {
  double seconds = 0;       // the longest wait
  double from = 0, to = 0;  // where it lies
  int events = 0;           // events within the window
};

// The longest wait between two of the moments (and from the window's start to the first one, and
// from the last one to the window's end) within [0, window]; the window ends at the run's end
// when the run is shorter.
PacingGap LongestGap(const std::vector<double>& moments, double window, double runEnd);

// The longest wait between moments within [from, to] (to clipped to the run's end), counting
// from `from` and to the end.
PacingGap LongestGapBetween(const std::vector<double>& moments, double from, double to, double runEnd);

std::string PacingSummary(const BalanceLog& log);
// "window,goal,seconds" for each window and goal of the summary (and purchases after the first
// day, for runs longer than a day): what a seed sweep combines.
std::string WaitsCsv(const BalanceLog& log);

// One seed of a sweep, read back from its folder.
struct SeedOutcome {
  uint64_t seed = 0;
  std::vector<std::tuple<std::string, std::string, double>> waits;  // window, goal, seconds
  std::vector<std::pair<double, int>> stage;                        // seconds, stage
  double end = 0;
};
bool ReadSeedOutcome(const std::string& dir, uint64_t seed, SeedOutcome* out, std::string* error);
// The combined summary.txt and report.png of a sweep: the median and the worst of each longest
// wait, and the median stage over time with the band of the middle 80 % of the seeds.
std::string SweepSummary(const std::vector<SeedOutcome>& seeds, const std::vector<std::string>& header);
bool WriteSweepReport(const std::string& dir, const std::vector<SeedOutcome>& seeds,
                      const std::vector<std::string>& header, bool korean, std::string* error);
std::string TimelineCsv(const BalanceLog& log);

// Writes the three files, and events.csv (every new goal and its second); false with *error when the folder or a file cannot be written.
bool WriteBalanceReport(const std::string& dir, const BalanceLog& log, bool korean, std::string* error);

}  // namespace clockout
