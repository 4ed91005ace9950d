#include "platform/save_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <atomic>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <utility>

#include "platform/log.h"
#include "platform/whole_file.h"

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
// The layout of a save; a file of a higher version is refused rather than misread.
constexpr int kSaveFormatVersion = 1;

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
  mutable DecodedValue value;
  mutable bool warned = false;  // one log line per unusable key, not one per frame that reads it
  bool dirty = false;           // the disk does not hold this value yet
  // The text parsed as a big number, kept so a huge gold text is parsed once, not per read.
  mutable std::optional<BigNumber> big;
  mutable bool big_checked = false;
  // Set as a big number: the decimal text is made only when something needs it (a write, a
  // GetString), so a gold of a million digits changing every frame is not printed every frame.
  mutable bool text_stale = false;
  // The group whose undo already holds this key's earlier state (groups are counted from 1).
  uint64_t remembered_in = 0;

  const std::string& Text() const {
    if (text_stale) {
      value.text = big->ToString();
      text_stale = false;
    }
    return value.text;
  }
};

bool SameValue(const DecodedValue& a, const DecodedValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Kind::Int: return a.i == b.i;
    case Kind::Float: return std::memcmp(&a.f, &b.f, sizeof(float)) == 0;  // -0 and 0 differ on disk
    case Kind::Text: return a.text == b.text;
    case Kind::Unusable: return false;
  }
  return false;
}

// A save is kilobytes: check-point the WAL after a few pages and cut it back to nothing each
// time. A WAL left at its high-water mark holds space the file itself needs to grow into at the
// next check-point, and on a nearly full disk neither could then move again.
constexpr int kWalCheckpointPages = 32;
// Buckets the set of keys a group has touched keeps between groups; a kill's group touches a dozen.
constexpr size_t kUndoBuckets = 64;
// A commit writes each page it touches whole into the journal, and a fast-forward's commit
// touches most of them; small pages make that journal, and the file, smaller, which is what a
// nearly full disk needs.
constexpr int kPageBytes = 1024;
constexpr long long kWalSizeLimitBytes = 0;

// The store's view of a failure: what the player is told, from SQLite's code and the OS error.
SaveTrouble TroubleOf(int rc, int sys_errno) {
  if (sys_errno == ENOSPC || sys_errno == EDQUOT || sys_errno == EFBIG) return SaveTrouble::DiskFull;
  if (sys_errno == EROFS || sys_errno == EACCES || sys_errno == EPERM) return SaveTrouble::ReadOnly;
  switch (rc & 0xff) {
    case SQLITE_FULL: return SaveTrouble::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return SaveTrouble::ReadOnly;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return SaveTrouble::Damaged;
    default: return SaveTrouble::Io;
  }
}

const char* TroubleWords(SaveTrouble t) {
  switch (t) {
    case SaveTrouble::DiskFull: return "the disk is full";
    case SaveTrouble::ReadOnly: return "the save folder or file is read-only";
    case SaveTrouble::NotOurs: return "the file is not a ClockOut save";
    case SaveTrouble::Damaged: return "the save is damaged";
    case SaveTrouble::Io: return "the disk reported an error";
    case SaveTrouble::None: return "no trouble";
  }
  return "?";
}

// SQLite's message with the cause in plain words in front: "disk I/O error" alone does not say
// that the disk is full.
std::string Explain(sqlite3* db, int rc) {
  const int sys = db ? sqlite3_system_errno(db) : 0;
  SaveTrouble t = TroubleOf(rc, sys);
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
    return fmt::format("the save is in use by another running ClockOut: {}", msg);
  if (sys) msg += fmt::format(" ({})", std::strerror(sys));
  if (t == SaveTrouble::Io) return msg;
  return fmt::format("{}: {}", TroubleWords(t), msg);
}

// One row of `SELECT key, type, value`: false when the key is not text (no key the game can name).
bool ReadRow(sqlite3_stmt* st, std::string* key, DecodedValue* value) {
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return false;
  auto text = [st](int c) {
    return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                            static_cast<size_t>(sqlite3_column_bytes(st, c)));
  };
  key->assign(text(0));
  const std::string_view type = sqlite3_column_type(st, 1) == SQLITE_TEXT ? text(1) : std::string_view();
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
    case SQLITE_TEXT:
      v.cls = StoredValue::Class::Text;
      v.bytes = text(2);
      break;
    case SQLITE_BLOB:
      v.cls = StoredValue::Class::Blob;
      v.bytes = {static_cast<const char*>(sqlite3_column_blob(st, 2)), static_cast<size_t>(sqlite3_column_bytes(st, 2))};
      break;
    default: v.cls = StoredValue::Class::Null; break;
  }
  *value = DecodeStoredValue(type, v);
  return true;
}

