/*
 * Carries the stored amount as text into BigDatastr and on to the label; SaveMoney writes that
 * text back under the same key.
 */
#include "core/test_01.h"

#include "core/big_integer_ctrl_global.h"
#include "core/big_integer_ctrl_kr.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace clockout {

std::string TEST_01::ShortForm(const std::string& amount) {
  // Nothing stored is no money, not a blank label.
  const std::string digits = amount.empty() ? "0" : amount;
  auto* f = BigIntegerCtrl_global::bigInteger;
  // While bigInteger is null the digits are shown unshortened.
  return f ? f->ChangeMoney(digits) : digits;
}

void TEST_01::Start() { LoadMoney(); }

void TEST_01::LoadMoney() {
  BigDatastr = pf::Engine::Get().store().GetString(BigIntegerCtrl_kr::kSaveKey, "");
  Show();
  pf::log::Info("Load");
}

void TEST_01::SaveMoney() {
  pf::Engine::Get().store().SetString(BigIntegerCtrl_kr::kSaveKey, BigDatastr);
  pf::log::Info("Save");
}

void TEST_01::Show() {
  // The label gets the short form, while BigDatastr keeps the full text for saving.
  if (MyText) MyText->text = ShortForm(BigDatastr);
}

}  // namespace clockout
