/*
 * Replaces or creates a file in one step by preparing it under a side name. WriteWholeFile lets
 * the caller produce the ".part" file, syncs it, renames it and syncs the folder, in that order. A
 * failure before the rename takes effect removes the part and reports through `error`, leaving the
 * final name alone.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "platform/log.h"

namespace pf {
namespace fs = std::filesystem;

bool SyncFile(const fs::path& file, std::string* why) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) {
    *why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  close(fd);
  return true;
}

void SyncFolder(const fs::path& dir) {
  // A bare file name has an empty parent path, which means the current folder.
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (fsync(fd) != 0 && errno != EINVAL) log::Warn("cannot sync the folder {:?}: {}", dir.string(), std::strerror(errno));
  close(fd);
}

bool RenameInto(const fs::path& from, const fs::path& to, bool replace, std::string* why) {
  if (replace ? std::rename(from.c_str(), to.c_str()) == 0
              : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // These two errors mean the no-replace flag is not supported; others, such as EEXIST, go
  // straight to the message below.
  if (!replace && (errno == EINVAL || errno == ENOSYS)) {
    // A file system without the no-replace rename: a hard link refuses an existing name too.
    if (link(from.c_str(), to.c_str()) == 0) {
      unlink(from.c_str());
      return true;
    }
    if (errno == EPERM || errno == EOPNOTSUPP) {
      std::error_code ec;
      if (!fs::exists(to, ec) && std::rename(from.c_str(), to.c_str()) == 0) return true;
      if (!ec && fs::exists(to, ec)) errno = EEXIST;
    }
  }
  *why = errno == EEXIST ? "it exists already" : std::strerror(errno);
  return false;
}

std::function<void(const char* step)> wholeFileStepHook;

namespace {
void Step(const char* step) {
  if (wholeFileStepHook) wholeFileStepHook(step);
}
}  // namespace

// `produce` must flush and close its file before it returns, since the sync opens the file afresh
// and cannot reach data still in a writer's buffer.
bool WriteWholeFile(const fs::path& final, bool replace, const std::function<bool(const fs::path&, std::string*)>& produce,
                    std::string* error) {
  const fs::path part = final.string() + ".part";
  std::error_code ec;
  for (const char* j : {"", "-journal", "-wal"}) fs::remove(part.string() + j, ec);  // a killed write's
  if (!produce(part, error)) {
    fs::remove(part, ec);
    return false;
  }
  Step("produced");
  std::string why;
  // Synced before the rename: otherwise a power cut could leave the final name on data that never
  // reached the disk.
  if (!SyncFile(part, &why)) {
    *error = fmt::format("cannot write '{}' to the disk: {}", final.string(), why);
    fs::remove(part, ec);
    return false;
  }
  Step("synced");
  if (!RenameInto(part, final, replace, &why)) {
    *error = fmt::format("cannot name '{}': {}", final.string(), why);
    fs::remove(part, ec);
    return false;
  }
  Step("renamed");
  SyncFolder(final.parent_path());
  Step("folder synced");
  return true;
}

}  // namespace pf
