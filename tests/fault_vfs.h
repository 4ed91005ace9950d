#pragma once
// A SQLite VFS over the real one that lets a test see and fail the store's disk writes: a hook
// before every write (to copy the files as a kill at that instant would leave them) and a space
// quota that fails writes as a full disk does; and a power cut: what each file held at its last
// sync, every write since dropped (the files' names are taken as kept: SQLite syncs its folder
// where a name matters). Installed as the default VFS while it lives.
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>

namespace clockout::testing {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Called before each write to a database or journal file, with the file's path.
  std::function<void(const std::string& path)> beforeWrite;
  // Bytes the open files may hold together; a write past it fails with SQLITE_FULL. <0: no limit.
  long long quota = -1;
  long long writes = 0;  // every write so far
  long long refused = 0;

  long long BytesInUse() const;

  // Called before each sync of a database or journal file: a power cut there leaves Durable().
  std::function<void(const std::string& path)> beforeSync;
  // Every file opened so far as a power cut now would leave it: its bytes at its last sync
  // (or as it was when first opened); a file deleted since is absent.
  const std::map<std::string, std::string>& Durable() const { return durable_; }

  struct File;

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  File* files_ = nullptr;  // the open files, linked through File::next
  std::map<std::string, std::string> durable_;
  friend struct FaultVfsAccess;
};

}  // namespace clockout::testing
