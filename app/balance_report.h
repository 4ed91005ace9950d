#pragma once
// The files of a balance report: timeline.csv, summary.txt and report.png in one folder.
#include <string>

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

std::string PacingSummary(const BalanceLog& log);
std::string TimelineCsv(const BalanceLog& log);

// Writes the three files, and events.csv (every new goal and its second); false with *error when the folder or a file cannot be written.
bool WriteBalanceReport(const std::string& dir, const BalanceLog& log, bool korean, std::string* error);

}  // namespace clockout
