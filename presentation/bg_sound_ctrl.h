#pragma once
// The one sound source: the music, the coin and hit one-shots, and the remembered mute.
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
  std::array<std::shared_ptr<const pf::AudioClip>, 3> HitSound{};
  pf::AudioSource* audioSource = nullptr;
  pf::GameObject* soundOnBtn = nullptr;
  pf::GameObject* soundOffBtn = nullptr;

  // "soundMuteCheck" + prefix, 1 = muted.
  int soundMuteCheck() const;
  void soundMuteCheck(int value);

  void CoinSound_On();
  void HitSound_On(int ran);
  void Sound_MuteOn();
  void Sound_MuteOff();
  void BGSound_Off();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::string key;
};

}  // namespace clockout
