#include "platform/save_store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "co_store_XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  fs::path db() const { return path / "save.db"; }
};

// A raw connection, opened only while no store has the file open (one connection per process).
struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
  ~Raw() { sqlite3_close(db); }
  void Exec(const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
  }
  // Every row, columns joined with '|'.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        if (c) row += '|';
        if (auto* t = sqlite3_column_text(st, c)) row.append(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, c));
      }
      out.push_back(row);
    }
    sqlite3_finalize(st);
    return out;
  }
  std::string One(const std::string& sql) {
    auto rows = Rows(sql);
    return rows.empty() ? "<none>" : rows[0];
  }
};

std::unique_ptr<pf::SaveStore> MustOpen(const fs::path& dir) {
  std::string error;
  auto s = pf::SaveStore::Open(dir, &error);
  EXPECT_TRUE(s) << error;
  return s;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What a kill now would leave: the files copied aside and opened there (the store holds its own
// files locked while it is open).
std::unique_ptr<pf::SaveStore> CrashCopy(const TempDir& dir, const TempDir& into) {
  for (const char* f : {"save.db", "save.db-wal"})
    if (fs::exists(dir.path / f)) fs::copy_file(dir.path / f, into.path / f, fs::copy_options::overwrite_existing);
  return MustOpen(into.path);
}

// Log lines name keys quoted, so "\"k1\"" does not also match k10.
int Warnings(const std::string& key) { return pf::log::CountContaining("\"" + key + "\""); }

const std::string kInjection = "'); DROP TABLE prefs;--";

TEST(SaveStore, ValuesOfEachTypeSurviveReopenWithTheirStoredKinds) {
  TempDir dir;
  const float kFloats[] = {0.1f, -2.5e-3f, 1e-40f /* subnormal */, std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::infinity()};
  const int kInts[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const std::string kTexts[] = {"", "5000", "골드 한국어", std::string("nul\0inside", 10), std::string(100000, 'x')};
  {
    auto s = MustOpen(dir.path / "nested" / "deeper");  // missing directories are created
    EXPECT_TRUE(fs::exists(dir.path / "nested" / "deeper" / "save.db"));
  }
  auto check = [&](pf::SaveStore& s) {
    for (size_t i = 0; i < std::size(kInts); ++i) EXPECT_EQ(s.GetInt(fmt::format("i{}", i), 7), kInts[i]);
    for (size_t i = 0; i < std::size(kFloats); ++i) EXPECT_EQ(s.GetFloat(fmt::format("f{}", i), 7), kFloats[i]);
    for (size_t i = 0; i < std::size(kTexts); ++i) EXPECT_EQ(s.GetString(fmt::format("t{}", i), "?"), kTexts[i]);
  };
  {
    auto s = MustOpen(dir.path);
    for (size_t i = 0; i < std::size(kInts); ++i) ASSERT_TRUE(s->SetInt(fmt::format("i{}", i), kInts[i]));
    for (size_t i = 0; i < std::size(kFloats); ++i) ASSERT_TRUE(s->SetFloat(fmt::format("f{}", i), kFloats[i]));
    for (size_t i = 0; i < std::size(kTexts); ++i) ASSERT_TRUE(s->SetString(fmt::format("t{}", i), kTexts[i]));
    check(*s);
  }
  {
    auto s = MustOpen(dir.path);
    check(*s);
  }
  Raw raw(dir.db());
  EXPECT_EQ(raw.One("SELECT type, typeof(value), value FROM prefs WHERE key='i1'"), "int|integer|-1");
  EXPECT_EQ(raw.One("SELECT type, typeof(value) FROM prefs WHERE key='f0'"), "float|real");
  EXPECT_EQ(raw.One("SELECT type, typeof(value), value FROM prefs WHERE key='t1'"), "text|text|5000");
}

TEST(SaveStore, OverwriteWithAnotherTypeReplacesTheRow) {
  TempDir dir;
  {
    auto s = MustOpen(dir.path);
    ASSERT_TRUE(s->SetInt("k", 5));
    ASSERT_TRUE(s->SetString("k", "five"));
    EXPECT_EQ(s->GetString("k"), "five");
    ASSERT_TRUE(s->SetFloat("k", 5.5f));
  }
  auto s = MustOpen(dir.path);
  pf::log::ClearHistory();
  EXPECT_EQ(s->GetFloat("k"), 5.5f);
  EXPECT_EQ(s->GetInt("k", -3), -3);
  EXPECT_EQ(s->GetString("k", "d"), "d");
  EXPECT_EQ(Warnings("k"), 1);  // once per key, not once per read
  s.reset();
  EXPECT_EQ(Raw(dir.db()).Rows("SELECT type FROM prefs"), std::vector<std::string>{"float"});
}

TEST(SaveStore, AbsentKeysReadTheDefaultSilently) {
  auto s = pf::SaveStore::OpenInMemory();
  ASSERT_TRUE(s);
  pf::log::ClearHistory();
  EXPECT_FALSE(s->HasKey("Gold"));
  EXPECT_EQ(s->GetInt("Gold", 300), 300);
  EXPECT_EQ(s->GetFloat("Gold", 1.0f), 1.0f);
  EXPECT_EQ(s->GetString("Gold", "5000"), "5000");
  EXPECT_EQ(s->GetString("Gold"), "");
  EXPECT_EQ(pf::log::CountContaining("Gold"), 0);
  ASSERT_TRUE(s->SetInt("Gold", 1));
  EXPECT_TRUE(s->HasKey("Gold"));
  EXPECT_FALSE(s->HasKey("Gol"));
}

// Rows written by something other than the store: what each getter makes of them.
struct ForeignRow {
  const char* type;
  const char* value;  // an SQL literal
  enum { Int, Float, Text, None } reads_as;
  int i = 0;
  float f = 0;
  const char* text = "";
};

const ForeignRow kForeignRows[] = {
    {"'int'", "42", ForeignRow::Int, 42},
    {"'int'", "'-17'", ForeignRow::Int, -17},
    {"'int'", "6.0", ForeignRow::Int, 6},
    {"'int'", "2147483647", ForeignRow::Int, 2147483647},
    {"'int'", "'abc'", ForeignRow::None},
    {"'int'", "' 12'", ForeignRow::None},
    {"'int'", "'12x'", ForeignRow::None},
    {"'int'", "''", ForeignRow::None},
    {"'int'", "2147483648", ForeignRow::None},
    {"'int'", "-2147483649", ForeignRow::None},
    {"'int'", "'99999999999'", ForeignRow::None},
    {"'int'", "3.5", ForeignRow::None},
    {"'int'", "1e300", ForeignRow::None},
    {"'int'", "x'2a'", ForeignRow::None},
    {"'float'", "0.25", ForeignRow::Float, 0, 0.25f},
    {"'float'", "3", ForeignRow::Float, 0, 3.0f},
    {"'float'", "'1.5'", ForeignRow::Float, 0, 1.5f},
    {"'float'", "x'0000803f'", ForeignRow::None},
    {"'float'", "'fast'", ForeignRow::None},
    {"'float'", "'nan'", ForeignRow::None},
    {"'float'", "1e300", ForeignRow::None},
    {"'text'", "'hello'", ForeignRow::Text, 0, 0, "hello"},
    {"'text'", "123", ForeignRow::Text, 0, 0, "123"},
    {"'text'", "1.5", ForeignRow::None},
    {"'text'", "x'ff00'", ForeignRow::None},
    {"'bool'", "1", ForeignRow::None},  // outside the CHECK, as an older or foreign writer might leave
    {"'INT'", "1", ForeignRow::None},
};

TEST(SaveStore, ForeignRowsReadAsDefaultWithAWarningAndAreNeverRewritten) {
  TempDir dir;
  std::vector<std::string> before;
  {
    auto s = MustOpen(dir.path);  // creates the table
  }
  const std::string kSnapshot = "SELECT key, type, typeof(value), quote(value) FROM prefs ORDER BY key";
  {
    Raw raw(dir.db());
    raw.Exec("PRAGMA ignore_check_constraints=ON");
    for (size_t n = 0; n < std::size(kForeignRows); ++n)
      raw.Exec("INSERT INTO prefs VALUES('row" + std::to_string(n) + "', " + kForeignRows[n].type + ", " +
               kForeignRows[n].value + ")");
    raw.Exec("INSERT INTO prefs VALUES(x'626c6f62', 'int', 1)");  // a key the game cannot name
    before = raw.Rows(kSnapshot);
  }
  {
    auto s = MustOpen(dir.path);
    ASSERT_TRUE(s);
    for (size_t n = 0; n < std::size(kForeignRows); ++n) {
      const ForeignRow& r = kForeignRows[n];
      const std::string key = "row" + std::to_string(n);
      SCOPED_TRACE(key + ": type " + r.type + ", value " + r.value);
      pf::log::ClearHistory();
      EXPECT_TRUE(s->HasKey(key));
      EXPECT_EQ(s->GetInt(key, -99), r.reads_as == ForeignRow::Int ? r.i : -99);
      EXPECT_EQ(s->GetFloat(key, -9.5f), r.reads_as == ForeignRow::Float ? r.f : -9.5f);
      EXPECT_EQ(s->GetString(key, "dflt"), r.reads_as == ForeignRow::Text ? r.text : "dflt");
      EXPECT_EQ(Warnings(key), 1);  // every row here is unusable for at least one getter
    }
    EXPECT_FALSE(s->HasKey("blob"));
    ASSERT_TRUE(s->SetInt("unrelated", 1));
  }
  {
    Raw raw(dir.db());
    auto after = raw.Rows(kSnapshot);
    after.erase(std::remove(after.begin(), after.end(), "unrelated|int|integer|1"), after.end());
    EXPECT_EQ(after, before);
  }
  // The game setting such a key does replace it.
  auto s = MustOpen(dir.path);
  ASSERT_TRUE(s->SetInt("row4", 8));
  s.reset();
  EXPECT_EQ(Raw(dir.db()).One("SELECT type, typeof(value), value FROM prefs WHERE key='row4'"), "int|integer|8");
}

TEST(SaveStore, TableAndJournalAreAsDesigned) {
  TempDir dir;
  {
    auto s = MustOpen(dir.path);
    ASSERT_TRUE(s->SetInt("a", 1));
  }
  Raw raw(dir.db());
  EXPECT_EQ(raw.Rows("SELECT name, sql FROM sqlite_master"),
            (std::vector<std::string>{
                "prefs|CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
                "('int','float','text')), value NOT NULL)",
                "sqlite_autoindex_prefs_1|"}));
  EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
}

TEST(SaveStore, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
  TempDir dir;
  const std::string keys[] = {kInjection, "it's", "\"quoted\"", "?1", "%s%n", "a;b", "key\nline"};
  {
    auto s = MustOpen(dir.path);
    for (const auto& k : keys) ASSERT_TRUE(s->SetString(k, k + " value'); DELETE FROM prefs;--"));
  }
  {
    auto s = MustOpen(dir.path);
    for (const auto& k : keys) EXPECT_EQ(s->GetString(k), k + " value'); DELETE FROM prefs;--") << k;
    EXPECT_TRUE(s->DeleteKey(kInjection));
    EXPECT_FALSE(s->HasKey(kInjection));
  }
  EXPECT_EQ(Raw(dir.db()).One("SELECT count(*) FROM prefs"), std::to_string(std::size(keys) - 1));
}

TEST(SaveStore, DeleteKeyAndDeleteAllReachTheDisk) {
  TempDir dir;
  {
    auto s = MustOpen(dir.path);
    ASSERT_TRUE(s->SetInt("a", 1));
    ASSERT_TRUE(s->SetFloat("b", 2));
    ASSERT_TRUE(s->SetString("c", "3"));
    EXPECT_TRUE(s->DeleteKey("b"));
    EXPECT_TRUE(s->DeleteKey("never set"));
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_EQ(s->GetFloat("b", 9), 9);
  }
  {
    auto s = MustOpen(dir.path);
    EXPECT_TRUE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_EQ(s->GetString("c"), "3");
    EXPECT_TRUE(s->DeleteAll());
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("c"));
    ASSERT_TRUE(s->SetInt("after", 4));  // still usable
  }
  auto s = MustOpen(dir.path);
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_FALSE(s->HasKey("c"));
  EXPECT_EQ(s->GetInt("after"), 4);
}

TEST(SaveStore, UnopenableDirectoryGivesAnErrorNamingIt) {
  TempDir dir;
  std::ofstream(dir.path / "plain") << "a regular file";
  std::string error;
  auto s = pf::SaveStore::Open(dir.path / "plain" / "saves", &error);
  EXPECT_FALSE(s);
  EXPECT_NE(error.find((dir.path / "plain" / "saves").string()), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir.path / "plain"), "a regular file");
}

TEST(SaveStore, FileThatIsNotADatabaseIsLeftIntact) {
  const std::string contents[] = {"hello", std::string(5000, 'z') + "player's notes"};
  for (const auto& junk : contents) {
    TempDir dir;
    std::ofstream(dir.db(), std::ios::binary) << junk;
    std::string error;
    EXPECT_FALSE(pf::SaveStore::Open(dir.path, &error));
    EXPECT_NE(error.find("file is not a database"), std::string::npos) << error;
    EXPECT_NE(error.find(dir.db().string()), std::string::npos) << error;
    EXPECT_EQ(ReadFile(dir.db()), junk);
  }
}

// Files may not grow past `bytes` while this lives: writes beyond fail as on a full disk.
struct FileSizeLimit {
  rlimit saved{};
  void (*old_handler)(int);
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
  }
};