// Ours: no tables at all (a new file), or exactly the prefs table with its three columns and
// its key index. Reading the schema changes nothing in the file.
bool CheckSchemaOf(sqlite3* db_, bool* empty, std::string* why, SaveTrouble* trouble_, bool* newer = nullptr) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK) {
    *why = Explain(db_, sqlite3_errcode(db_));
    *trouble_ = TroubleOf(sqlite3_errcode(db_), 0);
    return false;
  }
  std::vector<std::string> foreign;
  bool has_prefs = false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, c)))
               : std::string();
    };
    std::string type = text(0), name = text(1);
    if (type == "table" && name == "prefs") has_prefs = true;
    else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) foreign.push_back(type + " " + name);
  }
  if (rc != SQLITE_DONE) {
    *why = Explain(db_, rc);
    *trouble_ = TroubleOf(rc, 0);
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return false;
  *empty = !has_prefs && foreign.empty();
  if (!foreign.empty()) {
    std::string list;
    for (size_t i = 0; i < foreign.size() && i < 5; ++i) list += (i ? ", " : "") + fmt::format("{:?}", foreign[i]);
    *trouble_ = SaveTrouble::NotOurs;
    *why = fmt::format("it is not a ClockOut save: it holds {} ({}{})", foreign.size() == 1 ? "another object" : "other objects",
                       list, foreign.size() > 5 ? ", ..." : "");
    return false;
  }
  if (!has_prefs) return true;
  // Column names, declared types, not-null flags and key, in order.
  std::vector<std::string> cols;
  if (sqlite3_prepare_v2(db_, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1, &st, nullptr) !=
      SQLITE_OK) {
    *why = Explain(db_, sqlite3_errcode(db_));
    return false;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* n = sqlite3_column_text(st, 0);
    const unsigned char* t = sqlite3_column_text(st, 1);
    cols.push_back(fmt::format("{}:{}:{}:{}", n ? reinterpret_cast<const char*>(n) : "", t ? reinterpret_cast<const char*>(t) : "",
                               sqlite3_column_int(st, 2), sqlite3_column_int(st, 3)));
  }
  sqlite3_finalize(st);
  const std::vector<std::string> ours = {"key:TEXT:1:1", "type:TEXT:1:0", "value::1:0"};
  if (cols != ours) {
    *trouble_ = SaveTrouble::NotOurs;
    *why = "it is not a ClockOut save: its prefs table has another shape";
    return false;
  }
  // The format version lives in the header's user version (0: the saves made before it was set).
  int version = 0;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    version = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  if (version > kSaveFormatVersion) {
    *trouble_ = SaveTrouble::NotOurs;
    if (newer) *newer = true;
    *why = fmt::format("it was made by a newer ClockOut (save format {}; this one reads up to {})", version,
                       kSaveFormatVersion);
    return false;
  }
  return true;
}

// SQLite's quick check of a file that is already open; a failure means a damaged save. A row of
// a foreign type is no damage (it reads as the default), so the type CHECK is not part of it.
bool QuickCheckOf(sqlite3* db, std::string* why, SaveTrouble* trouble) {
  sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
  std::string result;
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    result = t ? reinterpret_cast<const char*>(t) : "";
  }
  sqlite3_finalize(st);
  if (result == "ok") return true;
  *trouble = result.empty() ? TroubleOf(rc, 0) : SaveTrouble::Damaged;
  *why = result.empty() ? Explain(db, rc) : fmt::format("the save is damaged: {}", result.substr(0, 200));
  return false;
}

// Reads see every set at once; the disk catches up when a write or a group commits. What the
// disk lacks is kept as `dirty` entries and pending deletes, and written in one transaction, so
// the disk only ever moves from one whole state of the game to another.
class SqliteSaveStore;
std::unique_ptr<SqliteSaveStore> OpenDatabase(const std::string& where, const char* name, bool in_memory,
                                              std::string* error, SaveTrouble* trouble, bool read_only = false);

class SqliteSaveStore final : public SaveStore {
 public:
  SqliteSaveStore(sqlite3* db, std::string where) : db_(db), where_(std::move(where)) {}
  ~SqliteSaveStore() override {
    if (depth_ > 0) {  // a group left open by a caller's bug still reaches the disk
      depth_ = 1;
      EndGroup(true);
    }
    Flush();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(delete_all_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_finalize(rollback_);
    sqlite3_close_v2(db_);
  }
  SqliteSaveStore(const SqliteSaveStore&) = delete;
  SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

  // Checks the schema, then pragmas, table, statements and the mirror; on failure the reason.
  bool Init(bool in_memory, std::string* why);

  int GetInt(std::string_view key, int def) const override { return IntOf(key, Find(key), def); }
  int GetInt(const StoreKey& key, int def) const override { return IntOf(key.name(), Find(key), def); }
  float GetFloat(std::string_view key, float def) const override { return FloatOf(key, Find(key), def); }
  float GetFloat(const StoreKey& key, float def) const override { return FloatOf(key.name(), Find(key), def); }
  float FloatOf(std::string_view key, const Entry* e, float def) const {
    if (!e) return def;
    if (e->value.kind == Kind::Float) return e->value.f;
    WarnUnusable(key, *e, Kind::Float);
    return def;
  }
  std::string GetString(std::string_view key, std::string_view def) const override {
    const Entry* e = Find(key);
    if (!e) return std::string(def);
    if (e->value.kind == Kind::Text) return e->Text();
    WarnUnusable(key, *e, Kind::Text);
    return std::string(def);
  }
  BigNumber GetBigNumber(std::string_view key, const BigNumber& def, const BigNumber& least) const override {
    return BigOf(key, Find(key), def, least);
  }
  BigNumber GetBigNumber(const StoreKey& key, const BigNumber& def, const BigNumber& least) const override {
    return BigOf(key.name(), Find(key), def, least);
  }
  BigNumber BigOf(std::string_view key, const Entry* e, const BigNumber& def, const BigNumber& least) const {
    if (!e) return def;
    if (e->value.kind != Kind::Text) {
      WarnUnusable(key, *e, Kind::Text);
      return def;
    }
    if (!e->big_checked) {
      e->big_checked = true;
      e->big = BigNumber::Parse(e->value.text);
    }
    if (e->big && *e->big >= least) return *e->big;
    if (!e->warned) {
      e->warned = true;
      log::Warn("save store: key {:?} holds {}, {}; reading {}", key, Preview(e->value.text),
                e->big ? "below the least value" : "not a decimal number", def.ToString());
    }
    return def;
  }
  bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }
  uint64_t revision() const override { return revision_; }

