#pragma once
// Persistent key-value store: one SQLite file, one table, every set written at once.
// Reads come from an in-memory mirror that every write goes through. One thread uses a store.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/big_number.h"

namespace pf {

// Why the store could not keep progress, in words a player understands.
// NotOurs: a database of another program (refused, never touched); Damaged: a save that does not
// read back whole (a file that is no database, a failed integrity check).
enum class SaveTrouble { None, DiskFull, ReadOnly, NotOurs, Damaged, Io };

struct SaveStatus {
  SaveTrouble trouble = SaveTrouble::None;  // the cause of the last failed write
  std::string message;                      // the last failed write, for the log and stderr
  bool unsaved = false;                      // the mirror holds changes the disk does not
  unsigned recreated = 0;  // times the save file was found deleted under the game and written again whole
  unsigned changes = 0;    // counts every change of the fields above
};

// A key read or written many times (at every look, every kill): the store finds it once and
// goes straight to it afterwards, while the key stays in the save (a delete, DeleteAll or an
// undone group makes the next use find it again). It reads as its name wherever a name is taken.
class StoreKey {
 public:
  StoreKey() = default;
  explicit StoreKey(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  operator std::string_view() const { return name_; }  // NOLINT: every call by name takes it
  // A new name forgets where the old one was found.
  void Rename(std::string name) {
    name_ = std::move(name);
    slot_ = nullptr;
  }

 private:
  friend class SaveStore;
  std::string name_;
  mutable const void* slot_ = nullptr;  // where the store that found it keeps it
  mutable uint64_t epoch_ = 0;          // that store's layout when it was found
};

class SaveStore {
 public:
  virtual ~SaveStore() = default;

  // Opens (creating) DIR/save.db. On failure returns null and fills *error with a clear message.
  // A file that is not a database, or a database that is not a ClockOut save (other tables, or a
  // prefs table of another shape), is refused and left byte for byte as it was.
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path& dir, std::string* error,
                                         SaveTrouble* why = nullptr);
  // A private in-memory database, for tests.
  static std::unique_ptr<SaveStore> OpenInMemory();

  // A read of an absent key, of another type, or of an undecodable value returns the default
  // (and logs when the key was present but unusable: once per key until it is set again).
  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  // An int that the game's rules bound: a stored value outside [least, most] (an edited or
  // foreign save) reads clamped into it, logged once per key.
  int GetInt(std::string_view key, int def, int least, int most) const;
  virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
  // A text key read as a big number; the parsed value is kept, so a huge number is not parsed
  // again on every read. Absent, not a decimal text, or below `least`: the default (logged once).
  virtual BigNumber GetBigNumber(std::string_view key, const BigNumber& def, const BigNumber& least) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // The same through a StoreKey; a store that keeps no places looks the name up.
  virtual int GetInt(const StoreKey& key, int def = 0) const { return GetInt(key.name(), def); }
  virtual float GetFloat(const StoreKey& key, float def = 0.0f) const { return GetFloat(key.name(), def); }
  int GetInt(const StoreKey& key, int def, int least, int most) const;
  virtual BigNumber GetBigNumber(const StoreKey& key, const BigNumber& def, const BigNumber& least) const {
    return GetBigNumber(key.name(), def, least);
  }
  virtual bool SetInt(const StoreKey& key, int value) { return SetInt(key.name(), value); }
  virtual bool SetBigNumber(const StoreKey& key, const BigNumber& value) { return SetBigNumber(key.name(), value); }
  virtual bool SetString(const StoreKey& key, std::string_view value) { return SetString(key.name(), value); }
  // Grows with every change of a stored value (a set of the value held changes nothing), so a
  // display can skip its refresh while nothing it shows can have changed.
  virtual uint64_t revision() const = 0;

  // A set changes the mirror at once and is written at once (outside a group) or when its group
  // commits. Setting the value already held writes nothing. Returns false (and logs) when the
  // write failed: the mirror keeps the new value as unsaved and every later write, or Flush,
  // tries again to bring the disk up to the mirror. A NaN float is refused and changes nothing.
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool SetBigNumber(std::string_view key, const BigNumber& value) = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  // Atomic groups: the sets between BeginGroup and its EndGroup reach the disk in one transaction,
  // so a kill leaves all of them or none. Reads see them at once. A nested group joins the
  // outermost one; only the outermost EndGroup commits. EndGroup(false) undoes the group's sets.
  // Use SaveGroup rather than calling these by hand.
  virtual void BeginGroup() = 0;
  virtual bool EndGroup(bool commit) = 0;
  // Whether the open group changed anything: one that did not ends the same committed or undone.
  virtual bool GroupHasChanges() const { return true; }

  // A consistent copy of the whole save in `file` (SQLite's online copy, never a file copy of a
  // live database), checked before it counts; a copy that fails is removed. `file` must not exist.
  virtual bool CopyTo(const std::filesystem::path& file, std::string* error) = 0;

