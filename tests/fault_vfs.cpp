/*
 * Wraps SQLite's default VFS: calls go through static callbacks that recover the wrapper's state
 * from SQLite's pointers and then forward to the real VFS. Open links each file into a list that
 * the quota check sums over, and Close unlinks it. Open, Sync and Delete keep a map of path to
 * bytes that stands for what a power cut would leave, while Write leaves that map alone. The
 * constructor registers the wrapper and the destructor unregisters it, so connections using it
 * must be closed before it is destroyed.
 */
#include "tests/fault_vfs.h"

#include <cstring>
#include <stdexcept>

namespace clockout::testing {

// One allocation holds this struct and, right behind it, the real VFS's own file object, which
// real() finds at this + 1. The constructor's szOsFile asks SQLite for room for both.
struct FaultVfs::File {
  sqlite3_file base;  // first, so SQLite's pointer is ours
  FaultVfs* owner;
  File* next;
  File* prev;
  char path[1024];
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

struct FaultVfsAccess {
  using File = FaultVfs::File;
  static File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* R(sqlite3_file* f) { return F(f)->real(); }
  static FaultVfs* V(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData); }

  static int Close(sqlite3_file* f) {
    // Unlinked before the real close, so a closed file no longer counts towards the quota. Its
    // entry in durable_ stays.
    File* file = F(f);
    FaultVfs* o = file->owner;
    if (file->prev) file->prev->next = file->next;
    else o->files_ = file->next;
    if (file->next) file->next->prev = file->prev;
    return R(f)->pMethods->xClose(R(f));
  }
  static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return R(f)->pMethods->xRead(R(f), p, n, off); }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    File* file = F(f);
    FaultVfs* o = file->owner;
    // Counted before the quota check, so refused writes are included.
    ++o->writes;
    // The hook runs before any byte reaches the real file, so a copy taken in it lacks this write.
    if (o->beforeWrite) o->beforeWrite(file->path);
    if (o->quota >= 0) {
      sqlite3_int64 size = 0;
      R(f)->pMethods->xFileSize(R(f), &size);
      // Only growth is charged. In a 4096-byte file, writing 4096 bytes at offset 0 grows it by 0
      // and passes even at a full quota; the same write at offset 4096 grows it by 4096.
      const long long growth = off + n > size ? off + n - size : 0;
      if (growth > 0 && o->BytesInUse() + growth > o->quota) {
        ++o->refused;
        return SQLITE_FULL;
      }
    }
    return R(f)->pMethods->xWrite(R(f), p, n, off);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); }
  static std::string Contents(sqlite3_file* f) {
    sqlite3_int64 size = 0;
    R(f)->pMethods->xFileSize(R(f), &size);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0) R(f)->pMethods->xRead(R(f), bytes.data(), static_cast<int>(size), 0);
    return bytes;
  }
  static int Sync(sqlite3_file* f, int flags) {
    File* file = F(f);
    // Runs before the snapshot below is replaced, so the hook still sees the bytes of the previous
    // sync.
    if (file->owner->beforeSync) file->owner->beforeSync(file->path);
    const int rc = R(f)->pMethods->xSync(R(f), flags);
    // Taken only after a successful sync; a failed one keeps the older snapshot. Unnamed temporary
    // files have an empty path and are not recorded.
    if (rc == SQLITE_OK && file->path[0]) file->owner->durable_[file->path] = Contents(f);
    return rc;
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
  static int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
  static int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
  static int CheckReservedLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
  static int FileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
  static int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
  static int ShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** pp) {
    return R(f)->pMethods->xShmMap(R(f), pg, sz, extend, pp);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); }
  static void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
  static int ShmUnmap(sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); }
  static int Fetch(sqlite3_file* f, sqlite3_int64, int, void** pp) {
    *pp = nullptr;  // no memory-mapped reads: every read goes through xRead
    (void)f;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  // Version 3 of the table includes the shared-memory and fetch methods. Fetch succeeds with a
  // null pointer, which makes SQLite fall back to xRead.
  static constexpr sqlite3_io_methods kMethods = {3,         Close,     Read,        Write,      Truncate,
                                                 Sync,      FileSize,  Lock,        Unlock,     CheckReservedLock,
                                                 FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                                 ShmBarrier, ShmUnmap, Fetch,       Unfetch};

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    FaultVfs* o = V(vfs);
    File* file = F(f);
    int rc = o->real_->xOpen(o->real_, name, file->real(), flags, out);
    if (rc != SQLITE_OK) {
      // A null pMethods tells SQLite not to call xClose on this file, which was never linked into
      // the list.
      file->base.pMethods = nullptr;
      return rc;
    }
    file->base.pMethods = &kMethods;
    file->owner = o;
    std::strncpy(file->path, name ? name : "", sizeof(file->path) - 1);
    file->path[sizeof(file->path) - 1] = '\0';
    // Only the first open sets the baseline. Reopening a file must not turn its unsynced writes
    // into durable ones.
    if (file->path[0] && !o->durable_.count(file->path)) o->durable_[file->path] = Contents(f);
    file->prev = nullptr;
    file->next = o->files_;
    if (o->files_) o->files_->prev = file;
    o->files_ = file;
    return SQLITE_OK;
  }
  static int Delete(sqlite3_vfs* v, const char* n, int sync) {
    // Forgetting the path also lets a later file of the same name start with a fresh baseline in
    // Open.
    V(v)->durable_.erase(n);
    return V(v)->real_->xDelete(V(v)->real_, n, sync);
  }
  static int Access(sqlite3_vfs* v, const char* n, int flags, int* out) {
    return V(v)->real_->xAccess(V(v)->real_, n, flags, out);
  }
  static int FullPathname(sqlite3_vfs* v, const char* n, int size, char* out) {
    return V(v)->real_->xFullPathname(V(v)->real_, n, size, out);
  }
  static int Randomness(sqlite3_vfs* v, int n, char* out) { return V(v)->real_->xRandomness(V(v)->real_, n, out); }
  static int Sleep(sqlite3_vfs* v, int us) { return V(v)->real_->xSleep(V(v)->real_, us); }
  static int CurrentTime(sqlite3_vfs* v, double* t) { return V(v)->real_->xCurrentTime(V(v)->real_, t); }
  static int GetLastError(sqlite3_vfs* v, int n, char* out) { return V(v)->real_->xGetLastError(V(v)->real_, n, out); }
  static int CurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* t) { return V(v)->real_->xCurrentTimeInt64(V(v)->real_, t); }
};