// A write the disk refuses: the set fails and says why, the game keeps seeing the new value, a
// restart before space is back shows the old one, and the next write once space is back saves all.
TEST(SaveStore, FailedWriteStaysUnsavedUntilTheDiskTakesIt) {
  TempDir dir;
  auto s = MustOpen(dir.path);
  ASSERT_TRUE(s->SetString("notes", "old"));
  ASSERT_TRUE(s->SetInt("n", 1));
  const std::string big(1 << 20, 'n');
  pf::log::ClearHistory();
  {
    FileSizeLimit limit(256 * 1024);  // a 1 MiB value cannot reach the journal
    EXPECT_FALSE(s->SetString("notes", big));
    EXPECT_FALSE(s->SetInt("n", 2));  // queued behind it: the disk only takes whole states
  }
  EXPECT_EQ(pf::log::CountContaining("could not write \"notes\""), 1);
  EXPECT_EQ(pf::log::CountContaining("save store:"), 1);  // once, not at every retry
  EXPECT_TRUE(s->status().unsaved);
  EXPECT_TRUE(s->GetString("notes") == big);
  EXPECT_EQ(s->GetInt("n"), 2);
  {
    // A crash now loses the unsaved pair, and only the whole pair.
    TempDir crash;
    auto copy = CrashCopy(dir, crash);
    EXPECT_EQ(copy->GetString("notes"), "old");
    EXPECT_EQ(copy->GetInt("n"), 1);
  }
  EXPECT_TRUE(s->SetInt("m", 3));  // space is back: everything unsaved goes with it
  EXPECT_FALSE(s->status().unsaved);
  s.reset();
  s = MustOpen(dir.path);
  EXPECT_TRUE(s->GetString("notes") == big);
  EXPECT_EQ(s->GetInt("n"), 2);
  EXPECT_EQ(s->GetInt("m"), 3);
}

