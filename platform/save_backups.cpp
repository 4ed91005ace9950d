#include "platform/save_backups.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/log.h"

extern char** environ;

namespace pf {
namespace fs = std::filesystem;
namespace {

constexpr const char* kPrefix = "save-";
constexpr const char* kSuffix = ".db";

// "save-YYYYMMDD-HHMMSS.db": names sort by time.
std::string NameFor(TimePoint now) {
  // Straight from seconds: through system_clock's nanoseconds, a clock past 2262 would overflow.
  const std::time_t tt = std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count();
  std::tm lt{};
  localtime_r(&tt, &lt);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &lt);
  return std::string(kPrefix) + buf + kSuffix;
}

bool IsGeneration(const fs::path& p) {
  const std::string n = p.filename().string();
  return n.size() == std::string(kPrefix).size() + 15 + std::string(kSuffix).size() && n.rfind(kPrefix, 0) == 0 &&
         n.ends_with(kSuffix);
}

std::string Stamp(TimePoint now) {
  std::string n = NameFor(now);
  return n.substr(5, 15);  // YYYYMMDD-HHMMSS
}

}  // namespace

SaveBackups::SaveBackups(fs::path saveDir, BackupPolicy policy) : folder_(std::move(saveDir) / "backups"), policy_(policy) {}

std::vector<fs::path> SaveBackups::List() const {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec))
    if (e.is_regular_file(ec) && IsGeneration(e.path())) out.push_back(e.path());
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
  return out;
}

std::string SaveBackups::TimeOf(const fs::path& g) {
  const std::string n = g.filename().string().substr(5, 15);
  return fmt::format("{}-{}-{} {}:{}:{}", n.substr(0, 4), n.substr(4, 2), n.substr(6, 2), n.substr(9, 2), n.substr(11, 2),
                     n.substr(13, 2));
}

bool SaveBackups::Take(SaveStore& store, TimePoint now, std::string* error) {
  last_ = now;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    *error = fmt::format("cannot make the backup folder '{}': {}", folder_.string(), ec.message());
    return false;
  }
  const fs::path file = folder_ / NameFor(now);
  if (fs::exists(file, ec)) return true;  // one a second is plenty
  // Written under a temporary name: a kill mid-copy leaves no half generation that looks whole.
  // What such a kill left (the half copy and its journal) goes now, or each crash would keep one.
  std::vector<fs::path> stale;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(kPrefix, 0) == 0 && n.find(std::string(kSuffix) + ".part") != std::string::npos) stale.push_back(e.path());
  }
  for (const fs::path& p : stale) fs::remove(p, ec);
  const fs::path part = file.string() + ".part";
  if (!store.CopyTo(part, error)) return false;
  fs::rename(part, file, ec);
  if (ec) {
    *error = fmt::format("cannot name the backup '{}': {}", file.string(), ec.message());
    fs::remove(part, ec);
    return false;
  }
  Prune();
  return true;
}

void SaveBackups::Tick(SaveStore& store, TimePoint now) {
  if (last_ && now - *last_ < policy_.every && now >= *last_) return;
  std::string error;
  if (!Take(store, now, &error)) log::Warn("backups: {}", error);
}

// The newest `recent`, and the newest of each of the last `days` days that have one.
void SaveBackups::Prune() {
  const std::vector<fs::path> all = List();
  std::map<std::string, bool> dayKept;
  int n = 0;
  for (const fs::path& g : all) {
    const std::string day = g.filename().string().substr(5, 8);
    bool keep = n < policy_.recent;
    if (!dayKept.count(day) && static_cast<int>(dayKept.size()) < policy_.days) {
      dayKept[day] = true;
      keep = true;
    }
    ++n;
    if (!keep) {
      std::error_code ec;
      fs::remove(g, ec);
    }
  }
}

std::optional<fs::path> SaveBackups::NewestGood() const {
  for (const fs::path& g : List()) {
    std::string why;
    if (CheckSaveFile(g, &why)) return g;
    log::Warn("backups: skipping {}", why);
  }
  return std::nullopt;
}

