// A bot plays on a real save file while every disk write is watched: before each write the files
// are copied as a kill -9 at that instant would leave them. Each copy must open intact and hold
// a state the game showed at the end of some frame, with every upgrade's level, value and price,
// and the stage's growth values, agreeing. A quota then fills the disk under a long run.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/enemy_button.h"
#include "core/data_controller.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "scenes/scenes.h"
#include "tests/fault_vfs.h"
#include "tests/run_program.h"
#include "tests/temp_dir.h"
#include "tests/save_invariants.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"
#include "upgrades/upgrade_rules.h"

namespace fs = std::filesystem;

namespace clockout::testing {
namespace {

using State = SaveState;

pf::headless::WorldOptions BotWorld(pf::SaveStore* store) {
  pf::headless::WorldOptions wo;
  wo.store = store;
  wo.seed = 1;
  wo.language = "en";
  wo.startTime = pf::ParseDateTime("2026-12-23 09:00:00");
  return wo;
}

TEST(SaveCrashSweep, AKillAtAnyWriteLeavesAStateTheGameShowedWhole) {
  TempDir dir;
  struct Copy {
    std::string db, wal;
  };
  std::vector<Copy> copies;
  FaultVfs vfs;
  std::string error;
  auto file = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(file) << error;
  RecordingStore store(*file, true);
  vfs.beforeWrite = [&](const std::string&) {
    copies.push_back({ReadFile(dir.path / "save.db"), ReadFile(dir.path / "save.db-wal")});
  };
  SaveRules rules;
  {
    pf::headless::World world(BotWorld(&store));
    RegisterScenes(world.engine(), GameOptions{"en", true});
    world.engine().LoadSceneNow("Play_01");
    world.StepSeconds(90);  // the bot spends its first minute on the story, the roulette, the board and their ads
    rules = SaveRules::From(world.scene(), world.engine().resources());
  }
  vfs.beforeWrite = nullptr;
  EXPECT_EQ(store.undone, 0) << "the game undid a group";
  ASSERT_GT(copies.size(), 50u) << "the run wrote too little to test anything";

  int purchases = 0;
  for (size_t i = 1; i < store.history.size(); ++i) {
    const State& before = store.history[i - 1];
    const State& after = store.history[i];
    EXPECT_EQ(rules.Check(after), "") << "state " << i << " as the game recorded it";
    // Gold only goes down for an upgrade, and in the same change.
    auto gold = [](const State& s) {
      auto it = s.find("GoldClockOut");
      return it == s.end() ? pf::BigNumber(5000) : *pf::BigNumber::Parse(it->second.substr(5));
    };
    if (gold(after) < gold(before)) {
      bool levelled = false;
      for (const auto& [k, v] : after)
        if (k.ends_with("_level") && (!before.count(k) || before.at(k) != v)) levelled = true;
      EXPECT_TRUE(levelled) << "gold spent with no level recorded in state " << i;
      purchases += levelled;
    }
  }
  EXPECT_GT(purchases, 3) << "the bot bought too little for the sweep to mean much";

  int distinct = 0;
  std::set<std::string> seen;
  for (size_t n = 0; n < copies.size(); ++n) {
    SCOPED_TRACE(fmt::format("killed before write {}", n + 1));
    TempDir crash;
    std::ofstream(crash.path / "save.db", std::ios::binary) << copies[n].db;
    if (!copies[n].wal.empty()) std::ofstream(crash.path / "save.db-wal", std::ios::binary) << copies[n].wal;
    State s;
    ASSERT_TRUE(ReadSaveState(crash.path, &s, &error)) << error;
    const std::string text = Serialise(s);
    EXPECT_TRUE(store.Showed(text)) << "a state the game never showed reached the disk";
    EXPECT_EQ(rules.Check(s), "");
    distinct += seen.insert(text).second;
    // The game itself opens it.
    std::unique_ptr<pf::SaveStore> reopened = pf::SaveStore::Open(crash.path, &error);
    EXPECT_TRUE(reopened) << error;
  }
  EXPECT_GT(distinct, 10);
}

// A disk that fills up under a long run: the game goes on, the player is told, and once space is
// back everything shown is saved; a restart then shows exactly what the run showed at its end.
TEST(SaveCrashSweep, AFullDiskLosesNothingOnceSpaceIsBack) {
  TempDir dir;
  FaultVfs vfs;
  std::string error;
  std::string shownGold, stageKey;
  int shownStage = 0;
  {
    auto file = pf::SaveStore::Open(dir.path, &error);
    ASSERT_TRUE(file) << error;
    pf::headless::World world(BotWorld(file.get()));
    // Committed as the game commits: at frame ends, every frame as in the window.
    auto wall = std::chrono::steady_clock::time_point();
    pf::SaveCommits commits(*file, pf::SaveCommits::kEvery, [&] { return wall; });
    auto step = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        world.Step();
        wall += pf::SaveCommits::kEvery;
        commits.FrameEnd();
      }
    };
    RegisterScenes(world.engine(), GameOptions{"en", true});
    world.engine().LoadSceneNow("Play_01");
    step(30 * 60);
    vfs.quota = vfs.BytesInUse();  // the disk is full from here on
    pf::log::ClearHistory();
    // The quota refuses growth only: a write that fits in space the files already hold (a WAL
    // once grown by a large action, such as a batch of draws) still goes through, so the trouble
    // and its notice are looked for at every frame of the minute rather than at its end.
    // Such writes can end a spell of trouble (even within a frame) and the next growth start
    // another: each spell is logged when it starts, not at every write - a handful of lines in
    // five minutes of a bot writing every frame.
    bool unsaved = false, notice = false;
    int spells = 0;
    for (int i = 0; i < 300 * 60; ++i) {
      step(1);
      const bool now = file->status().unsaved && file->status().trouble == pf::SaveTrouble::DiskFull;
      spells += now && !unsaved ? 1 : 0;
      unsaved = now;
      if (world.scene().Find("SaveNotice")) notice = true;
    }
    EXPECT_GT(vfs.refused, 0);
    EXPECT_GT(spells, 0);
    EXPECT_LE(pf::log::CountContaining("the disk is full"), 10) << "logged when it starts, not at every write";
    ASSERT_TRUE(notice) << "the player is told";
    vfs.quota = -1;  // space is back
    step(5 * 60);
    EXPECT_FALSE(file->status().unsaved);
    EXPECT_EQ(world.scene().Find("SaveNotice"), nullptr) << "the notice goes once saving works again";
    shownGold = DataController::Instance()->gold().ToString();
    auto* stage = world.scene().FindObjectOfType<EnemyButton>(true);
    shownStage = stage->level;
    stageKey = stage->btnSaveName + "ClockOut_level";
    EXPECT_GT(shownStage, 1);
  }
  auto file = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->GetString("GoldClockOut"), shownGold);
  EXPECT_EQ(file->GetInt(stageKey, 1), shownStage);
}


