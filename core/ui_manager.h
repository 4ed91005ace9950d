#pragma once
// The HUD: ten times a second the gold, the gems and the building total go into their labels.
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace clockout {

class UIManager : public pf::Component {
 public:
  static constexpr float kRefreshSeconds = 0.1f;
  static constexpr int kBuildingCount = 36;

  pf::Text* goldDisplayer = nullptr;
  pf::Text* DiaDisplayer = nullptr;
  pf::Text* dicediaText = nullptr;
  pf::Text* TotalbuildText = nullptr;

  void Start() override;
  void Refresh();

 private:
  pf::Routine HudLoop();
  pf::StoreWatch shown_;
  // What the gem and building labels show (the gold changes with nearly every store change; these seldom).
  int shownDia_ = -1, shownBuilt_ = -1;
};

}  // namespace clockout
