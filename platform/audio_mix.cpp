#include "platform/audio_mix.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/log.h"

namespace pf {

float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// ---- limiter ----------------------------------------------------------------------------

Limiter::Limiter(int rate, float ceilingDb, float lookaheadSeconds, float releaseSeconds)
    : ceiling_(std::min(DbToGain(ceilingDb), 1.0f)),
      look_(std::max(2, static_cast<int>(std::lround(lookaheadSeconds * rate)))),
      release_(1.0f - std::exp(-1.0f / std::max(1.0f, releaseSeconds * rate))),
      delay_(2 * static_cast<size_t>(look_), 0.0f),
      need_(look_, 1.0f),
      envs_(look_, 1.0f) {}

// The gain applied to a frame is the mean of look_ envelope values, each at most the gain that
// frame needs (the envelope follows the least need over the look-ahead at once): so the gain
// reaches it in time and glides there, without the step a clipper would make.
void Limiter::Process(float* s, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& l = s[2 * i];
    float& r = s[2 * i + 1];
    const float peak = std::max(std::abs(l), std::abs(r));
    const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    const int out = (at_ + 1) % look_;
    if (need == 1.0f && quiet_ >= look_) {
      // Nothing wanted turning down over the whole look-ahead and the envelope is back at 1: the
      // gain is exactly 1, as the full pass below would find at far more cost.
      const float dl = delay_[2 * out], dr = delay_[2 * out + 1];
      delay_[2 * at_] = l;
      delay_[2 * at_ + 1] = r;
      l = std::clamp(dl, -ceiling_, ceiling_);
      r = std::clamp(dr, -ceiling_, ceiling_);
      at_ = out;
      continue;
    }
    need_[at_] = need;
    const float least = *std::min_element(need_.begin(), need_.end());
    env_ = least < env_ ? least : env_ + (least - env_) * release_;
    // Back at 1 within a millionth: in floats the glide itself would stop a step short for good.
    if (env_ > 1.0f - 1e-6f) env_ = 1.0f;
    envs_[at_] = env_;
    float sum = 0;
    for (float e : envs_) sum += e;
    const float gain = sum / static_cast<float>(look_);
    if (gain < 1.0f) ++limited_;
    quiet_ = need == 1.0f && env_ == 1.0f ? quiet_ + 1 : 0;
    // The frame look_ - 1 back comes out; this one waits in its place.
    const float dl = delay_[2 * out], dr = delay_[2 * out + 1];
    delay_[2 * at_] = l;
    delay_[2 * at_ + 1] = r;
    l = std::clamp(dl * gain, -ceiling_, ceiling_);
    r = std::clamp(dr * gain, -ceiling_, ceiling_);
    at_ = out;
  }
}

// ---- mixer -------------------------------------------------------------------------------

void Mixer::Ramp::To(float t, int rampFrames) {
  target = t;
  step = std::abs(target - now) / static_cast<float>(std::max(1, rampFrames));
}

float Mixer::Ramp::Next() {
  if (now < target)
    now = std::min(target, now + step);
  else if (now > target)
    now = std::max(target, now - step);
  return now;
}

Mixer::Mixer(int rate, MixSettings settings, uint32_t seed)
    : rate_(rate),
      settings_(settings),
      limiter_(rate, settings.ceilingDb, settings.lookaheadSeconds, settings.releaseSeconds),
      random_(seed ? seed : 1) {}

void Mixer::Configure(const MixSettings& settings) {
  std::lock_guard lock(mu_);
  // Every scene load configures the same values: the limiter keeps its state across it.
  if (settings == settings_) return;
  settings_ = settings;
  limiter_ = Limiter(rate_, settings.ceilingDb, settings.lookaheadSeconds, settings.releaseSeconds);
}

void Mixer::SetRules(const std::string& sound, const SoundRules& rules) {
  std::lock_guard lock(mu_);
  Sound& s = sounds_[SoundIndex(sound)];
  s.rules = rules;
  s.gain = DbToGain(rules.gainDb);
}

int Mixer::SoundIndex(const std::string& sound) {
  auto [it, added] = soundIndex_.try_emplace(sound, static_cast<int>(sounds_.size()));
  if (added) sounds_.emplace_back();
  return it->second;
}

int Mixer::rampFrames() const { return std::max(1, static_cast<int>(std::lround(settings_.rampSeconds * rate_))); }

uint32_t Mixer::NextRandom() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return random_;
}

Mixer::Voice* Mixer::Find(VoiceId v) {
  if (v <= 0) return nullptr;
  Voice& voice = voices_[(v - 1) % kVoices];
  return voice.id == v ? &voice : nullptr;
}
const Mixer::Voice* Mixer::Find(VoiceId v) const { return const_cast<Mixer*>(this)->Find(v); }

float Mixer::Target(const Voice& v) const { return v.stopping ? 0.0f : v.volume * sounds_[v.sound].gain; }