FaultVfs::FaultVfs() {
  real_ = sqlite3_vfs_find(nullptr);
  if (!real_) throw std::runtime_error("no default SQLite VFS");
  // Version 2 is what makes SQLite use xCurrentTimeInt64.
  vfs_.iVersion = 2;
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "clockout-fault";
  vfs_.pAppData = this;
  vfs_.xOpen = FaultVfsAccess::Open;
  vfs_.xDelete = FaultVfsAccess::Delete;
  vfs_.xAccess = FaultVfsAccess::Access;
  vfs_.xFullPathname = FaultVfsAccess::FullPathname;
  vfs_.xRandomness = FaultVfsAccess::Randomness;
  vfs_.xSleep = FaultVfsAccess::Sleep;
  vfs_.xCurrentTime = FaultVfsAccess::CurrentTime;
  vfs_.xGetLastError = FaultVfsAccess::GetLastError;
  vfs_.xCurrentTimeInt64 = FaultVfsAccess::CurrentTimeInt64;
  // The 1 makes this the default VFS, so code that opens a database without naming a VFS goes
  // through it. real_ was looked up earlier, while the default was still the real one.
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }

// Asks the real files for their sizes on each call, so truncation frees quota at once. Unnamed
// temporary files count too.
long long FaultVfs::BytesInUse() const {
  long long total = 0;
  for (File* f = files_; f; f = f->next) {
    sqlite3_int64 size = 0;
    f->real()->pMethods->xFileSize(f->real(), &size);
    total += size;
  }
  return total;
}

}  // namespace clockout::testing
