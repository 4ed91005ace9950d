#pragma once
// Developer tester of the short text form: shows the amount stored under "SAVE_GET_MONEY" as
// ChangeMoney writes it. Built only in developer mode.
#include <string>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class TEST_01 : public pf::Component {
 public:
  std::string BigDatastr;                // the amount as decimal text, as stored
  pf::Text* MyText = nullptr;
  pf::InputField* inputTarget = nullptr;  // wired in the scene; the tester does not read it

  // Counting is the Korean-units tester's job; these two take the press and do nothing.
  void BtnPlus() {}
  void BtnMinus() {}
  void SaveMoney();
  void LoadMoney();

  // The text MyText shows for `amount`: the short form, "0" for the empty text.
  static std::string ShortForm(const std::string& amount);

  void Start() override;

 private:
  void Show();
};

}  // namespace clockout