// A power cut at any sync point of a long run drops every write since each file's last sync.
// What is left must open as a whole state the game showed, reopen in the game, and be no older
// than about the commit pacer's sync interval.
TEST(SaveCrashSweep, APowerCutAtAnySyncLeavesAWholeRecentState) {
  TempDir dir;
  FaultVfs vfs;
  std::string error;
  auto file = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(file) << error;
  RecordingStore store(*file, false);
  const std::string db = (dir.path / "save.db").string(), wal = db + "-wal";
  struct Cut {
    std::string db, wal;
    bool hasWal;
    int frame;
    size_t shownSoFar;
  };
  std::vector<Cut> cuts;
  int frame = 0;
  // Every change of state in order: its hash and the frame it was shown at.
  std::vector<std::pair<size_t, int>> shownStates;
  std::map<size_t, size_t> lastIndex;
  store.onRecord = [&] {
    const size_t h = std::hash<std::string>{}(Serialise(store.model()));
    if (!shownStates.empty() && shownStates.back().first == h) return;
    lastIndex[h] = shownStates.size();
    shownStates.push_back({h, frame});
  };
  vfs.beforeSync = [&](const std::string&) {
    const auto& d = vfs.Durable();
    auto at = [&](const std::string& p) { auto it = d.find(p); return it == d.end() ? std::string() : it->second; };
    cuts.push_back({at(db), at(wal), d.count(wal) > 0, frame, shownStates.size()});
  };
  {
    pf::headless::World world(BotWorld(&store));
    auto wall = std::chrono::steady_clock::time_point();
    pf::SaveCommits commits(store, pf::SaveCommits::kEvery, [&] { return wall; });
    RegisterScenes(world.engine(), GameOptions{"en", true});
    world.engine().LoadSceneNow("Play_01");
    for (frame = 0; frame < 120 * 60; ++frame) {
      world.Step();
      wall += pf::SaveCommits::kEvery;
      commits.FrameEnd();
    }
  }
  vfs.beforeSync = nullptr;
  store.onRecord = nullptr;
  ASSERT_GT(cuts.size(), 20u) << "the run synced too little to test anything";
  int worstLag = 0;
  for (size_t n = 0; n < cuts.size(); ++n) {
    SCOPED_TRACE(fmt::format("power cut before sync {} (frame {})", n + 1, cuts[n].frame));
    TempDir crash;
    std::ofstream(crash.path / "save.db", std::ios::binary) << cuts[n].db;
    if (cuts[n].hasWal) std::ofstream(crash.path / "save.db-wal", std::ios::binary) << cuts[n].wal;
    State s;
    // Cut before anything reached the disk for good: an empty file, which opens as a new game.
    if (!cuts[n].db.empty() || !cuts[n].wal.empty()) {
      ASSERT_TRUE(ReadSaveState(crash.path, &s, &error)) << error << "; " << cuts[n].db.size() << " bytes";
    }
    auto shown = lastIndex.find(std::hash<std::string>{}(Serialise(s)));
    ASSERT_TRUE(shown != lastIndex.end() || s.empty()) << "a state the game never showed survived the cut";
    // What the cut lost: the play since the first state shown after the one it left.
    const size_t next = shown == lastIndex.end() ? 0 : shown->second + 1;
    if (next < cuts[n].shownSoFar) worstLag = std::max(worstLag, cuts[n].frame - shownStates[next].second);
    EXPECT_TRUE(pf::SaveStore::Open(crash.path, &error)) << error;
  }
  // The pacer syncs each second of wall time (62 frames here); a check-point syncs in between.
  EXPECT_LE(worstLag, 90) << "a power cut could lose more than a second and a half of play";
  std::printf("power cuts: %zu sync points, at most %d frames of play lost\n", cuts.size(), worstLag);
}

