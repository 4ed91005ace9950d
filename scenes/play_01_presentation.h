#pragma once
// The presentation's part of the Play_01 scene: the sound controller with its mute button, the
// warning strip, the language component wired to every fixed label of the scene, and a click
// listener on every button. BuildPlay01 calls BuildPresentation last, once every other part has
// made its labels and buttons.
#include <array>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/play_01_shell.h"
#include "scenes/scene_values.h"

namespace clockout {

class BGSoundCtrl;
class Language_Ctrl;

// Labels made by the other parts of the scene that the language component fills. Unset ones are
// skipped.
struct PresentationLabels {
  std::array<pf::Text*, 5> mainBtnText{};   // upgrade button titles: attack, crit damage, double crit
                                            // damage, crit chance, double crit chance
  std::array<pf::Text*, 3> mainLockText{};  // lock covers of crit damage, double crit damage, double
                                            // crit chance
  std::array<pf::Text*, 4> bottomBtnText{};
  std::array<pf::Text*, 4> gearText{};
  std::array<pf::Text*, 17> pickText{};
  std::array<pf::Text*, 3> pickLvText{};
  std::array<pf::Text*, 2> pickScrollText{};
  std::array<pf::Text*, 4> prologueText{};
  pf::Text* optionText = nullptr;  // the options panel's prologue button
  std::array<pf::Text*, 2> buildText{};  // the building and album panels' titles
  std::vector<pf::Text*> shopText;       // the shop's tab captions: gems, bricks
};

struct PresentationObjects {
  BGSoundCtrl* sound = nullptr;
  pf::GameObject* soundOnButton = nullptr;   // "SoundOnButton": a tap mutes
  pf::GameObject* soundOffButton = nullptr;  // "SoundOffButton": a tap unmutes
  Language_Ctrl* language = nullptr;
  pf::GameObject* warningbar = nullptr;  // "Warningbar"; its first child holds the label
  pf::Text* warningText = nullptr;       // "WarningbarText"
  int clickListeners = 0;                // buttons given a click sound
};

// Reads the [sound] and [language] sections. Throws SceneValueError naming a missing value.
PresentationObjects BuildPresentation(pf::Scene& s, const SceneValues& v, const ShellObjects& shell,
                                      const PresentationLabels& labels);

}  // namespace clockout
