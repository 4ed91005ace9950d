/*
 * Fills the already built options box with the setting rows and creates the OptionsCtrl that
 * serves them. Button presses go to that component, while the two volume sliders speak directly to
 * the sound controller. The shell has to be built first, because the box is looked up by name
 * under its options panel. Captions are resolved once, in the language in use at build time, and
 * the notation label and the message line start empty.
 */
#include "scenes/play_01_options.h"

#include <fmt/format.h>

#include "core/big_integer_ctrl_global.h"
#include "core/big_integer_ctrl_kr.h"
#include "presentation/bg_sound_ctrl.h"
#include "presentation/options_ctrl.h"
#include "scenes/build_kit.h"
#include "scenes/play_01_gear.h"

namespace clockout {

using namespace kit;

namespace {

// Makes a button with a centred caption as its child. label may be null; when given, it receives
// the caption's text object so that the caller can change it later, as the notation button does.
pf::Button* OptionButton(pf::Scene& s, const std::string& name, pf::GameObject* box, const SceneValues& b,
                         const std::string& caption, pf::Text** label, std::function<void()> onClick) {
  pf::GameObject* o = Node(s, name, box, b.Vec("pos"));
  pf::Image* img = AddImage(o, b.String("sprite"), Size2(b.Size("size")), b.Color("color"));
  auto* button = o->AddComponent<pf::Button>();
  button->targetGraphic = img;
  button->AddListener(std::move(onClick));
  pf::Text* t = AddText(s, name + "Label", o, {}, Size2(b.Size("size")), caption, b.FontSize("fontSize"),
                        b.Color("textColor"));
  if (label) *label = t;
  return button;
}

// A caption at the left, the track with its fill and handle at the right; values 0 … steps.
pf::Slider* VolumeSlider(pf::Scene& s, const std::string& name, pf::GameObject* box, const SceneValues& row,
                         const SceneValues& look, const std::string& caption, int steps) {
  // row supplies only the position; everything else comes from look, so the music and effect
  // sliders cannot drift apart in appearance.
  pf::GameObject* o = Node(s, name + "Row", box, row.Vec("pos"));
  AddText(s, name + "Caption", o, look.Vec("captionPos"), Size2(look.Size("captionSize")), caption,
          look.FontSize("fontSize"), look.Color("textColor"), pf::TextAlign::Left);
  pf::GameObject* track = Node(s, name, o, look.Vec("trackPos"));
  const pf::Vec2 size = Size2(look.Size("trackSize"));
  AddImage(track, "UI/BarBack", size, look.Color("trackColor"), true);
  pf::GameObject* fill = Node(s, name + "Fill", track, {});
  pf::Image* fillImage = AddImage(fill, "UI/BarFill", size, look.Color("fillColor"), false);
  // The fill image has the track's full size, so a horizontal fill can cover anything from none of
  // the track to all of it.
  fillImage->fillMethod = pf::FillMethod::Horizontal;
  pf::GameObject* handle = Node(s, name + "Handle", track, {});
  AddImage(handle, "UI/Circle", Size2(look.Size("handleSize")), look.Color("handleColor"), false);
  auto* slider = track->AddComponent<pf::Slider>();
  slider->fillImage = fillImage;
  slider->handle = handle;
  slider->minValue = 0;
  slider->maxValue = static_cast<float>(steps);
  slider->wholeNumbers = true;  // a drag writes the store at most once a step
  // Starts at the top end without calling listeners, so building the slider does not count as a
  // change of volume.
  slider->SetValueWithoutNotify(static_cast<float>(steps));
  return slider;
}

}  // namespace

// Throws SceneValueError when the box is absent, the notation sample is not a plain number or the
// language button places do not match the choices.
OptionsCtrl* BuildOptions(pf::Scene& s, const SceneValues& v, const ShellObjects& shell) {
  const SceneValues opt = v.Table("shell.option");
  const bool korean = KoreanCaptions(v);
  // A null panel and a panel without the box end in the same error, raised before the controller's
  // object is created.
  pf::GameObject* box = shell.optionPanel ? shell.optionPanel->FindChild("OptionBox") : nullptr;
  if (!box) throw SceneValueError(opt.source() + ": the options panel has no box for its settings");

  // The component gets an object of its own instead of sitting on the panel it controls.
  auto* ctrl = s.CreateObject("OptionsCtrl")->AddComponent<OptionsCtrl>();
  ctrl->panel = shell.optionPanel;

  // The notation button shows the chosen form on a sample; a press goes to the next form.
  const SceneValues n = opt.Table("notation");
  {
    const std::string sample = n.String("sample");
    // Only the digits 0 to 9 pass: "1234567" is accepted, while "-5", "1.5" and "1,000" are
    // refused. The sample stays a string, so its length is not bound by an integer type.
    if (sample.empty() || sample.find_first_not_of("0123456789") != std::string::npos)
      throw SceneValueError(n.source() + ": shell.option.notation.sample: " + fmt::format("{:?}", sample) +
                            " is no decimal number");
    const std::string caption = Localized(n, "caption", korean);
    BigIntegerCtrl_global f;  // only its pure text forms are used here
    // The order is short, Korean units, scientific, English. The captions are matched to the forms
    // by position, so reordering one side alone would label the button wrongly.
    ctrl->notationCaptions = {FillIn(caption, f.ShortForm(sample)), FillIn(caption, BigIntegerCtrl_kr::ToUnitsKR(sample)),
                              FillIn(caption, BigIntegerCtrl_global::Scientific(sample)), FillIn(caption, f.EnglishForm(sample))};
  }
  OptionButton(s, "OptionNotationButton", box, n, "", &ctrl->notationText, [ctrl] { ctrl->CycleNotation(); });

  // The language: a caption, then one button per choice (the desktop's, Korean, English).
  {
    const SceneValues l = opt.Table("language");
    pf::GameObject* row = Node(s, "OptionLanguageRow", box, l.Vec("pos"));
    AddText(s, "OptionLanguageCaption", row, l.Vec("captionPos"), Size2(l.Size("captionSize")),
            Localized(l, "caption", korean), l.FontSize("fontSize"), l.Color("textColor"), pf::TextAlign::Left);
    const std::vector<float> xs = l.Floats("buttonX");
    // This check also guards the arrays below: captions and names hold three entries each and are
    // indexed by the same i. A fourth language choice needs a fourth entry in both, or the loop
    // reads past their ends.
    if (xs.size() != OptionsCtrl::kLanguageChoices.size())
      throw SceneValueError(l.source() + ": shell.option.language.buttonX: expected 3 places (auto, ko, en)");
    // The caption for the automatic choice follows the current language, but the two language
    // names have a single form each, so they read the same whichever language is in use.
    const std::string captions[] = {Localized(l, "auto", korean), l.String("korean"), l.String("english")};
    const char* names[] = {"OptionLanguageAuto", "OptionLanguageKo", "OptionLanguageEn"};
    const pf::Vec2 size = Size2(l.Size("buttonSize"));
    ctrl->languageColor = l.Color("color");
    ctrl->languageChosenColor = l.Color("chosenColor");
    for (size_t i = 0; i < xs.size(); ++i) {
      // Copied into the callback, because the loop's own string is gone by the time the button is
      // pressed.
      const std::string choice = OptionsCtrl::kLanguageChoices[i];
      pf::Button* b = MakeButton(s, names[i], row, {xs[i], 0, 0}, size, ctrl->languageColor,
                                 [ctrl, choice] { ctrl->ChooseLanguage(choice); }, l.String("sprite"));
      // The image is stored under the choice's index so that its colour can be changed later.
      // Every button starts in the plain colour; none is marked as chosen here. The cast relies on
      // the button's graphic being an image.
      ctrl->languageButtons[i] = static_cast<pf::Image*>(b->targetGraphic);
      AddText(s, std::string(names[i]) + "Label", b->gameObject, {}, size, captions[i], l.FontSize("fontSize"),
              l.Color("textColor"));
    }
  }

  // The two volumes.
  const SceneValues look = opt.Table("volume");
  // The lower limit of 1 matters because the listeners divide by this number.
  ctrl->volumeSteps = look.Int("steps", 1, 100);
  ctrl->musicSlider = VolumeSlider(s, "OptionMusicSlider", box, opt.Table("music"), look,
                                   Localized(opt, "music.caption", korean), ctrl->volumeSteps);
  ctrl->effectSlider = VolumeSlider(s, "OptionEffectSlider", box, opt.Table("effect"), look,
                                    Localized(opt, "effect.caption", korean), ctrl->volumeSteps);
  const float steps = static_cast<float>(ctrl->volumeSteps);
  // Turns whole steps into a share of the full volume: with 20 steps, position 5 gives 0.25. The
  // sound controller is looked up at each change, so it need not exist yet at build time; while
  // there is none, the change is not passed on.
  ctrl->musicSlider->onValueChanged.push_back([steps](float x) {
    if (BGSoundCtrl::instance) BGSoundCtrl::instance->SetMusicVolume(x / steps);
  });
  // Same conversion as for the music. steps is captured by value, since the local variable ends
  // with this function.
  ctrl->effectSlider->onValueChanged.push_back([steps](float x) {
    if (BGSoundCtrl::instance) BGSoundCtrl::instance->SetEffectVolume(x / steps);
  });

  // Export, the path field, import and the message under them.
  OptionButton(s, "OptionExportButton", box, opt.Table("export"), Localized(opt, "export.caption", korean), nullptr,
               [ctrl] { ctrl->Export(); });
  {
    const SceneValues f = opt.Table("path");
    pf::GameObject* o = Node(s, "OptionPathField", box, f.Vec("pos"));
    AddImage(o, "UI/BarBack", Size2(f.Size("size")), f.Color("color"), true);
    auto* field = o->AddComponent<pf::InputField>();
    field->characterLimit = f.Int("characterLimit", 1, 4096);
    // The typed text and the placeholder share position, size, font size and alignment, so the
    // hint stands exactly where the typing appears.
    field->textComponent = AddText(s, "OptionPathText", o, {}, Size2(f.Size("textSize")), "", f.FontSize("fontSize"),
                                   f.Color("textColor"), pf::TextAlign::Left);
    field->placeholder = AddText(s, "OptionPathPlaceholder", o, {}, Size2(f.Size("textSize")),
                                 Localized(f, "placeholder", korean), f.FontSize("fontSize"),
                                 f.Color("placeholderColor"), pf::TextAlign::Left);
    ctrl->pathField = field;
  }
  OptionButton(s, "OptionImportButton", box, opt.Table("import"), Localized(opt, "import.caption", korean), nullptr,
               [ctrl] { ctrl->Import(); });
  {
    const SceneValues m = opt.Table("message");
    // One line serves export, import and language messages; the component receives their wordings
    // below.
    ctrl->messageText = AddText(s, "OptionMessageText", box, m.Vec("pos"), Size2(m.Size("size")), "",
                                m.FontSize("fontSize"), m.Color("color"));
    ctrl->exportedFormat = Localized(m, "exported", korean);
    ctrl->exportFailedFormat = Localized(m, "exportFailed", korean);
    ctrl->noDocumentsText = Localized(m, "noDocuments", korean);
    ctrl->typePathText = Localized(m, "typePath", korean);
    ctrl->droppedFormat = Localized(m, "dropped", korean);
    ctrl->refusedFormat = Localized(m, "refused", korean);
    // Matched by position to the component's refusedReasons, so index 3 takes its text from
    // "refusedWhy.newer". The loop runs to that array's size, which must not exceed the six keys
    // here; a new reason needs its key at the same position.
    const char* reasons[] = {"none", "unreadable", "notOurs", "newer", "damaged", "empty"};
    for (size_t i = 0; i < ctrl->refusedReasons.size(); ++i)
      ctrl->refusedReasons[i] = Localized(m, std::string("refusedWhy.") + reasons[i], korean);
    ctrl->importedFormat = Localized(m, "imported", korean);
    ctrl->noBackupText = Localized(m, "noBackup", korean);
    ctrl->importedNotOnDiskFormat = Localized(m, "importedNotOnDisk", korean);
    ctrl->noSaveFolderText = Localized(m, "noSaveFolder", korean);
    // Kept in both languages, Korean first, unlike the other messages, so the confirmation can be
    // shown in either one regardless of the language the box was built in.
    ctrl->languageSetText = {Localized(m, "languageSet", true), Localized(m, "languageSet", false)};
    ctrl->languageOverriddenFormat = Localized(m, "languageOverridden", korean);
  }
  return ctrl;
}

}  // namespace clockout