// A save as the game wrote it before its pages were small: a bot's `seconds` of play with
// `pageBytes` pages, and a last commit still in its WAL (as a kill leaves it).
void MakeOlderSave(const fs::path& dir, int pageBytes, int seconds = 90) {
  static std::map<int, std::string> made;
  std::string& db = made[seconds];
  if (db.empty()) {
    TempDir made;
    {
      std::string error;
      auto file = pf::SaveStore::Open(made.path, &error);
      ASSERT_TRUE(file) << error;
      pf::headless::World world(BotWorld(file.get()));
      RegisterScenes(world.engine(), GameOptions{"en", true});
      world.engine().LoadSceneNow("Play_01");
      world.StepSeconds(seconds);
    }
    db = ReadFile(made.path / "save.db");
  }
  std::ofstream(dir / "save.db", std::ios::binary) << db;
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &raw), SQLITE_OK);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const std::string sql = fmt::format(
      "PRAGMA journal_mode=DELETE; PRAGMA page_size={}; VACUUM; PRAGMA journal_mode=WAL;"
      "INSERT INTO prefs VALUES('LeftInTheWal', 'int', 7)", pageBytes);
  EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
  sqlite3_close(raw);
}

// What the save in `dir` holds, read from a copy: reading folds its WAL into it.
SaveState StateOf(const fs::path& dir) {
  TempDir copy;
  for (const char* f : {"save.db", "save.db-wal", "save.db-journal"})
    if (fs::exists(dir / f)) fs::copy_file(dir / f, copy.path / f);
  SaveState s;
  std::string error;
  EXPECT_TRUE(ReadSaveState(copy.path, &s, &error)) << error;
  return s;
}