// Sets of one group reach the disk together; undoing a group leaves the mirror as it was.
TEST(SaveStore, GroupsCommitWholeOrUndoWhole) {
  TempDir dir;
  {
    auto s = MustOpen(dir.path);
    ASSERT_TRUE(s->SetString("gold", "100"));
    ASSERT_TRUE(s->SetInt("level", 1));
    {
      pf::SaveGroup g(*s);
      s->SetString("gold", "40");
      {
        pf::SaveGroup inner(*s);  // joins the outer group
        s->SetInt("level", 2);
        s->SetString("cost", "77");
      }
      EXPECT_EQ(s->GetInt("level"), 2);  // reads see the group at once
      TempDir crash;
      auto copy = CrashCopy(dir, crash);
      EXPECT_EQ(copy->GetString("gold"), "100");  // the disk does not yet
      EXPECT_EQ(copy->GetInt("level"), 1);
    }
    TempDir crash;
    EXPECT_EQ(CrashCopy(dir, crash)->GetInt("level"), 2);
    try {
      pf::SaveGroup g(*s);
      s->SetString("gold", "0");
      s->DeleteKey("cost");
      s->SetInt("new", 5);
      throw std::runtime_error("the action failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(s->GetString("gold"), "40");
    EXPECT_EQ(s->GetString("cost"), "77");
    EXPECT_FALSE(s->HasKey("new"));
    s->BeginGroup();
    s->DeleteAll();
    s->SetInt("after", 1);
    EXPECT_FALSE(s->HasKey("gold"));
    s->EndGroup(false);
    EXPECT_EQ(s->GetString("gold"), "40");
    EXPECT_FALSE(s->HasKey("after"));
    EXPECT_FALSE(s->status().unsaved);
  }
  auto s = MustOpen(dir.path);
  EXPECT_EQ(s->GetString("gold"), "40");
  EXPECT_EQ(s->GetInt("level"), 2);
  EXPECT_EQ(s->GetString("cost"), "77");
  EXPECT_FALSE(s->HasKey("new"));
}

// A group as large as a scene's build, then small ones: each small group still undoes whole, and
// a key the large group touched is remembered again by the next group that touches it.
TEST(SaveStore, GroupsAfterALargeGroupStillUndoWhole) {
  auto s = pf::SaveStore::OpenInMemory();
  {
    pf::SaveGroup build(*s);
    for (int n = 0; n < 500; ++n) s->SetInt("row" + std::to_string(n), n);
  }
  for (int round = 0; round < 3; ++round) {
    s->BeginGroup();
    s->SetInt("row7", 70 + round);
    s->SetInt("row7", 700 + round);  // twice in one group: the first value is what comes back
    s->DeleteKey("row8");
    s->SetInt("fresh", round);
    s->EndGroup(false);
    EXPECT_EQ(s->GetInt("row7", -1), 7);
    EXPECT_EQ(s->GetInt("row8", -1), 8);
    EXPECT_FALSE(s->HasKey("fresh"));
  }
  {
    pf::SaveGroup g(*s);
    s->SetInt("row9", 90);
  }
  EXPECT_EQ(s->GetInt("row9", -1), 90);
}

// A key touched again and again in one group (set, deleted, set anew, wiped) comes back as the
// group found it when the group is undone, in the mirror and on disk, group after group.
TEST(SaveStore, AKeyTouchedManyTimesInAGroupIsUndoneToTheGroupsStart) {
  TempDir dir;
  {
    auto s = MustOpen(dir.path);
    ASSERT_TRUE(s->SetInt("kept", 1));
    ASSERT_TRUE(s->SetString("gone", "x"));
    ASSERT_TRUE(s->DeleteKey("gone"));
    for (int round = 0; round < 3; ++round) {
      s->BeginGroup();
      s->SetInt("kept", 2);
      s->DeleteKey("kept");
      s->SetInt("kept", 3);
      s->SetString("gone", "y");
      s->DeleteKey("gone");
      s->SetString("gone", "z");
      s->SetInt("fresh", 4);
      s->DeleteKey("fresh");
      s->SetInt("fresh", 5);
      if (round == 2) s->DeleteAll();
      s->SetInt("kept", 6);
      s->EndGroup(false);
      EXPECT_EQ(s->GetInt("kept", -1), 1) << round;
      EXPECT_FALSE(s->HasKey("gone")) << round;
      EXPECT_FALSE(s->HasKey("fresh")) << round;
    }
    {
      pf::SaveGroup g(*s);  // a committed group after the undone ones writes what it sets
      s->SetInt("kept", 7);
      s->SetInt("kept", 8);
    }
    EXPECT_FALSE(s->status().unsaved);
  }
  auto s = MustOpen(dir.path);
  EXPECT_EQ(s->GetInt("kept", -1), 8);
  EXPECT_FALSE(s->HasKey("gone"));
  EXPECT_FALSE(s->HasKey("fresh"));
}

// A StoreKey reads and writes what its name does, whatever happened to the key since it was last
// found: deleted, set again, wiped with the rest, brought back by an undone group, or asked of
// another store.
TEST(SaveStore, AStoreKeyFollowsItsKeyThroughDeletesUndoesAndOtherStores) {
  auto s = pf::SaveStore::OpenInMemory();
  auto other = pf::SaveStore::OpenInMemory();
  const pf::StoreKey dice("dice"), gold("gold");
  auto same = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(s->GetInt(dice, -1), s->GetInt("dice", -1));
    EXPECT_EQ(s->GetBigNumber(gold, pf::BigNumber(-1), pf::BigNumber(0)), s->GetBigNumber("gold", pf::BigNumber(-1), pf::BigNumber(0)));
  };
  same("absent");
  ASSERT_TRUE(s->SetInt(dice, 3));
  ASSERT_TRUE(s->SetBigNumber(gold, pf::BigNumber(500)));
  EXPECT_EQ(s->GetInt(dice), 3);
  same("set through the keys");
  s->SetInt("dice", 4);
  same("set by name");
  s->DeleteKey("dice");
  same("deleted");
  EXPECT_EQ(s->GetInt(dice, -1), -1);
  s->SetInt(dice, 5);
  same("set again");
  for (int n = 0; n < 200; ++n) s->SetInt("filler" + std::to_string(n), n);  // the map grows
  same("after the map grew");
  {
    s->BeginGroup();
    s->SetInt(dice, 6);
    s->DeleteKey("gold");
    s->EndGroup(false);
  }
  same("undone");
  EXPECT_EQ(s->GetInt(dice), 5);
  EXPECT_EQ(other->GetInt(dice, -2), -2) << "another store has its own keys";
  other->SetInt(dice, 9);
  EXPECT_EQ(s->GetInt(dice), 5);
  EXPECT_EQ(other->GetInt(dice), 9);
  s->DeleteAll();
  same("all deleted");
  EXPECT_FALSE(s->HasKey(dice));
  pf::StoreKey renamed("dice");
  EXPECT_EQ(other->GetInt(renamed), 9);
  renamed.Rename("gold");
  EXPECT_EQ(other->GetInt(renamed, -3), -3);
}

// What shows stored values refreshes on a change of the store and only then.
TEST(SaveStore, TheRevisionMovesWithEveryChangeAndOnlyThen) {
  auto s = pf::SaveStore::OpenInMemory();
  pf::StoreWatch watch;
  EXPECT_TRUE(watch.Changed(*s));  // the first look always refreshes
  EXPECT_FALSE(watch.Changed(*s));
  struct Step {
    const char* what;
    std::function<void()> act;
    bool changes;
  };
  const Step steps[] = {
      {"a new key", [&] { s->SetInt("level", 1); }, true},
      {"the same int", [&] { s->SetInt("level", 1); }, false},
      {"another int", [&] { s->SetInt("level", 2); }, true},
      {"a big number", [&] { s->SetBigNumber("gold", pf::BigNumber(500)); }, true},
      {"the same big number", [&] { s->SetBigNumber("gold", pf::BigNumber(500)); }, false},
      {"the same text", [&] { s->SetString("gold", "500"); }, false},
      {"a number's text", [&] { s->SetString("need", "123"); }, true},
      {"the number of that text", [&] { s->SetBigNumber("need", pf::BigNumber(123)); }, false},
      {"a text with a leading zero", [&] { s->SetString("need", "0123"); }, true},
      {"the number it reads as", [&] { s->SetBigNumber("need", pf::BigNumber(123)); }, true},
      {"a read", [&] { s->GetInt("level"); }, false},
      {"an absent key deleted", [&] { s->DeleteKey("none"); }, false},
      {"a key deleted", [&] { s->DeleteKey("level"); }, true},
      {"an empty group", [&] { pf::SaveGroup g(*s); }, false},
      {"a group undone", [&] {
         s->BeginGroup();
         s->SetInt("level", 9);
         s->EndGroup(false);
       }, true},
      {"everything deleted", [&] { s->DeleteAll(); }, true},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(watch.Changed(*s), step.changes) << step.what;
    if (std::string_view(step.what) == "the number it reads as") {
      EXPECT_EQ(s->GetString("need"), "123");
    }
  }
}

// A database that is not ours is refused before anything in it changes, byte for byte.
TEST(SaveStore, ForeignDatabasesAreRefusedUntouched) {
  const char* schemas[] = {
      "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('mine')",
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT, extra INT); INSERT INTO prefs VALUES('a','b',1)",
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL); CREATE TABLE other(x)",
  };
  for (const char* sql : schemas) {
    SCOPED_TRACE(sql);
    TempDir dir;
    {
      Raw raw(dir.db());
      raw.Exec(sql);
    }
    const std::string before = ReadFile(dir.db());
    std::string error;
    EXPECT_FALSE(pf::SaveStore::Open(dir.path, &error));
    EXPECT_NE(error.find("not a ClockOut save"), std::string::npos) << error;
    EXPECT_TRUE(ReadFile(dir.db()) == before);
    EXPECT_FALSE(fs::exists(dir.path / "save.db-wal"));
  }
}

