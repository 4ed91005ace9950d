#pragma once
// Voices on SDL_mixer channels. Without an audio device the game runs silently: Play returns 0.
// The mixer is process-wide, so keep one device at a time.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>

#include "platform/audio.h"

namespace pf::sdl {

class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kChannels = 32;

  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  bool IsPlaying(VoiceId v) const override;

  bool open() const { return open_; }

 private:
  // The channel `v` still owns, or -1 once the channel went to a newer voice.
  int ChannelOf(VoiceId v) const;
  Mix_Chunk* Chunk(const AudioClip& clip);

  bool open_ = false;
  bool fullLogged_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed to load, logged once
  VoiceId owner_[kChannels] = {};
  int serial_ = 0;
};

}  // namespace pf::sdl
