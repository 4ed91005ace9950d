#include "combat/damage_text.h"

#include "platform/time.h"

namespace clockout {

void DamageText::OnEnable() {
  if (numberText) alpha = numberText->color;
  Invoke([this] { FalseTextObject(); }, falseTime);
}

// A hidden number must not be hidden again by the timer of its last showing.
void DamageText::OnDisable() { CancelInvoke(); }

void DamageText::Update() {
  float dt = pf::Time::deltaTime;
  transform().Translate({0, moveSpeed * dt, 0});
  alpha.a = alpha.a + (0.0f - alpha.a) * (dt * alphaSpeed);
  if (numberText) numberText->color = alpha;
}

void DamageText::FalseTextObject() { gameObject->SetActive(false); }

}  // namespace clockout
