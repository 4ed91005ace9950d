/*
 * Holds the fixed texts as Korean and English pairs and copies one side of them into the wired
 * labels and string tables. Awake settles LanguageCode, then LanguageStart writes everything in
 * one pass, so this code leaves the string tables empty until Awake has run. For the warning
 * strip, a type picks a text from WarningTexts, WarningbarShow puts it up at full alpha, and the
 * WarningbarAppear coroutine holds, fades and hides it.
 */
#include "presentation/Language_Ctrl.h"

#include <cctype>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

namespace clockout {
namespace {

// Each text in Korean and English. Line breaks and trailing spaces are part of the texts.
struct Texts {
  const char* kr;
  const char* en;
};

constexpr Texts kLoading{"게임 삭제 시 데이터가 초기화되오니 주의하시기 바랍니다.",
                         "Please note that the data will be initialized \nwhen you delete the game."};

// The position is the type given to WarningbarMessageOn, so 3 and 4 must stay in step with
// kNoAdWarning and kNoBricksWarning.
constexpr std::array<Texts, 6> kWarning{{
    {"골드가 부족합니다.", "Not enough gold."},
    {"주사위가 부족합니다.", "Not enough dice."},
    {"보석이 부족합니다.", "Not enough gem."},
    {"지금은 볼 수 있는 광고가 없어요. 잠시 후 다시 시도해 주세요.", "No ad is ready right now. Try again soon."},
    {"벽돌이 부족합니다.", "Not enough bricks."},
    {"", ""},
}};

constexpr std::array<Texts, 4> kPrologue{{
    {"그렇게 원하던 회사에 입사했다.", "I got a job at the company\nI wanted."},
    {"정신없던 하루가 지나가고\n퇴근시간이 되었다.", "After a hectic day,\nit was time to go to work."},
    {"그런데 왜 \n아무도 퇴근을 하지 않지?", "But why\nis no one going to home?"},
    {"무기를 구해서 싸워야겠어!\n퇴근을 위해서!!", "I need to get weapon and fight!\nfor go home!!"},
}};

constexpr Texts kQuestTitle{"퀘스트 ", "Quest "};

constexpr std::array<Texts, 5> kMainBtn{{
    {"공격력", "Attack"},
    {"치명피해", "CriticalAtk"},
    {"더블치명피해", "DoubleCriAtk"},
    {"치명확률", "Criticalper"},
    {"더블치명확률", "DoubleCriper"},
}};

constexpr std::array<Texts, 3> kMainLock{{
    {"치명확률\nLv500", "Criticalper\nLv500"},
    {"더블치명확률\nLv500", "DoubleCriper\nLv500"},
    {"치명확률\nLv2000", "Criticalper\nLv2000"},
}};

constexpr std::array<Texts, 3> kBuff{{
    {"공격력\n300%", "Atk\n300%"},
    {"골드획득\n300%", "Gold\n300%"},
    {"공격속도\n2배", "Speed\nx2"},
}};

constexpr std::array<Texts, 4> kBottomBtn{{
    {"장비", "Gear"},
    {"뽑기", "Pick"},
    {"건물", "Build"},
    {"상점", "Shop"},
}};

constexpr std::array<Texts, 4> kGear{{
    {"장비", "Gear"},
    {"모두강화", "Enhance All"},
    {"모두강화", "Enhance All"},
    {"장착", "Equip"},
}};

constexpr std::array<Texts, 4> kGearStr{{
    {"공격력", "Atk"},
    {"골드획득", "Gold"},
    {"보유효과", "Hold"},
    {"장착효과", "Equip"},
}};

// The weapon block (1-8) and the shield block (9-16) share their six draw-button texts.
constexpr std::array<Texts, 17> kPick{{
    {"뽑기", "Pick"},
    {"무기", "Weapon"},
    {"(공격력 증가)", "(Attack Power)"},
    {"10회", "10 draws"},
    {"35회", "35 draws"},
    {"10회", "10 draws"},
    {"무료", "Free"},
    {"10회", "10 draws"},
    {"받기", "Get"},
    {"방패", "Shield"},
    {"(골드획득 증가)", "(Increase Gold)"},
    {"10회", "10 draws"},
    {"35회", "35 draws"},
    {"10회", "10 draws"},
    {"무료", "Free"},
    {"10회", "10 draws"},
    {"받기", "Get"},
}};

constexpr std::array<Texts, 3> kPickLv{{
    {"확률정보", "Probability infor"},
    {"등급", "Class"},
    {"확률", "Percent"},
}};

constexpr std::array<Texts, 2> kPickScroll{{
    {"10회", "10 draws"},
    {"35회", "35 draws"},
}};

constexpr std::array<Texts, 2> kBuild{{
    {"건물 리스트", "Building List"},
    {"건물 리스트", "Building List"},
}};

constexpr Texts kMission{"완주 보상 ", "Reward "};
// Goes after a number, so only the English carries a leading space: 12 gives "12회" or "12 rolls".
constexpr Texts kMissionRolls{"회", " rolls"};

// By brick type 0-5. Only the Korean first title ends with a space.
constexpr std::array<Texts, 6> kBuildStr{{
    {"골드획득 ", "GetGold"},
    {"공격력", "Attack"},
    {"공격속도", "AtkSpeed"},
    {"주사위", "Dice"},
    {"보스시간", "BossTimer"},
    {"오프라인", "Offline"},
}};

constexpr std::array<Texts, 2> kShop{{
    {"보석", "Gem"},
    {"블럭", "Brick"},
}};

constexpr Texts kReview{"재미 있다면\n리뷰를 남기러 가시겠어요?", "If it's interesting,\nwould you like to leave a review?"};
constexpr Texts kOption{"프롤로그", "Prologue"};
constexpr Texts kExit{"정말 먼저 퇴근하시게요?", "Are you really leaving work first?"};

void SetLabel(pf::Text* label, const Texts& t, bool korean) {
  if (label) label->text = korean ? t.kr : t.en;
}

// Stops at the shorter of the two: shopText is a vector and may hold fewer or more labels than
// kShop has texts. Extra labels keep the text they had.
template <size_t N, class Labels>
void SetLabels(Labels& labels, const std::array<Texts, N>& t, bool korean) {
  for (size_t i = 0; i < labels.size() && i < N; ++i) SetLabel(labels[i], t[i], korean);
}

template <size_t N>
void SetValues(std::array<std::string, N>& values, const std::array<Texts, N>& t, bool korean) {
  for (size_t i = 0; i < N; ++i) values[i] = korean ? t[i].kr : t[i].en;
}

void Show(pf::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

bool Language_Ctrl::KoreanInUse() {
  if (instance) return instance->Korean();
  return DecideLanguageCode(0, pf::Engine::Get().app().systemLanguage()) == kKorean;
}

int Language_Ctrl::DecideLanguageCode(int sceneValue, std::string_view systemLanguage) {
  // A forced value comes back unchanged, even one that is neither constant: 10 stays 10, and
  // Korean() then reads it as not Korean.
  if (sceneValue != 0) return sceneValue;
  // The primary subtag alone: "ko", "ko_KR", "ko-KR" are Korean; "kok" (Konkani) is not.
  std::string_view primary = systemLanguage.substr(0, systemLanguage.find_first_of("_-.@"));
  // The size test comes first, so an empty language or a lone "C" never has its second character
  // read. The casts keep tolower defined for bytes above 127.
  const bool korean = primary.size() == 2 && std::tolower(static_cast<unsigned char>(primary[0])) == 'k' &&
                      std::tolower(static_cast<unsigned char>(primary[1])) == 'o';
  return korean ? kKorean : kEnglish;
}

void Language_Ctrl::Awake() {
  instance = this;
  const int sceneValue = LanguageCode;
  const std::string system = pf::Engine::Get().app().systemLanguage();
  LanguageCode = DecideLanguageCode(sceneValue, system);
  pf::log::Info("language: code {} (scene value {}, system language '{}')", LanguageCode, sceneValue, system);
  LanguageStart();
}

void Language_Ctrl::OnDestroy() {
  // A newer component may already have taken the pointer in its Awake; it must not be cleared
  // under it.
  if (instance == this) instance = nullptr;
}

void Language_Ctrl::LanguageStart() {
  const bool kr = Korean();

  // Without the logos the loading screen belongs to another scene: leave it as it is.
  if (kr_Logo) {
    Show(kr_Logo, kr);
    Show(en_Logo, !kr);
    SetLabel(LoadingText, kLoading, kr);
  }

  SetValues(WarningTexts, kWarning, kr);
  SetLabels(PrologueText, kPrologue, kr);

  if (Prologue_en.size() != Prologue_kr.size())
    pf::log::Warn("language: {} Korean but {} English prologue objects", Prologue_kr.size(), Prologue_en.size());
  // The Korean list sets the count. With 4 Korean and 3 English objects all four Korean ones are
  // still switched; with 3 and 4 the last English one keeps the state it had.
  for (size_t i = 0; i < Prologue_kr.size(); ++i) {
    Show(Prologue_kr[i], kr);
    if (i < Prologue_en.size()) Show(Prologue_en[i], !kr);
  }

  QuestTitleStr = kr ? kQuestTitle.kr : kQuestTitle.en;
  SetLabels(mainBtnText, kMainBtn, kr);
  SetLabels(mainLockText, kMainLock, kr);
  SetLabels(buffText, kBuff, kr);
  SetLabels(bottomBtnText, kBottomBtn, kr);
  SetLabels(gearText, kGear, kr);
  SetValues(gearStr, kGearStr, kr);
  SetLabels(pickText, kPick, kr);
  SetLabels(pickLvText, kPickLv, kr);
  SetLabels(pickScrollText, kPickScroll, kr);
  SetLabels(buildText, kBuild, kr);
  MissionStr = kr ? kMission.kr : kMission.en;
  MissionRollsStr = kr ? kMissionRolls.kr : kMissionRolls.en;
  SetValues(buildStr, kBuildStr, kr);
  SetLabels(shopText, kShop, kr);
  SetLabel(ReviewText_0, kReview, kr);
  SetLabel(OptionText, kOption, kr);
  SetLabel(ExitText, kExit, kr);
}

void Language_Ctrl::WarningbarMessageOn(int type) {
  // With six texts, 0 to 5 pass; -1 and 6 are logged and leave the strip as it is.
  if (type < 0 || type >= static_cast<int>(WarningTexts.size())) {
    pf::log::Warn("warning bar: no message of type {} (0-{})", type, WarningTexts.size() - 1);
    return;
  }
  WarningbarShow(WarningTexts[type]);
}

void Language_Ctrl::WarningbarShow(const std::string& message) {
  if (!Warningbar) return;
  CaptureStripColours();

  const auto& children = Warningbar->children();
  if (!children.empty())
    if (auto* label = children.front()->GetComponentInChildren<pf::Text>(true)) label->text = message;

  // Hidden and shown again at once, so the appearance starts over even while it is showing.
  Warningbar->SetActive(false);
  // WarningbarReset hid the children at the end of the last appearance, so activating the strip
  // alone would not bring them back.
  for (pf::GameObject* child : children) child->SetActive(true);
  SetStripAlpha(1);
  Warningbar->SetActive(true);

  // The earlier appearance's timer must not hide this one.
  if (appearRoutine_) StopCoroutine(appearRoutine_);
  appearRoutine_ = StartCoroutine(WarningbarAppear());
}

void Language_Ctrl::WarningbarReset() {
  if (!Warningbar) return;
  for (pf::GameObject* child : Warningbar->children()) child->SetActive(false);
}

pf::Routine Language_Ctrl::WarningbarAppear() {
  co_await pf::WaitSeconds{warningbarTiming.holdSeconds};
  const float fade = warningbarTiming.fadeSeconds;
  // A fade of 0 hides the strip right after the hold and keeps the division below away from zero.
  if (fade > 0) {
    const double start = pf::Time::timeD;
    for (;;) {
      co_await pf::NextFrame{};
      // Subtracted as doubles before narrowing, so a long session does not coarsen the fade. With
      // a fade of 0.5 s, 0.125 s in gives t = 0.25 and the strip at 0.75 of its own alpha.
      const float t = static_cast<float>((pf::Time::timeD - start) / fade);
      if (t >= 1) break;
      SetStripAlpha(1 - t);
    }
  }
  WarningbarReset();
  Warningbar->SetActive(false);
  // Full alpha is put back only once the strip is hidden, so it does not flash up at the end.
  SetStripAlpha(1);
  // Marks that nothing is running, so the next WarningbarShow does not stop a finished routine.
  appearRoutine_ = 0;
}

void Language_Ctrl::CaptureStripColours() {
  // Taken once, while the strip is at rest, so a restart mid-fade returns to the scene's colours.
  if (stripColoursCaptured_) return;
  stripColoursCaptured_ = true;
  // Raw pointers are kept for later fades, so the strip's graphics must not be destroyed while the
  // strip is still in use. A graphic added after this call is not in the list and does not fade.
  for (pf::Graphic* g : Warningbar->GetComponentsInChildren<pf::Graphic>(true)) stripAlpha_.emplace_back(g, g->color.a);
}

// Scales the captured alpha, not the current one, so repeated calls do not compound: a graphic of
// alpha 0.8 goes to 0.4 at factor 0.5 and then to 0.2 at 0.25, not 0.1.
void Language_Ctrl::SetStripAlpha(float factor) {
  for (auto& [g, alpha] : stripAlpha_) g->color.a = alpha * factor;
}

}  // namespace clockout
