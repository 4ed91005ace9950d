#pragma once
// Packaged resources loaded by path ("Enemy/Enemy_3", "DataTable/QuestTableLoad"). A path names a
// file below one of the resource roots, with the extension left off.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pf {

struct Sprite {
  std::string path;
  std::filesystem::path file;
  int width = 0;   // pixels
  int height = 0;
};

struct AudioClip {
  std::string path;
  std::filesystem::path file;
  float length = 0;  // seconds
};

class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Resources {
 public:
  // Roots separated by ':'; earlier roots win.
  explicit Resources(std::string_view roots);
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // The file for path + one of the extensions, or nullopt.
  std::optional<std::filesystem::path> Locate(std::string_view path,
                                              std::initializer_list<const char*> exts) const;

  // Throw ResourceError naming the path and the roots searched when absent or unreadable.
  std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
  std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
  std::string LoadText(std::string_view path);
  // Null (and a log line) instead of throwing.
  std::shared_ptr<const Sprite> TryLoadSprite(std::string_view path);

 private:
  std::string Missing(std::string_view path) const;
  std::vector<std::filesystem::path> roots_;
  std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace pf
