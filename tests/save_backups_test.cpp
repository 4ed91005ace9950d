// Backups on their schedule and their retention, and the start that recovers a damaged save.
#include "platform/save_backups.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include <sqlite3.h>

#include "platform/headless/world.h"
#include "platform/widgets.h"
#include "platform/log.h"
#include "scenes/scenes.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using clockout::testing::ReadFile;
using clockout::testing::TempDir;

pf::TimePoint At(const char* text) { return *pf::ParseDateTime(text); }

// Random bytes over every page after the first, as a disk or an editor might leave them.
void Scramble(const fs::path& file) {
  std::string bytes = ReadFile(file);
  std::mt19937 rng(7);
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Ten days of play, a generation every ten minutes: the newest five stay, and the newest of each of
// the last seven days; each is a sound save holding the progress of its moment.
TEST(SaveBackups, KeepTheNewestFiveAndOneADayForAWeek) {
  TempDir dir;
  std::string error;
  auto store = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(store) << error;
  pf::SaveBackups backups(dir.path);
  pf::TimePoint t = At("2026-12-01 08:00:00");
  int n = 0;
  for (int day = 0; day < 10; ++day) {
    for (int i = 0; i < 12; ++i) {  // two hours a day
      store->SetInt("minutes", ++n);
      backups.Tick(*store, t + std::chrono::minutes(10 * i) + std::chrono::seconds(30));  // 30 s late is still due
      backups.Tick(*store, t + std::chrono::minutes(10 * i) + std::chrono::minutes(5));   // not due yet
    }
    t += std::chrono::hours(24);
  }
  const auto all = backups.List();
  std::set<std::string> days;
  for (const fs::path& g : all) days.insert(g.filename().string().substr(5, 8));
  EXPECT_EQ(days.size(), 7u);
  EXPECT_EQ(all.size(), 5u + 6u);  // the last day's newest is among the five
  EXPECT_EQ(all.front().filename(), "save-20261210-095030.db");
  for (const fs::path& g : all) EXPECT_TRUE(pf::CheckSaveFile(g, &error)) << error;
  TempDir restore;
  fs::copy_file(all.front(), restore.path / "save.db");
  auto newest = pf::SaveStore::Open(restore.path, &error);
  ASSERT_TRUE(newest) << error;
  EXPECT_EQ(newest->GetInt("minutes"), 120);
  EXPECT_EQ(pf::SaveBackups::TimeOf(all.front()), "2026-12-10 09:50:30");
}

// Replayed clock jumps carry the game's clock centuries ahead; a backup then is named after its
// own local time (the nanosecond system clock would overflow past the year 2262).
TEST(SaveBackups, ABackupFarInTheFutureIsNamedAfterItsTime) {
  TempDir dir;
  std::string error;
  auto store = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(store) << error;
  pf::SaveBackups backups(dir.path);
  for (const char* when : {"1969-12-31 23:59:59", "2300-01-02 03:04:05", "9999-12-31 23:59:59"}) {
    ASSERT_TRUE(backups.Take(*store, At(when), &error)) << when << ": " << error;
    EXPECT_EQ(pf::SaveBackups::TimeOf(backups.List().front()), when);
  }
}

// A save scrambled by hand comes back from the newest good generation; the damaged file is kept
// as it was, and the start says so.
// A kill in the middle of a copy leaves its half file (and journal) under the temporary name:
// the next backup clears them, never counts them, and leaves other files alone.
TEST(SaveBackups, AHalfCopyLeftByAKillIsClearedByTheNextBackup) {
  TempDir dir;
  std::string error;
  auto store = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(store) << error;
  store->SetInt("minutes", 1);
  pf::SaveBackups backups(dir.path);
  fs::create_directories(backups.folder());
  for (const char* name : {"save-20261201-080000.db.part", "save-20261201-080000.db.part-journal"})
    std::ofstream(backups.folder() / name) << "half a copy";
  std::ofstream(backups.folder() / "notes.txt") << "the player's own";
  ASSERT_TRUE(backups.Take(*store, At("2026-12-02 08:00:00"), &error)) << error;
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(backups.folder())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"save-20261202-080000.db", "notes.txt"}));
}

