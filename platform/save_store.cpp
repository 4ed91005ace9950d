#include "platform/save_store.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

#include "platform/log.h"

namespace pf {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
    "CHECK (type IN ('int','float','text')), value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kLoad = "SELECT key, type, value FROM prefs";
// A second process holding the write lock for a moment should not fail a set; a frame can spare this.
constexpr int kBusyTimeoutMs = 200;

using Kind = DecodedValue::Kind;

DecodedValue Unusable(std::string why) {
  DecodedValue d;
  d.kind = Kind::Unusable;
  d.text = std::move(why);
  return d;
}

// A short, escaped preview of a foreign value for the log.
std::string Preview(std::string_view bytes) {
  constexpr size_t kMax = 32;
  if (bytes.size() <= kMax) return fmt::format("{:?}", bytes);
  return fmt::format("{:?}... ({} bytes)", bytes.substr(0, kMax), bytes.size());
}

bool FitsInt(long long v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Doubles to single precision: an infinity stays one (the game may have stored it), a finite value
// beyond float range does not decode.
bool ToFloat(double d, float* out) {
  if (std::isnan(d)) return false;
  float f = static_cast<float>(d);
  if (std::isinf(f) && !std::isinf(d)) return false;
  *out = f;
  return true;
}

// The whole text must be the number: no spaces, no trailing characters.
template <class T>
bool ParseWhole(std::string_view s, T* out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Int: return "an int";
    case Kind::Float: return "a float";
    case Kind::Text: return "a text";
    case Kind::Unusable: return "an unusable value";
  }
  return "?";
}

}  // namespace

// A value decodes only when it means exactly one value of the row's type: an int row takes a
// 32-bit integer, a whole real or a plain decimal text; a float row a real, an integer or a numeric
// text within float range; a text row a text or an integer. Everything else reads as the default.
DecodedValue DecodeStoredValue(std::string_view type, const StoredValue& v) {
  using C = StoredValue::Class;
  DecodedValue d;
  if (type == "int") {
    d.kind = Kind::Int;
    switch (v.cls) {
      case C::Integer:
        if (!FitsInt(v.integer)) return Unusable(fmt::format("holds {}, outside the 32-bit int range", v.integer));
        d.i = static_cast<int>(v.integer);
        return d;
      case C::Real:
        // Only an exact whole number; 3.5 is not an int.
        if (!(v.real >= std::numeric_limits<int>::min() && v.real <= std::numeric_limits<int>::max()) ||
            v.real != std::trunc(v.real))
          return Unusable(fmt::format("is an int row holding the real {}", v.real));
        d.i = static_cast<int>(v.real);
        return d;
      case C::Text: {
        long long n = 0;
        if (!ParseWhole(v.bytes, &n) || !FitsInt(n))
          return Unusable(fmt::format("is an int row holding the text {}", Preview(v.bytes)));
        d.i = static_cast<int>(n);
        return d;
      }
      case C::Blob: return Unusable(fmt::format("is an int row holding a blob of {} bytes", v.bytes.size()));
      case C::Null: return Unusable("is an int row holding NULL");
    }
  } else if (type == "float") {
    d.kind = Kind::Float;
    switch (v.cls) {
      case C::Real:
        if (!ToFloat(v.real, &d.f)) return Unusable(fmt::format("holds {}, outside the float range", v.real));
        return d;
      case C::Integer:
        d.f = static_cast<float>(v.integer);
        return d;
      case C::Text: {
        double x = 0;
        if (!ParseWhole(v.bytes, &x) || !ToFloat(x, &d.f))
          return Unusable(fmt::format("is a float row holding the text {}", Preview(v.bytes)));
        return d;
      }
      case C::Blob: return Unusable(fmt::format("is a float row holding a blob of {} bytes", v.bytes.size()));
      case C::Null: return Unusable("is a float row holding NULL");
    }
  } else if (type == "text") {
    d.kind = Kind::Text;
    switch (v.cls) {
      case C::Text: d.text.assign(v.bytes); return d;
      case C::Integer: d.text = std::to_string(v.integer); return d;  // exact, so it reads back the same
      case C::Real: return Unusable(fmt::format("is a text row holding the real {}", v.real));
      case C::Blob: return Unusable(fmt::format("is a text row holding a blob of {} bytes", v.bytes.size()));
      case C::Null: return Unusable("is a text row holding NULL");
    }
  }
  return Unusable(fmt::format("has the unknown type {}", Preview(type)));
}

