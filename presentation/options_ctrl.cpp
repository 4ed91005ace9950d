/*
 * Connects the options widgets to the objects that own the settings: Start shows the current
 * notation, language and volumes, and the button methods change a value at its owner and then
 * redraw the label. Results and failures are reported through SetMessage on one text line. Import
 * and a change of the language shown both load the same scene again, so their outcome cannot stay
 * in this component; it travels in the static pendingNotice, which the next Start shows with the
 * panel open. Import checks the file before the scene is left and replaces the save between the
 * two scenes.
 */
#include "presentation/options_ctrl.h"

#include <cstdlib>

#include "core/big_integer_ctrl_global.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/save_backups.h"
#include "presentation/Language_Ctrl.h"
#include "presentation/bg_sound_ctrl.h"
#include "presentation/language_choice.h"

namespace clockout {

// The inserted value is not searched again, so a path that itself contains "{}" survives: "Saved
// {}" with "a{}b" gives "Saved a{}b".
std::string FillIn(const std::string& format, const std::string& value) {
  const size_t at = format.find("{}");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + value + format.substr(at + 2);
}

namespace {
// A typed path as a player writes it: blanks around it, quotes a file manager adds, "~/" for home,
// "file://" from a dragged link.
std::filesystem::path PathFromTyped(std::string t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  // Text made of blanks alone has no first character to keep and becomes empty, which Import
  // answers with typePathText.
  size_t b = t.find_first_not_of(" \t");
  t = b == std::string::npos ? "" : t.substr(b);
  // The length test keeps a lone quote from counting as both its own opening and closing mark.
  // Quotes go before the prefixes are tested, so a quoted link or a quoted "~/" path is understood
  // too.
  if (t.size() >= 2 && (t.front() == '\'' || t.front() == '"') && t.back() == t.front()) t = t.substr(1, t.size() - 2);
  if (t.rfind("file://", 0) == 0) t = t.substr(7);
  // Cutting one character keeps the slash: with HOME at /home/me, "~/a.db" becomes
  // "/home/me/a.db". Without HOME the text stays as typed.
  if (t.rfind("~/", 0) == 0)
    if (const char* home = std::getenv("HOME")) t = std::string(home) + t.substr(1);
  if (t.empty()) return {};
  // Absolute, so that no typed text is read as an SQLite URI with parameters of its own.
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing; the path as typed is
  // then used.
  std::filesystem::path p = std::filesystem::absolute(t, ec);
  return ec ? std::filesystem::path(t) : p;
}
}  // namespace

void OptionsCtrl::Awake() { instance = this; }
void OptionsCtrl::OnDestroy() {
  // Another instance may have registered itself since, and its pointer must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

void OptionsCtrl::Start() {
  ShowNotation();
  ShowLanguage();
  if (BGSoundCtrl* sound = BGSoundCtrl::instance) {
    // Volumes are fractions and the sliders count steps: 0.5 with 20 steps puts the handle at 10.
    // Setting without notifying keeps this first display from acting like a player's change.
    if (musicSlider) musicSlider->SetValueWithoutNotify(sound->musicVolume() * static_cast<float>(volumeSteps));
    if (effectSlider) effectSlider->SetValueWithoutNotify(sound->effectVolume() * static_cast<float>(volumeSteps));
  }
  // Cleared once shown, because the static string outlives the scene and would otherwise appear
  // again at the next Start.
  if (!pendingNotice.empty()) {
    SetMessage(pendingNotice);
    pendingNotice.clear();
    if (panel) panel->SetActive(true);
  }
}

void OptionsCtrl::Update() {
  if (!pf::Input::droppedFile.empty()) ProposeDropped();
}

void OptionsCtrl::ProposeDropped() {
  // A dropped file is only proposed: the player still presses Import.
  if (pathField) pathField->SetText(pf::Input::droppedFile);
  SetMessage(FillIn(droppedFormat, pf::Input::droppedFile));
  if (panel) panel->SetActive(true);
}

void OptionsCtrl::SetMessage(const std::string& text) {
  if (messageText) messageText->text = text;
}

void OptionsCtrl::ShowNotation() {
  BigIntegerCtrl_global* f = BigIntegerCtrl_global::bigInteger;
  if (!notationText || !f) return;
  notationText->text = notationCaptions[static_cast<size_t>(f->notation())];
}

void OptionsCtrl::CycleNotation() {
  BigIntegerCtrl_global* f = BigIntegerCtrl_global::bigInteger;
  if (!f) return;
  // The remainder takes the last notation back to the first.
  f->SetNotation(static_cast<Notation>((static_cast<int>(f->notation()) + 1) % kNotationCount));
  ShowNotation();
}

void OptionsCtrl::ShowLanguage() {
  const std::string& chosen = pf::Engine::Get().app().languageChoice();
  for (size_t i = 0; i < languageButtons.size(); ++i)
    if (languageButtons[i]) languageButtons[i]->color = kLanguageChoices[i] == chosen ? languageChosenColor : languageColor;
}

void OptionsCtrl::ChooseLanguage(const std::string& choice) {
  pf::Application& app = pf::Engine::Get().app();
  if (choice == app.languageChoice()) return;
  // Asked before and after the choice is applied, because different choices can give the same
  // language: going from "" on a Korean desktop to "ko" changes the stored choice but none of the
  // texts, so no rebuild is needed.
  auto korean = [&app] { return Language_Ctrl::DecideLanguageCode(0, app.systemLanguage()) == Language_Ctrl::kKorean; };
  const bool wasKorean = korean();
  StoreLanguageChoice(choice);
  app.ChooseLanguage(choice);
  ShowLanguage();
  const bool nowKorean = korean();
  // The choice is already stored at this point, but an override decides what is shown, so the
  // player is told about it and the scene stays.
  if (app.languageOverridden()) {
    SetMessage(FillIn(languageOverriddenFormat, app.systemLanguage()));
    return;
  }
  if (nowKorean == wasKorean) return;
  // Every text is written as the scene is made: the scene is made again, with the panel open.
  const std::string notice = languageSetText[nowKorean ? 0 : 1];
  // The callback takes a copy of the text, since it runs during the scene change and must not
  // reach into this component.
  pf::Engine::Get().LoadScene(scene().name(), [notice] { pendingNotice = notice; });
}

void OptionsCtrl::Export() {
  pf::Engine& engine = pf::Engine::Get();
  const std::filesystem::path folder = exportFolder.empty() ? pf::DocumentsDir() : exportFolder;
  if (folder.empty()) {
    SetMessage(noDocumentsText);
    return;
  }
  const std::filesystem::path file = folder / pf::ExportFileName(engine.clock().Now());
  std::string err;
  if (!pf::ExportSave(engine.store(), file, &err)) {
    pf::log::Warn("export from the options failed: {}", err);
    SetMessage(FillIn(exportFailedFormat, err));
    return;
  }
  pf::log::Info("progress exported to {:?}", file.string());
  SetMessage(FillIn(exportedFormat, file.string()));
}

void OptionsCtrl::Import() {
  pf::Engine& engine = pf::Engine::Get();
  // A missing input field counts as empty text and ends in the same request for a path.
  const std::filesystem::path file = PathFromTyped(pathField ? pathField->text : "");
  if (file.empty()) {
    SetMessage(typePathText);
    return;
  }
  pf::SaveBackups* backups = engine.app().saveBackups;
  if (!backups) {
    SetMessage(noSaveFolderText);
    return;
  }
  std::string why;
  pf::SaveRefusal reason = pf::SaveRefusal::None;
  // A file that fails here leaves the running scene untouched. The log gets the technical text,
  // the player the sentence picked by the refusal reason.
  if (!pf::CheckSaveFile(file, &why, &reason)) {
    pf::log::Warn("import refused: {}", why);
    SetMessage(FillIn(refusedFormat, refusedReasons[static_cast<size_t>(reason)]));
    return;
  }
  // Between the scenes nothing of the old one can write over the imported progress.
  // What the next scene says, by where the import ended; the log keeps the details.
  const std::string imported = FillIn(importedFormat, file.string());
  const std::string notOnDisk = FillIn(importedNotOnDiskFormat, file.string());
  const std::string noBackup = noBackupText, refused = refusedFormat;
  const std::array<std::string, 6> reasons = refusedReasons;
  // Every message is copied into the callback, because the component holding the originals belongs
  // to the scene being left.
  engine.LoadScene(scene().name(), [file, backups, imported, notOnDisk, noBackup, refused, reasons] {
    pf::Engine& e = pf::Engine::Get();
    std::string err;
    pf::ImportStop stop;
    if (!pf::ImportSave(e.store(), *backups, file, e.clock().Now(), &err, nullptr, &stop))
      pf::log::Warn("import failed: {}", err);
    // The notice follows the stage where the import stopped. The file can still be refused here
    // although it passed the earlier check, as it may have changed on disk in between.
    switch (stop.at) {
      case pf::ImportStop::At::None: pendingNotice = imported; break;
      case pf::ImportStop::At::File: pendingNotice = FillIn(refused, reasons[static_cast<size_t>(stop.refusal)]); break;
      case pf::ImportStop::At::Backup: pendingNotice = noBackup; break;
      case pf::ImportStop::At::Disk: pendingNotice = notOnDisk; break;
    }
  });
}

}  // namespace clockout
