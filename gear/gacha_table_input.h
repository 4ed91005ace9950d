#pragma once
// The odds panel: the chance of every grade at any gacha level, opened on the current level.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class GachaTableLoad;
class PickLevelCtrl;

class GachaTableInput : public pf::Component {
 public:
  std::vector<pf::Text*> classText;  // one per grade row, D to SSS
  pf::Text* pickLvText = nullptr;    // "Level n"
  pf::GameObject* PickLvPanel = nullptr;
  GachaTableLoad* gachTableLoad = nullptr;
  PickLevelCtrl* PickLevelCtrl_WP = nullptr;
  PickLevelCtrl* PickLevelCtrl_SH = nullptr;

  void PickLvPanel_Open(const std::string& type);
  void RwayButton();
  void LwayButton();
  void PickLvPanel_Close();
  void GachaTable_ClassLoad(int level);
  int shownLevel() const { return level; }

 private:
  void Show();
  int level = 1;
};

}  // namespace clockout
