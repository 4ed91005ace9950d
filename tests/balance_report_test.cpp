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
    // What run it was, and the figures that explain the stalls.
    EXPECT_NE(summary.find(std::string("clockout ") + CO_VERSION + ", seed 3\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("300 game seconds from "), std::string::npos) << summary;
    EXPECT_NE(summary.find(std::string("language ") + lang), std::string::npos) << summary;
    for (const char* s : {"Gold earned in all: ", "Gold earned a minute (log10", "Gems earned by source: quests ",
                          "Ads watched per day: day 1: ", "damage/fight  attempts  lost"})
      EXPECT_NE(summary.find(s), std::string::npos) << s << "\n" << summary;
    EXPECT_NE(header.find(",gold_earned,gold_earned_minute_log10,ads_watched"), std::string::npos) << header;
    const std::string stages = Slurp(rep / "stages.csv");
    EXPECT_EQ(stages.rfind("stage,boss_hp,boss_hp_log10,damage_per_fight_log10,attempts,lost,", 0), 0u) << stages;
    EXPECT_NE(stages.find("\n1,300,"), std::string::npos) << "stage 1's boss has 300 HP: " << stages;
    const std::string png = Slurp(rep / "report.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const std::string events = Slurp(rep / "events.csv");
    EXPECT_EQ(events.rfind("second,goal,detail\n", 0), 0u) << events;
    EXPECT_NE(events.find(",purchase,\"attack +"), std::string::npos) << events;
    EXPECT_NE(events.find(",clear,\"stage 1\""), std::string::npos) << events;
    EXPECT_NE(events.find(",draw,\""), std::string::npos) << events;
    EXPECT_NE(events.find("best grade "), std::string::npos) << events;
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

// A report that could only come out empty, over other files or nowhere is refused before the run
// (a week would otherwise be played first).
TEST(BalanceReportTest, ARunThatCannotGiveAReportIsRefusedBeforeItStarts) {
  const fs::path dir = fs::temp_directory_path() / ("clockout-report-refused-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "full");
  std::ofstream(dir / "full" / "notes.txt") << "mine";
  std::ofstream(dir / "a-file") << "x";
  const std::string bin = CO_BINARY;
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{bin, "--headless", "--seconds", "1000000", "--report", (dir / "empty").string()}, 2},  // no bot
      {{bin, "--bot", "--seconds", "1000000", "--report", (dir / "full").string()}, 2},
      {{bin, "--bot", "--seconds", "1000000", "--report", (dir / "a-file").string()}, 2},
      {{bin, "--bot", "--seconds", "1000000", "--report", "/proc/clockout-no-such/report"}, 2},
      {{bin, "--bot", "--seconds", "20", "--seed", "4", "--report", (dir / "full").string(), "--force"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(RunToEnd(c.args), c.code);
  }
  EXPECT_FALSE(fs::exists(dir / "empty" / "summary.txt"));
  EXPECT_EQ(Slurp(dir / "full" / "notes.txt"), "mine") << "--force replaces the report's files only";
  EXPECT_TRUE(fs::exists(dir / "full" / "summary.txt"));
  fs::remove_all(dir);
}

// Sittings with absences between them: every return offers the earnings while away, and the
// report follows the wall clock through the absences.
TEST(BalanceReportTest, SittingsBringTheReturnsAPlayerMeets) {
  const fs::path rep = fs::temp_directory_path() / ("clockout-report-sittings-" + std::to_string(getpid()));
  fs::remove_all(rep);
  const fs::path out = rep.string() + ".txt";
  ASSERT_EQ(RunToEnd({CO_BINARY, "--bot", "--seconds", "64800", "--sessions", "4x5m", "--seed", "6", "--start-time",
                      "2026-12-23 09:00:00", "--report", rep.string()},
                     out),
            0);
  const std::string summary = Slurp(rep / "summary.txt");
  EXPECT_NE(summary.find("sessions 4x5m"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Returns after an absence (2)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("at    6.0 h, away    5.9 h"), std::string::npos) << summary;
  EXPECT_NE(summary.find("(doubled by an ad); "), std::string::npos) << summary;
  EXPECT_NE(summary.find("free draws +2"), std::string::npos) << "an hour away refills both" << summary;
  // Fifteen minutes were played: the statistics count those; each absence is six hours less a sitting.
  const std::string run = Slurp(out);
  EXPECT_NE(run.find("statistics: 900 s played"), std::string::npos) << run;
  EXPECT_NE(run.find("longest absence 21300 s"), std::string::npos) << run;
  // A last row at the end of the run, none for the minutes away.
  std::istringstream csv(Slurp(rep / "timeline.csv"));
  std::string line;
  int rows = -1;
  while (std::getline(csv, line)) ++rows;
  EXPECT_LT(rows, 30);
  for (const char* bad : {"2x", "0x30m", "3x9h", "2x30", "x30m", "2x30mm"})
    EXPECT_EQ(RunToEnd({CO_BINARY, "--bot", "--sessions", bad, "--report", rep.string(), "--force"}), 105) << bad;
  fs::remove_all(rep);
  fs::remove(out);
}

TEST(BalanceReportTest, ASeedSweepRunsEachSeedAndCombinesTheirWaits) {
  const fs::path rep = fs::temp_directory_path() / ("clockout-sweep-" + std::to_string(getpid()));
  fs::remove_all(rep);
  ASSERT_EQ(RunToEnd({CO_BINARY, "--bot", "--seconds", "240", "--seeds", "4-6", "--jobs", "2", "--report", rep.string()}), 0);
  for (int seed : {4, 5, 6}) {
    const std::string own = Slurp(rep / ("seed-" + std::to_string(seed)) / "summary.txt");
    EXPECT_NE(own.find(", seed " + std::to_string(seed) + "\n"), std::string::npos) << own;
  }
  const std::string summary = Slurp(rep / "summary.txt");
  EXPECT_NE(summary.find("3 seeds"), std::string::npos) << summary;
  EXPECT_NE(summary.find("seeds 4 to 6, 2 runs at once"), std::string::npos) << summary;
  EXPECT_NE(summary.find("  boss clear     median "), std::string::npos) << summary;
  EXPECT_NE(summary.find("; 3 seeds\n"), std::string::npos) << summary;
  // The worst is one of the seeds' own figures.
  const size_t worst = summary.find("boss clear");
  ASSERT_NE(worst, std::string::npos);
  EXPECT_NE(summary.find("(seed ", worst), std::string::npos) << summary;
  EXPECT_EQ(Slurp(rep / "report.png").substr(1, 3), "PNG");

  const std::string bin = CO_BINARY;
  struct Case {
    std::vector<std::string> args;
    int code;
  } refused[] = {
      {{bin, "--bot", "--seeds", "6-4", "--report", rep.string(), "--force"}, 105},
      {{bin, "--bot", "--seeds", "1-x", "--report", rep.string(), "--force"}, 105},
      {{bin, "--bot", "--seeds", "1-2"}, 2},                                          // nowhere to report
      {{bin, "--bot", "--seeds", "1-2", "--seed", "3", "--report", rep.string(), "--force"}, 2},
      {{bin, "--bot", "--seeds", "1-2", "--report", rep.string()}, 2},               // the folder holds the last sweep
  };
  for (const Case& c : refused) EXPECT_EQ(RunToEnd(c.args), c.code) << c.args[3];
  fs::remove_all(rep);
}

TEST(BalanceReportTest, AFolderThatCannotBeMadeFailsTheRun) {
  clockout::BalanceLog log;
  std::string err;
  EXPECT_FALSE(clockout::WriteBalanceReport("/proc/clockout-no-such/report", log, false, &err));
  EXPECT_NE(err.find("cannot"), std::string::npos) << err;
}

}  // namespace