  bool SetInt(std::string_view key, int value) override {
    DecodedValue v;
    v.kind = Kind::Int;
    v.i = value;
    return Set(key, std::move(v), nullptr);
  }
  bool SetInt(const StoreKey& key, int value) override {
    DecodedValue v;
    v.kind = Kind::Int;
    v.i = value;
    return Set(key.name(), std::move(v), nullptr, const_cast<Entry*>(Find(key)));
  }
  bool SetFloat(std::string_view key, float value) override {
    if (std::isnan(value)) {  // SQLite would store NULL; refuse rather than lose the key
      log::Error("save store: refusing to store NaN under {:?}", key);
      return false;
    }
    DecodedValue v;
    v.kind = Kind::Float;
    v.f = value;
    return Set(key, std::move(v), nullptr);
  }
  bool SetString(std::string_view key, std::string_view value) override {
    return SetText(key, value, const_cast<Entry*>(Find(key)));
  }
  bool SetString(const StoreKey& key, std::string_view value) override {
    return SetText(key.name(), value, const_cast<Entry*>(Find(key)));
  }
  bool SetText(std::string_view key, std::string_view value, Entry* e) {
    if (e && e->value.kind == Kind::Text && e->Text() == value) return Healthy();
    DecodedValue v;
    v.kind = Kind::Text;
    v.text.assign(value);
    return Set(key, std::move(v), nullptr, e);
  }
  bool SetBigNumber(std::string_view key, const BigNumber& value) override {
    return SetBig(key, value, const_cast<Entry*>(Find(key)));
  }
  bool SetBigNumber(const StoreKey& key, const BigNumber& value) override {
    return SetBig(key.name(), value, const_cast<Entry*>(Find(key)));
  }
  bool SetBig(std::string_view key, const BigNumber& value, Entry* e) {
    if (e && e->big_checked && e->big && *e->big == value) return Healthy();
    // A text set as text (or loaded) that is this number's decimal text already holds it: it is
    // kept as the number from now on, so the next set of the same number is a compare.
    if (e && !e->big_checked && e->value.kind == Kind::Text && e->value.text == value.ToString()) {
      e->big_checked = true;
      e->big = value;
      return Healthy();
    }
    DecodedValue v;
    v.kind = Kind::Text;
    return Set(key, std::move(v), &value, e);
  }
  bool DeleteKey(std::string_view key) override {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return Healthy();
    Remember(it->first, &it->second);
    pending_deletes_.emplace(it->first);
    mirror_.erase(it);
    NewLayout();
    return Changed();
  }
  bool DeleteAll() override {
    for (auto& [k, e] : mirror_) Remember(k, &e);
    for (const std::string& k : pending_deletes_) Remember(k, nullptr);
    if (depth_ > 0 && !undo_all_) {
      undo_all_ = true;
      undo_clear_ = pending_clear_;
    }
    mirror_.clear();
    NewLayout();
    pending_deletes_.clear();
    pending_clear_ = true;
    return Changed();
  }