namespace {

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Entry {
  DecodedValue value;
  mutable bool warned = false;  // one log line per unusable key, not one per frame that reads it
};

// A failed set leaves both the disk and the mirror at the previous value: the statement runs
// first and the mirror only changes when SQLite reports it done, so a read never returns a
// value that a restart would not.
class SqliteSaveStore final : public SaveStore {
 public:
  SqliteSaveStore(sqlite3* db, std::string where) : db_(db), where_(std::move(where)) {}
  ~SqliteSaveStore() override {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(delete_all_);
    sqlite3_close_v2(db_);
  }
  SqliteSaveStore(const SqliteSaveStore&) = delete;
  SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

  // Pragmas, table, statements and the mirror; on failure returns SQLite's message.
  bool Init(bool in_memory, std::string* why);

  int GetInt(std::string_view key, int def) const override {
    const Entry* e = Find(key);
    if (!e) return def;
    if (e->value.kind == Kind::Int) return e->value.i;
    WarnUnusable(key, *e, Kind::Int);
    return def;
  }
  float GetFloat(std::string_view key, float def) const override {
    const Entry* e = Find(key);
    if (!e) return def;
    if (e->value.kind == Kind::Float) return e->value.f;
    WarnUnusable(key, *e, Kind::Float);
    return def;
  }
  std::string GetString(std::string_view key, std::string_view def) const override {
    const Entry* e = Find(key);
    if (!e) return std::string(def);
    if (e->value.kind == Kind::Text) return e->value.text;
    WarnUnusable(key, *e, Kind::Text);
    return std::string(def);
  }
  bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }

  bool SetInt(std::string_view key, int value) override {
    sqlite3_bind_int(upsert_, 3, value);
    if (!Upsert(key, "int")) return false;
    DecodedValue& v = Slot(key);
    v.kind = Kind::Int;
    v.i = value;
    return true;
  }
  bool SetFloat(std::string_view key, float value) override {
    if (std::isnan(value)) {  // SQLite would store NULL; refuse rather than lose the key
      log::Error("save store: refusing to store NaN under {:?}", key);
      return false;
    }
    sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    if (!Upsert(key, "float")) return false;
    DecodedValue& v = Slot(key);
    v.kind = Kind::Float;
    v.f = value;
    return true;
  }
  bool SetString(std::string_view key, std::string_view value) override {
    sqlite3_bind_text64(upsert_, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (!Upsert(key, "text")) return false;
    DecodedValue& v = Slot(key);
    v.kind = Kind::Text;
    v.text.assign(value);
    return true;
  }
  bool DeleteKey(std::string_view key) override {
    sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (!Run(delete_, "delete", key)) return false;
    if (auto it = mirror_.find(key); it != mirror_.end()) mirror_.erase(it);
    return true;
  }
  bool DeleteAll() override {
    if (!Run(delete_all_, "delete every key", {})) return false;
    mirror_.clear();
    return true;
  }
  void BeginGroup() override { ++group_depth_; }
  bool EndGroup(bool) override {
    if (group_depth_ > 0) --group_depth_;
    return true;
  }

 private:
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  const Entry* Find(std::string_view key) const {
    auto it = mirror_.find(key);
    return it == mirror_.end() ? nullptr : &it->second;
  }

  // The mirror slot for a key just written; reuses the existing entry (and its string capacity).
  DecodedValue& Slot(std::string_view key) {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) it = mirror_.emplace(std::string(key), Entry{}).first;
    it->second.warned = false;
    it->second.value.text.clear();
    return it->second.value;
  }

  void WarnUnusable(std::string_view key, const Entry& e, Kind wanted) const {
    if (e.warned) return;
    e.warned = true;
    if (e.value.kind == Kind::Unusable)
      log::Warn("save store: key {:?} {}; reading the default", key, e.value.text);
    else
      log::Warn("save store: key {:?} holds {}, read as {}; reading the default", key, KindName(e.value.kind),
                KindName(wanted));
  }

  bool Upsert(std::string_view key, const char* type) {
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
    return Run(upsert_, "write", key);
  }

  bool Run(sqlite3_stmt* st, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
      sqlite3_reset(st);
      return true;
    }
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_reset(st);
    // Most errors roll the statement's transaction back on their own; make sure none stays open.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (key.data())
      log::Error("save store: could not {} {:?} in {}: {}", what, key, where_, msg);
    else
      log::Error("save store: could not {} in {}: {}", what, where_, msg);
    return false;
  }

  bool Exec(const char* sql, std::string* why) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    *why = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    return false;
  }
  bool Prepare(const char* sql, sqlite3_stmt** st, std::string* why) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK) return true;
    *why = sqlite3_errmsg(db_);
    return false;
  }
  bool Load(std::string* why);

  sqlite3* db_;
  std::string where_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  Map mirror_;
  int group_depth_ = 0;
};