int PageBytes(const fs::path& file) {
  const std::string head = ReadFile(file).substr(16, 2);
  const int n = static_cast<unsigned char>(head[0]) << 8 | static_cast<unsigned char>(head[1]);
  return n == 1 ? 65536 : n;
}

// An older save moves to small pages at open, every key and value kept; one with small pages
// already stays as it is.
TEST(OlderSaves, MoveToSmallPagesWithEveryKeyAndValue) {
  for (const auto& [pages, after] : {std::pair{4096, 1024}, {65536, 1024}, {1024, 1024}, {512, 512}}) {
    SCOPED_TRACE(fmt::format("{}-byte pages", pages));
    TempDir dir;
    MakeOlderSave(dir.path, pages);
    ASSERT_EQ(PageBytes(dir.path / "save.db"), pages);
    const SaveState before = StateOf(dir.path);
    ASSERT_TRUE(before.count("LeftInTheWal"));
    ASSERT_TRUE(fs::file_size(dir.path / "save.db-wal") > 0);
    std::string error;
    pf::log::ClearHistory();
    {
      auto file = pf::SaveStore::Open(dir.path, &error);
      ASSERT_TRUE(file) << error;
      EXPECT_EQ(file->GetInt("LeftInTheWal"), 7);
      EXPECT_TRUE(file->SetInt("Written", 1)) << "the moved save takes writes";
    }
    EXPECT_EQ(pf::log::CountContaining("-byte pages"), pages == after ? 0 : 1);
    EXPECT_EQ(PageBytes(dir.path / "save.db"), after);
    EXPECT_FALSE(fs::exists(dir.path / "save.db.part"));
    SaveState reopened = StateOf(dir.path);
    EXPECT_EQ(reopened.erase("Written"), 1u);
    EXPECT_TRUE(reopened == before) << "a key or value changed in the move";
  }
}

// Too little room for the copy (a quota on the files, or the file system's free space): the old
// save stays as it was, it is told once, and the game plays on with it.
TEST(OlderSaves, TooLittleRoomLeavesTheSaveAsItWas) {
  struct Case {
    const char* what;
    bool tmpfs;
  };
  // The quota fails the copy part way (the emptied WAL gives it a little room); the full file
  // system is seen before any copy starts.
  for (const Case& c : {Case{"a quota with no room beside the save", false}, Case{"a full file system", true}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.tmpfs && mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=1m") != 0) {
      std::printf("skipped (no tmpfs mount): %s\n", c.what);
      continue;
    }
    MakeOlderSave(dir.path, 4096);
    const std::string db = ReadFile(dir.path / "save.db"), wal = ReadFile(dir.path / "save.db-wal");
    const SaveState before = StateOf(dir.path);
    std::string error;
    if (c.tmpfs) {
      // Everything free but 8 KB taken.
      struct statvfs st{};
      ASSERT_EQ(statvfs(dir.path.c_str(), &st), 0);
      std::ofstream(dir.path / "filler", std::ios::binary) << std::string(st.f_bavail * st.f_frsize - 8192, 'x');
    }
    pf::log::ClearHistory();
    {
      FaultVfs vfs;
      const long long save = static_cast<long long>(db.size() + wal.size());
      if (!c.tmpfs) vfs.quota = save;
      auto file = pf::SaveStore::Open(dir.path, &error);
      ASSERT_TRUE(file) << error;
      EXPECT_EQ(file->GetInt("LeftInTheWal"), 7) << "the game plays on with the old save";
      EXPECT_EQ(pf::log::CountContaining("keeps its 4096-byte pages"), 1);
    }
    EXPECT_EQ(PageBytes(dir.path / "save.db"), 4096);
    EXPECT_FALSE(fs::exists(dir.path / "save.db.part"));
    EXPECT_TRUE(StateOf(dir.path) == before);
    if (c.tmpfs) umount(dir.path.c_str());
  }
}

