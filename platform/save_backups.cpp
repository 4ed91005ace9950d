#include "platform/save_backups.h"

#include <fmt/format.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/log.h"
#include "platform/whole_file.h"

extern char** environ;

namespace pf {
namespace fs = std::filesystem;
namespace {

constexpr const char* kPrefix = "save-";
constexpr const char* kSuffix = ".db";
constexpr size_t kStampSize = 15;  // YYYYMMDD-HHMMSS

std::string Stamp(TimePoint now) {
  // Straight from seconds: through system_clock's nanoseconds, a clock past 2262 would overflow.
  const std::time_t tt = std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count();
  std::tm lt{};
  localtime_r(&tt, &lt);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &lt);
  return buf;
}

// "save-YYYYMMDD-HHMMSS-gN.db": the time is for the player, N orders the generations. The names
// made before generations were numbered ("save-YYYYMMDD-HHMMSS.db") count as generation 0.
std::string NameFor(TimePoint now, long long generation) {
  return fmt::format("{}{}-g{}{}", kPrefix, Stamp(now), generation, kSuffix);
}

// The generation a backup's name gives; none when the name is not a backup's.
std::optional<long long> GenerationOf(const fs::path& p) {
  const std::string n = p.filename().string();
  const size_t head = std::string_view(kPrefix).size() + kStampSize;
  if (n.size() < head + std::string_view(kSuffix).size() || n.rfind(kPrefix, 0) != 0 || !n.ends_with(kSuffix))
    return std::nullopt;
  for (size_t i = std::string_view(kPrefix).size(); i < head; ++i)
    if (!(i == head - 7 ? n[i] == '-' : std::isdigit(static_cast<unsigned char>(n[i])))) return std::nullopt;
  const std::string_view rest = std::string_view(n).substr(head, n.size() - head - std::string_view(kSuffix).size());
  if (rest.empty()) return 0;
  long long g = 0;
  if (rest.size() < 3 || !rest.starts_with("-g")) return std::nullopt;
  auto [p2, ec] = std::from_chars(rest.data() + 2, rest.data() + rest.size(), g);
  if (ec != std::errc() || p2 != rest.data() + rest.size() || g < 0) return std::nullopt;
  return g;
}

// The generation inside the copy, in its header's application id, besides its name.
bool MarkGeneration(const fs::path& file, long long generation, std::string* why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, fmt::format("PRAGMA application_id={}", static_cast<int>(generation & 0x7fffffff)).c_str(),
                      nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) *why = fmt::format("cannot number the backup '{}': {}", file.string(), sqlite3_errmsg(db));
  sqlite3_close_v2(db);
  return rc == SQLITE_OK;
}

// A backup never takes the room the save needs: a commit may rewrite the whole save beside
// itself in its journal, and it grows. "" when a copy leaves the save that room.
std::string RoomForACopy(const fs::path& backupFolder) {
  struct statvfs st{};
  if (statvfs(backupFolder.c_str(), &st) != 0) return "";
  const unsigned long long avail = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
  std::error_code ec;
  unsigned long long save = 0;
  for (const char* name : {"save.db", "save.db-wal"}) {
    const auto size = fs::file_size(backupFolder.parent_path() / name, ec);
    if (!ec) save += size;
  }
  constexpr unsigned long long kLeast = 64 * 1024;  // a new save grows to this within minutes
  const unsigned long long need = save + 2 * std::max(save, kLeast);
  if (avail >= need) return "";
  return fmt::format("no backup taken: {} KB free, and the save needs room for {} KB itself", avail / 1024,
                     (need - save) / 1024);
}

}  // namespace

SaveBackups::SaveBackups(fs::path saveDir, BackupPolicy policy) : folder_(std::move(saveDir) / "backups"), policy_(policy) {}

