// The headless bot plays a new save for half an hour through the same presses a player makes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/save_store.h"
#include "tests/run_program.h"

namespace {

using clockout::testing::RunToEnd;

TEST(BotTest, HalfAnHourOnANewSaveReachesStageThreeAndTheStoreShowsIt) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("clockout-bot-" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(RunToEnd({CO_BINARY, "--headless", "--bot", "--seconds", "1800", "--seed", "11", "--save-dir", dir.string()}),
            0);

  auto store = pf::SaveStore::Open(dir, nullptr);
  ASSERT_TRUE(store);
  EXPECT_GE(store->GetInt("EnemyLevelClockOut_level", 1), 3);
  EXPECT_GT(store->GetInt("AttackButtonClockOut_level", 1), 1);  // it bought upgrades
  EXPECT_GT(store->GetInt("MyLevelClockOut_level", 1), 1);
  // It took every roulette spin of the day, the ad spins watched to their end.
  EXPECT_EQ(store->GetInt("RouleAdsClockOut", 0), 3);
  EXPECT_EQ(store->GetInt("RoulePrizeClockOut", -1), 0);
  // It took both free draws after their ads; each comes back only after the half hour.
  EXPECT_EQ(store->GetInt("KEY_COUNTClockOutPickAdsWP", -1), 0);
  EXPECT_EQ(store->GetInt("KEY_COUNTClockOutPickAdsSH", -1), 0);
  fs::remove_all(dir);
}

// An hour on a new save: the bot has drawn, owns items of several grades, has levelled some up,
// wears the best it owns, and the summary says so.
TEST(BotTest, AnHourOnANewSaveDrawsLevelsUpAndWearsTheBest) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("clockout-botgear-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "summary.txt";
  ASSERT_EQ(
      RunToEnd({CO_BINARY, "--headless", "--bot", "--seconds", "3600", "--seed", "5", "--save-dir", dir.string()}, out),
      0);

  auto store = pf::SaveStore::Open(dir, nullptr);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("prologueClear_ClockOut", 0), 1);  // it read the story
  const int wp = std::stoi(store->GetString("PickLevel_WPClockOut_current", "0"));
  const int sh = std::stoi(store->GetString("PickLevel_SHClockOut_current", "0"));
  EXPECT_GE(wp, 35);
  EXPECT_GE(sh, 35);
  std::set<int> grades;
  int levelUps = 0;
  for (const char* kind : {"WeaponItem_", "ShieldItem_"})
    for (int k = 0; k < 35; ++k) {
      const std::string S = kind + std::to_string(k) + "ClockOut";
      if (store->GetInt(S + "_isPurchased", 0) == 1) grades.insert(k / 5);
      levelUps += store->GetInt(S + "_level", 1) - 1;
    }
  EXPECT_GE(grades.size(), 3u);
  EXPECT_GT(levelUps, 0);
  // It wears the owned item with the highest equip bonus.
  for (const char* kind : {"Weapon", "Shield"}) {
    int best = 0, bestEquip = -1;
    for (int k = 0; k < 35; ++k) {
      const std::string S = std::string(kind) + "Item_" + std::to_string(k) + "ClockOut";
      if (k != 0 && store->GetInt(S + "_isPurchased", 0) != 1) continue;
      const int equip = std::stoi(store->GetString(S + "_equipAtk", "0"));
      if (equip >= bestEquip) {
        bestEquip = equip;
        best = k;
      }
    }
    EXPECT_EQ(store->GetInt(std::string(kind) + "Number_ClockOut", 0), best) << kind;
  }
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string summary = ss.str();
  EXPECT_NE(summary.find("draws: "), std::string::npos) << summary;
  EXPECT_NE(summary.find("gacha levels: weapons "), std::string::npos) << summary;
  EXPECT_NE(summary.find("weapons: "), std::string::npos) << summary;
  EXPECT_NE(summary.find("equipped #"), std::string::npos) << summary;
  EXPECT_NE(summary.find("free draws: 2 taken"), std::string::npos) << summary;
  // It claims its quests as they complete, the tenth (a building level) too.
  EXPECT_GE(store->GetInt("currentQuest_ClockOut", 0), 10);
  EXPECT_NE(summary.find("quests: "), std::string::npos) << summary;
  // After a lost boss it grows before calling again: calling at every chance lost about ten
  // fights for each clear past stage 5, each a whole boss timer without a kill.
  int won = 0, lost = 0;
  const size_t at = summary.find("bosses: ");
  ASSERT_NE(at, std::string::npos) << summary;
  ASSERT_EQ(std::sscanf(summary.c_str() + at, "bosses: %d won, %d lost", &won, &lost), 2) << summary;
  EXPECT_GE(won, 10) << summary;
  EXPECT_LE(lost, won) << summary;
  // The statistics of a new save count what this run counted, and were stored as it went.
  EXPECT_EQ(store->GetInt("StatsBossesWonClockOut", -1), won);
  EXPECT_EQ(store->GetInt("StatsBossesLostClockOut", -1), lost);
  int kills = 0;
  ASSERT_EQ(std::sscanf(summary.c_str() + summary.find("\nkills: "), "\nkills: %d", &kills), 1) << summary;
  EXPECT_EQ(store->GetInt("StatsKillsClockOut", -1), kills);
  EXPECT_GE(store->GetInt("StatsSecondsPlayedClockOut", 0), 3590);
  EXPECT_GT(store->GetInt("StatsGemsQuestsClockOut", 0), 0);
  // It bought in bulk, through the chooser and with Shift, and looked at its statistics.
  int bulk = 0, most = 0, looks = 0;
  const size_t b = summary.find("bot bulk buys: ");
  ASSERT_NE(b, std::string::npos) << summary;
  ASSERT_EQ(std::sscanf(summary.c_str() + b, "bot bulk buys: %d at x10 or x100, %d with Shift (the most); statistics looked at %d",
                        &bulk, &most, &looks), 3) << summary;
  EXPECT_GT(bulk + most, 0) << summary;
  EXPECT_GT(most, 0) << summary;
  EXPECT_GE(looks, 5) << summary;
  fs::remove_all(dir);
}

}  // namespace
