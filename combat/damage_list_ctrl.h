#pragma once
// The pool of floating damage numbers.
#include <string>
#include <vector>

#include "platform/object.h"

namespace clockout {

class DamageText;

class DamageListCtrl : public pf::Component {
 public:
  static constexpr int kPoolSize = 20;

  pf::GameObject* root = nullptr;
  pf::Prefab damageTextTemplate;  // a world text label with a DamageText
  std::vector<pf::GameObject*> objectList;

  // pos: the enemy's damage point; damage: already in short form; type: "normal", "critical_1", "critical_2".
  void DamageText_On(pf::GameObject* pos, const std::string& damage, const std::string& type);
  pf::GameObject* GetPoolObj_A() const;

  void Start() override;

 private:
  // The first hidden number's place in objectList; objectList.size() when all show.
  size_t FreeSlot() const;
  std::vector<DamageText*> numbers_;  // each pooled object's DamageText, made with objectList
};

}  // namespace clockout
