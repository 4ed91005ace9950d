// The balance report: the longest waits it measures, and the files a --report run writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/balance_report.h"
#include "platform/save_store.h"
#include "tests/run_program.h"

namespace {

namespace fs = std::filesystem;
using clockout::LongestGap;
using clockout::testing::RunToEnd;

TEST(BalanceReportTest, LongestGapCountsTheStartAndTheEndOfTheWindow) {
  struct Case {
    std::vector<double> moments;
    double window, runEnd, gap, from, to;
    int events;
  };
  const Case cases[] = {
      {{}, 1800, 3600, 1800, 0, 1800, 0},                 // nothing at all: the whole window
      {{10, 20, 100}, 1800, 3600, 1700, 100, 1800, 3},    // a stall to the window's end counts
      {{50, 60, 70}, 100, 3600, 50, 0, 50, 3},            // the wait before the first one counts
      {{10, 500, 520, 2000}, 600, 3600, 490, 10, 500, 3},  // a moment past the window is not in it
      {{10, 20}, 86400, 60, 40, 20, 60, 2},               // a run shorter than the window ends it
  };
  for (const Case& c : cases) {
    const clockout::PacingGap g = LongestGap(c.moments, c.window, c.runEnd);
    EXPECT_DOUBLE_EQ(g.seconds, c.gap);
    EXPECT_DOUBLE_EQ(g.from, c.from);
    EXPECT_DOUBLE_EQ(g.to, c.to);
    EXPECT_EQ(g.events, c.events);
  }
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Five minutes of bot play: a row a minute plus the end, the figures a designer reads first, a
// picture in each language.
TEST(BalanceReportTest, ABotRunWritesTheTimelineTheSummaryAndThePicture) {
  const fs::path dir = fs::temp_directory_path() / ("clockout-report-" + std::to_string(getpid()));
  fs::remove_all(dir);
  for (const char* lang : {"en", "ko"}) {
    const fs::path rep = dir / lang;
    ASSERT_EQ(RunToEnd({CO_BINARY, "--headless", "--bot", "--seconds", "300", "--seed", "3", "--lang", lang,
                        "--save-dir", (dir / "save" / lang).string(), "--report", rep.string()}),
              0)
        << lang;

    std::istringstream csv(Slurp(rep / "timeline.csv"));
    std::string header, line, last;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("minute,stage,bosses_won,bosses_lost,gold,gold_digits,gems,", 0), 0u) << header;
    int rows = 0;
    while (std::getline(csv, line)) {
      ++rows;
      last = line;
    }
    EXPECT_EQ(rows, 6) << "minutes 0 to 5";
    EXPECT_EQ(last.rfind("5,", 0), 0u) << last;
    // Five minutes of play buy upgrades and clear bosses: the purchases column is not zero.
    const std::string summary = Slurp(rep / "summary.txt");
    for (const char* s : {"first 30 minutes", "first day", "first week", "purchase", "boss clear", "any new goal"})
      EXPECT_NE(summary.find(s), std::string::npos) << s << "\n" << summary;
    EXPECT_NE(summary.find("the run covered only 5.0 min"), std::string::npos) << summary;
    const std::string png = Slurp(rep / "report.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_NE(Slurp(rep / "events.csv").find(",purchase\n"), std::string::npos);
  }
  fs::remove_all(dir);
}

// A report describes a new game: without --save-dir it must neither start from nor write over the
// player's own save.
TEST(BalanceReportTest, WithoutASaveFolderItPlaysANewSaveAndLeavesThePlayersAlone) {
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  const fs::path players = fs::path(data) / "clockout";
  fs::create_directories(players);
  {
    auto store = pf::SaveStore::Open(players, nullptr);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("EnemyLevelClockOut_level", 9));  // the player is at stage 9
  }
  const std::string before = Slurp(players / "save.db");
  const fs::path rep = fs::temp_directory_path() / ("clockout-report-new-" + std::to_string(getpid()));
  fs::remove_all(rep);
  ASSERT_EQ(RunToEnd({CO_BINARY, "--headless", "--bot", "--seconds", "90", "--seed", "3", "--report", rep.string()}), 0);
  std::istringstream csv(Slurp(rep / "timeline.csv"));
  std::string header, first;
  std::getline(csv, header);
  std::getline(csv, first);
  EXPECT_EQ(first.rfind("0,1,", 0), 0u) << "a new save starts at stage 1: " << first;
  EXPECT_EQ(Slurp(players / "save.db"), before);
  EXPECT_FALSE(fs::exists(players / "backups"));
  EXPECT_FALSE(fs::exists(players / "save.db-wal"));
  fs::remove_all(rep);
  fs::remove_all(players);
}

TEST(BalanceReportTest, AFolderThatCannotBeMadeFailsTheRun) {
  clockout::BalanceLog log;
  std::string err;
  EXPECT_FALSE(clockout::WriteBalanceReport("/proc/clockout-no-such/report", log, false, &err));
  EXPECT_NE(err.find("cannot"), std::string::npos) << err;
}

}  // namespace
