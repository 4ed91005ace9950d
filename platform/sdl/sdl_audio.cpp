#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/log.h"

namespace pf::sdl {

namespace {
// Without a sound card, ALSA prints a page of errors to stderr when it is probed and sndio and OSS
// one line each; only the sound servers (which fail quietly) are tried then.
bool HasSoundCard() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
    if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
  return std::filesystem::exists("/dev/dsp", ec);
}

// 16-bit stereo whatever the hardware takes (SDL converts); only the rate may differ.
bool OpenMixer() {
  if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0)
    return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// Interleaved audio of any SDL format into stereo float at `rate`.
std::shared_ptr<SoundData> Convert(const Uint8* data, Uint32 bytes, SDL_AudioFormat format, int channels, int freq,
                                   int rate) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), freq, AUDIO_F32SYS, 2, rate) < 0) return nullptr;
  std::vector<Uint8> buf(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(buf.data(), data, bytes);
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
  auto out = std::make_shared<SoundData>();
  const size_t floats = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(float) / 2 * 2;
  out->samples.resize(floats);
  std::memcpy(out->samples.data(), buf.data(), floats * sizeof(float));
  return out;
}

const char* FormatName(Uint16 f) {
  switch (f) {
    case AUDIO_S16LSB: return "16-bit little-endian";
    case AUDIO_S16MSB: return "16-bit big-endian";
    case AUDIO_F32LSB: return "32-bit float little-endian";
    case AUDIO_F32MSB: return "32-bit float big-endian";
    case AUDIO_S32LSB: return "32-bit little-endian";
    case AUDIO_U8: return "8-bit unsigned";
    default: return "another format";
  }
}

// True with the mixer open; *tried lists the drivers tried.
bool StartAudio(std::string* tried) {
  if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) {
    *tried = chosen;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer();
  }
  const bool card = HasSoundCard();
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string name = SDL_GetAudioDriver(i);
    // "disk" and "dummy" are never what a player wants; SDL itself does not pick them either.
    if (name == "disk" || name == "dummy") continue;
    if (!card && (name == "alsa" || name == "sndio" || name == "dsp")) continue;
    if (!tried->empty()) *tried += ", ";
    *tried += name;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer()) return true;
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  return false;
}
}  // namespace

std::shared_ptr<const SoundData> LoadSound(const AudioClip& clip, int rate) {
  const std::string& file = clip.file.native();
  SDL_AudioSpec wav;
  Uint16 device = 0;  // the mixer's sample format, for what its decoders read
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  std::shared_ptr<SoundData> out;
  if (SDL_LoadWAV(file.c_str(), &wav, &data, &bytes)) {
    out = Convert(data, bytes, wav.format, wav.channels, wav.freq, rate);
    SDL_FreeWAV(data);
  } else if (int freq = 0, channels = 0; Mix_QuerySpec(&freq, &device, &channels)) {
    // Other formats through the mixer's decoders, which give the device's format.
    if (Mix_Chunk* c = Mix_LoadWAV(file.c_str())) {
      out = Convert(c->abuf, c->alen, device, channels, freq, rate);
      Mix_FreeChunk(c);
    }
  }
  if (!out) log::Warn("sound \"{}\" could not be loaded from \"{}\": {}; it stays silent", clip.path, file, SDL_GetError());
  return out;
}

SdlAudioDevice::SdlAudioDevice() {
  std::string tried;
  if (!StartAudio(&tried)) {
    log::Info("no sound device (tried: {}); the game plays silent", tried.empty() ? "none" : tried);
    return;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  log::Info("sound on the {:?} driver: {} Hz, {}, {} channels", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "",
            freq, FormatName(format), channels);
  mix_ = std::make_unique<MixerDevice>(LoadSound, freq);
  scratch_.resize(2 * Mixer::kBlock);
  Mix_SetPostMix(PostMix, this);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!mix_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The mixer's own channels stay unused: the block is ours. The limiter keeps every sample under
// full scale, so the conversion to 16 bits never clips.
void SDLCALL SdlAudioDevice::PostMix(void* self, Uint8* stream, int len) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  auto* out = reinterpret_cast<Sint16*>(stream);
  int frames = len / static_cast<int>(2 * sizeof(Sint16));
  while (frames > 0) {
    const int n = std::min(frames, Mixer::kBlock);
    std::fill_n(d->scratch_.data(), 2 * n, 0.0f);
    d->mix_->mixer().Render(d->scratch_.data(), n);
    for (int i = 0; i < 2 * n; ++i)
      *out++ = static_cast<Sint16>(std::lround(std::clamp(d->scratch_[i], -1.0f, 1.0f) * 32767.0f));
    frames -= n;
  }
}

VoiceId SdlAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
  return mix_ ? mix_->Play(clip, loop, volume) : 0;
}
void SdlAudioDevice::Stop(VoiceId v) {
  if (mix_) mix_->Stop(v);
}
void SdlAudioDevice::SetVolume(VoiceId v, float volume) {
  if (mix_) mix_->SetVolume(v, volume);
}
bool SdlAudioDevice::IsPlaying(VoiceId v) const { return mix_ && mix_->IsPlaying(v); }
void SdlAudioDevice::Configure(const MixSettings& settings) {
  if (mix_) mix_->Configure(settings);
}
void SdlAudioDevice::SetRules(const std::string& clipPath, const SoundRules& rules) {
  if (mix_) mix_->SetRules(clipPath, rules);
}

}  // namespace pf::sdl