  bool GroupHasChanges() const override { return undo_used_ > 0 || undo_all_; }
  void BeginGroup() override {
    if (depth_++ == 0) ++group_;
  }
  bool EndGroup(bool commit) override {
    if (depth_ == 0) {
      log::Error("save store: a group ended that never began");
      return false;
    }
    if (--depth_ > 0) return Healthy();
    if (!commit) UndoGroup();
    undo_used_ = 0;
    if (undo_.size() > kUndoBuckets) [[unlikely]]
      TrimUndo();
    // Every frame is a group, most of them touching nothing: clearing an empty set would still wipe
    // its buckets, as many as the largest group ever needed (the scene's build touches hundreds).
    if (!undo_keys_.empty()) {
      undo_keys_.clear();
      if (undo_keys_.bucket_count() > kUndoBuckets) undo_keys_.rehash(0);
    }
    undo_all_ = false;
    return deferred_ ? Healthy() : Commit(false);
  }
  void Sync() override {
    if (watched_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  void SetDeferred(bool deferred) override {
    deferred_ = deferred;
    if (!deferred) Flush();
  }

  bool Flush() override { return Commit(true); }

  // `thorough`: also when a spell of trouble goes on, the costly second try after a check-point
  // (an explicit Flush; the commit pacer and the notice retry so, now and then). A write in the
  // middle of a spell tries once.
  bool Commit(bool thorough) {
    if (depth_ > 0) return true;  // the outermost group writes
    if (!HasPending()) return true;
    if (watched_ && FileGone()) Recreate();
    const bool failing = status_.unsaved;
    if (WritePending()) return Saved();
    if (failing && !thorough) return false;
    // A full disk often frees up once the WAL is check-pointed and cut back: try once more now.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (WritePending()) return Saved();
    return false;
  }
  const SaveStatus& status() const override { return status_; }

  int pageSize() const { return page_size_; }
  bool Writable() const { return watched_; }

  // A checked copy with small pages in `file`, ready to take the save's name: the save's WAL is
  // check-pointed into it and left empty, since a WAL beside the renamed file would be read into
  // it. The lock held keeps it so until this store closes.
  bool CopyWithSmallPages(const std::filesystem::path& file, std::string* error) {
    Flush();
    if (status_.unsaved) {
      *error = status_.message;
      return false;
    }
    if (int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); rc != SQLITE_OK) {
      *error = fmt::format("its journal cannot be written into it: {}", Explain(db_, rc));
      return false;
    }
    std::error_code ec;
    if (const auto wal = std::filesystem::file_size(where_ + "-wal", ec); !ec && wal > 0) {
      *error = fmt::format("its journal still holds {} bytes", wal);
      return false;
    }
    std::string why;
    if (!Exec(fmt::format("PRAGMA page_size={}", kPageBytes).c_str(), &why) || !CopyTo(file, &why)) {
      *error = why;
      return false;
    }
    auto number = [](sqlite3* db, const char* sql) {
      sqlite3_stmt* st = nullptr;
      long long n = -1;
      if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
      return n;
    };
    sqlite3* copy = nullptr;
    long long rows = -1, pages = -1;
    if (sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
      rows = number(copy, "SELECT count(*) FROM prefs");
      pages = number(copy, "PRAGMA page_size");
    }
    sqlite3_close_v2(copy);
    if (const long long held = number(db_, "SELECT count(*) FROM prefs"); rows != held || pages != kPageBytes) {
      *error = fmt::format("the copy holds {} rows of {}, with {}-byte pages", rows, held, pages);
      std::filesystem::remove(file, ec);
      return false;
    }
    return true;
  }

  bool CopyTo(const std::filesystem::path& file, std::string* error) override {
    Flush();
    sqlite3_stmt* st = nullptr;
    // The name is a bound value: a save folder's path cannot change what the statement does.
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      const std::string name = file.string();
      sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE) *error = fmt::format("cannot copy the save to '{}': {}", file.string(), Explain(db_, rc));
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE && CheckSaveFile(file, error)) return true;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return false;
  }

 private:
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  struct UndoStep {
    std::string key;
    std::optional<Entry> before;  // absent: the key did not exist
    bool pending_delete = false;
  };

  const Entry* Find(std::string_view key) const {
    auto it = mirror_.find(key);
    return it == mirror_.end() ? nullptr : &it->second;
  }
  // An entry stays where it is while nothing is erased (a rehash moves no entry); every erase
  // starts a new layout, which no StoreKey of this or any other store has seen.
  const Entry* Find(const StoreKey& key) const {
    if (const void* at = FoundAt(key, layout_)) return static_cast<const Entry*>(at);
    const Entry* e = Find(key.name());
    if (e) KeepPlace(key, e, layout_);
    return e;
  }
  void NewLayout() { layout_ = NextLayout(); }
  static uint64_t NextLayout() {
    static std::atomic<uint64_t> layouts{0};
    return ++layouts;
  }

  int IntOf(std::string_view key, const Entry* e, int def) const {
    if (!e) return def;
    if (e->value.kind == Kind::Int) return e->value.i;
    WarnUnusable(key, *e, Kind::Int);
    return def;
  }

  bool Healthy() const { return !status_.unsaved; }

  // `found`: the key's entry when the caller has it, else it is looked up.
  bool Set(std::string_view key, DecodedValue v, const BigNumber* big, Entry* found = nullptr) {
    Entry* at = found;
    if (!at)
      if (auto it = mirror_.find(key); it != mirror_.end()) at = &it->second;
    // 27 % of the game's sets store what is already there; they cost nothing now. (A big number
    // was compared by the caller.)
    if (at && !big) {
      at->Text();
      if (SameValue(at->value, v)) return Healthy();
    }
    Remember(key, at);
    if (!at) {
      at = &mirror_.emplace(std::string(key), Entry{}).first->second;
      if (depth_ > 0) at->remembered_in = group_;  // its absence is what the undo holds
      if (auto d = pending_deletes_.find(key); d != pending_deletes_.end()) pending_deletes_.erase(d);
    }
    Entry& e = *at;
    e.value = std::move(v);
    e.warned = false;
    e.big_checked = big != nullptr;
    e.text_stale = big != nullptr;
    if (big) e.big = *big; else e.big.reset();
    if (!e.dirty) {
      e.dirty = true;
      dirty_.emplace_back(key);
    }
    return Changed();
  }

  // Within a group, the first touch of a key keeps what it was, so the group can be undone.
  // `e`: the key's entry, null when it is absent. A present key is marked on its entry, an absent
  // one in undo_keys_: no lookup for the common case. Should a key get a second step (deleted and
  // set again), the undo still ends on the group's start, as it runs the steps last to first.
  void Remember(std::string_view key, Entry* e) {
    if (depth_ == 0) return;
    if (e) {
      if (e->remembered_in == group_) return;
      e->remembered_in = group_;
    } else if (!undo_keys_.emplace(key).second) {
      return;
    }
    if (undo_used_ == undo_.size()) undo_.emplace_back();
    UndoStep& u = undo_[undo_used_++];  // written over a spare step's storage
    u.key.assign(key);
    if (e) u.before = *e;
    else u.before.reset();
    u.pending_delete = !pending_deletes_.empty() && pending_deletes_.count(key) > 0;
  }

  // The scene's build leaves no hundreds of spare steps.
  [[gnu::noinline]] void TrimUndo() { undo_.erase(undo_.begin() + kUndoBuckets, undo_.end()); }

  void UndoGroup() {
    ++revision_;
    NewLayout();
    if (undo_all_) pending_clear_ = undo_clear_;
    for (auto it = undo_.rend() - static_cast<std::ptrdiff_t>(undo_used_); it != undo_.rend(); ++it) {
      mirror_.erase(it->key);
      if (it->before) {
        auto& e = mirror_.emplace(it->key, *it->before).first->second;
        if (e.dirty) dirty_.push_back(it->key);
      }
      if (it->pending_delete) pending_deletes_.emplace(it->key);
      else pending_deletes_.erase(it->key);
    }
  }

  bool Changed() {
    ++revision_;
    return depth_ > 0 || deferred_ ? Healthy() : Commit(false);
  }

  bool HasPending() const { return pending_clear_ || !pending_deletes_.empty() || !dirty_.empty(); }

  // Every pending change in one transaction (one statement needs none of its own).
  bool WritePending() {
    if (!refused_.empty()) return Refused();
    // dirty_ may list a key twice (undone and set again) or a key no longer dirty or present.
    const size_t ops = (pending_clear_ ? 1 : 0) + pending_deletes_.size() + dirty_.size();
    const bool txn = ops > 1;
    if (txn && !Step(begin_, "begin a transaction", {})) return false;
    bool ok = true;
    if (pending_clear_) ok = Step(delete_all_, "delete every key", {});
    for (auto d = pending_deletes_.begin(); ok && d != pending_deletes_.end(); ++d) {
      sqlite3_bind_text64(delete_, 1, d->data(), d->size(), SQLITE_STATIC, SQLITE_UTF8);
      ok = Step(delete_, "delete", *d);
    }
    for (size_t i = 0; ok && i < dirty_.size(); ++i) {
      auto it = mirror_.find(dirty_[i]);
      if (it == mirror_.end() || !it->second.dirty) continue;
      it->second.Text();
      ok = Upsert(it->first, it->second.value);
    }
    if (ok && txn) ok = Step(commit_, "commit", {});
    if (!ok) {
      if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
      }
      return false;
    }
    for (const std::string& k : dirty_)
      if (auto it = mirror_.find(k); it != mirror_.end()) it->second.dirty = false;
    dirty_.clear();
    pending_deletes_.clear();
    pending_clear_ = false;
    return true;
  }

  // The file this store writes is not the one at its path any more (deleted, or its folder):
  // writes would go to a file nobody will open again.
  bool FileGone() const {
    struct stat st{};
    return stat(where_.c_str(), &st) != 0 || st.st_ino != ino_ || st.st_dev != dev_;
  }

  // A new file at the same path, holding everything the game holds, written by the next commit.
  void Recreate() {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(where_).parent_path(), ec);
    std::string why;
    auto fresh = OpenDatabase(where_, where_.c_str(), false, &why, nullptr);
    if (!fresh) {
      refused_.clear();
      status_.unsaved = true;
      status_.trouble = SaveTrouble::Io;
      status_.message = fmt::format("the save file was deleted and cannot be made again: {}", why);
      ++status_.changes;
      return;
    }
    std::swap(db_, fresh->db_);
    for (auto [a, b] : {std::pair{&upsert_, &fresh->upsert_}, {&delete_, &fresh->delete_}, {&delete_all_, &fresh->delete_all_},
                        {&begin_, &fresh->begin_}, {&commit_, &fresh->commit_}, {&rollback_, &fresh->rollback_}})
      std::swap(*a, *b);
    std::swap(ino_, fresh->ino_);
    std::swap(dev_, fresh->dev_);
    page_size_ = fresh->page_size_;
    sqlite3_wal_hook(db_, &SqliteSaveStore::AfterCommit, this);
    fresh->watched_ = false;
    pending_deletes_.clear();
    pending_clear_ = false;
    for (auto& [k, e] : mirror_)
      if (e.value.kind != Kind::Unusable && !e.dirty) {
        e.dirty = true;
        dirty_.push_back(k);
      }
    log::Warn("save store: {} was deleted while the game ran; it is written again with everything the game holds", where_);
    ++status_.recreated;
    ++status_.changes;
  }

  bool Refused() {
    if (!status_.unsaved || status_.message != refused_) {
      if (!status_.unsaved) log::Error("save store: {}", refused_);
      status_.unsaved = true;
      status_.trouble = SaveTrouble::ReadOnly;
      status_.message = refused_;
      ++status_.changes;
    }
    return false;
  }

  bool Saved() {
    if (status_.unsaved) {
      log::Info("save store: {} is saving again; everything unsaved is written", where_);
      status_.unsaved = false;
      status_.trouble = SaveTrouble::None;
      ++status_.changes;
    }
    return true;
  }

  bool Upsert(const std::string& key, const DecodedValue& v) {
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    switch (v.kind) {
      case Kind::Int:
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, v.i);
        break;
      case Kind::Float:
        sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(v.f));
        break;
      case Kind::Text:
        sqlite3_bind_text(upsert_, 2, "text", -1, SQLITE_STATIC);
        sqlite3_bind_text64(upsert_, 3, v.text.data(), v.text.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
      case Kind::Unusable: return true;  // never dirty: only read from disk
    }
    return Step(upsert_, "write", key);
  }

  bool Step(sqlite3_stmt* st, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
      sqlite3_reset(st);
      return true;
    }
    std::string msg = Explain(db_, rc);
    SaveTrouble trouble = TroubleOf(rc, sqlite3_system_errno(db_));
    sqlite3_reset(st);
    std::string line = key.data() ? fmt::format("could not {} {:?} in {}: {}", what, key, where_, msg)
                                  : fmt::format("could not {} in {}: {}", what, where_, msg);
    // A failure that goes on (a full disk) is logged when it starts or changes, not at every write.
    if (!status_.unsaved || status_.trouble != trouble) log::Error("save store: {}", line);
    if (!status_.unsaved || status_.trouble != trouble || status_.message != line) {
      status_.unsaved = true;
      status_.trouble = trouble;
      status_.message = std::move(line);
      ++status_.changes;
    }
    return false;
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

  bool Exec(const char* sql, std::string* why) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc == SQLITE_OK) return true;
    sqlite3_free(err);
    return Failed(rc, why);
  }
  bool Prepare(const char* sql, sqlite3_stmt** st, std::string* why) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    if (rc == SQLITE_OK) return true;
    return Failed(rc, why);
  }
  bool Failed(int rc, std::string* why) {
    *why = Explain(db_, rc);
    if (trouble_ == SaveTrouble::None) trouble_ = TroubleOf(rc, sqlite3_system_errno(db_));
    return false;
  }
  // SQLite's own rule check-points after a count of pages. A save that is still growing (a new
  // game fast-forwarded) also grows its file at the check-point: were the WAL allowed to hold more
  // than twice the file, a nearly full disk could end up with no room for either.
  static int AfterCommit(void* self, sqlite3* db, const char* name, int frames) {
    sqlite3_file* file = nullptr;
    sqlite3_int64 bytes = 0;
    if (sqlite3_file_control(db, name, SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file)
      file->pMethods->xFileSize(file, &bytes);
    const long long pages = bytes / static_cast<SqliteSaveStore*>(self)->page_size_;
    if (frames >= kWalCheckpointPages || frames > 2 * pages)
      sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
  }
  bool CheckSchema(bool* empty, std::string* why) { return CheckSchemaOf(db_, empty, why, &trouble_); }
  bool QuickCheck(std::string* why) { return QuickCheckOf(db_, why, &trouble_); }
  SaveTrouble trouble_ = SaveTrouble::None;  // why Init failed, when it is known

 public:
  SaveTrouble initTrouble() const { return trouble_; }
  // Every write fails with `why`, told at once: a store on a place that cannot be written.
  void Refuse(std::string why) {
    refused_ = std::move(why);
    Refused();
  }

 private:
  bool Load(std::string* why);

  sqlite3* db_;
  std::string where_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Map mirror_;
  std::vector<std::string> dirty_;
  KeySet pending_deletes_;
  bool pending_clear_ = false;
  int depth_ = 0;
  uint64_t group_ = 0;  // the outermost groups begun so far
  int page_size_ = 4096;
  std::string refused_;
  bool watched_ = false;  // a file on disk whose deletion is looked for at each commit
  ino_t ino_ = 0;
  dev_t dev_ = 0;
  bool deferred_ = false;
  uint64_t revision_ = 0;
  uint64_t layout_ = NextLayout();
  // The open group's steps are undo_[0, undo_used_); the rest are spares kept for their storage.
  std::vector<UndoStep> undo_;
  size_t undo_used_ = 0;
  KeySet undo_keys_;
  bool undo_all_ = false;  // DeleteAll ran in the group
  bool undo_clear_ = false;
  SaveStatus status_;
};

