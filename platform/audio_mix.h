#pragma once
// The game's own mix: voices summed in float, every level change ramped, per-sound levels and
// voice caps, identical starts pushed apart, and a look-ahead limiter on the sum so that no
// sample reaches full scale. Knows no device: the backend calls Render from its audio thread,
// tests call it directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

namespace pf {

// One sound in the mix's format: interleaved stereo float frames at the mix's rate.
struct SoundData {
  std::vector<float> samples;  // L R L R ...
  size_t frames() const { return samples.size() / 2; }
};

float DbToGain(float db);

// A brick-wall peak limiter: the output is the input delayed by the look-ahead, and its gain
// falls early enough that no sample passes the ceiling, then recovers over the release time.
class Limiter {
 public:
  Limiter(int rate, float ceilingDb, float lookaheadSeconds, float releaseSeconds);
  // In place, `frames` stereo frames.
  void Process(float* stereo, int frames);
  float ceiling() const { return ceiling_; }
  int delay() const { return look_ - 1; }
  int64_t limitedFrames() const { return limited_; }  // frames it turned down

 private:
  float ceiling_;
  int look_;        // frames of look-ahead (and of delay)
  float release_;   // per-frame recovery coefficient
  float env_ = 1.0f;
  int64_t limited_ = 0;
  std::vector<float> delay_;  // look_ stereo frames
  std::vector<float> need_;   // the gain each of the last look_ frames needs
  std::vector<float> envs_;   // the last look_ envelope values, averaged
  int at_ = 0;
  // Frames in a row that needed no turning down with the envelope at 1: from look_ on, every
  // slot of need_ and envs_ holds 1.
  int quiet_ = 0;
};

class Mixer {
 public:
  static constexpr int kVoices = kMixVoices;
  static constexpr int kBlock = 1024;  // frames mixed at a time

  Mixer(int rate, MixSettings settings = {}, uint32_t seed = 1);
  int rate() const { return rate_; }

  // From the game's thread.
  void Configure(const MixSettings& settings);
  void SetRules(const std::string& sound, const SoundRules& rules);
  // 0 when every voice is busy, or when the sound's start would come later than its rules allow.
  VoiceId Play(std::shared_ptr<const SoundData> data, const std::string& sound, bool loop, float volume);
  void Stop(VoiceId v);
  void SetVolume(VoiceId v, float volume);
  bool IsPlaying(VoiceId v) const;

  // From the audio thread: adds the voices into `stereo` and limits the sum.
  void Render(float* stereo, int frames);
  int64_t limitedFrames() const;
  int dropped() const;  // starts left out by their sound's rules

 private:
  struct Ramp {
    float now = 0, target = 0, step = 0;
    void To(float t, int rampFrames);
    float Next();
  };
  struct Voice {
    VoiceId id = 0;  // 0: free
    std::shared_ptr<const SoundData> data;
    int sound = -1;      // index into sounds_
    bool loop = false;
    bool started = false;
    bool stopping = false;  // fading out, then free
    int64_t startAt = 0;    // the frame it starts on
    size_t pos = 0;
    float volume = 1.0f;
    Ramp gain;
  };
  struct Sound {
    SoundRules rules;
    float gain = 1.0f;
    int64_t lastStart = INT64_MIN / 2;
  };
  int SoundIndex(const std::string& sound);
  Voice* Find(VoiceId v);
  const Voice* Find(VoiceId v) const;
  float Target(const Voice& v) const;
  void StartVoice(Voice& v);
  void RenderBlock(float* stereo, int frames);
  int rampFrames() const;
  uint32_t NextRandom();

  mutable std::mutex mu_;
  const int rate_;
  MixSettings settings_;
  Limiter limiter_;
  Voice voices_[kVoices];
  std::vector<Sound> sounds_;
  std::unordered_map<std::string, int> soundIndex_;
  int64_t rendered_ = 0;
  int serial_ = 0;
  int dropped_ = 0;
  uint32_t random_;
};

// An audio device that plays through a Mixer; the backend supplies the loader and pulls the
// mix. `load` returns null for a file that cannot be read (logged once per file).
class MixerDevice final : public AudioDevice {
 public:
  using Loader = std::function<std::shared_ptr<const SoundData>(const AudioClip& clip, int rate)>;
  MixerDevice(Loader load, int rate, MixSettings settings = {});

  VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(VoiceId v) override { mixer_.Stop(v); }
  void SetVolume(VoiceId v, float volume) override { mixer_.SetVolume(v, volume); }
  bool IsPlaying(VoiceId v) const override { return mixer_.IsPlaying(v); }
  void Configure(const MixSettings& settings) override { mixer_.Configure(settings); }
  void SetRules(const std::string& clipPath, const SoundRules& rules) override { mixer_.SetRules(clipPath, rules); }

  Mixer& mixer() { return mixer_; }

 private:
  Loader load_;
  Mixer mixer_;
  std::unordered_map<std::string, std::shared_ptr<const SoundData>> sounds_;
};

}  // namespace pf
