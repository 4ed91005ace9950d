#pragma once
// Files written whole: a kill or a power cut leaves the old file or the new one under a name,
// never part of one.
#include <filesystem>
#include <functional>
#include <string>

namespace pf {

bool SyncFile(const std::filesystem::path& file, std::string* why);
// A rename reaches the disk only with its folder.
void SyncFolder(const std::filesystem::path& dir);
// Without `replace` the rename refuses an existing name, also one that appeared meanwhile.
bool RenameInto(const std::filesystem::path& from, const std::filesystem::path& to, bool replace, std::string* why);

// `produce` writes the file under a temporary name in the same folder, which is then synced,
// renamed to `final` and the folder synced. Without `replace`, an existing `final` is never
// overwritten.
bool WriteWholeFile(const std::filesystem::path& final, bool replace,
                    const std::function<bool(const std::filesystem::path&, std::string*)>& produce, std::string* error);

// Told each step of a whole-file write (export, backup, restore, an older save's move) as it is
// reached: "produced", "synced", "renamed", "folder synced". Null in the game; a test ends the
// process there, as a kill at that instant would.
extern std::function<void(const char* step)> wholeFileStepHook;

}  // namespace pf