bool SqliteSaveStore::Init(bool in_memory, std::string* why) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // One connection per process, and no second game on the same save: the lock is held from the
  // first read to the close. It also keeps the WAL index in memory, so a full disk does not stop
  // the game from starting (no -shm file to create); the first write then reports the full disk.
  // A read-only file is only read: it keeps the default locking, which reads a WAL file safely.
  const bool read_only = sqlite3_db_readonly(db_, "main") == 1;
  if (!in_memory && !read_only && !Exec("PRAGMA locking_mode=EXCLUSIVE", why)) return false;
  bool empty = true;
  if (!CheckSchema(&empty, why)) return false;
  if (!empty && !QuickCheck(why)) return false;
  // Set before the first write; a save made with larger pages is moved over at open.
  if (empty && !in_memory && !read_only && !Exec(fmt::format("PRAGMA page_size={}", kPageBytes).c_str(), why)) return false;
  if (!in_memory && !read_only) {
    // Only now, with the file known to be ours (or new), may the journal mode change its header.
    sqlite3_stmt* st = nullptr;
    if (!Prepare("PRAGMA journal_mode=WAL", &st, why)) return false;
    int rc = sqlite3_step(st);
    std::string mode;
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      mode = t ? reinterpret_cast<const char*>(t) : "";
    }
    if (rc != SQLITE_ROW) Failed(rc, why);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return false;
    if (mode != "wal") {
      *why = fmt::format("could not switch to the WAL journal (journal mode is {:?})", mode);
      return false;
    }
    if (!Exec("PRAGMA synchronous=NORMAL", why)) return false;
    if (sqlite3_stmt* ps = nullptr; Prepare("PRAGMA page_size", &ps, why)) {
      if (sqlite3_step(ps) == SQLITE_ROW && sqlite3_column_int(ps, 0) > 0) page_size_ = sqlite3_column_int(ps, 0);
      sqlite3_finalize(ps);
    }
    sqlite3_wal_hook(db_, &SqliteSaveStore::AfterCommit, this);
    if (!Exec(fmt::format("PRAGMA journal_size_limit={}", kWalSizeLimitBytes).c_str(), why)) return false;
  }
  // The table and its format version in one transaction: a cut between them would leave a
  // save that reads as one made before versions.
  if (empty && !Exec(fmt::format("BEGIN IMMEDIATE; {}; PRAGMA user_version={}; COMMIT", kCreateTable, kSaveFormatVersion).c_str(),
                     why)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  // The type CHECK guards the table against other writers; this store only writes the three
  // types. Coding it into every upsert costs two temporary tables per write (its IN list).
  if (!Exec("PRAGMA ignore_check_constraints=ON", why)) return false;
  if (!Prepare(kUpsert, &upsert_, why) || !Prepare(kDelete, &delete_, why) || !Prepare(kDeleteAll, &delete_all_, why) ||
      !Prepare("BEGIN IMMEDIATE", &begin_, why) || !Prepare("COMMIT", &commit_, why) ||
      !Prepare("ROLLBACK", &rollback_, why))
    return false;
  if (!Load(why)) return false;
  if (read_only) log::Warn("save store: {} is read-only; changes will not be kept", where_);
  struct stat st{};
  if (!in_memory && !read_only && stat(where_.c_str(), &st) == 0) {
    watched_ = true;
    ino_ = st.st_ino;
    dev_ = st.st_dev;
  }
  return true;
}

