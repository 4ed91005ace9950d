#pragma once
// The player's settings in the options panel: the number notation, the language, the music and
// effect volumes, and the save's export (to the documents folder) and import (from a typed or dropped path). An
// import replaces the progress between two scenes: the old scene ends, the save is replaced (after
// a backup), and the scene is built again from it.
#include <array>
#include <filesystem>
#include <string>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class OptionsCtrl : public pf::Component {
 public:
  static inline OptionsCtrl* instance = nullptr;
  // What the import left for the next scene to say (it is shown with the panel open).
  static inline std::string pendingNotice;

  pf::GameObject* panel = nullptr;  // "OptionPanel"
  pf::Text* notationText = nullptr;
  std::array<std::string, 4> notationCaptions;  // by Notation, in the player's language
  // The language row, one button per choice of kLanguageChoices; the stored one is lit.
  static constexpr std::array<const char*, 3> kLanguageChoices = {"", "ko", "en"};  // "": the desktop's
  std::array<pf::Image*, 3> languageButtons{};
  pf::Color languageColor, languageChosenColor;
  pf::Slider* musicSlider = nullptr;            // 0 … volumeSteps
  pf::Slider* effectSlider = nullptr;
  int volumeSteps = 20;
  pf::InputField* pathField = nullptr;
  pf::Text* messageText = nullptr;
  std::filesystem::path exportFolder;  // "" = the documents folder

  // Messages, "{}" standing for a path or a reason (scene values, in the player's language).
  std::string exportedFormat, exportFailedFormat, noDocumentsText, typePathText, droppedFormat, refusedFormat,
      importedFormat, noBackupText, importedNotOnDiskFormat, noSaveFolderText;
  // Why a file was refused, by pf::SaveRefusal, in the player's language (the log keeps the details).
  std::array<std::string, 6> refusedReasons;
  // After a language change, in the new language (Korean, English); and "{}" the --lang in force.
  std::array<std::string, 2> languageSetText;
  std::string languageOverriddenFormat;

  void CycleNotation();
  // Stores the choice; when it changes the language shown, the scene is built again in it.
  void ChooseLanguage(const std::string& choice);
  void Export();
  void Import();
  void SetMessage(const std::string& text);
  std::string message() const { return messageText ? messageText->text : ""; }

  void Awake() override;
  void Start() override;
  void Update() override;  // a file dropped onto the window
  void OnDestroy() override;

 private:
  void ProposeDropped();
  void ShowNotation();
  void ShowLanguage();
};

// "{}" in `format` replaced by `value` (the first one only; a format without it is kept as it is).
std::string FillIn(const std::string& format, const std::string& value);

}  // namespace clockout
