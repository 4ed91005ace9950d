#include "platform/audio.h"

#include "platform/engine.h"

namespace pf {

VoiceId NullAudioDevice::Play(const AudioClip&, bool loop, float) {
  ++plays_;
  VoiceId v = next_++;
  if (loop)
    for (auto& slot : loopVoice_)
      if (slot == 0) { slot = v; break; }
  return v;
}
void NullAudioDevice::Stop(VoiceId v) {
  for (auto& slot : loopVoice_)
    if (slot == v) slot = 0;
}
bool NullAudioDevice::IsPlaying(VoiceId v) const {
  if (v == 0) return false;
  for (auto slot : loopVoice_)
    if (slot == v) return true;
  return false;  // one-shots end at once without a device
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  if (voice_) Engine::Get().audio().SetVolume(voice_, mute_ ? 0.0f : volume);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (voice_ && !mute_) Engine::Get().audio().SetVolume(voice_, volume);
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  voice_ = Engine::Get().audio().Play(*clip, loop, mute_ ? 0.0f : volume);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
  if (!c) return;
  ++oneShots_;
  if (mute_) return;
  Engine::Get().audio().Play(*c, false, oneShotVolume * volumeScale);
}

void AudioSource::Stop() {
  if (voice_) Engine::Get().audio().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && Engine::Get().audio().IsPlaying(voice_); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }

}  // namespace pf
