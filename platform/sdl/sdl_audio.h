#pragma once
// The game's mix on an SDL_mixer device: the mixer opens the device and hands each block to the
// post-mix hook, where pf::Mixer renders every voice. Without an audio device the game runs
// silently: Play returns 0. The mixer is process-wide, so keep one device at a time.
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio_mix.h"

namespace pf::sdl {

// Reads a sound file into the mix's format (stereo float at `rate`); needs no open device.
// Null, with a warning, when it cannot be read.
std::shared_ptr<const SoundData> LoadSound(const AudioClip& clip, int rate);

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  bool IsPlaying(VoiceId v) const override;
  void Configure(const MixSettings& settings) override;
  void SetRules(const std::string& clipPath, const SoundRules& rules) override;

  bool open() const { return mix_ != nullptr; }

 private:
  static void SDLCALL PostMix(void* self, Uint8* stream, int len);

  std::unique_ptr<MixerDevice> mix_;
  std::vector<float> scratch_;
};

}  // namespace pf::sdl
