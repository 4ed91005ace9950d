// SaveStore writes beside raw SQLite upserts with the same settings, and mirror reads.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/save_store.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for each benchmark, removed with its contents at the end. Declare it before
// the store or database that lives in it: locals are destroyed in reverse order, so the files are
// closed before the folder goes.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "co_store_bench_XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, which is why it gets a mutable
    // string and not the temporary path itself.
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, as a destructor must not let an
    // exception out.
    fs::remove_all(path, ec);
  }
};

constexpr const char* kKey = "GoldClockOut";

// On failure the benchmark is already marked as skipped and the result is null, so a caller just
// returns.
std::unique_ptr<pf::SaveStore> OpenStore(const TempDir& dir, benchmark::State& state) {
  std::string error;
  auto s = pf::SaveStore::Open(dir.path, &error);
  if (!s) state.SkipWithError(error.c_str());
  return s;
}

void BM_SaveStoreSetInt(benchmark::State& state) {
  TempDir dir;
  auto s = OpenStore(dir, state);
  if (!s) return;
  int i = 0;
  // The value grows on each pass, so no write repeats what the key already holds.
  for (auto _ : state)
    if (!s->SetInt(kKey, ++i)) state.SkipWithError("SetInt failed");
  state.SetItemsProcessed(state.iterations());
}

void BM_SaveStoreSetString(benchmark::State& state) {
  TempDir dir;
  auto s = OpenStore(dir, state);
  if (!s) return;
  // Starting at 10^12 keeps the text at 13 digits for the whole run, so passes stay alike, and the
  // number is too large for a 32-bit int.
  long long i = 1'000'000'000'000;
  for (auto _ : state) {
    // format_int holds the digits in its own buffer, so making the text costs no heap allocation;
    // the view passed on is valid while `text` lives.
    fmt::format_int text(++i);
    if (!s->SetString(kKey, std::string_view(text.data(), text.size()))) state.SkipWithError("SetString failed");
  }
  state.SetItemsProcessed(state.iterations());
}

// The baseline: one connection, the same table, pragmas and upsert, nothing else.
struct RawDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  // Return codes are not looked at here. If opening, creating the table or preparing fails, upsert
  // stays null, and that is what the benchmarks test before their loops.
  explicit RawDb(const fs::path& file) {
    // NOMUTEX leaves out the connection's own lock, so one thread at a time may use it.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
                 "('int','float','text')), value NOT NULL)",
                 nullptr, nullptr, nullptr);
    // The statement is prepared once and rebound for each write, so parsing the SQL is not part of
    // the timed loop.
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
                       "type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  }
  // The statement goes first: a connection closed with statements still open lingers until they
  // are finalized.
  ~RawDb() {
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
  }
  // Runs the bound upsert once. The reset is needed on success and failure alike, because SQLite
  // refuses new bindings on a statement that has been stepped and not reset. Outside a transaction
  // each call commits by itself.
  bool Step() {
    int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    return rc == SQLITE_DONE;
  }
};