bool SqliteSaveStore::Init(bool in_memory, std::string* why) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (!in_memory) {
    // The first statement reads the header: a foreign file fails here, before anything is written.
    sqlite3_stmt* st = nullptr;
    if (!Prepare("PRAGMA journal_mode=WAL", &st, why)) return false;
    int rc = sqlite3_step(st);
    std::string mode;
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      mode = t ? reinterpret_cast<const char*>(t) : "";
    }
    if (rc != SQLITE_ROW) *why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return false;
    if (mode != "wal") {
      *why = fmt::format("could not switch to the WAL journal (journal mode is {:?})", mode);
      return false;
    }
    if (!Exec("PRAGMA synchronous=NORMAL", why)) return false;
  }
  if (!Exec(kCreateTable, why)) return false;
  if (!Prepare(kUpsert, &upsert_, why) || !Prepare(kDelete, &delete_, why) || !Prepare(kDeleteAll, &delete_all_, why))
    return false;
  if (!Load(why)) return false;
  if (sqlite3_db_readonly(db_, "main") == 1)
    log::Warn("save store: {} is read-only; changes will not be kept", where_);
  return true;
}

bool SqliteSaveStore::Load(std::string* why) {
  sqlite3_stmt* st = nullptr;
  if (!Prepare(kLoad, &st, why)) return false;
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // A key is only reachable by the game as text; a blob key is someone else's row, left alone.
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
      ++skipped;
      continue;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    std::string type;
    if (sqlite3_column_type(st, 1) == SQLITE_TEXT)
      type.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                  static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    StoredValue v;
    switch (sqlite3_column_type(st, 2)) {
      case SQLITE_INTEGER:
        v.cls = StoredValue::Class::Integer;
        v.integer = sqlite3_column_int64(st, 2);
        break;
      case SQLITE_FLOAT:
        v.cls = StoredValue::Class::Real;
        v.real = sqlite3_column_double(st, 2);
        break;
      case SQLITE_TEXT: {
        v.cls = StoredValue::Class::Text;
        const unsigned char* t = sqlite3_column_text(st, 2);
        v.bytes = {reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 2))};
        break;
      }
      case SQLITE_BLOB: {
        v.cls = StoredValue::Class::Blob;
        const void* b = sqlite3_column_blob(st, 2);
        v.bytes = {static_cast<const char*>(b), static_cast<size_t>(sqlite3_column_bytes(st, 2))};
        break;
      }
      default: v.cls = StoredValue::Class::Null; break;
    }
    mirror_.emplace(std::move(key), Entry{DecodeStoredValue(type, v)});
  }
  if (rc != SQLITE_DONE) *why = sqlite3_errmsg(db_);
  sqlite3_finalize(st);
  if (skipped) log::Warn("save store: ignoring {} row(s) in {} whose key is not text", skipped, where_);
  return rc == SQLITE_DONE;
}

std::unique_ptr<SaveStore> Fail(std::string* error, std::string msg) {
  log::Error("save store: {}", msg);
  if (error) *error = std::move(msg);
  return nullptr;
}

std::unique_ptr<SaveStore> OpenDatabase(const std::string& where, const char* name, bool in_memory,
                                        std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return Fail(error, fmt::format("cannot open the save database '{}': {}", where, msg));
  }
  auto store = std::make_unique<SqliteSaveStore>(db, where);
  std::string why;
  if (!store->Init(in_memory, &why))
    return Fail(error, fmt::format("cannot open the save database '{}': {}", where, why));
  return store;
}

}  // namespace

SaveGroup::SaveGroup(SaveStore& store) : store_(store), exceptions_(std::uncaught_exceptions()) { store_.BeginGroup(); }
SaveGroup::~SaveGroup() { store_.EndGroup(std::uncaught_exceptions() == exceptions_); }

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Fail(error, fmt::format("cannot create the save directory '{}': {}", dir.string(), ec.message()));
  if (!std::filesystem::is_directory(dir, ec))
    return Fail(error, fmt::format("the save directory '{}' is not a directory", dir.string()));
  std::string file = (dir / "save.db").string();
  return OpenDatabase(file, file.c_str(), false, error);
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() {
  std::string error;
  return OpenDatabase(":memory:", ":memory:", true, &error);
}

}  // namespace pf
