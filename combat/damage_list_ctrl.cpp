/*
 * Shows damage numbers on a pool of labels built once in Start. DamageText_On takes the first
 * hidden label, colours it, places it and fills in the text; the label later hides itself, which
 * is all it takes to be free again.
 */
#include "combat/damage_list_ctrl.h"

#include "combat/damage_text.h"
#include "platform/engine.h"

namespace clockout {
namespace {
constexpr float kJitter = 0.2f;
}

void DamageListCtrl::Start() {
  objectList.clear();
  numbers_.clear();
  if (!damageTextTemplate) return;
  for (int i = 0; i < kPoolSize; ++i) {
    pf::GameObject* o = scene().Instantiate(damageTextTemplate, root);
    o->transform.localScale = {1, 1, 1};
    o->SetActive(false);
    objectList.push_back(o);
    // Pushed in step with objectList, null included, so one index finds both the object and its
    // DamageText.
    numbers_.push_back(o->GetComponent<DamageText>());
  }
}

size_t DamageListCtrl::FreeSlot() const {
  size_t i = 0;
  while (i < objectList.size() && objectList[i]->activeSelf()) ++i;
  return i;
}

pf::GameObject* DamageListCtrl::GetPoolObj_A() const {
  const size_t i = FreeSlot();
  return i < objectList.size() ? objectList[i] : nullptr;
}

void DamageListCtrl::DamageText_On(pf::GameObject* pos, const std::string& damage, const std::string& type) {
  const size_t i = FreeSlot();
  if (i == objectList.size()) return;  // all showing: the hit still counted
  pf::GameObject* o = objectList[i];
  DamageText* dt = numbers_[i];
  // The colour is set before SetActive because DamageText::OnEnable copies it, alpha included, as
  // the start of the fade.
  if (dt && dt->numberText)
    dt->numberText->color = type.find("normal") != std::string::npos ? dt->ColorList[0] : dt->ColorList[1];
  o->SetActive(true);
  pf::Vec3 p = pos ? pos->transform.position() : transform().position();
  p.x += pf::Engine::Get().random().Range(-kJitter, kJitter);
  o->transform.SetPosition(p);
  if (dt && dt->numberText) dt->numberText->text = damage;
}

}  // namespace clockout
