#pragma once
// A button's click: on the press of the pointer (not the release) the button's own clip plays
// once through the sound controller's source, unless that source is muted. A scene without an
// object named "BGSoundCtrl" leaves the button silent.
#include <memory>

#include "platform/audio.h"
#include "platform/object.h"

namespace clockout {

class KeyButtonListener : public pf::Component {
 public:
  std::shared_ptr<const pf::AudioClip> aclip;  // this button's click sound

  void Awake() override;  // hooks the press of the button on this object
  void Start() override;  // finds the sound controller
  // The pointer went down on this object.
  void OnPointerDown();

 private:
  void FindController();

  bool looked_ = false;
  pf::AudioSource* audioSource = nullptr;
  pf::GameObject* go = nullptr;
};

// Gives every button of the scene, shown or hidden, a click listener playing `clip`. Buttons that
// already have one keep theirs. Returns how many were added.
int AddClickToEveryButton(pf::Scene& scene, std::shared_ptr<const pf::AudioClip> clip);

}  // namespace clockout
