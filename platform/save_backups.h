#pragma once
// Rolling generations of the save, taken with SQLite's own online copy and checked before they
// count, in the save folder's backups/; and the start-up that moves a damaged save aside (never
// deleting it) and restores the newest good generation.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/save_store.h"

namespace pf {

struct BackupPolicy {
  int recent = 5;                    // the newest generations always kept
  int days = 7;                      // and the newest one of each of these last days
  std::chrono::seconds every{600};   // a new generation this often while playing
};

class SaveBackups {
 public:
  explicit SaveBackups(std::filesystem::path saveDir, BackupPolicy policy = {});

  // A new generation, numbered one past the newest and named after `now` (local time), checked
  // and written whole; then the old ones are pruned. *made names the new file.
  bool Take(SaveStore& store, TimePoint now, std::string* error, std::filesystem::path* made = nullptr);
  // Takes one when the policy's interval has passed since the last one this run (or none yet).
  void Tick(SaveStore& store, TimePoint now);
  // Every generation, newest (highest number) first.
  std::vector<std::filesystem::path> List() const;
  // The newest generation that passes CheckSaveFile.
  std::optional<std::filesystem::path> NewestGood() const;
  // The local time a generation's name gives, as "YYYY-MM-DD HH:MM:SS".
  static std::string TimeOf(const std::filesystem::path& generation);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  void Prune();
  std::filesystem::path folder_;
  BackupPolicy policy_;
  std::optional<TimePoint> last_;
};

// What the start did with the save, for the player's notice.
struct SaveRecovery {
  bool happened = false;
  std::string why;                     // what was wrong with the save
  std::string damagedFile;             // where the damaged save was moved
  std::string restoredFrom;            // the restored generation's time; "" for a fresh game
  bool told = false;                   // the player has been shown it
};

// Opens DIR/save.db. A save that is damaged (no database, a failed integrity check) or empty is
// moved aside with the time in its name (never over an earlier one), the newest good generation
// is restored, and *recovery says so; with no good generation the game starts fresh and the
// damaged file is kept all the same. A missing save beside a good generation is restored too. A database
// of another program, a full disk or a read-only folder is refused as SaveStore::Open refuses it.
std::unique_ptr<SaveStore> OpenWithRecovery(const std::filesystem::path& dir, TimePoint now, std::string* error,
                                            SaveRecovery* recovery);

// Export and import, shared by the command line and the options panel. Relative names are taken
// from the working folder (and never as SQLite URIs).
// Writes a checked copy of the whole progress to `file`, which must not exist yet.
bool ExportSave(SaveStore& store, const std::filesystem::path& file, std::string* error);
// Replaces the whole progress in `store` by the save in `file`: the file is checked (a foreign,
// damaged or newer save is refused) and read, a backup of the current progress is taken, then
// every key is replaced in one change of the store. False, with *error saying why, when it stops
// short; *stopped (when given) says where.
struct ImportStop {
  enum class At {
    None,
    File,    // refused or unreadable (`refusal` says why): nothing changed
    Backup,  // no backup of the current progress could be taken: nothing changed
    Disk,    // the store holds the imported progress and keeps retrying; the backup the old one
  } at = At::None;
  SaveRefusal refusal = SaveRefusal::None;
};
bool ImportSave(SaveStore& store, SaveBackups& backups, const std::filesystem::path& file, TimePoint now,
                std::string* error, std::filesystem::path* backupMade = nullptr, ImportStop* stopped = nullptr);
// The player's documents folder: `xdg-user-dir DOCUMENTS` (run without a shell), else
// $HOME/Documents; empty when neither is known.
std::filesystem::path DocumentsDir();
// "clockout-save-YYYYMMDD-HHMMSS.db" for the local time `now`.
std::string ExportFileName(TimePoint now);

}  // namespace pf
