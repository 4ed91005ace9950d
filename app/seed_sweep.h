#pragma once
// A seed sweep: one headless bot run per seed, each its own process writing its own report in
// DIR/seed-N/, as many at once as asked; then the combined summary and picture in DIR.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clockout {

// "A-B" with A <= B (or one seed "A"), at most 10000 seeds.
std::optional<std::pair<uint64_t, uint64_t>> ParseSeedRange(const std::string& text);

struct SweepPlan {
  uint64_t first = 0, last = 0;
  int jobs = 1;
  std::string dir;
  std::string program;                 // the clockout binary the runs are started with
  std::vector<std::string> runArgs;    // every run's options but its seed and report folder
  std::vector<std::string> header;     // the combined report's first lines
  bool korean = false;
};

// The exit code: 0 when every run gave its report, 1 otherwise (the reports there are still
// combined, and the failed seeds are named).
int RunSeedSweep(const SweepPlan& plan);

}  // namespace clockout
