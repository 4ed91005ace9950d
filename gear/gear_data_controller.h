#pragma once
// The gear screen's panels, tabs and the selected item's bonus bars, and the stored state of
// gear items and gacha levels.
#include <array>
#include <string>

#include "gear/gear_types.h"
#include "platform/object.h"
#include "platform/render.h"
#include "presentation/parents_text_ctrl.h"

namespace clockout {

class GearInfo;
class WPinfo;
class SHinfo;
class PickLevelCtrl;

class GearDataController : public pf::Component {
 public:
  static inline GearDataController* instance = nullptr;

  pf::GameObject* GearPanel = nullptr;
  ParentsTextCtrl* Holdbar = nullptr;
  ParentsTextCtrl* Equipbar = nullptr;
  ParentsTextCtrl* AtkPerbar = nullptr;
  ParentsTextCtrl* GoldPerbar = nullptr;
  pf::GameObject* PickPanel = nullptr;
  pf::GameObject* TapBtn_WP = nullptr;
  pf::GameObject* TapBtn_SH = nullptr;
  pf::GameObject* ScrollView_WP = nullptr;
  pf::GameObject* ScrollView_SH = nullptr;
  pf::GameObject* ScrollRoot = nullptr;
  pf::GameObject* ScrollFake = nullptr;
  std::array<pf::Color, 2> ColorList{};

  void Selectbar_true(int num);  // of the current kind
  void Selectbar_true(int num, PickType kind);
  void OnClickTapButton_WP();
  void OnClickTapButton_SH();
  void OnClickGearPanel_On();
  void OnClickGearPanel_Close();
  void OnClickPickPanel_On();
  void OnClickPickPanel_Close();

  void LoadWPCollButton(GearInfo* item) { LoadItem(item); }
  void SaveWPCollButton(GearInfo* item) { SaveItem(item); }
  void LoadSHCollButton(GearInfo* item) { LoadItem(item); }
  void SaveSHCollButton(GearInfo* item) { SaveItem(item); }
  // Either kind: the keys are the item's save name + prefix + "_level", "_count", ...
  void LoadItem(GearInfo* item);
  void SaveItem(GearInfo* item);
  void LoadPickLevel(PickLevelCtrl* p);
  void SavePickLevel(PickLevelCtrl* p);

  void Awake() override;
  void OnDestroy() override;

 private:
  void TapReset();
  void BringToFront(pf::GameObject* list);
  std::string key;
};

}  // namespace clockout
