#pragma once
// Audio sources on objects, played through the backend's device. Mute is by volume, so a muted
// loop keeps its place.
#include <memory>
#include <string>

#include "platform/object.h"
#include "platform/resources.h"

namespace pf {

using VoiceId = int;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a voice; 0 when it could not be played (no device is not an error).
  virtual VoiceId Play(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(VoiceId v) = 0;
  virtual void SetVolume(VoiceId v, float volume) = 0;
  virtual bool IsPlaying(VoiceId v) const = 0;
};

// Keeps voice state without sound: for tests and headless runs.
class NullAudioDevice final : public AudioDevice {
 public:
  VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(VoiceId v) override;
  void SetVolume(VoiceId, float) override {}
  bool IsPlaying(VoiceId v) const override;
  int playCount() const { return plays_; }

 private:
  int next_ = 1;
  int plays_ = 0;
  VoiceId loopVoice_[64] = {};
};

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1.0f;         // the looping clip's
  float oneShotVolume = 1.0f;  // the one-shots' (effects have a volume of their own)

  // Changes the volume of the clip playing now too.
  void SetVolume(float v);
  bool mute() const { return mute_; }
  void SetMute(bool m);
  void Play();
  void PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;
  int oneShots() const { return oneShots_; }  // how many one-shots were asked for

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool mute_ = false;
  VoiceId voice_ = 0;
  int oneShots_ = 0;
};

}  // namespace pf