bool SqliteSaveStore::Load(std::string* why) {
  sqlite3_stmt* st = nullptr;
  if (!Prepare(kLoad, &st, why)) return false;
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string key;
    Entry e;
    // A key is only reachable by the game as text; a blob key is someone else's row, left alone.
    if (!ReadRow(st, &key, &e.value)) {
      ++skipped;
      continue;
    }
    mirror_.emplace(std::move(key), std::move(e));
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

std::unique_ptr<SqliteSaveStore> OpenDatabase(const std::string& where, const char* name, bool in_memory,
                                              std::string* error, SaveTrouble* trouble, bool read_only) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name, &db,
                           (read_only ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                               SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = Explain(db, rc);
    // "unable to open database file" alone does not say why: most often the folder refuses files.
    if ((rc & 0xff) == SQLITE_CANTOPEN && !in_memory) {
      const std::string dir = std::filesystem::path(where).parent_path().string();
      if (access(dir.c_str(), W_OK) != 0) msg = fmt::format("{}: {}", TroubleWords(SaveTrouble::ReadOnly), msg);
    }
    if (trouble) *trouble = TroubleOf(rc, 0);
    sqlite3_close_v2(db);
    Fail(error, fmt::format("cannot open the save database '{}': {}", where, msg));
    return nullptr;
  }
  auto store = std::make_unique<SqliteSaveStore>(db, where);
  std::string why;
  if (!store->Init(in_memory, &why)) {
    if (trouble) *trouble = store->initTrouble();
    Fail(error, fmt::format("cannot open the save database '{}': {}", where, why));
    return nullptr;
  }
  return store;
}

