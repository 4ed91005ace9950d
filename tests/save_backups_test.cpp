// Backups on their schedule and their retention, and the start that recovers a damaged save.
#include "platform/save_backups.h"
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>

#include <sqlite3.h>

#include "platform/headless/world.h"
#include "platform/widgets.h"
#include "platform/log.h"
#include "scenes/scenes.h"
#include "tests/fault_vfs.h"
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
  // The page size from the header (bytes 16-17, big-endian).
  const size_t page = bytes.size() > 17 ? (static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17])) : 0;
  for (size_t i = page ? page : 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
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
  EXPECT_EQ(all.front().filename(), "save-20261210-095030-g120.db");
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
  EXPECT_EQ(names, (std::set<std::string>{"save-20261202-080000-g1.db", "notes.txt"}));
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
  Scramble(pf::SaveBackups(dir.path).List().front());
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

// The clock set back: generations still go by their numbers. Recovery restores the latest save,
// pruning keeps the newest, and the backup an import makes stays.
TEST(SaveBackups, GenerationsGoByNumberNotByTheClock) {
  TempDir dir;
  std::string error;
  auto store = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(store) << error;
  pf::SaveBackups backups(dir.path, pf::BackupPolicy{2, 1, std::chrono::seconds(600)});
  store->SetInt("stage", 15);
  ASSERT_TRUE(backups.Take(*store, At("2026-12-20 10:00:00"), &error)) << error;
  pf::TimePoint back = At("2026-12-01 10:00:00");  // set back nineteen days
  for (int stage = 16; stage <= 19; ++stage) {
    store->SetInt("stage", stage);
    back += std::chrono::minutes(10);
    ASSERT_TRUE(backups.Take(*store, back, &error)) << error;
  }
  auto list = backups.List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list.front().filename().string().find("-g5.db"), std::string::npos) << list.front();

  // An export made meanwhile comes back: the import's backup of stage 19 is the newest, kept.
  const fs::path exported = dir.path / "old.db";
  store->SetInt("stage", 3);
  ASSERT_TRUE(pf::ExportSave(*store, exported, &error)) << error;
  store->SetInt("stage", 19);
  fs::path kept;
  ASSERT_TRUE(pf::ImportSave(*store, backups, exported, back - std::chrono::hours(48), &error, &kept)) << error;
  ASSERT_TRUE(fs::exists(kept)) << kept;
  EXPECT_EQ(backups.List().front(), kept);
  store.reset();

  Scramble(dir.path / "save.db");
  pf::SaveRecovery recovery;
  store = pf::OpenWithRecovery(dir.path, At("2026-12-02 09:00:00"), &error, &recovery);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetInt("stage"), 19) << "the newest generation, not the latest clock time";
}

// A save that is gone or empty beside a good backup is a lost save: restored, with the notice.
// Two recoveries in one second keep both damaged files; the restore writes no half save.
TEST(SaveBackups, AMissingOrEmptySaveIsRestoredAndNoDamagedFileIsOverwritten) {
  TempDir dir;
  std::string error;
  {
    auto store = pf::SaveStore::Open(dir.path, &error);
    ASSERT_TRUE(store) << error;
    store->SetInt("stage", 7);
    ASSERT_TRUE(pf::SaveBackups(dir.path).Take(*store, At("2026-12-20 10:00:00"), &error)) << error;
  }
  struct Case {
    const char* what;
    std::function<void()> lose;
    const char* why;
  };
  const Case cases[] = {
      {"deleted", [&] { fs::remove(dir.path / "save.db"); }, "missing"},
      {"emptied", [&] { std::ofstream(dir.path / "save.db", std::ios::trunc); }, "empty"},
      {"scrambled", [&] { Scramble(dir.path / "save.db"); }, "damaged"},
      {"scrambled again in the same second", [&] { Scramble(dir.path / "save.db"); }, "damaged"},
  };
  std::set<std::string> damagedFiles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lose();
    pf::SaveRecovery recovery;
    auto store = pf::OpenWithRecovery(dir.path, At("2026-12-23 09:30:00"), &error, &recovery);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(recovery.happened);
    EXPECT_NE(recovery.why.find(c.why), std::string::npos) << recovery.why;
    EXPECT_EQ(recovery.restoredFrom, "2026-12-20 10:00:00");
    EXPECT_EQ(store->GetInt("stage"), 7);
    if (!recovery.damagedFile.empty()) {
      EXPECT_TRUE(damagedFiles.insert(recovery.damagedFile).second) << "overwritten";
    }
  }
  EXPECT_EQ(damagedFiles.size(), 3u);
  for (const auto& e : fs::directory_iterator(dir.path))
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
}