TEST(SaveBackups, ADamagedSaveIsMovedAsideAndTheNewestGoodBackupRestored) {
  TempDir dir;
  std::string error;
  {
    auto store = pf::SaveStore::Open(dir.path, &error);
    pf::SaveBackups backups(dir.path);
    for (int i = 0; i < 50; ++i) store->SetString("k" + std::to_string(i), std::string(300, 'a' + i % 26));
    store->SetInt("stage", 4);
    ASSERT_TRUE(backups.Take(*store, At("2026-12-20 10:00:00"), &error)) << error;
    store->SetInt("stage", 5);
    ASSERT_TRUE(backups.Take(*store, At("2026-12-21 10:00:00"), &error)) << error;
    store->SetInt("stage", 6);
  }
  // The newest generation is damaged too: the one before it is the newest good one.
  Scramble(dir.path / "backups" / "save-20261221-100000.db");
  Scramble(dir.path / "save.db");
  const std::string damaged = ReadFile(dir.path / "save.db");
  pf::SaveRecovery recovery;
  auto store = pf::OpenWithRecovery(dir.path, At("2026-12-23 09:30:00"), &error, &recovery);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(recovery.happened);
  EXPECT_EQ(recovery.restoredFrom, "2026-12-20 10:00:00");
  EXPECT_EQ(store->GetInt("stage"), 4);
  EXPECT_EQ(recovery.damagedFile, (dir.path / "save.db.damaged-20261223-093000").string());
  EXPECT_TRUE(ReadFile(recovery.damagedFile) == damaged) << "kept byte for byte";
  store.reset();

  // No good generation at all: a new game, the damaged file kept all the same.
  fs::remove_all(dir.path / "backups");
  Scramble(dir.path / "save.db");
  pf::SaveRecovery fresh;
  store = pf::OpenWithRecovery(dir.path, At("2026-12-23 09:31:00"), &error, &fresh);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(fresh.happened);
  EXPECT_EQ(fresh.restoredFrom, "");
  EXPECT_FALSE(store->HasKey("stage"));
  EXPECT_TRUE(fs::exists(dir.path / "save.db.damaged-20261223-093100"));
}

// Another program's database is not a damaged save of ours: refused, not moved, not touched.
TEST(SaveBackups, AForeignDatabaseIsNotRecoveredOver) {
  TempDir dir;
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir.path / "save.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::string before = ReadFile(dir.path / "save.db");
  std::string error;
  pf::SaveRecovery recovery;
  EXPECT_FALSE(pf::OpenWithRecovery(dir.path, At("2026-12-23 09:30:00"), &error, &recovery));
  EXPECT_FALSE(recovery.happened);
  EXPECT_NE(error.find("not a ClockOut save"), std::string::npos) << error;
  EXPECT_TRUE(ReadFile(dir.path / "save.db") == before);
}

// The player is told in the window, once.
TEST(SaveBackups, TheRecoveryNoticeShowsInTheGameOnce) {
  pf::headless::World w;
  auto recovery = std::make_shared<pf::SaveRecovery>();
  recovery->happened = true;
  recovery->restoredFrom = "2026-12-20 10:00:00";
  recovery->damagedFile = "/saves/save.db.damaged-20261223-093000";
  w.store().SetInt("prologueClear_ClockOut", 1);
  clockout::RegisterScenes(w.engine(), clockout::GameOptions{"en", false, false, recovery});
  w.engine().LoadSceneNow("Play_01");
  w.Step();
  pf::GameObject* notice = w.scene().Find("SaveNotice");
  ASSERT_NE(notice, nullptr);
  const std::string text = w.scene().Find("SaveNoticeText")->GetComponent<pf::Text>()->text;
  EXPECT_NE(text.find("2026-12-20 10:00:00"), std::string::npos) << text;
  EXPECT_NE(text.find("save.db.damaged-20261223-093000"), std::string::npos) << text;
  w.StepSeconds(20);
  EXPECT_EQ(w.scene().Find("SaveNotice"), nullptr) << "it goes after a while";
  w.engine().LoadSceneNow("Play_01");  // a go-home reload does not tell it again
  w.Step();
  EXPECT_EQ(w.scene().Find("SaveNotice"), nullptr);
}

}  // namespace