// The nearest folder of `dir` that exists refuses new files (a read-only mount, no permission).
bool Unwritable(std::filesystem::path dir) {
  std::error_code ec;
  while (dir.has_parent_path() && dir != dir.parent_path() && !std::filesystem::exists(dir, ec)) dir = dir.parent_path();
  return access(dir.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM);
}

// A save in a place that refuses writes is played all the same: from the file when it can be
// read, else as a new game, with the player told at once that nothing will be kept.
std::unique_ptr<SaveStore> OpenUnwritable(const std::string& file, const std::string& cause, std::string* error) {
  std::string why;
  std::unique_ptr<SqliteSaveStore> store;
  if (std::error_code ec; std::filesystem::is_regular_file(file, ec)) {
    // Read as a file that cannot change: a WAL save needs no lock and no index file then, which
    // a read-only folder could not hold. Every byte of the path is escaped, so it names the file
    // and nothing else.
    std::string uri = "file:";
    for (unsigned char c : file)
      uri += std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' ? std::string(1, static_cast<char>(c))
                                                                             : fmt::format("%{:02X}", c);
    store = OpenDatabase(file, (uri + "?immutable=1").c_str(), false, &why, nullptr, true);
  }
  if (!store) store = OpenDatabase(file, ":memory:", true, &why, nullptr);
  if (!store) {
    if (error) *error = why;
    return nullptr;
  }
  store->Refuse(fmt::format("{}; progress will not be kept: {}", TroubleWords(SaveTrouble::ReadOnly), cause));
  return store;
}

// A save made with larger pages is moved to small ones when there is room: copied whole beside
// itself and renamed over it, so that at any instant its name holds the old file or the new one,
// each whole. Any failure leaves the old file as it was, and the game plays on with it.
std::unique_ptr<SaveStore> WithSmallPages(std::unique_ptr<SqliteSaveStore> store, const std::string& file,
                                          std::string* error) {
  const int old = store->pageSize();
  if (old <= kPageBytes || !store->Writable()) return store;
  std::error_code ec;
  unsigned long long need = 0;
  for (const char* end : {"", "-wal"})
    if (const auto size = std::filesystem::file_size(file + end, ec); !ec) need += size;
  std::string why;
  struct statvfs fsys{};
  const std::string dir = std::filesystem::path(file).parent_path().string();
  if (statvfs(dir.c_str(), &fsys) == 0 && static_cast<unsigned long long>(fsys.f_bavail) * fsys.f_frsize < need)
    why = fmt::format("{} KB free, and the copy needs {} KB", static_cast<unsigned long long>(fsys.f_bavail) * fsys.f_frsize / 1024,
                      need / 1024);
  else if (WriteWholeFile(file, true, [&](const std::filesystem::path& part, std::string* e) {
             return store->CopyWithSmallPages(part, e);
           }, &why)) {
    store.reset();  // the old file's lock and its empty WAL go
    auto moved = OpenDatabase(file, file.c_str(), false, error, nullptr);
    if (moved) log::Info("save store: {:?} moved from {}-byte to {}-byte pages", file, old, kPageBytes);
    return moved;
  }
  log::Warn("save store: {:?} keeps its {}-byte pages for now (with them a nearly full disk keeps less of a run): {}", file, old, why);
  return store;
}

}  // namespace

SaveCommits::SaveCommits(SaveStore& store, std::chrono::milliseconds every, WallClock now)
    : store_(store), every_(every), now_(std::move(now)), last_(now_()), lastSync_(last_),
      committed_revision_(store.revision()) {
  store_.SetDeferred(true);
}

SaveCommits::~SaveCommits() { store_.SetDeferred(false); }

std::chrono::steady_clock::time_point SaveCommits::CoarseNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return std::chrono::steady_clock::time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

std::chrono::milliseconds SaveCommits::CoarseEvery() {
  timespec res{};
  if (clock_getres(CLOCK_MONOTONIC_COARSE, &res) != 0) res.tv_nsec = 10'000'000;
  const auto tick = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::seconds(res.tv_sec) +
                                                                 std::chrono::nanoseconds(res.tv_nsec));
  return kEvery + tick;
}

void SaveCommits::Now() {
  last_ = now_();
  committed_revision_ = store_.revision();
  ++commits_;
  store_.Flush();
}

void SaveCommits::FrameEnd() {
  // Nothing to commit, sync or retry: the clock is not read (a headless frame costs little more).
  if (commits_ == synced_ && store_.revision() == committed_revision_ && !store_.status().unsaved) return;
  const auto t = now_();
  if (commits_ > synced_ && t - lastSync_ >= kSyncEvery) {
    store_.Sync();
    lastSync_ = t;
    synced_ = commits_;
  }
  if (t - last_ < every_) return;
  const bool failing = store_.status().unsaved;
  // Nothing changed and nothing failed: no commit to make. A disk that refuses writes is asked
  // again less often: each refused commit costs a check-point, and the mirror keeps everything.
  if (store_.revision() == committed_revision_ && !failing) return;
  if (failing && t - last_ < kRetryEvery) return;
  last_ = t;
  committed_revision_ = store_.revision();
  ++commits_;
  store_.Flush();
}

int SaveStore::GetInt(const StoreKey& key, int def, int least, int most) const {
  const int v = GetInt(key, def);
  if (v >= least && v <= most) return v;
  return GetInt(key.name(), def, least, most);  // the clamp and its one warning
}