// Two games on one save would overwrite each other's progress: the second is refused.
TEST(SaveStore, ASecondStoreOnTheSameSaveIsRefused) {
  TempDir dir;
  auto first = MustOpen(dir.path);
  ASSERT_TRUE(first->SetInt("a", 1));
  std::string error;
  EXPECT_FALSE(pf::SaveStore::Open(dir.path, &error));
  EXPECT_NE(error.find("in use by another running ClockOut"), std::string::npos) << error;
  EXPECT_TRUE(first->SetInt("a", 2));
}

// Reads of a big number parse the text once; a huge gold text costs nothing per read.
TEST(SaveStore, BigNumbersAreParsedOnceAndCheckedOnRead) {
  auto s = pf::SaveStore::OpenInMemory();
  const pf::BigNumber zero(0), def(5000);
  const std::string huge(200000, '7');
  ASSERT_TRUE(s->SetString("gold", huge));
  EXPECT_EQ(s->GetBigNumber("gold", def, zero).ToString(), huge);
  ASSERT_TRUE(s->SetBigNumber("gold", pf::BigNumber(123)));
  EXPECT_EQ(s->GetString("gold"), "123");
  EXPECT_EQ(s->GetBigNumber("gold", def, zero), pf::BigNumber(123));
  const std::pair<const char*, const char*> bad[] = {{"-5", "below the least"}, {"12a", "not a decimal"}};
  for (auto [text, why] : bad) {
    pf::log::ClearHistory();
    ASSERT_TRUE(s->SetString("gold", text));
    EXPECT_EQ(s->GetBigNumber("gold", def, zero), def);
    EXPECT_EQ(s->GetBigNumber("gold", def, zero), def);
    EXPECT_EQ(pf::log::CountContaining(why), 1) << text;
  }
  EXPECT_EQ(s->GetBigNumber("absent", def, zero), def);
}

