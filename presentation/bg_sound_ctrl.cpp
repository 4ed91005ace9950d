/*
 * Drives one audio source for music and one-shots, with the volumes and the mute flag kept in the
 * save store. Awake loads the volumes, then Start runs SoundStart, which either mutes the source
 * or starts the music. Only an unmuted SoundStart sets audioSource, and the one-shot methods need
 * it, so coins and hits stay silent until then.
 */
#include "presentation/bg_sound_ctrl.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace clockout {

namespace {
// A stored volume out of range (edited by hand) is clamped; NaN reads as full.
float Clamp01(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : (v < 0.0f ? 0.0f : 1.0f); }
}  // namespace

void BGSoundCtrl::Awake() {
  // Comes first because every stored name ends with it; reading earlier would look under the bare
  // names.
  key = pf::Engine::Get().app().productName;
  instance = this;
  const pf::SaveStore& store = pf::Engine::Get().store();
  music_ = Clamp01(store.GetFloat("musicVolume" + key, 1.0f));
  effect_ = Clamp01(store.GetFloat("effectVolume" + key, 1.0f));
  ApplyVolumes();
}

void BGSoundCtrl::ApplyVolumes() {
  if (auto* source = gameObject->GetComponent<pf::AudioSource>()) {
    // baseVolume and faderFloorDb are read only here, so changing them has no effect until the
    // next call.
    source->SetVolume(baseVolume * pf::FaderGain(music_, faderFloorDb));
    source->oneShotVolume = baseVolume * pf::FaderGain(effect_, faderFloorDb);
  }
}

void BGSoundCtrl::SetMusicVolume(float v) {
  music_ = Clamp01(v);
  pf::Engine::Get().store().SetFloat("musicVolume" + key, music_);
  ApplyVolumes();
}

void BGSoundCtrl::SetEffectVolume(float v) {
  effect_ = Clamp01(v);
  pf::Engine::Get().store().SetFloat("effectVolume" + key, effect_);
  ApplyVolumes();
}

void BGSoundCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int BGSoundCtrl::soundMuteCheck() const { return pf::Engine::Get().store().GetInt("soundMuteCheck" + key, 0); }
void BGSoundCtrl::soundMuteCheck(int value) { pf::Engine::Get().store().SetInt("soundMuteCheck" + key, value); }

void BGSoundCtrl::Start() { SoundStart(); }

void BGSoundCtrl::SoundStart() {
  auto* source = gameObject->GetComponent<pf::AudioSource>();
  if (!source) {
    pf::log::Warn("BGSoundCtrl: no sound source on '{}'; the game stays silent", gameObject->name);
    return;
  }
  if (soundMuteCheck() != 0) {
    // A muted start plays nothing at all; unmuting starts the music.
    source->SetMute(true);
    ShowButtons(false);
    return;
  }
  audioSource = source;
  audioSource->clip = clip_A;
  audioSource->Play();  // from the beginning, also when it was already running
  ShowButtons(true);
}

void BGSoundCtrl::ShowButtons(bool soundOn) {
  if (soundOnBtn) soundOnBtn->SetActive(soundOn);
  if (soundOffBtn) soundOffBtn->SetActive(!soundOn);
}

void BGSoundCtrl::CoinSound_On() {
  if (audioSource && !audioSource->mute() && CoinSound) audioSource->PlayOneShot(CoinSound);
}

void BGSoundCtrl::HitSound_On(int ran) {
  // HitSound has three slots, so -1 or 3 is dropped without a sound.
  if (ran < 0 || ran >= static_cast<int>(HitSound.size())) return;
  if (audioSource && !audioSource->mute() && HitSound[ran]) audioSource->PlayOneShot(HitSound[ran]);
}

void BGSoundCtrl::EffectSound_On(const std::shared_ptr<const pf::AudioClip>& clip) {
  if (audioSource && !audioSource->mute() && clip) audioSource->PlayOneShot(clip);
}

void BGSoundCtrl::OnApplicationPause(bool paused) {
  // Looked up on the object, as audioSource is still null after a muted start.
  if (auto* source = gameObject->GetComponent<pf::AudioSource>()) source->SetPaused(paused);
}

void SoundOnShow::OnEnable() {
  // An object shown before the controller's Start plays nothing, since instance or audioSource is
  // still null.
  if (BGSoundCtrl::instance) BGSoundCtrl::instance->EffectSound_On(clip);
}

void BGSoundCtrl::Sound_MuteOn() {
  soundMuteCheck(1);
  // The music keeps running silently.
  if (auto* source = gameObject->GetComponent<pf::AudioSource>()) source->SetMute(true);
  ShowButtons(false);
}

void BGSoundCtrl::Sound_MuteOff() {
  // Has to precede SoundStart, which reads the stored flag and would mute the source again.
  soundMuteCheck(0);
  if (auto* source = gameObject->GetComponent<pf::AudioSource>()) source->SetMute(false);
  // Set here too, since SoundStart returns before its own ShowButtons when there is no source.
  ShowButtons(true);
  SoundStart();
}

void BGSoundCtrl::BGSound_Off() {
  if (audioSource) audioSource->Stop();
}

}  // namespace clockout
