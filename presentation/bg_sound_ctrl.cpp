#include "presentation/bg_sound_ctrl.h"

#include "platform/engine.h"

namespace clockout {

void BGSoundCtrl::Awake() {
  key = pf::Engine::Get().app().productName;
  instance = this;
}

void BGSoundCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int BGSoundCtrl::soundMuteCheck() const { return pf::Engine::Get().store().GetInt("soundMuteCheck" + key, 0); }
void BGSoundCtrl::soundMuteCheck(int value) { pf::Engine::Get().store().SetInt("soundMuteCheck" + key, value); }

void BGSoundCtrl::Start() {
  auto* source = gameObject->GetComponent<pf::AudioSource>();
  if (!source) return;
  if (soundMuteCheck() != 0) {
    source->SetMute(true);
    if (soundOnBtn) soundOnBtn->SetActive(false);
    if (soundOffBtn) soundOffBtn->SetActive(true);
    return;
  }
  audioSource = source;
  audioSource->clip = clip_A;
  audioSource->loop = true;
  audioSource->Stop();
  if (clip_A) audioSource->Play();
  if (soundOnBtn) soundOnBtn->SetActive(true);
  if (soundOffBtn) soundOffBtn->SetActive(false);
}

void BGSoundCtrl::CoinSound_On() {
  if (audioSource && !audioSource->mute() && CoinSound) audioSource->PlayOneShot(CoinSound);
}

void BGSoundCtrl::HitSound_On(int ran) {
  if (ran < 0 || ran >= static_cast<int>(HitSound.size())) return;
  if (audioSource && !audioSource->mute() && HitSound[ran]) audioSource->PlayOneShot(HitSound[ran]);
}

void BGSoundCtrl::Sound_MuteOn() {
  soundMuteCheck(1);
  if (auto* source = gameObject->GetComponent<pf::AudioSource>()) source->SetMute(true);
  if (soundOnBtn) soundOnBtn->SetActive(false);
  if (soundOffBtn) soundOffBtn->SetActive(true);
}

void BGSoundCtrl::Sound_MuteOff() {
  soundMuteCheck(0);
  if (auto* source = gameObject->GetComponent<pf::AudioSource>()) source->SetMute(false);
  if (soundOnBtn) soundOnBtn->SetActive(true);
  if (soundOffBtn) soundOffBtn->SetActive(false);
  Start();  // restarts the music from its beginning
}

void BGSoundCtrl::BGSound_Off() {
  if (audioSource) audioSource->Stop();
}

}  // namespace clockout
