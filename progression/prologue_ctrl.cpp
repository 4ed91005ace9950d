#include "progression/prologue_ctrl.h"

#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/enemy_list_ctrl.h"
#include "platform/engine.h"
#include "tables/weapon_table_load.h"

namespace clockout {

void PrologueCtrl::Awake() { key = pf::Engine::Get().app().productName; }

void PrologueCtrl::Start() {
  if (prologueClear() == 0) PrologueStart();
}

int PrologueCtrl::prologueClear() const { return pf::Engine::Get().store().GetInt("prologueClear_" + key, 0); }
void PrologueCtrl::prologueClear(int v) { pf::Engine::Get().store().SetInt("prologueClear_" + key, v); }

void PrologueCtrl::PrologueStart() {
  for (pf::GameObject* p : Prologue) p->SetActive(false);
  count = 0;
  if (!Prologue.empty()) Prologue[0]->SetActive(true);
  if (ProloguePanel) ProloguePanel->SetActive(true);
}

void PrologueCtrl::OnClickBtn_Next() {
  count += 1;
  if (count < static_cast<int>(Prologue.size())) {
    Prologue[count]->SetActive(true);  // the earlier pages stay underneath
    return;
  }
  const bool firstReading = prologueClear() == 0;
  if (weaponTableLoad) {
    // Once the start-up has passed its enemy step (skipped while this showed), the end of any
    // reading starts them; before it, that step will. The shared flag makes it happen once.
    if (firstReading || weaponTableLoad->startupDone()) weaponTableLoad->StartEnemiesOnce();
  } else if (firstReading && EnemyListCtrl::instance) {
    int level = 1;
    if (auto* edc = EnemyDataController::instance; edc && edc->enemyButton) level = edc->enemyButton->level;
    EnemyListCtrl::instance->OnClickCreate(level - 1);
  }
  prologueClear(1);
  if (ProloguePanel) ProloguePanel->SetActive(false);
}

}  // namespace clockout