// The WAL of a save of kilobytes stays small however long the game runs.
TEST(SaveStore, JournalStaysSmall) {
  TempDir dir;
  auto s = MustOpen(dir.path);
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(s->SetString(fmt::format("k{}", i % 40), std::string(200, 'a' + i % 26)));
  EXPECT_LE(fs::file_size(dir.path / "save.db-wal"), 512u * 1024u);
}

TEST(SaveStore, ReadOnlyPlacesAreReportedAndReadOnlyFilesKeepServingReads) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  fs::create_directory(dir.path / "locked");
  fs::permissions(dir.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  {
    // Played all the same, told at once that nothing is kept.
    auto locked = pf::SaveStore::Open(dir.path / "locked", &error);
    ASSERT_TRUE(locked) << error;
    EXPECT_TRUE(locked->status().unsaved);
    EXPECT_EQ(locked->status().trouble, pf::SaveTrouble::ReadOnly);
    EXPECT_NE(locked->status().message.find((dir.path / "locked").string()), std::string::npos) << locked->status().message;
    EXPECT_FALSE(locked->SetInt("lvl", 1));
    EXPECT_EQ(locked->GetInt("lvl"), 1);
  }
  EXPECT_FALSE(fs::exists(dir.path / "locked" / "save.db"));

  {
    auto s = MustOpen(dir.path);
    ASSERT_TRUE(s->SetInt("lvl", 3));
  }
  fs::permissions(dir.db(), fs::perms::owner_read);
  auto s = MustOpen(dir.path);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->SetInt("lvl", 4));
  EXPECT_EQ(s->status().trouble, pf::SaveTrouble::ReadOnly);
  EXPECT_EQ(s->GetInt("lvl"), 4);  // the game goes on with it, unsaved
  s.reset();
  s = MustOpen(dir.path);
  EXPECT_EQ(s->GetInt("lvl"), 3);
}

