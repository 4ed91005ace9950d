#pragma once
// Developer tester: counts a 64-bit amount up or down by a hundred million and shows it in Korean
// four-digit units (만, 억, 조, 경). Built only in developer mode.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/big_number.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class BigIntegerCtrl_kr : public pf::Component {
 public:
  static constexpr int64_t kStep = 100'000'000;
  static constexpr const char* kSaveKey = "SAVE_GET_MONEY";  // shared with TEST_01, no save prefix

  int64_t BigData = 0;
  pf::Text* MyText = nullptr;

  // "0원", "9999원", "1만 1원", "1억  " (blanks stand for empty groups); "" from 10^20 up.
  static std::string ToStringKR(const pf::BigNumber& n);
  // The compact form for the game's counters, from a decimal text: the two highest four-digit
  // groups with their units ("1만 5000", "12억 3400만", "7조"), below 10000 unchanged, units up to
  // 극 (10^48); "" from 10^52 up.
  static std::string ToUnitsKR(std::string_view digits);

  void BtnPlus();
  void BtnMinus();
  void SaveMoney();
  // A stored text that is empty or not a 64-bit integer keeps BigData as it is (and is logged).
  void LoadMoney();

  void Start() override;
  void Update() override;  // holding S counts up every frame

 private:
  void Add(int64_t delta);
  void Show();
};

}  // namespace clockout
