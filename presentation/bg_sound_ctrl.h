#pragma once
// The one sound source: the music, the coin and hit one-shots, and the remembered mute. Mute is
// one flag on that source, so music, coins, hits and button clicks go silent together.
#include <array>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/object.h"

namespace clockout {

class BGSoundCtrl : public pf::Component {
 public:
  static inline BGSoundCtrl* instance = nullptr;

  std::shared_ptr<const pf::AudioClip> clip_A;  // the music
  std::shared_ptr<const pf::AudioClip> CoinSound;
  std::array<std::shared_ptr<const pf::AudioClip>, 3> HitSound{};  // by attack animation 0-2
  // The source on this object once the music runs; stays null after a muted start until unmuted.
  pf::AudioSource* audioSource = nullptr;
  pf::GameObject* soundOnBtn = nullptr;   // shown while sound is on; a tap mutes
  pf::GameObject* soundOffBtn = nullptr;  // shown while muted; a tap unmutes

  // "soundMuteCheck" + prefix, 1 = muted.
  int soundMuteCheck() const;
  void soundMuteCheck(int value);

  // The scene's loudness; the player's music and effect volumes (slider positions 0 to 1,
  // remembered as "musicVolume" and "effectVolume" + prefix) scale it, in even steps of decibels
  // up from `faderFloorDb` (0 is silence). Mute silences both whatever they are.
  float baseVolume = 1.0f;
  float faderFloorDb = -40.0f;
  float musicVolume() const { return music_; }
  float effectVolume() const { return effect_; }
  void SetMusicVolume(float v);
  void SetEffectVolume(float v);

  void CoinSound_On();
  void HitSound_On(int ran);
  // Any other one-shot of the scene (the level-up fanfare, the boss alarm), unless muted.
  void EffectSound_On(const std::shared_ptr<const pf::AudioClip>& clip);
  void Sound_MuteOn();
  // Unmutes and starts the music again from its beginning.
  void Sound_MuteOff();
  void BGSound_Off();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // In the background the game is silent; nothing is remembered.
  void OnApplicationPause(bool paused) override;

 private:
  // The first-frame steps, run again by Sound_MuteOff.
  void SoundStart();
  void ShowButtons(bool soundOn);
  void ApplyVolumes();
  float music_ = 1.0f;
  float effect_ = 1.0f;

  std::string key;
};

// Plays its clip through the sound controller each time its object shows (a panel, a bar).
class SoundOnShow : public pf::Component {
 public:
  std::shared_ptr<const pf::AudioClip> clip;
  void OnEnable() override;
};

}  // namespace clockout
