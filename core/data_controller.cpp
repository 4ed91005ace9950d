#include "core/data_controller.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"
#include "upgrades/percent_button.h"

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

// Spending never goes below zero, so a negative amount is as foreign as a text that is no number;
// either reads as the start gold (logged once) and stays stored until the next change of gold.
pf::BigNumber DataController::gold() const {
  return pf::Engine::Get().store().GetBigNumber(GoldKey(), pf::BigNumber(kDefaultGold), pf::BigNumber(0));
}

void DataController::gold(const pf::BigNumber& value) { pf::Engine::Get().store().SetBigNumber(GoldKey(), value); }

std::string DataController::goldText() const {
  const auto& store = pf::Engine::Get().store();
  const std::string k = GoldKey();
  // Valid gold is stored as its own decimal text; reading that spares printing a huge number.
  if (store.GetBigNumber(k, pf::BigNumber(-1), pf::BigNumber(0)) >= pf::BigNumber(0)) {
    std::string text = store.GetString(k);
    if (text.size() == 1 || text[0] != '0') return text;
  }
  return gold().ToString();
}

int DataController::Dia() const { return pf::Engine::Get().store().GetInt(DiaKey(), kDefaultDia); }

void DataController::Dia(int value) { pf::Engine::Get().store().SetInt(DiaKey(), value); }

namespace {

// A stored big number of the player level, or `def` when it is absent, not a decimal number or
// below `least`. What is stored stays as it is until the next save replaces it.
pf::BigNumber ReadLevelNumber(const std::string& k, const pf::BigNumber& def, const pf::BigNumber& least) {
  const auto& store = pf::Engine::Get().store();
  if (!store.HasKey(k)) return def;
  const std::string text = store.GetString(k, def.ToString());
  auto v = pf::BigNumber::Parse(text);
  if (v && *v >= least) return *v;
  pf::log::Warn("player level: '{}' holds '{}', {}; reading {}", k, text.substr(0, 64),
                v ? "out of range" : "not a decimal number", def.ToString());
  return def;
}

}  // namespace

void DataController::LoadMyLevel(MyLevelCtrl* c) {
  const std::string k = c->myname + key;
  int level = pf::Engine::Get().store().GetInt(k + "_level", 1);
  if (level < 1) {
    pf::log::Warn("player level: '{}' holds {}, below the first level; reading 1", k + "_level", level);
    level = 1;
  }
  c->level = level;
  // A need of 0 would level up on every kill; experience is never negative.
  c->max = ReadLevelNumber(k + "_max", pf::BigNumber(c->startMax), pf::BigNumber(1));
  c->current = ReadLevelNumber(k + "_current", pf::BigNumber(0), pf::BigNumber(0));
  c->addcurrent = ReadLevelNumber(k + "_addcurrent", pf::BigNumber(c->startaddcurrent), pf::BigNumber(0));
}

void DataController::SaveMyLevel(MyLevelCtrl* c) {
  auto& store = pf::Engine::Get().store();
  const std::string k = c->myname + key;
  store.SetInt(k + "_level", c->level);
  store.SetString(k + "_max", c->max.ToString());
  store.SetString(k + "_current", c->current.ToString());
  store.SetString(k + "_addcurrent", c->addcurrent.ToString());
}

namespace {

int ReadButtonLevel(const std::string& k) {
  const int level = pf::Engine::Get().store().GetInt(k, 1);
  if (level >= 1) return level;
  pf::log::Warn("upgrade button: '{}' holds {}, below the first level; reading 1", k, level);
  return 1;
}

// A stored non-negative big number of an upgrade button, or `def` when absent or unreadable.
pf::BigNumber ReadButtonNumber(const std::string& k, const pf::BigNumber& def) {
  const auto& store = pf::Engine::Get().store();
  if (!store.HasKey(k)) return def;
  const std::string text = store.GetString(k, def.ToString());
  auto v = pf::BigNumber::Parse(text);
  if (v && *v >= pf::BigNumber(0)) return *v;
  pf::log::Warn("upgrade button: '{}' holds '{}', {}; reading {}", k, text.substr(0, 64),
                v ? "a negative number" : "not a decimal number", def.ToString());
  return def;
}

// The start price as the scene sets it (the builder refuses one that is not a decimal number).
pf::BigNumber StartCost(const std::string& text) { return pf::BigNumber::Parse(text).value_or(pf::BigNumber(0)); }

}  // namespace

void DataController::LoadAttackButton(AttackButton* b) {
  const std::string k = b->btnSaveName + key;
  b->level = ReadButtonLevel(k + "_level");
  b->currentValueBig = ReadButtonNumber(k + "_value", pf::BigNumber(b->startCurrentValue));
  b->currentCostBig = ReadButtonNumber(k + "_cost", StartCost(b->startCurrentCost));
}

void DataController::SaveAttackButton(AttackButton* b) {
  auto& store = pf::Engine::Get().store();
  const std::string k = b->btnSaveName + key;
  store.SetInt(k + "_level", b->level);
  store.SetString(k + "_value", b->currentValueBig.ToString());
  store.SetString(k + "_cost", b->currentCostBig.ToString());
}

void DataController::LoadPercentButton(PercentButton* b) {
  const std::string k = b->btnSaveName + key;
  b->level = ReadButtonLevel(k + "_level");
  float chance = pf::Engine::Get().store().GetFloat(k + "_value", 0.0f);
  if (!std::isfinite(chance) || chance < 0) {
    pf::log::Warn("upgrade button: '{}' holds {}, not a chance in percent; reading 0", k + "_value", chance);
    chance = 0;
  }
  b->currentValuefloat = chance;
  b->currentCostBig = ReadButtonNumber(k + "_cost", StartCost(b->startCurrentCost));
}

void DataController::SavePercentButton(PercentButton* b) {
  auto& store = pf::Engine::Get().store();
  const std::string k = b->btnSaveName + key;
  store.SetInt(k + "_level", b->level);
  store.SetFloat(k + "_value", b->currentValuefloat);
  store.SetString(k + "_cost", b->currentCostBig.ToString());
}

}  // namespace clockout