void BM_RawSqliteUpsertInt(benchmark::State& state) {
  TempDir dir;
  RawDb raw(dir.path / "raw.db");
  if (!raw.upsert) return state.SkipWithError(sqlite3_errmsg(raw.db));
  int i = 0;
  for (auto _ : state) {
    // SQLITE_STATIC tells SQLite not to copy the text, which fits a constant that outlives the
    // statement.
    sqlite3_bind_text(raw.upsert, 1, kKey, -1, SQLITE_STATIC);
    sqlite3_bind_text(raw.upsert, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(raw.upsert, 3, ++i);
    if (!raw.Step()) state.SkipWithError(sqlite3_errmsg(raw.db));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RawSqliteUpsertText(benchmark::State& state) {
  TempDir dir;
  RawDb raw(dir.path / "raw.db");
  if (!raw.upsert) return state.SkipWithError(sqlite3_errmsg(raw.db));
  long long i = 1'000'000'000'000;
  for (auto _ : state) {
    fmt::format_int text(++i);
    sqlite3_bind_text(raw.upsert, 1, kKey, -1, SQLITE_STATIC);
    sqlite3_bind_text(raw.upsert, 2, "text", -1, SQLITE_STATIC);
    // No copy is needed here either: `text` lives until the end of the pass, after Step has run,
    // and the next pass binds a new pointer before stepping again.
    sqlite3_bind_text(raw.upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (!raw.Step()) state.SkipWithError(sqlite3_errmsg(raw.db));
  }
  state.SetItemsProcessed(state.iterations());
}

// One purchase: gold and an upgrade's level, value and price, in one transaction.
void BM_SaveStoreGroupOfFour(benchmark::State& state) {
  TempDir dir;
  auto s = OpenStore(dir, state);
  if (!s) return;
  long long i = 1'000'000'000'000;
  for (auto _ : state) {
    ++i;
    // The group ends with the loop body, so closing it is timed in each pass.
    pf::SaveGroup g(*s);
    s->SetString("GoldClockOut", fmt::format_int(i).c_str());
    // The cast keeps the low 32 bits, so 1,000,000,000,001 is stored as -727,379,967. The level
    // serves here just as an integer that changes.
    s->SetInt("AttackButtonClockOut_level", static_cast<int>(i));
    s->SetString("AttackButtonClockOut_value", fmt::format_int(i * 3).c_str());
    s->SetString("AttackButtonClockOut_cost", fmt::format_int(i * 7).c_str());
  }
  // The four results are not checked one by one; the store's status is asked once after the loop.
  if (s->status().unsaved) state.SkipWithError("a group failed");
  state.SetItemsProcessed(state.iterations());
}

// The hand-written counterpart of BM_SaveStoreGroupOfFour: the same four keys and values between
// BEGIN and COMMIT.
void BM_RawSqliteTransactionOfFour(benchmark::State& state) {
  TempDir dir;
  RawDb raw(dir.path / "raw.db");
  if (!raw.upsert) return state.SkipWithError(sqlite3_errmsg(raw.db));
  sqlite3_stmt *begin = nullptr, *commit = nullptr;
  // IMMEDIATE takes the write lock at BEGIN instead of at the first upsert.
  sqlite3_prepare_v3(raw.db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
  sqlite3_prepare_v3(raw.db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
  auto run = [](sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  };
  auto text = [&](const char* key, long long v) {
    fmt::format_int t(v);
    sqlite3_bind_text(raw.upsert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(raw.upsert, 2, "text", -1, SQLITE_STATIC);
    // TRANSIENT makes SQLite copy the digits, since the binding stays on the statement after `t`
    // is gone.
    sqlite3_bind_text(raw.upsert, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    return raw.Step();
  };
  long long i = 1'000'000'000'000;
  for (auto _ : state) {
    ++i;
    // The && chain stops at the first failure. The level is bound by hand below, as `text` binds
    // text values alone; the binding works because `text` left the statement reset.
    bool ok = run(begin) && text("GoldClockOut", i);
    sqlite3_bind_text(raw.upsert, 1, "AttackButtonClockOut_level", -1, SQLITE_STATIC);
    sqlite3_bind_text(raw.upsert, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(raw.upsert, 3, static_cast<int>(i));
    ok = ok && raw.Step() && text("AttackButtonClockOut_value", i * 3) && text("AttackButtonClockOut_cost", i * 7) &&
         run(commit);
    if (!ok) state.SkipWithError(sqlite3_errmsg(raw.db));
  }
  // Both are finalized before `raw` goes out of scope and closes the connection.
  sqlite3_finalize(begin);
  sqlite3_finalize(commit);
  state.SetItemsProcessed(state.iterations());
}

// Reads among a few hundred keys, as a running game has.
std::unique_ptr<pf::SaveStore> FilledStore(const TempDir& dir, benchmark::State& state) {
  // Leaves 302 keys in the store: 300 levels, the integer and the text that the read benchmarks
  // ask for. Both lookups therefore find their key and do not fall back to the default.
  auto s = OpenStore(dir, state);
  if (!s) return s;
  for (int i = 0; i < 300; ++i) s->SetInt(fmt::format("AttackBtn{}ClockOut_level", i), i);
  s->SetInt(kKey, 12345);
  s->SetString("DiaTextClockOut", "123456789012");  // short enough to stay in the string's own buffer
  return s;
}

void BM_SaveStoreGetInt(benchmark::State& state) {
  TempDir dir;
  auto s = FilledStore(dir, state);
  if (!s) return;
  for (auto _ : state) benchmark::DoNotOptimize(s->GetInt(kKey, 0));
  state.SetItemsProcessed(state.iterations());
}

void BM_SaveStoreGetString(benchmark::State& state) {
  TempDir dir;
  auto s = FilledStore(dir, state);
  if (!s) return;
  for (auto _ : state) benchmark::DoNotOptimize(s->GetString("DiaTextClockOut", ""));
  state.SetItemsProcessed(state.iterations());
}

// The write benchmarks are judged by wall-clock time, because CPU time leaves out waiting for the
// disk. The two read benchmarks keep the default CPU time.
BENCHMARK(BM_SaveStoreSetInt)->UseRealTime();
BENCHMARK(BM_RawSqliteUpsertInt)->UseRealTime();
BENCHMARK(BM_SaveStoreSetString)->UseRealTime();
BENCHMARK(BM_RawSqliteUpsertText)->UseRealTime();
BENCHMARK(BM_SaveStoreGroupOfFour)->UseRealTime();
BENCHMARK(BM_RawSqliteTransactionOfFour)->UseRealTime();
BENCHMARK(BM_SaveStoreGetInt);
BENCHMARK(BM_SaveStoreGetString);

}  // namespace