// A read-only mount (root is bound by one, unlike by permissions): the save is played from what
// is on it, a folder that cannot be made is a new game kept in memory, and both say so at once.
TEST(SaveStore, AReadOnlyMountIsPlayedAndTold) {
  TempDir dir;
  if (mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "no tmpfs mount: " << std::strerror(errno);
  {
    auto s = MustOpen(dir.path / "save");
    ASSERT_TRUE(s->SetInt("lvl", 3));
  }
  ASSERT_EQ(mount(nullptr, dir.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  for (const char* folder : {"save", "other"}) {
    SCOPED_TRACE(folder);
    std::string error;
    auto s = pf::SaveStore::Open(dir.path / folder, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->GetInt("lvl"), folder == std::string("save") ? 3 : 0);
    EXPECT_TRUE(s->status().unsaved);
    EXPECT_EQ(s->status().trouble, pf::SaveTrouble::ReadOnly);
    EXPECT_NE(s->status().message.find("read-only"), std::string::npos) << s->status().message;
    EXPECT_FALSE(s->SetInt("lvl", 4));
    EXPECT_EQ(s->GetInt("lvl"), 4);
  }
  umount(dir.path.c_str());
}

TEST(SaveStore, NanIsRefusedRatherThanStoredAsNull) {
  auto s = pf::SaveStore::OpenInMemory();
  ASSERT_TRUE(s->SetFloat("speed", 1.5f));
  EXPECT_FALSE(s->SetFloat("speed", std::nanf("")));
  EXPECT_EQ(s->GetFloat("speed"), 1.5f);
}

}  // namespace

// Seeded random rows of every storage class and type name: decoding never throws, and a value it
// accepts is of the row's own kind.
TEST(SaveStoreFuzz, RandomStoredValuesDecodeSafely) {
  std::mt19937_64 rng(77);
  const char* types[] = {"int", "float", "text", "INT", "", "blob"};
  const std::string alphabet = "0123456789-+.eE xN\x01\xff";
  for (int i = 0; i < 20000; ++i) {
    std::string bytes;
    int len = static_cast<int>(rng() % 12);
    for (int k = 0; k < len; ++k) bytes += alphabet[rng() % alphabet.size()];
    pf::StoredValue v;
    v.cls = static_cast<pf::StoredValue::Class>(rng() % 5);
    v.integer = static_cast<long long>(rng());
    std::memcpy(&v.real, &v.integer, sizeof v.real);  // any bit pattern, NaNs included
    v.bytes = bytes;
    std::string_view type = types[rng() % 6];
    pf::DecodedValue d;
    ASSERT_NO_THROW(d = pf::DecodeStoredValue(type, v));
    using K = pf::DecodedValue::Kind;
    if (d.kind == K::Int) {
      EXPECT_EQ(type, "int");
    }
    if (d.kind == K::Float) {
      EXPECT_EQ(type, "float");
      EXPECT_FALSE(std::isnan(d.f));
    }
    if (d.kind == K::Text) {
      EXPECT_EQ(type, "text");
    }
  }
}
