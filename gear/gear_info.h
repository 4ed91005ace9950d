#pragma once
// One weapon or shield entry of the gear lists: copies held, level, hold and equip bonuses.
// WPinfo and SHinfo are twins; what they share lives here and the kind decides where they save.
#include <array>
#include <string>

#include "gear/gear_types.h"
#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class GearInfo : public pf::Component {
 public:
  bool isPurchased = false;
  pf::Image* bgimage = nullptr;
  pf::Image* image = nullptr;
  std::string SaveName;
  int num = 0;
  int level = 1;
  pf::Text* levelText = nullptr;
  pf::Text* countText = nullptr;
  int count = 0;
  int maxcount = 1;
  pf::Slider* slider = nullptr;
  int startholdatk = 0;
  int startequipatk = 0;
  pf::BigNumber holdAtk;
  pf::BigNumber equipAtk;
  std::string holdAtkstr;
  std::string equipAtkstr;
  pf::GameObject* select = nullptr;
  pf::GameObject* redmark = nullptr;
  std::array<pf::Color, 2> OnColor{};
  std::array<pf::Color, 7> TypeColor{};

  virtual PickType kind() const = 0;
  virtual int grade() const = 0;
  virtual void SetGrade(int g) = 0;

  void sliderInput();
  // One level up: copies used, both bonuses +3, an upgrade card, saved. The caller checks copies.
  void LevelUpgrade();
  void OnClickBtn_Select();
  // The background and picture colours for the grade and ownership.
  void RefreshColours();

  void Awake() override;
  void OnEnable() override;

 private:
  // The labels show these; a label is rewritten only when its figure changed.
  int shownLevel_ = -1, shownCount_ = -1, shownMax_ = -1;
};

class WPinfo : public GearInfo {
 public:
  WPType wpType = WPType::WP_D;
  PickType kind() const override { return PickType::pick_wp; }
  int grade() const override { return static_cast<int>(wpType); }
  void SetGrade(int g) override { wpType = static_cast<WPType>(g); }
};

class SHinfo : public GearInfo {
 public:
  SHType shType = SHType::SH_D;
  PickType kind() const override { return PickType::pick_sh; }
  int grade() const override { return static_cast<int>(shType); }
  void SetGrade(int g) override { shType = static_cast<SHType>(g); }
};

}  // namespace clockout
