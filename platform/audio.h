#pragma once
// Audio sources on objects, played through the backend's device. Mute is by volume, so a muted
// loop keeps its place. Every level change is ramped by the device, never a step.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/resources.h"

namespace pf {

using VoiceId = int;
constexpr int kMixVoices = 32;  // voices sounding at once, music included

// The whole mix: how fast levels move and how the sum is held under full scale.
struct MixSettings {
  float rampSeconds = 0.006f;  // every volume change, mute, pause, stop and loop start
  float ceilingDb = -1.0f;     // the limiter keeps every sample under this
  float lookaheadSeconds = 0.002f;
  float releaseSeconds = 0.15f;
  bool operator==(const MixSettings&) const = default;
};

// How the mix takes one sound.
struct SoundRules {
  float gainDb = 0;        // its level in the mix
  int maxVoices = 0;       // 0: no cap (kMixVoices in all); past it the oldest voice of the sound fades out
  float minSpacing = 0;    // seconds between two starts of the sound; a sooner one waits
  float startJitter = 0;   // up to this many seconds more, at random: no two start in phase
  float maxDelay = 0.25f;  // a start that would wait longer is dropped
};

// A fader position (0 to 1) as a gain: even steps in decibels from `floorDb` up to 0 dB, and
// silence at 0.
float FaderGain(float position, float floorDb);

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a voice; 0 when it could not be played (no device is not an error).
  virtual VoiceId Play(const AudioClip& clip, bool loop, float volume) = 0;
  // Fades the voice out over the ramp time and ends it.
  virtual void Stop(VoiceId v) = 0;
  virtual void SetVolume(VoiceId v, float volume) = 0;
  virtual bool IsPlaying(VoiceId v) const = 0;
  virtual void Configure(const MixSettings&) {}
  // Rules for every voice of the clip at `clipPath` from now on.
  virtual void SetRules(const std::string& /*clipPath*/, const SoundRules&) {}
};

// Keeps voice state without sound: for tests and headless runs.
class NullAudioDevice final : public AudioDevice {
 public:
  VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(VoiceId v) override;
  void SetVolume(VoiceId, float) override {}
  bool IsPlaying(VoiceId v) const override;
  int playCount() const { return plays_; }
  int plays(const std::string& clipPath) const;

 private:
  int next_ = 1;
  int plays_ = 0;
  std::unordered_map<std::string, int> byClip_;
  VoiceId loopVoice_[64] = {};
  int loopSlots_ = 0;  // the slots past this one have never held a loop: no look goes there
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
  // Muting silences the loop and every one-shot of this source at once; the loop keeps its place.
  void SetMute(bool m);
  // As mute, while the application is in the background; not remembered.
  void SetPaused(bool p);
  void Play();
  void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;
  int oneShots() const { return oneShots_; }  // how many one-shots were asked for

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool silent() const { return mute_ || paused_; }
  void SilenceOneShots();
  bool mute_ = false;
  bool paused_ = false;
  VoiceId voice_ = 0;
  std::vector<VoiceId> sounding_;  // one-shots that may still sound
  int oneShots_ = 0;
};

}  // namespace pf