std::vector<fs::path> SaveBackups::List() const {
  std::vector<std::pair<long long, fs::path>> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec))
    if (auto g = GenerationOf(e.path()); g && e.is_regular_file(ec)) found.emplace_back(*g, e.path());
  // By generation, never by the clock, which may have been set back; among the unnumbered
  // generations of old, by their names' times.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second.filename() > b.second.filename();
  });
  std::vector<fs::path> out;
  for (auto& [g, p] : found) out.push_back(std::move(p));
  return out;
}

std::string SaveBackups::TimeOf(const fs::path& g) {
  const std::string n = g.filename().string().substr(5, kStampSize);
  return fmt::format("{}-{}-{} {}:{}:{}", n.substr(0, 4), n.substr(4, 2), n.substr(6, 2), n.substr(9, 2), n.substr(11, 2),
                     n.substr(13, 2));
}

bool SaveBackups::Take(SaveStore& store, TimePoint now, std::string* error, fs::path* made) {
  last_ = now;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    *error = fmt::format("cannot make the backup folder '{}': {}", folder_.string(), ec.message());
    return false;
  }
  // What a kill mid-copy left (a half copy and its journal under a temporary name) goes now, or
  // each crash would keep one.
  std::vector<fs::path> stale;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(kPrefix, 0) == 0 && n.find(std::string(kSuffix) + ".part") != std::string::npos) stale.push_back(e.path());
  }
  for (const fs::path& p : stale) fs::remove(p, ec);
  if (std::string why = RoomForACopy(folder_); !why.empty()) {
    *error = why;
    return false;
  }
  const std::vector<fs::path> all = List();
  const long long generation = all.empty() ? 1 : *GenerationOf(all.front()) + 1;
  const fs::path file = folder_ / NameFor(now, generation);
  const bool ok = WriteWholeFile(file, false, [&](const fs::path& part, std::string* why) {
    return store.CopyTo(part, why) && MarkGeneration(part, generation, why);
  }, error);
  if (!ok) return false;
  if (made) *made = file;
  Prune();
  return true;
}

void SaveBackups::Tick(SaveStore& store, TimePoint now) {
  if (last_ && now - *last_ < policy_.every && now >= *last_) return;
  std::string error;
  if (!Take(store, now, &error)) log::Warn("backups: {}", error);
}

