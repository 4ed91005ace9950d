// The headless bot plays a new save for half an hour through the same presses a player makes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/save_store.h"

extern char** environ;

namespace {

TEST(BotTest, HalfAnHourOnANewSaveReachesStageThreeAndTheStoreShowsIt) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("clockout-bot-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::vector<std::string> args = {CO_BINARY, "--headless", "--bot", "--seconds", "1800", "--seed", "11",
                                   "--save-dir", dir.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto store = pf::SaveStore::Open(dir, nullptr);
  ASSERT_TRUE(store);
  EXPECT_GE(store->GetInt("EnemyLevelClockOut_level", 1), 3);
  EXPECT_GT(store->GetInt("AttackButtonClockOut_level", 1), 1);  // it bought upgrades
  EXPECT_GT(store->GetInt("MyLevelClockOut_level", 1), 1);
  // It took every roulette spin of the day, the ad spins watched to their end.
  EXPECT_EQ(store->GetInt("RouleAdsClockOut", 0), 3);
  EXPECT_EQ(store->GetInt("RoulePrizeClockOut", -1), 0);
  fs::remove_all(dir);
}

}  // namespace
