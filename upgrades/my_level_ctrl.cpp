#include "upgrades/my_level_ctrl.h"

#include <charconv>

#include "platform/engine.h"
#include "platform/log.h"

namespace clockout {
namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }

pf::BigNumber ReadBig(const std::string& key, const std::string& def) {
  std::string text = Store().GetString(key, def);
  if (auto v = pf::BigNumber::Parse(text)) return *v;
  pf::log::Warn("'{}' holds '{}', not a decimal number; using {}", key, text, def);
  return pf::BigNumber::Parse(def).value_or(pf::BigNumber(0));
}
}  // namespace

void MyLevelCtrl::Awake() { instance = this; }

void MyLevelCtrl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MyLevelCtrl::Start() {
  Load();
  UpdateUI();
}

void MyLevelCtrl::Load() {
  const std::string k = myname + pf::Engine::Get().app().productName;
  level = Store().GetInt(k + "_level", 1);
  max = ReadBig(k + "_max", std::to_string(startMax));
  current = ReadBig(k + "_current", "0");
  addcurrent = ReadBig(k + "_addcurrent", std::to_string(startaddcurrent));
}

void MyLevelCtrl::Save() {
  const std::string k = myname + pf::Engine::Get().app().productName;
  Store().SetInt(k + "_level", level);
  Store().SetString(k + "_max", max.ToString());
  Store().SetString(k + "_current", current.ToString());
  Store().SetString(k + "_addcurrent", addcurrent.ToString());
}

void MyLevelCtrl::PurchaseExp() {
  // At most one level per kill; experience beyond the need is dropped.
  if (current >= max) {
    level += 1;
    UpdateUpgrade();
    Save();
    if (LevelUpText) LevelUpText->text = "Level " + std::to_string(level);
    UpdateUI();
    return;
  }
  current = current + addcurrent;
  if (current >= max) {
    PurchaseExp();
    return;
  }
  Save();
  UpdateUI();
}

void MyLevelCtrl::UpdateUpgrade() {
  current = pf::BigNumber(0);
  max = max + max / pf::BigNumber(3);
}

void MyLevelCtrl::addcurentUpgrade() { addcurrent = addcurrent + addcurrent / pf::BigNumber(4); }

void MyLevelCtrl::UpdateUI() {
  if (expText) expText->text = current.ToString() + "/" + max.ToString();
  if (levelText) levelText->text = std::to_string(level);
  Bigvalue = max > pf::BigNumber(0) ? current * pf::BigNumber(100) / max : pf::BigNumber(0);
  Bigvaluestring = Bigvalue.ToString();
  if (!slider) return;
  slider->minValue = 0;
  slider->maxValue = 100;
  long long pct = 0;
  auto res = std::from_chars(Bigvaluestring.data(), Bigvaluestring.data() + Bigvaluestring.size(), pct);
  if (res.ec != std::errc()) pct = 100;
  slider->SetValueWithoutNotify(static_cast<float>(pct < 0 ? 0 : pct > 100 ? 100 : pct));
}

}  // namespace clockout