// A kill at any write of the move leaves the old save or the new one, whole, under its name.
TEST(OlderSaves, AKillAtAnyWriteOfTheMoveLeavesAWholeSave) {
  TempDir dir;
  MakeOlderSave(dir.path, 4096);
  const SaveState before = StateOf(dir.path);
  std::string error;
  std::vector<std::map<std::string, std::string>> copies;
  auto copy = [&] {
    std::map<std::string, std::string> files;
    for (const char* f : {"save.db", "save.db-wal", "save.db-journal"})
      if (fs::exists(dir.path / f)) files[f] = ReadFile(dir.path / f);
    copies.push_back(std::move(files));
  };
  {
    FaultVfs vfs;
    vfs.beforeWrite = [&](const std::string&) { copy(); };
    auto file = pf::SaveStore::Open(dir.path, &error);
    ASSERT_TRUE(file) << error;
    vfs.beforeWrite = nullptr;
    copy();
  }
  ASSERT_GT(copies.size(), 10u) << "the move wrote too little to test anything";
  std::set<int> pageSizes;
  for (size_t n = 0; n < copies.size(); ++n) {
    SCOPED_TRACE(fmt::format("killed before write {} of {}", n + 1, copies.size()));
    TempDir crash;
    for (const auto& [name, bytes] : copies[n]) std::ofstream(crash.path / name, std::ios::binary) << bytes;
    pageSizes.insert(PageBytes(crash.path / "save.db"));
    SaveState s;
    ASSERT_TRUE(ReadSaveState(crash.path, &s, &error)) << error;
    EXPECT_TRUE(s == before) << "the save changed";
    auto reopened = pf::SaveStore::Open(crash.path, &error);
    ASSERT_TRUE(reopened) << error;
    reopened.reset();
    EXPECT_EQ(PageBytes(crash.path / "save.db"), 1024) << "the next start moves it";
  }
  EXPECT_EQ(pageSizes, (std::set<int>{1024, 4096}));
  std::printf("moving an older save: %zu write points, each a whole save\n", copies.size());
}