// An export killed at any of its writes leaves nothing under the export's own name: a second
// try succeeds and the file it names is whole.
TEST(SaveBackups, AnExportIsWholeUnderItsNameOrAbsent) {
  TempDir dir;
  clockout::testing::FaultVfs vfs;
  std::string error;
  auto store = pf::SaveStore::Open(dir.path / "save", &error);
  ASSERT_TRUE(store) << error;
  for (int i = 0; i < 40; ++i) store->SetString("k" + std::to_string(i), std::string(400, 'a' + i % 26));
  const fs::path file = dir.path / "out" / "mine.db";
  int writes = 0;
  vfs.beforeWrite = [&](const std::string&) {
    ++writes;
    EXPECT_FALSE(fs::exists(file)) << "a half export under its name at write " << writes;
  };
  ASSERT_TRUE(pf::ExportSave(*store, file, &error)) << error;
  vfs.beforeWrite = nullptr;
  EXPECT_GT(writes, 5);
  EXPECT_TRUE(pf::CheckSaveFile(file, &error)) << error;
  // What a killed export left under its temporary name does not stand in the way.
  fs::remove(file);
  std::ofstream(file.string() + ".part") << "half";
  ASSERT_TRUE(pf::ExportSave(*store, file, &error)) << error;
  EXPECT_FALSE(fs::exists(file.string() + ".part"));
  EXPECT_FALSE(pf::ExportSave(*store, file, &error));
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
}

// A whole-file write (an export, a backup, the restore of a lost save) killed at each of its
// steps, in a child process: under the final name stands nothing or a sound save, and the
// next try (or the next start) ends with the whole save.
TEST(SaveBackups, AWholeFileWriteKilledAtEachStepLeavesNothingHalfDone) {
  struct Writer {
    const char* what;
    std::function<bool(const fs::path& dir, std::string*)> write;  // the write, from a closed store
    std::function<fs::path(const fs::path& dir)> finalName;
  };
  auto newest = [](const fs::path& dir) {
    const auto all = pf::SaveBackups(dir / "save").List();
    return all.empty() ? fs::path() : all.front();
  };
  const Writer writers[] = {
      {"export",
       [](const fs::path& dir, std::string* e) {
         auto store = pf::SaveStore::Open(dir / "save", e);
         return store && pf::ExportSave(*store, dir / "mine.db", e);
       },
       [](const fs::path& dir) { return dir / "mine.db"; }},
      {"backup",
       [](const fs::path& dir, std::string* e) {
         auto store = pf::SaveStore::Open(dir / "save", e);
         return store && pf::SaveBackups(dir / "save").Take(*store, At("2026-12-23 10:00:00"), e);
       },
       newest},
      {"restore of a lost save",
       [](const fs::path& dir, std::string* e) {
         pf::SaveRecovery r;
         return pf::OpenWithRecovery(dir / "save", At("2026-12-23 11:00:00"), e, &r) != nullptr;
       },
       [](const fs::path& dir) { return dir / "save" / "save.db"; }},
  };
  for (const Writer& w : writers) {
    for (const char* step : {"produced", "synced", "renamed", "folder synced"}) {
      SCOPED_TRACE(std::string(w.what) + ", killed once " + step);
      TempDir dir;
      std::string error;
      {
        auto store = pf::SaveStore::Open(dir.path / "save", &error);
        ASSERT_TRUE(store) << error;
        store->SetInt("stage", 7);
        ASSERT_TRUE(pf::SaveBackups(dir.path / "save").Take(*store, At("2026-12-20 10:00:00"), &error)) << error;
      }
      if (std::string_view(w.what).starts_with("restore")) fs::remove(dir.path / "save" / "save.db");
      fflush(nullptr);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        pf::wholeFileStepHook = [step](const char* at) {
          if (std::string_view(at) == step) _exit(0);
        };
        std::string e;
        w.write(dir.path, &e);
        _exit(3);  // the step was never reached
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the step was not reached";
      const fs::path now = w.finalName(dir.path);
      if (!now.empty() && fs::exists(now)) {
        EXPECT_TRUE(pf::CheckSaveFile(now, &error)) << now << ": " << error;
      }
      // The next try, or the next start, makes it whole.
      if (!fs::exists(now) || std::string_view(w.what) == "backup") {
        ASSERT_TRUE(w.write(dir.path, &error)) << error;
      }
      const fs::path done = w.finalName(dir.path);
      ASSERT_TRUE(fs::exists(done));
      EXPECT_TRUE(pf::CheckSaveFile(done, &error)) << error;
      auto again = pf::SaveStore::Open(dir.path / "save", &error);
      ASSERT_TRUE(again) << error;
      EXPECT_EQ(again->GetInt("stage"), 7);
    }
  }
}