VoiceId Mixer::Play(std::shared_ptr<const SoundData> data, const std::string& sound, bool loop, float volume) {
  if (!data || data->frames() == 0) return 0;
  std::lock_guard lock(mu_);
  int slot = -1;
  for (int i = 0; i < kVoices && slot < 0; ++i)
    if (voices_[i].id == 0) slot = i;
  if (slot < 0) return 0;  // a dropped one-shot is the lesser loss than a cut one
  const int index = SoundIndex(sound);
  Sound& s = sounds_[index];
  // Starts come on block edges: two asked for in one block would start on the same frame.
  int64_t at = rendered_;
  if (!loop) {
    at = std::max(at, s.lastStart + static_cast<int64_t>(s.rules.minSpacing * rate_));
    if (s.rules.startJitter > 0)
      at += 1 + static_cast<int64_t>((NextRandom() % 1000) / 1000.0 * s.rules.startJitter * rate_);
    if (at - rendered_ > static_cast<int64_t>(s.rules.maxDelay * rate_)) {
      ++dropped_;
      return 0;
    }
    s.lastStart = at;
  }
  serial_ = serial_ >= INT_MAX / kVoices - 1 ? 1 : serial_ + 1;
  Voice& v = voices_[slot];
  v = Voice{};
  v.id = serial_ * kVoices + slot + 1;
  v.data = std::move(data);
  v.sound = index;
  v.loop = loop;
  v.startAt = at;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  // A one-shot starts at its level (its own attack shapes it); a loop may start anywhere in its
  // wave, so it fades in.
  v.gain.now = loop ? 0.0f : Target(v);
  v.gain.To(Target(v), rampFrames());
  return v.id;
}

void Mixer::Stop(VoiceId id) {
  std::lock_guard lock(mu_);
  Voice* v = Find(id);
  if (!v) return;
  if (!v->started) {
    *v = Voice{};
    return;
  }
  v->stopping = true;
  v->gain.To(0.0f, rampFrames());
}

void Mixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(mu_);
  Voice* v = Find(id);
  if (!v || v->stopping) return;
  v->volume = std::clamp(volume, 0.0f, 1.0f);
  if (!v->started && !v->loop) v->gain.now = Target(*v);
  v->gain.To(Target(*v), rampFrames());
}

bool Mixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mu_);
  const Voice* v = Find(id);
  return v && !v->stopping;
}

int64_t Mixer::limitedFrames() const {
  std::lock_guard lock(mu_);
  return limiter_.limitedFrames();
}
int Mixer::dropped() const {
  std::lock_guard lock(mu_);
  return dropped_;
}

// Past its cap a sound gives way: the oldest of its voices fades out as the new one begins.
void Mixer::StartVoice(Voice& v) {
  v.started = true;
  const int cap = sounds_[v.sound].rules.maxVoices;
  if (cap <= 0) return;
  int count = 0;
  Voice* oldest = nullptr;
  for (Voice& o : voices_)
    if (o.id && o.started && !o.stopping && o.sound == v.sound) {
      ++count;
      if (&o != &v && (!oldest || o.startAt < oldest->startAt)) oldest = &o;
    }
  if (count > cap && oldest) {
    oldest->stopping = true;
    oldest->gain.To(0.0f, rampFrames());
  }
}

void Mixer::Render(float* out, int frames) {
  std::lock_guard lock(mu_);
  for (int done = 0; done < frames; done += kBlock) RenderBlock(out + 2 * done, std::min(kBlock, frames - done));
}

void Mixer::RenderBlock(float* out, int frames) {
  const int64_t begin = rendered_, end = rendered_ + frames;
  // Voices in the order they start, so a cap always takes the older ones.
  Voice* order[kVoices];
  int n = 0;
  for (Voice& v : voices_)
    if (v.id && v.startAt < end) order[n++] = &v;
  std::sort(order, order + n, [](const Voice* a, const Voice* b) { return a->startAt < b->startAt; });
  for (int k = 0; k < n; ++k) {
    Voice& v = *order[k];
    if (!v.started) StartVoice(v);
    const float* src = v.data->samples.data();
    const size_t length = v.data->frames();
    bool over = false;
    for (int64_t f = std::max(begin, v.startAt) - begin; f < frames && !over; ++f) {
      const float g = v.gain.Next();
      out[2 * f] += src[2 * v.pos] * g;
      out[2 * f + 1] += src[2 * v.pos + 1] * g;
      if (++v.pos == length) {
        v.pos = 0;
        over = !v.loop;
      }
      over = over || (v.stopping && v.gain.now == 0.0f);
    }
    if (over) v = Voice{};
  }
  limiter_.Process(out, frames);
  rendered_ = end;
}

// ---- device ------------------------------------------------------------------------------

MixerDevice::MixerDevice(Loader load, int rate, MixSettings settings) : load_(std::move(load)), mixer_(rate, settings) {}

VoiceId MixerDevice::Play(const AudioClip& clip, bool loop, float volume) {
  const std::string& key = clip.file.native();
  auto it = sounds_.find(key);
  if (it == sounds_.end()) it = sounds_.emplace(key, load_(clip, mixer_.rate())).first;
  if (!it->second) return 0;
  return mixer_.Play(it->second, clip.path, loop, volume);
}

}  // namespace pf
