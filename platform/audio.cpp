/*
 * Turns fader positions into gains, keeps voice bookkeeping for a device without sound, and lets a
 * component play through the engine's audio device. A source holds one main voice, replaced on
 * each Play, plus a list of one-shots. Mute and pause combine: either one sets the main voice to
 * zero volume and stops the one-shots.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace pf {

float FaderGain(float position, float floorDb) {
  // Written as a negated test so that NaN also gives silence.
  if (!(position > 0.0f)) return 0.0f;
  const float p = std::min(position, 1.0f);
  // With a floor of -40 dB, position 0.5 gives -20 dB, a gain of 0.1.
  return std::pow(10.0f, floorDb * (1.0f - p) / 20.0f);
}

VoiceId NullAudioDevice::Play(const AudioClip& clip, bool loop, float) {
  ++plays_;
  ++byClip_[clip.path];
  VoiceId v = next_++;
  if (loop)
    for (int i = 0; i < std::ssize(loopVoice_); ++i)
      if (loopVoice_[i] == 0) {
        loopVoice_[i] = v;
        loopSlots_ = std::max(loopSlots_, i + 1);
        break;
      }
  return v;
}
void NullAudioDevice::Stop(VoiceId v) {
  for (int i = 0; i < loopSlots_; ++i)
    if (loopVoice_[i] == v) loopVoice_[i] = 0;
}
int NullAudioDevice::plays(const std::string& clipPath) const {
  auto it = byClip_.find(clipPath);
  return it == byClip_.end() ? 0 : it->second;
}
bool NullAudioDevice::IsPlaying(VoiceId v) const {
  // Free slots hold 0, so without this test voice 0 would match one.
  if (v == 0) return false;
  for (int i = 0; i < loopSlots_; ++i)
    if (loopVoice_[i] == v) return true;
  return false;  // one-shots end at once without a device
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  if (voice_) Engine::Get().audio().SetVolume(voice_, silent() ? 0.0f : volume);
  if (silent()) SilenceOneShots();
}

void AudioSource::SetPaused(bool p) {
  paused_ = p;
  if (voice_) Engine::Get().audio().SetVolume(voice_, silent() ? 0.0f : volume);
  if (silent()) SilenceOneShots();
}

// A one-shot is short: it fades out rather than waiting, silent, to come back mid-sound.
void AudioSource::SilenceOneShots() {
  AudioDevice& audio = Engine::Get().audio();
  for (VoiceId v : sounding_) audio.Stop(v);
  sounding_.clear();
}

void AudioSource::SetVolume(float v) {
  volume = v;
  // While silent only the field changes; SetMute or SetPaused applies it once neither holds.
  if (voice_ && !silent()) Engine::Get().audio().SetVolume(voice_, volume);
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  voice_ = Engine::Get().audio().Play(*clip, loop, silent() ? 0.0f : volume);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
  if (!c) return;
  // Counted before the silence check, so muted requests count too.
  ++oneShots_;
  if (silent()) return;
  AudioDevice& audio = Engine::Get().audio();
  // Drops finished voices so the list doesn't grow with every effect.
  std::erase_if(sounding_, [&](VoiceId v) { return !audio.IsPlaying(v); });
  if (VoiceId v = audio.Play(*c, false, oneShotVolume * volumeScale)) sounding_.push_back(v);
}

void AudioSource::Stop() {
  if (voice_) Engine::Get().audio().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && Engine::Get().audio().IsPlaying(voice_); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}
// One-shots already sounding are left to finish.
void AudioSource::OnDisable() { Stop(); }

}  // namespace pf