// A pipe, a folder or a device is refused at once, never opened to wait for a writer.
TEST(SaveBackups, WhatIsNotARegularFileIsRefusedAtOnce) {
  TempDir dir;
  std::string error;
  auto store = pf::SaveStore::Open(dir.path / "save", &error);
  ASSERT_TRUE(store) << error;
  pf::SaveBackups backups(dir.path / "save");
  ASSERT_EQ(mkfifo((dir.path / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir.path / "folder");
  for (const fs::path& p : {dir.path / "pipe", dir.path / "folder", fs::path("/dev/zero")}) {
    SCOPED_TRACE(p.string());
    EXPECT_FALSE(pf::CheckSaveFile(p, &error));
    EXPECT_FALSE(pf::ImportSave(*store, backups, p, At("2026-12-23 09:30:00"), &error));
    EXPECT_NE(error.find("not a"), std::string::npos) << error;
  }
  store.reset();
  fs::create_directory(dir.path / "piped");
  ASSERT_EQ(mkfifo((dir.path / "piped" / "save.db").c_str(), 0600), 0);
  pf::SaveTrouble trouble = pf::SaveTrouble::None;
  EXPECT_FALSE(pf::SaveStore::Open(dir.path / "piped", &error, &trouble));
  EXPECT_NE(error.find("a pipe"), std::string::npos) << error;
  EXPECT_EQ(trouble, pf::SaveTrouble::NotOurs);
}

// A save folder named like an SQLite URI is a folder of that name, not a file elsewhere.
TEST(SaveBackups, ASaveFolderThatLooksLikeAUriIsAFolder) {
  TempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path);
  std::string error;
  auto store = pf::SaveStore::Open("file:abc?x=", &error);
  fs::current_path(before);
  ASSERT_TRUE(store) << error;
  store->SetInt("stage", 2);
  store.reset();
  EXPECT_TRUE(fs::exists(dir.path / "file:abc?x=" / "save.db"));
  EXPECT_FALSE(fs::exists(dir.path / "abc"));
}

// The save folder deleted under a running game: the next commit notices, writes everything the
// game holds to a new file, and the player is told; a restart shows it all.
TEST(SaveBackups, ASaveDeletedUnderTheGameIsWrittenAgainAndTold) {
  TempDir dir;
  std::string error;
  std::string gold;
  {
    auto store = pf::SaveStore::Open(dir.path / "save", &error);
    ASSERT_TRUE(store) << error;
    pf::headless::WorldOptions wo;
    wo.store = store.get();
    wo.language = "en";
    pf::headless::World w(wo);
    clockout::RegisterScenes(w.engine(), clockout::GameOptions{"en", true});
    w.engine().LoadSceneNow("Play_01");
    w.StepSeconds(20);
    fs::remove_all(dir.path / "save");
    w.StepSeconds(10);  // the bot plays on: its next commit finds the file gone
    EXPECT_EQ(store->status().recreated, 1u);
    EXPECT_FALSE(store->status().unsaved) << store->status().message;
    ASSERT_TRUE(fs::exists(dir.path / "save" / "save.db"));
    pf::GameObject* notice = w.scene().Find("SaveNotice");
    ASSERT_NE(notice, nullptr) << "the player is told";
    EXPECT_NE(w.scene().Find("SaveNoticeText")->GetComponent<pf::Text>()->text.find("deleted"), std::string::npos);
    w.StepSeconds(20);
    gold = store->GetString("GoldClockOut");
    EXPECT_EQ(store->status().recreated, 1u) << "once";
  }
  auto again = pf::SaveStore::Open(dir.path / "save", &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->GetString("GoldClockOut"), gold);
}

// An edited save with values no play can reach: each reads clamped into the game's range, the
// bot plays on it without an overflow, and the summary shows no impossible number.
TEST(SaveBackups, StoredValuesOutOfRangeReadClampedIntoTheirRanges) {
  pf::headless::WorldOptions wo;
  wo.language = "en";
  pf::headless::World w(wo);
  pf::SaveStore& st = w.store();
  st.SetInt("prologueClear_ClockOut", 1);
  st.SetInt("WeaponItem_4ClockOut_isPurchased", 1);
  st.SetInt("WeaponItem_4ClockOut_count", std::numeric_limits<int>::max());
  st.SetInt("WeaponItem_5ClockOut_isPurchased", 1);
  st.SetInt("WeaponItem_5ClockOut_count", -49);
  st.SetInt("WeaponItem_5ClockOut_level", std::numeric_limits<int>::min());
  st.SetInt("PickLevel_WPClockOut_level", 99);
  st.SetString("PickLevel_WPClockOut_max", "2147483647");
  st.SetInt("KEY_COUNTClockOutdicecount", std::numeric_limits<int>::max());
  st.SetInt("DiaCount_ClockOut", -100);
  pf::log::ClearHistory();
  clockout::RegisterScenes(w.engine(), clockout::GameOptions{"en", true});
  w.engine().LoadSceneNow("Play_01");
  w.StepSeconds(60);
  const std::string summary = clockout::Summary(w.engine());
  EXPECT_EQ(summary.find("2147483647"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("-49"), std::string::npos) << summary;
  EXPECT_NE(summary.find("gacha levels: weapons 10,"), std::string::npos) << summary;
  EXPECT_GE(pf::log::CountContaining("outside"), 3);
  EXPECT_LE(pf::log::CountContaining("\"KEY_COUNTClockOutdicecount\" holds 2147483647"), 1) << "once, not every frame";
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
