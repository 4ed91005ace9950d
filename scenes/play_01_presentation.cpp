#include "scenes/build_kit.h"
#include "scenes/play_01_presentation.h"

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "presentation/Language_Ctrl.h"
#include "presentation/bg_sound_ctrl.h"
#include "presentation/key_button_listener.h"

namespace clockout {
namespace {

using namespace kit;

std::shared_ptr<const pf::AudioClip> Clip(const std::string& path) {
  try {
    return pf::Engine::Get().resources().LoadClip(path);
  } catch (const pf::ResourceError& e) {
    pf::log::Warn("{}; the game stays silent there", e.what());
    return nullptr;
  }
}


// One of the two mute buttons: a round button with its icon; both sit on the same spot.
pf::GameObject* SoundButton(pf::Scene& s, const std::string& name, pf::GameObject* parent, const SceneValues& b,
                            const std::string& icon, std::function<void()> onClick) {
  pf::GameObject* o = Node(s, name, parent, b.Vec("pos"));
  pf::Image* img = AddImage(o, b.String("sprite"), Size2(b.Size("size")), b.Color("color"), true);
  auto* button = o->AddComponent<pf::Button>();
  button->targetGraphic = img;
  button->AddListener(std::move(onClick));
  AddImage(Node(s, name + "Icon", o, {}), icon, Size2(b.Size("iconSize")), pf::Color::White(), false);
  return o;
}

float Ms(const SceneValues& t, std::string_view name, float hi) { return t.Float(name, 0.0f, hi) / 1000.0f; }

pf::MixSettings MixOf(const SceneValues& m) {
  pf::MixSettings mix;
  mix.rampSeconds = Ms(m, "rampMs", 100.0f);
  mix.ceilingDb = m.Float("ceilingDb", -24.0f, -0.1f);
  mix.lookaheadSeconds = Ms(m, "lookaheadMs", 20.0f);
  mix.releaseSeconds = Ms(m, "releaseMs", 2000.0f);
  return mix;
}

pf::SoundRules RulesOf(const SceneValues& r) {
  pf::SoundRules rules;
  rules.gainDb = r.Float("gainDb", -60.0f, 0.0f);
  if (r.Has("maxVoices")) rules.maxVoices = r.Int("maxVoices", 1, pf::kMixVoices);
  if (r.Has("minSpacingMs")) rules.minSpacing = Ms(r, "minSpacingMs", 1000.0f);
  if (r.Has("jitterMs")) rules.startJitter = Ms(r, "jitterMs", 100.0f);
  if (r.Has("maxDelayMs")) rules.maxDelay = Ms(r, "maxDelayMs", 2000.0f);
  return rules;
}

// The mix's rules go to the device by clip path; one set serves every clip of a kind (the hits).
void SetRules(const SceneValues& levels, std::string_view kind, const std::vector<std::string>& paths) {
  const pf::SoundRules rules = RulesOf(levels.Table(kind));
  for (const std::string& p : paths) pf::Engine::Get().audio().SetRules(p, rules);
}

// A one-shot for an object's showing: `on` names an object built earlier (a panel, a bar).
void SoundOnShowOf(pf::Scene& s, const SceneValues& snd, const char* kind) {
  const SceneValues t = snd.Table(kind);
  pf::GameObject* o = s.FindIncludingInactive(t.String("on"));
  if (!o)
    throw SceneValueError(snd.source() + ": sound." + kind + ".on: no object named \"" + t.String("on") +
                          "\" in the scene");
  o->AddComponent<SoundOnShow>()->clip = Clip(t.String("clip"));
}

BGSoundCtrl* BuildSound(pf::Scene& s, const SceneValues& snd, const ShellObjects& shell, PresentationObjects& out) {
  const SceneValues mix = snd.Table("mix"), levels = snd.Table("levels");
  pf::Engine::Get().audio().Configure(MixOf(mix));
  // Found by name by every button's click listener.
  pf::GameObject* o = s.CreateObject("BGSoundCtrl");
  auto* source = o->AddComponent<pf::AudioSource>();
  source->loop = true;  // the music loop
  source->volume = snd.Float("volume", 0.0f, 1.0f);
  source->oneShotVolume = source->volume;
  auto* sound = o->AddComponent<BGSoundCtrl>();
  sound->baseVolume = source->volume;
  sound->faderFloorDb = mix.Float("faderFloorDb", -80.0f, -6.0f);
  sound->clip_A = Clip(snd.String("music"));
  sound->CoinSound = Clip(snd.String("coin"));
  const std::vector<std::string> hits = snd.Strings("hits");
  if (hits.size() != sound->HitSound.size())
    throw SceneValueError(snd.source() + ": sound.hits: expected " + std::to_string(sound->HitSound.size()) +
                          " clips, one per attack animation");
  for (size_t i = 0; i < hits.size(); ++i) sound->HitSound[i] = Clip(hits[i]);
  SetRules(levels, "music", {snd.String("music")});
  SetRules(levels, "coin", {snd.String("coin")});
  SetRules(levels, "hit", hits);
  SetRules(levels, "click", {snd.String("click")});
  for (const char* kind : {"levelUp", "bossAlarm"}) {
    SetRules(levels, kind, {snd.String(std::string(kind) + ".clip")});
    SoundOnShowOf(s, snd, kind);
  }

  const SceneValues b = snd.Table("button");
  out.soundOnButton =
      SoundButton(s, "SoundOnButton", shell.hudCanvas, b, b.String("onIcon"), [sound] { sound->Sound_MuteOn(); });
  out.soundOffButton =
      SoundButton(s, "SoundOffButton", shell.hudCanvas, b, b.String("offIcon"), [sound] { sound->Sound_MuteOff(); });
  out.soundOffButton->SetActive(false);  // the controller sets both on its first frame
  sound->soundOnBtn = out.soundOnButton;
  sound->soundOffBtn = out.soundOffButton;
  return sound;
}

// The strip on its own canvas, over the HUD and the flying tokens, under the prompts.
void BuildWarningbar(pf::Scene& s, const SceneValues& w, PresentationObjects& out) {
  pf::GameObject* canvasObj = s.CreateObject("WarningCanvas");
  auto* canvas = canvasObj->AddComponent<pf::Canvas>();
  canvas->sortingLayer = kit::SortingLayer(w, "sortingLayer");
  canvas->sortingOrder = w.Int("sortingOrder");

  out.warningbar = Node(s, "Warningbar", canvasObj, w.Vec("pos"));
  // The first child carries the label. It takes no presses: a press goes to what lies below.
  pf::GameObject* back = Node(s, "WarningbarBack", out.warningbar, {});
  AddImage(back, w.String("sprite"), Size2(w.Size("size")), w.Color("color"), false);
  pf::GameObject* label = Node(s, "WarningbarText", back, {});
  out.warningText = label->AddComponent<pf::Text>();
  out.warningText->size = Size2(w.Size("textSize"));
  out.warningText->fontSize = w.FontSize("fontSize");
  out.warningText->color = w.Color("textColor");
  out.warningText->outline = true;
  out.warningbar->SetActive(false);
}

Language_Ctrl* BuildLanguage(pf::Scene& s, const SceneValues& lang, const ShellObjects& shell,
                             const PresentationLabels& labels, const PresentationObjects& objects) {
  auto* c = s.CreateObject("Language_Ctrl")->AddComponent<Language_Ctrl>();
  c->LanguageCode = lang.Int("languageCode", 0, INT32_MAX);
  c->warningbarTiming = {lang.Positive("warningHoldSeconds"), lang.Positive("warningFadeSeconds")};
  c->Warningbar = objects.warningbar;
  c->kr_Logo = shell.krLogo;
  c->en_Logo = shell.enLogo;
  c->LoadingText = shell.loadingText;
  c->buffText = shell.buffText;
  c->mainBtnText = labels.mainBtnText;
  c->mainLockText = labels.mainLockText;
  c->ReviewText_0 = shell.reviewText;
  c->ExitText = shell.exitText;
  c->bottomBtnText = labels.bottomBtnText;
  c->gearText = labels.gearText;
  c->pickText = labels.pickText;
  c->pickLvText = labels.pickLvText;
  c->pickScrollText = labels.pickScrollText;
  c->buildText = labels.buildText;
  c->shopText = labels.shopText;
  c->PrologueText = labels.prologueText;
  // The options panel's prologue button; the panel's own title is not it.
  c->OptionText = labels.optionText;
  return c;
}

}  // namespace

PresentationObjects BuildPresentation(pf::Scene& s, const SceneValues& v, const ShellObjects& shell,
                                      const PresentationLabels& labels) {
  const SceneValues snd = v.Table("sound");
  const SceneValues lang = v.Table("language");
  PresentationObjects out;
  out.sound = BuildSound(s, snd, shell, out);
  BuildWarningbar(s, lang.Table("warningbar"), out);
  // Its texts go in when the scene's lifecycle starts, after the whole scene is built, so every
  // label wired here exists and no builder default overwrites it.
  out.language = BuildLanguage(s, lang, shell, labels, out);
  // Last: every button made by any part of the scene clicks, the hidden ones too.
  out.clickListeners = AddClickToEveryButton(s, Clip(snd.String("click")));
  return out;
}

}  // namespace clockout
