#pragma once
// What the game asks of the application: product name, system language, platform kind,
// keep-awake, opening a web address, moving to the background.
#include <functional>
#include <string>
#include <string_view>

namespace pf {

class SaveBackups;

enum class PlatformKind { Desktop, Android, IPhone };

class Application {
 public:
  std::string productName = "ClockOut";
  PlatformKind platform = PlatformKind::Desktop;

  // The languages the game is written in.
  static constexpr const char* kLanguages[] = {"ko", "en"};

  // "ko", "en", … from --lang, else the player's choice in the options, else the environment.
  std::string systemLanguage() const;
  void OverrideLanguage(std::string lang) { languageOverride_ = std::move(lang); }
  // The options' choice ("" follows the environment); --lang still wins over it.
  void ChooseLanguage(std::string lang) { languageChoice_ = std::move(lang); }
  const std::string& languageChoice() const { return languageChoice_; }
  bool languageOverridden() const { return !languageOverride_.empty(); }
  // The first entry of LANGUAGE ("ja:ko:en") the game is written in, as gettext would take it
  // (not under the C locale), else LC_ALL / LC_MESSAGES / LANG ("ko_KR.UTF-8" → "ko").
  static std::string LanguageFromEnvironment();

  // The screen must not dim or sleep while true.
  void SetKeepAwake(bool on);
  bool keepAwake() const { return keepAwake_; }

  // Spawns the desktop opener (no shell). Only http(s) addresses are opened; false otherwise.
  bool OpenURL(std::string_view url);
  std::string lastOpenedUrl;

  // Minimise; the backend pauses the game as a phone's background would.
  void MoveToBackground();
  int backgroundRequests = 0;

  // Installed by the backend.
  std::function<void(bool)> onKeepAwake;
  std::function<void()> onMoveToBackground;
  // The save folder's generations, for an import from the options (which backs up first); null
  // where the save has no folder (then the options offer no import).
  SaveBackups* saveBackups = nullptr;
  // Tests replace the opener so no browser starts.
  std::function<bool(std::string_view)> urlOpener;

 private:
  std::string languageOverride_;
  std::string languageChoice_;
  bool keepAwake_ = false;
};

}  // namespace pf