// The game itself fast-forwarding ten minutes from a late older save on a real 1 MB file system
// with 100 KB free beside it: the disk ends holding what the same run on a roomy disk holds.
TEST(OlderSaves, OnASmallFileSystemKeepWhatTheGameShowed) {
  TempDir disk, roomy;
  if (mount("tmpfs", disk.path.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "no tmpfs mount: " << std::strerror(errno);
  MakeOlderSave(disk.path, 4096, 600);
  MakeOlderSave(roomy.path, 4096, 600);
  struct statvfs st{};
  ASSERT_EQ(statvfs(disk.path.c_str(), &st), 0);
  std::ofstream(disk.path / "filler", std::ios::binary) << std::string(st.f_bavail * st.f_frsize - 100 * 1024, 'x');
  for (const TempDir* d : {&disk, &roomy})
    EXPECT_EQ(RunToEnd({CO_BINARY, "--headless", "--bot", "--seconds", "600", "--seed", "1", "--start-time",
                        "2026-12-23 09:00:00", "--save-dir", d->path.string()}),
              0);
  EXPECT_EQ(PageBytes(disk.path / "save.db"), 1024);
  EXPECT_TRUE(StateOf(disk.path) == StateOf(roomy.path)) << "the small disk lost part of the run";
  umount(disk.path.c_str());
}

// A small disk with little room left: the store, its WAL and their growth share what is free
// beside the save.
// With twice the save free, every state the game showed reaches the disk, up to the last; with
// less, the player is told, the run goes on, and the disk holds a whole state the game showed.
class SmallDisk : public ::testing::TestWithParam<int> {};

TEST_P(SmallDisk, KeepsWhatTheGameShowedWhileTheSaveFits) {
  const long long freeBytes = GetParam() * 1024LL;
  // A commit every frame as in the window, and one every minute of play as a fast-forward makes
  // them (each then rewrites most of the save beside itself).
  // A new game, and a save made before saves had small pages (moved to them at open).
  for (const bool older : {false, true})
  for (const int framesPerCommit : {1, 3600}) {
    SCOPED_TRACE(fmt::format("{}, a commit every {} frames", older ? "an older save" : "a new game", framesPerCommit));
    TempDir dir;
    long long held = 0;
    SaveState before;
    if (older) {
      MakeOlderSave(dir.path, 4096);
      before = StateOf(dir.path);
      for (const char* f : {"save.db", "save.db-wal"}) held += static_cast<long long>(fs::file_size(dir.path / f));
    }
    FaultVfs vfs;
    vfs.quota = held + freeBytes;
    std::string error;
    pf::SaveTrouble trouble = pf::SaveTrouble::None;
    auto file = pf::SaveStore::Open(dir.path, &error, &trouble);
    if (!file) {
      EXPECT_EQ(trouble, pf::SaveTrouble::DiskFull) << error;
      EXPECT_LT(freeBytes, 16 * 1024) << "a disk with room for a new save refused it: " << error;
      continue;
    }
    SaveState shown;
    bool told = false, unsaved = false, spell = false;
    int unsavedFrames = 0;  // in a row
    {
      RecordingStore store(*file, false, before);
      pf::headless::World world(BotWorld(&store));
      auto wall = std::chrono::steady_clock::time_point();
      pf::SaveCommits commits(store, pf::SaveCommits::kEvery, [&] { return wall; });
      RegisterScenes(world.engine(), GameOptions{"en", true});
      world.engine().LoadSceneNow("Play_01");
      for (int i = 1; i <= 300 * 60; ++i) {
        world.Step();
        if (i % framesPerCommit == 0) wall += pf::SaveCommits::kEvery;
        commits.FrameEnd();
        if (world.scene().Find("SaveNotice")) told = true;
        unsavedFrames = file->status().unsaved ? unsavedFrames + 1 : 0;
        spell = spell || unsavedFrames >= 2;
      }
      file->Flush();
      unsaved = file->status().unsaved;
      shown = store.model();
    }
    file.reset();
    const long long used = vfs.BytesInUse();
    vfs.quota = -1;
    SaveState onDisk;
    ASSERT_TRUE(ReadSaveState(dir.path, &onDisk, &error)) << error;
    EXPECT_TRUE(pf::SaveStore::Open(dir.path, &error)) << error;
    EXPECT_LE(used, held + freeBytes);
    if (freeBytes >= 100 * 1024) {
      EXPECT_FALSE(unsaved) << "refused writes: " << vfs.refused;
      EXPECT_TRUE(onDisk == shown) << "the disk does not hold what the game showed at the end";
    } else if (spell) {
      // Told once the trouble outlasts a frame (the notice retries first); a last commit refused
      // at the end is told on stderr, with exit 3.
      EXPECT_TRUE(told) << "the player is told";
    }
    EXPECT_GT(shown.size(), 100u) << "the bot played too little for the save to mean much";
  }
}

INSTANTIATE_TEST_SUITE_P(FreeKilobytes, SmallDisk, ::testing::Values(400, 300, 200, 120, 100, 60, 28, 8, 0),
                         [](const auto& info) { return std::to_string(info.param) + "KB"; });

}  // namespace
}  // namespace clockout::testing
