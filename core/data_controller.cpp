#include "core/data_controller.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace clockout {
namespace {
constexpr int kDefaultGold = 5000;
constexpr int kDefaultDia = 300;
}  // namespace

DataController::DataController() {
  if (pf::Engine::HasCurrent()) key = pf::Engine::Get().app().productName;
}

DataController* DataController::Instance() {
  if (instance_) return instance_;
  if (!pf::Engine::HasCurrent() || !pf::Engine::Get().hasScene()) return nullptr;
  pf::Scene& scene = pf::Engine::Get().scene();
  if (auto* found = scene.FindObjectOfType<DataController>(true)) {
    instance_ = found;
    return instance_;
  }
  instance_ = scene.CreateObject("DataCountroller")->AddComponent<DataController>();
  return instance_;
}

void DataController::Awake() {
  key = pf::Engine::Get().app().productName;
  if (!instance_) instance_ = this;
}

void DataController::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

pf::BigNumber DataController::gold() const {
  const auto& store = pf::Engine::Get().store();
  const std::string k = GoldKey();
  if (!store.HasKey(k)) return pf::BigNumber(kDefaultGold);
  const std::string text = store.GetString(k, "");
  if (auto v = pf::BigNumber::Parse(text)) return *v;
  // Left in the store as it is: the next real change of gold replaces it.
  if (text != reportedBadGold_) {
    reportedBadGold_ = text;
    pf::log::Warn("wallet: stored gold under '{}' is not a decimal number ('{}'); reading {} until gold is set",
                  k, text.substr(0, 64), kDefaultGold);
  }
  return pf::BigNumber(kDefaultGold);
}

void DataController::gold(const pf::BigNumber& value) {
  pf::Engine::Get().store().SetString(GoldKey(), value.ToString());
  reportedBadGold_.clear();
}

int DataController::Dia() const { return pf::Engine::Get().store().GetInt(DiaKey(), kDefaultDia); }

void DataController::Dia(int value) { pf::Engine::Get().store().SetInt(DiaKey(), value); }

}  // namespace clockout