  // Writes whatever the disk is missing; true when nothing is left unsaved.
  virtual bool Flush() = 0;
  // Deferred, a complete change (a set outside a group, an outermost group's end) waits in the
  // mirror for the next Flush instead of being written at once; several changes then reach the
  // disk in one transaction, each still whole. Use SaveCommits rather than calling this by hand.
  virtual void SetDeferred(bool deferred) = 0;
  // What is committed made safe against a power cut too (a commit alone is safe against a kill):
  // the journal's changes are synced into the file.
  virtual void Sync() = 0;
  virtual const SaveStatus& status() const = 0;

 protected:
  // For stores that keep places: where `key` was found in this store's present layout, or null.
  static const void* FoundAt(const StoreKey& key, uint64_t epoch) { return key.epoch_ == epoch ? key.slot_ : nullptr; }
  static void KeepPlace(const StoreKey& key, const void* slot, uint64_t epoch) {
    key.slot_ = slot;
    key.epoch_ = epoch;
  }
};

// When a running game's changes reach the disk: at the end of a frame, once `every` of wall time
// has passed since the last commit, and when this ends. A kill then costs at most that much wall
// time of play, and a fast-forward of thousands of frames a second commits a few dozen times.
class SaveCommits {
 public:
  using WallClock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kEvery{16};  // a frame of the window at 60 a second
  static constexpr std::chrono::milliseconds kRetryEvery{1000};  // while the disk refuses writes
  static constexpr std::chrono::milliseconds kSyncEvery{1000};   // what a power cut may cost

  explicit SaveCommits(SaveStore& store, std::chrono::milliseconds every = kEvery,
                       WallClock now = [] { return std::chrono::steady_clock::now(); });
  ~SaveCommits();  // commits what is left and writes at once again
  SaveCommits(const SaveCommits&) = delete;
  SaveCommits& operator=(const SaveCommits&) = delete;

  // Called between frames only: a frame's changes are never split.
  void FrameEnd();
  // Commits what is pending at once, between frames (the end of a sitting, as an exit would).
  void Now();
  long long commits() const { return commits_; }

  // For a loop far faster than the pace (a headless frame takes about a microsecond): a wall
  // clock a few times cheaper to read, in ticks of a few ms, and the pace one tick wider so that
  // commits stay at least kEvery apart.
  static std::chrono::steady_clock::time_point CoarseNow();
  static std::chrono::milliseconds CoarseEvery();

 private:
  SaveStore& store_;
  std::chrono::milliseconds every_;
  WallClock now_;
  std::chrono::steady_clock::time_point last_, lastSync_;
  long long synced_ = 0;
  uint64_t committed_revision_;
  long long commits_ = 0;
};

// Whether a store changed since the last look: what only shows stored values refreshes then.
class StoreWatch {
 public:
  bool Changed(const SaveStore& store) {
    const uint64_t now = store.revision();
    if (seen_ && *seen_ == now) return false;
    seen_ = now;
    return true;
  }

 private:
  std::optional<uint64_t> seen_;
};

// One player action, one group:
//   { pf::SaveGroup g(store); wallet.Spend(cost); SaveButton(b); }
// The destructor commits; a scope left by an exception undoes the group instead.
class SaveGroup {
 public:
  explicit SaveGroup(SaveStore& store);
  ~SaveGroup();
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;

 private:
  SaveStore& store_;
  int exceptions_;
};

// Why a file is not taken as a save, for a message in the player's own words.
enum class SaveRefusal { None, Unreadable, NotOurs, Newer, Damaged, Empty };

// Whether `file` is a sound ClockOut save: it opens read-only, passes SQLite's integrity check and
// holds our table. Changes nothing in the file. *reason (when given) says why not.
bool CheckSaveFile(const std::filesystem::path& file, std::string* error, SaveRefusal* reason = nullptr);

struct DecodedValue;
struct SavedRow;
// Every row of the save in `file` that the game can read (text key, decodable value), opened
// read-only; false with *error when the file cannot be read. Check it with CheckSaveFile first.
bool ReadSaveRows(const std::filesystem::path& file, std::vector<SavedRow>* rows, std::string* error);

// How one stored row reads back. The store decodes every row once, at open; a row that does not
// decode stays on disk untouched and reads as the caller's default. Exposed for the fuzz target.
struct StoredValue {
  enum class Class { Integer, Real, Text, Blob, Null };
  Class cls = Class::Null;
  long long integer = 0;
  double real = 0.0;
  std::string_view bytes;  // Text and Blob
};
struct DecodedValue {
  enum class Kind { Int, Float, Text, Unusable };
  Kind kind = Kind::Unusable;
  int i = 0;
  float f = 0.0f;
  std::string text;  // the value for Text; why, for Unusable
};
struct SavedRow {
  std::string key;
  DecodedValue value;
};
// `type` is the row's type column ("int", "float", "text"; anything else is unusable).
DecodedValue DecodeStoredValue(std::string_view type, const StoredValue& value);

}  // namespace pf