// The newest `recent` generations, and the newest of each of the last `days` days that have one
// (the days as the names give them; which is newest, by generation).
void SaveBackups::Prune() {
  const std::vector<fs::path> all = List();
  std::set<std::string> days;
  int n = 0;
  for (const fs::path& g : all) {
    const std::string day = g.filename().string().substr(5, 8);
    bool keep = n < policy_.recent;
    if (!days.count(day) && static_cast<int>(days.size()) < policy_.days) {
      days.insert(day);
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

namespace {

// Moves `file` (and its journals) aside under a name of its own: never over an earlier one.
bool MoveAside(const fs::path& file, const std::string& stamp, std::string* moved, std::string* why) {
  for (int n = 1; n < 1000; ++n) {
    const fs::path to = file.string() + ".damaged-" + stamp + (n > 1 ? fmt::format("-{}", n) : "");
    std::string err;
    if (!RenameInto(file, to, false, &err)) {
      if (err == "it exists already") continue;
      *why = err;
      return false;
    }
    std::error_code ec;
    for (const char* j : {"-wal", "-shm", "-journal"})
      if (fs::exists(file.string() + j, ec)) fs::rename(file.string() + j, to.string() + j, ec);
    SyncFolder(file.parent_path());
    *moved = to.string();
    return true;
  }
  *why = "too many damaged saves of the same second";
  return false;
}

// What is wrong with DIR/save.db before SQLite opens it: "" when it looks like a save (or none
// is there and no backup could stand in for it).
std::string MissingOrEmpty(const fs::path& dir, bool* missing) {
  const fs::path db = dir / "save.db";
  struct stat st{};
  *missing = false;
  if (lstat(db.c_str(), &st) != 0) {
    *missing = errno == ENOENT;
    return *missing ? "the save file is missing" : "";
  }
  if (!S_ISREG(st.st_mode) || st.st_size > 0) return "";
  // Empty, but a first commit may sit in its WAL still.
  struct stat wal{};
  if (stat((dir / "save.db-wal").c_str(), &wal) == 0 && wal.st_size > 0) return "";
  return "the save file is empty";
}

}  // namespace

std::unique_ptr<SaveStore> OpenWithRecovery(const fs::path& dir, TimePoint now, std::string* error,
                                            SaveRecovery* recovery) {
  SaveBackups backups(dir);
  SaveTrouble trouble = SaveTrouble::None;
  std::string why;
  bool missing = false;
  std::string absent = MissingOrEmpty(dir, &missing);
  std::optional<fs::path> good;
  // A missing or empty save beside backups is a lost save, not a new game.
  if (!absent.empty()) good = backups.NewestGood();
  if (absent.empty() || !good) {
    if (auto store = SaveStore::Open(dir, &why, &trouble)) return store;
    if (trouble != SaveTrouble::Damaged) {
      *error = why;
      return nullptr;
    }
    good = backups.NewestGood();
  } else {
    why = absent;
  }
  recovery->happened = true;
  recovery->why = why;
  if (!missing) {
    // Never deleted: the damaged save and its journal move aside, with the time in their names.
    std::string err;
    if (!MoveAside(dir / "save.db", Stamp(now), &recovery->damagedFile, &err)) {
      *error = fmt::format("{}; and it cannot be moved aside: {}", why, err);
      return nullptr;
    }
  }
  if (good) {
    std::string err;
    const bool restored = WriteWholeFile(dir / "save.db", true, [&](const fs::path& part, std::string* e) {
      std::error_code ec;
      fs::copy_file(*good, part, ec);
      if (ec) *e = ec.message();
      return !ec;
    }, &err);
    if (restored) recovery->restoredFrom = SaveBackups::TimeOf(*good);
    else log::Error("backups: cannot restore {}: {}", good->string(), err);
  }
  log::Warn("save store: {}; {}{}", why, recovery->damagedFile.empty() ? "" : "moved to " + recovery->damagedFile + "; ",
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
  if (fs::exists(fs::symlink_status(file, ec))) {
    if (error) *error = fmt::format("{} exists already; name a new file", file.string());
    return false;
  }
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string err;
  const bool ok = WriteWholeFile(file, false, [&](const fs::path& part, std::string* e) { return store.CopyTo(part, e); },
                                 &err);
  if (!ok && error) *error = err;
  return ok;
}

bool ImportSave(SaveStore& store, SaveBackups& backups, const fs::path& given, TimePoint now, std::string* error,
                fs::path* backupMade, ImportStop* stopped) {
  ImportStop none;
  ImportStop& stop = stopped ? *stopped : none;
  stop = {};
  const fs::path file = Plain(given);
  std::string why;
  if (!CheckSaveFile(file, &why, &stop.refusal)) {
    stop.at = ImportStop::At::File;
    if (error) *error = why + "; nothing changed";
    return false;
  }
  std::vector<SavedRow> rows;
  if (!ReadSaveRows(file, &rows, &why)) {
    stop = {ImportStop::At::File, SaveRefusal::Unreadable};
    if (error) *error = why + "; nothing changed";
    return false;
  }
  fs::path kept;
  if (!backups.Take(store, now, &why, &kept)) {
    stop.at = ImportStop::At::Backup;
    if (error) *error = "no backup of the current save could be taken (" + why + "); nothing changed";
    return false;
  }
  if (backupMade) *backupMade = kept;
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
  log::Info("save imported from {:?}: {} keys; the previous save is backed up as {:?}", file.string(), rows.size(),
            kept.string());
  if (!store.Flush()) {
    // The mirror holds the imported progress and keeps retrying; the backup holds the old one.
    stop.at = ImportStop::At::Disk;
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
