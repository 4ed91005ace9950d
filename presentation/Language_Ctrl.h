#pragma once
// Korean or English. The language is chosen once, when the component is created, from the
// device's language or the player's choice in the options (or forced by the scene); then every
// fixed text of the main scene goes into the labels wired here and the text tables other
// components read are filled. A new choice takes effect as the scene is built again.
//
// Also owns the warning strip, the short message other components call up when gold, dice or
// gems run short.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/widgets.h"

namespace clockout {

// How the warning strip appears; set by the scene builder from the scene values.
struct WarningbarTiming {
  float holdSeconds = 0;  // game seconds fully visible
  float fadeSeconds = 0;  // game seconds fading out afterwards; then the strip hides
};

class Language_Ctrl : public pf::Component {
 public:
  static constexpr int kKorean = 23;    // the system-language list's value for Korean
  static constexpr int kEnglish = 200;  // the value chosen for every other language
  static constexpr int kNoAdWarning = 3;  // the warning shown when no ad service has an ad ready
  static constexpr int kNoBricksWarning = 4;  // a building raised with too few bricks

  // 0 in the scene: decide from the device; any other scene value forces the language
  // (23 Korean, anything else English).
  int LanguageCode = 0;
  pf::GameObject* kr_Logo = nullptr;
  pf::GameObject* en_Logo = nullptr;
  pf::Text* LoadingText = nullptr;
  pf::GameObject* Warningbar = nullptr;  // its first child carries the message label
  std::array<std::string, 6> WarningTexts;
  std::array<pf::Text*, 4> PrologueText{};
  std::vector<pf::GameObject*> Prologue_kr;  // same length as Prologue_en
  std::vector<pf::GameObject*> Prologue_en;
  std::string QuestTitleStr;
  std::array<pf::Text*, 5> mainBtnText{};
  std::array<pf::Text*, 3> mainLockText{};
  std::array<pf::Text*, 3> buffText{};
  std::array<pf::Text*, 4> bottomBtnText{};
  std::array<pf::Text*, 4> gearText{};
  std::array<std::string, 4> gearStr;
  std::array<pf::Text*, 17> pickText{};
  std::array<pf::Text*, 3> pickLvText{};
  std::array<pf::Text*, 2> pickScrollText{};
  std::array<pf::Text*, 2> buildText{};
  std::string MissionStr;
  std::string MissionRollsStr;  // after the count: it counts the lap's rolls
  std::array<std::string, 6> buildStr;
  std::vector<pf::Text*> shopText;
  pf::Text* ReviewText_0 = nullptr;
  pf::Text* OptionText = nullptr;
  pf::Text* ExitText = nullptr;

  static inline Language_Ctrl* instance = nullptr;

  WarningbarTiming warningbarTiming;

  // The code a scene value and a system language ("ko", "en_US", "ko-KR", …) give.
  static int DecideLanguageCode(int sceneValue, std::string_view systemLanguage);
  bool Korean() const { return LanguageCode == kKorean; }
  // Whether texts are shown in Korean now: the scene's language component decides, else the desktop's
  // language (builders whose texts are filled before or without it).
  static bool KoreanInUse();

  // Writes every text for the present LanguageCode; unwired labels are skipped.
  void LanguageStart();
  // Shows warning `type` (0 gold, 1 dice, 2 gems, 3 no ad ready, 4-5 empty); every call starts the strip over.
  void WarningbarMessageOn(int type);
  // The strip with a message of its own (a buff button's note), shown as the warnings are.
  void WarningbarShow(const std::string& message);
  // Hides every child of the strip.
  void WarningbarReset();

  void Awake() override;
  void OnDestroy() override;

 private:
  pf::Routine WarningbarAppear();
  void CaptureStripColours();
  void SetStripAlpha(float factor);

  pf::RoutineId appearRoutine_ = 0;
  bool stripColoursCaptured_ = false;
  std::vector<std::pair<pf::Graphic*, float>> stripAlpha_;  // each graphic's own alpha
};

}  // namespace clockout
