#include "presentation/key_button_listener.h"

#include "platform/scene.h"
#include "platform/widgets.h"

namespace clockout {

void KeyButtonListener::Awake() {
  auto* button = gameObject->GetComponent<pf::Button>();
  if (!button) return;  // nothing here takes presses
  // Every press, interactable or not: a disabled button still answers with the click.
  button->onAnyPress.push_back([this] {
    if (isActiveAndEnabled()) OnPointerDown();
  });
}

void KeyButtonListener::Start() { FindController(); }

void KeyButtonListener::FindController() {
  looked_ = true;
  go = scene().Find("BGSoundCtrl");
  audioSource = go ? go->GetComponent<pf::AudioSource>() : nullptr;
}

void KeyButtonListener::OnPointerDown() {
  // The engine hands out input before the frame's Start calls: a button pressed on the frame it
  // appears has not looked yet.
  if (!looked_) FindController();
  if (audioSource && !audioSource->mute() && aclip) audioSource->PlayOneShot(aclip);
}

int AddClickToEveryButton(pf::Scene& scene, std::shared_ptr<const pf::AudioClip> clip) {
  int added = 0;
  for (pf::GameObject* o : scene.Objects()) {
    if (!o->GetComponent<pf::Button>() || o->GetComponent<KeyButtonListener>()) continue;
    o->AddComponent<KeyButtonListener>()->aclip = clip;
    ++added;
  }
  return added;
}

}  // namespace clockout
