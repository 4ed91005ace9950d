/*
 * A coroutine begun in Start calls Refresh over and over, and Refresh pulls the current numbers
 * from the wallet and the quest manager into whichever labels are set. Nothing pushes values in,
 * so a change to the store shows at the next pass, not at once.
 */
#include "core/ui_manager.h"

#include <fmt/format.h>

#include <string>

#include "core/big_integer_ctrl_global.h"
#include "core/data_controller.h"
#include "platform/engine.h"
#include "progression/quest_manager.h"

namespace clockout {

void UIManager::Start() { StartCoroutine(HudLoop()); }

pf::Routine UIManager::HudLoop() {
  for (;;) {
    co_await pf::WaitSeconds{kRefreshSeconds};
    Refresh();
  }
}

void UIManager::Refresh() {
  // Everything shown here is stored: while the store is unchanged, so are the labels.
  if (!shown_.Changed(pf::Engine::Get().store())) return;
  if (DataController* wallet = DataController::Instance()) {
    const std::string gold = wallet->goldText();
    if (goldDisplayer)
      goldDisplayer->text = BigIntegerCtrl_global::bigInteger ? BigIntegerCtrl_global::bigInteger->ChangeMoney(gold) : gold;
    // shownDia_ starts at -1, so a first balance of 0 still differs and gets written.
    if (const int dia = wallet->Dia(); DiaDisplayer && dia != shownDia_) {
      shownDia_ = dia;
      DiaDisplayer->text = std::to_string(dia);
    }
  }
  // The text is copied from the gem label, so this has to follow the gem step above.
  if (dicediaText && DiaDisplayer && dicediaText->text != DiaDisplayer->text) dicediaText->text = DiaDisplayer->text;
  if (TotalbuildText) {
    const int built = QuestManager::instance ? QuestManager::instance->currentBuild() : 0;
    if (built != shownBuilt_) {
      shownBuilt_ = built;
      TotalbuildText->text = fmt::format("Total: {}/{}", built, kBuildingCount);
    }
  }
}

}  // namespace clockout