int SaveStore::GetInt(std::string_view key, int def, int least, int most) const {
  const int v = GetInt(key, def);
  if (v >= least && v <= most) return v;
  const int clamped = std::clamp(v, least, most);
  // Once per key and value, not once per frame that reads it.
  static std::unordered_set<std::string> told;
  if (told.size() < 4096 && told.insert(fmt::format("{}={}", key, v)).second)
    log::Warn("save store: key {:?} holds {}, outside {} to {}; reading {}", key, v, least, most, clamped);
  return clamped;
}

SaveGroup::SaveGroup(SaveStore& store) : store_(store), exceptions_(std::uncaught_exceptions()) { store_.BeginGroup(); }
// Most frames' groups change nothing, and then the end needs no look at the exceptions in flight.
SaveGroup::~SaveGroup() { store_.EndGroup(!store_.GroupHasChanges() || std::uncaught_exceptions() == exceptions_); }

namespace {
// SQLite takes a name that starts with "file:" as a URI whose parameters change how and where it
// opens; an absolute path never starts so.
std::filesystem::path Absolute(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(p, ec);
  return ec ? std::filesystem::path("./") / p : abs;
}

// Opening a FIFO for reading waits for a writer, forever; a device or a folder is no save.
// Looked at without blocking, before anything opens it for real.
bool RegularFile(const std::filesystem::path& file, std::string* why, bool* absent = nullptr) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (absent) *absent = errno == ENOENT;
    *why = fmt::format("it cannot be read: {}", std::strerror(errno));
    return false;
  }
  struct stat st{};
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  if (!regular)
    *why = S_ISFIFO(st.st_mode) ? "it is a pipe, not a file" : S_ISDIR(st.st_mode) ? "it is a folder, not a file"
                                                                                     : "it is not a regular file";
  return regular;
}
}  // namespace

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& given, std::string* error, SaveTrouble* trouble) {
  const std::filesystem::path dir = Absolute(given);
  std::error_code ec;
  std::string file = (dir / "save.db").string();
  std::filesystem::create_directories(dir, ec);
  if (ec && Unwritable(dir))
    return OpenUnwritable(file, fmt::format("cannot create the save directory '{}': {}", dir.string(), ec.message()), error);
  if (ec) return Fail(error, fmt::format("cannot create the save directory '{}': {}", dir.string(), ec.message()));
  if (!std::filesystem::is_directory(dir, ec))
    return Fail(error, fmt::format("the save directory '{}' is not a directory", dir.string()));
  std::string why;
  bool absent = false;
  if (!RegularFile(file, &why, &absent) && !absent && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    if (trouble) *trouble = SaveTrouble::NotOurs;
    return Fail(error, fmt::format("cannot open the save database '{}': {}", file, why));
  }
  SaveTrouble t = SaveTrouble::None;
  std::string failed;
  if (auto store = OpenDatabase(file, file.c_str(), false, &failed, &t)) return WithSmallPages(std::move(store), file, error);
  if (t != SaveTrouble::Damaged && t != SaveTrouble::NotOurs && Unwritable(dir))
    return OpenUnwritable(file, fmt::format("the folder '{}' refuses new files", dir.string()), error);
  if (trouble) *trouble = t;
  if (error) *error = failed;
  return nullptr;
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() {
  std::string error;
  return OpenDatabase(":memory:", ":memory:", true, &error, nullptr);
}

bool CheckSaveFile(const std::filesystem::path& given, std::string* error, SaveRefusal* reason) {
  const std::filesystem::path file = Absolute(given);
  if (std::string why; !RegularFile(file, &why)) {
    if (reason) *reason = SaveRefusal::Unreadable;
    if (error) *error = fmt::format("'{}' is not a sound ClockOut save: {}", file.string(), why);
    return false;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  bool ok = rc == SQLITE_OK;
  std::string why;
  SaveTrouble trouble = SaveTrouble::None;
  bool empty = true, newer = false;
  if (!ok) why = Explain(db, rc);
  ok = ok && CheckSchemaOf(db, &empty, &why, &trouble, &newer) && QuickCheckOf(db, &why, &trouble);
  SaveRefusal refusal = SaveRefusal::None;
  if (ok && empty) {
    ok = false;
    why = "it holds no ClockOut save";
    refusal = SaveRefusal::Empty;
  } else if (!ok) {
    refusal = newer                                ? SaveRefusal::Newer
              : trouble == SaveTrouble::NotOurs    ? SaveRefusal::NotOurs
              : trouble == SaveTrouble::Damaged    ? SaveRefusal::Damaged
                                                   : SaveRefusal::Unreadable;
  }
  sqlite3_close_v2(db);
  if (reason) *reason = refusal;
  if (!ok && error) *error = fmt::format("'{}' is not a sound ClockOut save: {}", file.string(), why);
  return ok;
}

bool ReadSaveRows(const std::filesystem::path& given, std::vector<SavedRow>* rows, std::string* error) {
  const std::filesystem::path file = Absolute(given);
  if (std::string why; !RegularFile(file, &why)) {
    if (error) *error = fmt::format("cannot read '{}': {}", file.string(), why);
    return false;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt* st = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kLoad, -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = fmt::format("cannot read '{}': {}", file.string(), Explain(db, rc));
    sqlite3_close_v2(db);
    return false;
  }
  int unusable = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    SavedRow row;
    if (!ReadRow(st, &row.key, &row.value) || row.value.kind == DecodedValue::Kind::Unusable) {
      ++unusable;
      continue;
    }
    rows->push_back(std::move(row));
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok && error) *error = fmt::format("cannot read '{}': {}", file.string(), sqlite3_errmsg(db));
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  if (unusable) log::Warn("save import: {} row(s) of {:?} that the game cannot read were left out", unusable, file.string());
  return ok;
}

}  // namespace pf