std::unique_ptr<SaveStore> OpenWithRecovery(const fs::path& dir, TimePoint now, std::string* error,
                                            SaveRecovery* recovery) {
  SaveTrouble trouble = SaveTrouble::None;
  std::string why;
  if (auto store = SaveStore::Open(dir, &why, &trouble)) return store;
  if (trouble != SaveTrouble::Damaged) {
    *error = why;
    return nullptr;
  }
  // Never deleted: the damaged save and its journal move aside, with the time in their names.
  const std::string stamp = Stamp(now);
  const fs::path damaged = dir / ("save.db.damaged-" + stamp);
  std::error_code ec;
  fs::rename(dir / "save.db", damaged, ec);
  if (ec) {
    *error = fmt::format("{}; and it cannot be moved aside: {}", why, ec.message());
    return nullptr;
  }
  for (const char* j : {"-wal", "-shm", "-journal"})
    if (fs::exists(dir / (std::string("save.db") + j), ec)) fs::rename(dir / (std::string("save.db") + j), damaged.string() + j, ec);
  recovery->happened = true;
  recovery->why = why;
  recovery->damagedFile = damaged.string();
  SaveBackups backups(dir);
  if (auto good = backups.NewestGood()) {
    fs::copy_file(*good, dir / "save.db", ec);
    if (!ec) recovery->restoredFrom = SaveBackups::TimeOf(*good);
    else log::Error("backups: cannot restore {}: {}", good->string(), ec.message());
  }
  log::Warn("save store: {}; moved to {}; {}", why, damaged.string(),
            recovery->restoredFrom.empty() ? "starting a new game" : "restored the backup of " + recovery->restoredFrom);
  return SaveStore::Open(dir, error);
}

namespace {
// SQLite reads a name that starts with "file:" as a URI whose parameters change how it opens; an
// absolute path never does.
fs::path Plain(const fs::path& file) {
  std::error_code ec;
  fs::path abs = fs::absolute(file, ec);
  return ec ? file : abs;
}
}  // namespace

bool ExportSave(SaveStore& store, const fs::path& given, std::string* error) {
  const fs::path file = Plain(given);
  std::error_code ec;
  if (fs::exists(file, ec)) {
    if (error) *error = fmt::format("{} exists already; name a new file", file.string());
    return false;
  }
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  return store.CopyTo(file, error);
}

bool ImportSave(SaveStore& store, SaveBackups& backups, const fs::path& given, TimePoint now, std::string* error) {
  const fs::path file = Plain(given);
  std::string why;
  if (!CheckSaveFile(file, &why)) {
    if (error) *error = why + "; nothing changed";
    return false;
  }
  std::vector<SavedRow> rows;
  if (!ReadSaveRows(file, &rows, &why)) {
    if (error) *error = why + "; nothing changed";
    return false;
  }
  if (!backups.Take(store, now, &why)) {
    if (error) *error = "no backup of the current save could be taken (" + why + "); nothing changed";
    return false;
  }
  {
    SaveGroup g(store);
    store.DeleteAll();
    for (const SavedRow& r : rows) switch (r.value.kind) {
        case DecodedValue::Kind::Int: store.SetInt(r.key, r.value.i); break;
        case DecodedValue::Kind::Float: store.SetFloat(r.key, r.value.f); break;
        case DecodedValue::Kind::Text: store.SetString(r.key, r.value.text); break;
        case DecodedValue::Kind::Unusable: break;
      }
  }
  log::Info("save imported from {:?}: {} keys; the previous save is backed up in {:?}", file.string(), rows.size(),
            backups.folder().string());
  if (!store.Flush()) {
    // The mirror holds the imported progress and keeps retrying; the backup holds the old one.
    if (error) *error = "the imported progress is not on disk yet: " + store.status().message;
    return false;
  }
  return true;
}

fs::path DocumentsDir() {
  // Asked of the desktop's own tool, spawned directly: nothing of ours reaches a shell.
  int fds[2];
  if (pipe(fds) == 0) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char arg0[] = "xdg-user-dir";
    char arg1[] = "DOCUMENTS";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, arg0, &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
      char buf[512];
      ssize_t n;
      while (out.size() < 4096 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
      int status = 0;
      waitpid(pid, &status, 0);
      if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) out.clear();
    }
    close(fds[0]);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // Unset, the tool answers the home folder itself: the usual Documents below it is meant.
    const char* home = std::getenv("HOME");
    const bool isHome = home && fs::path(out).lexically_normal() == fs::path(home).lexically_normal();
    if (!out.empty() && out.front() == '/' && out.find('\n') == std::string::npos && !isHome) return fs::path(out);
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / "Documents";
  return {};
}

std::string ExportFileName(TimePoint now) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(now));
  std::tm lt{};
  localtime_r(&tt, &lt);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &lt);
  return std::string("clockout-save-") + buf + ".db";
}

}  // namespace pf
