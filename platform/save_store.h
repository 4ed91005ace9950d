#pragma once
// Persistent key-value store: one SQLite file, one table, every set written at once.
// Reads come from an in-memory mirror that every write goes through. One thread uses a store.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pf {

class SaveStore {
 public:
  virtual ~SaveStore() = default;

  // Opens (creating) DIR/save.db. On failure returns null and fills *error with a clear message;
  // a file that is not a database is left exactly as it was. A read-only file opens, and its sets fail.
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path& dir, std::string* error);
  // A private in-memory database, for tests.
  static std::unique_ptr<SaveStore> OpenInMemory();

  // A read of an absent key, of another type, or of an undecodable value returns the default
  // (and logs when the key was present but unusable: once per key until it is set again).
  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
  virtual bool HasKey(std::string_view key) const = 0;

  // Each set is its own statement, written at once. Returns false (and logs) when SQLite failed;
  // the key then keeps its previous value, in the mirror as on disk. A NaN float is refused.
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  // Atomic groups: the sets between BeginGroup and its EndGroup reach the disk in one transaction,
  // so a kill leaves all of them or none. Reads see them at once. A nested group joins the
  // outermost one; only the outermost EndGroup commits. EndGroup(false) undoes the group's sets.
  // Use SaveGroup rather than calling these by hand.
  virtual void BeginGroup() = 0;
  virtual bool EndGroup(bool commit) = 0;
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
// `type` is the row's type column ("int", "float", "text"; anything else is unusable).
DecodedValue DecodeStoredValue(std::string_view type, const StoredValue& value);

}  // namespace pf
