#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log.h"

namespace pf::sdl {
namespace {
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

namespace {
// Without a sound card, ALSA prints a page of errors to stderr when it is probed and sndio and OSS
// one line each; only the sound servers (which fail quietly) are tried then.
bool HasSoundCard() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
    if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
  return std::filesystem::exists("/dev/dsp", ec);
}

bool OpenMixer() {
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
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

SdlAudioDevice::SdlAudioDevice() {
  std::string tried;
  if (!StartAudio(&tried)) {
    log::Info("no sound device (tried: {}); the game plays silent", tried.empty() ? "none" : tried);
    return;
  }
  log::Info("sound on the {:?} driver", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "");
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const AudioClip& clip) {
  const std::string& key = clip.file.native();
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(key.c_str());
  if (!c) log::Warn("sound \"{}\" could not be loaded from \"{}\": {}; it stays silent", clip.path, key, Mix_GetError());
  chunks_[key] = c;
  return c;
}

// A voice id names its channel and a serial, so a channel handed to a newer voice no longer
// answers for the old one.
int SdlAudioDevice::ChannelOf(VoiceId v) const {
  if (v <= 0) return -1;
  int ch = (v - 1) % kChannels;
  return owner_[ch] == v ? ch : -1;
}

VoiceId SdlAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
  if (!open_) return 0;
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return 0;
  int ch = Mix_GroupAvailable(-1);
  if (ch < 0) {
    // Taking a busy channel could cut the music; a dropped one-shot is the lesser loss.
    if (!fullLogged_) log::Warn("all {} sound channels are busy; dropping sounds until one frees", kChannels);
    fullLogged_ = true;
    return 0;
  }
  Mix_Volume(ch, MixVolume(volume));  // before it starts, so no sample plays at the old level
  ch = Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return 0;
  serial_ = serial_ >= INT_MAX / kChannels - 1 ? 1 : serial_ + 1;
  VoiceId v = serial_ * kChannels + ch + 1;
  owner_[ch] = v;
  return v;
}

void SdlAudioDevice::Stop(VoiceId v) {
  int ch = ChannelOf(v);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  owner_[ch] = 0;
}

void SdlAudioDevice::SetVolume(VoiceId v, float volume) {
  int ch = ChannelOf(v);
  if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool SdlAudioDevice::IsPlaying(VoiceId v) const {
  int ch = ChannelOf(v);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace pf::sdl
