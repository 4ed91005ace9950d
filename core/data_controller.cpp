#include "core/data_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"
#include "upgrades/percent_button.h"
#include "upgrades/upgrade_rules.h"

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
  static const pf::BigNumber kStart(kDefaultGold), kLeast(0);  // read at every look and every hit of a price
  return pf::Engine::Get().store().GetBigNumber(GoldKey(), kStart, kLeast);
}

void DataController::gold(const pf::BigNumber& value) { pf::Engine::Get().store().SetBigNumber(GoldKey(), value); }

std::string DataController::goldText() const {
  const auto& store = pf::Engine::Get().store();
  const pf::StoreKey& k = GoldKey();
  // Valid gold is stored as its own decimal text; reading that spares printing a huge number.
  if (store.GetBigNumber(k, pf::BigNumber(-1), pf::BigNumber(0)) >= pf::BigNumber(0)) {
    std::string text = store.GetString(k);
    if (text.size() == 1 || text[0] != '0') return text;
  }
  return gold().ToString();
}

int DataController::Dia() const {
  return pf::Engine::Get().store().GetInt(DiaKey(), kDefaultDia, 0, std::numeric_limits<int>::max());
}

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

int ReadLevel(std::string_view what, const std::string& k, int maxLevel) {
  const auto& store = pf::Engine::Get().store();
  if (!store.HasKey(k)) return 1;
  const int level = store.GetInt(k, 1);
  if (level >= 1 && level <= maxLevel) return level;
  const int used = level < 1 ? 1 : maxLevel;
  pf::log::Warn("{}: '{}' holds {}, outside levels 1 to {}; reading {}", what, k, level, maxLevel, used);
  return used;
}

void CheckDerived(std::string_view what, const std::string& k, const std::string& expected) {
  const auto& store = pf::Engine::Get().store();
  if (!store.HasKey(k)) return;
  const std::string text = store.GetString(k, expected);
  if (text == expected) return;
  // Left in the store: the next save of the same object writes the rebuilt value.
  pf::log::Warn("{}: '{}' holds {:?}, not what its level gives; using {}", what, k, text.substr(0, 64), expected);
}

void DataController::LoadMyLevel(MyLevelCtrl* c) {
  const std::string k = c->myname + key;
  auto& store = pf::Engine::Get().store();
  c->level = ReadLevel("player level", k + "_level", c->maxLevel);
  // The need follows from the level alone; a stored one that differs was half saved or edited.
  c->max = MyLevelCtrl::NeedAt(c->startMax, c->level);
  CheckDerived("player level", k + "_max", c->max.ToString());
  c->current = ReadLevelNumber(k + "_current", pf::BigNumber(0), pf::BigNumber(0));
  // Level-up rewards not yet taken; never more than the levels gained.
  c->rewardsWaiting = std::clamp(store.GetInt(k + "_rewardsWaiting", 0), 0, c->level - 1);
  // The experience per kill follows from the stage; the stored one lags a stage rise until the
  // next kill saves it, so it is only read where no stage is kept.
  if (auto* stages = EnemyDataController::instance; stages && stages->enemyButton) {
    c->addcurrent = MyLevelCtrl::ExpAt(c->startaddcurrent, stages->StoredStage());
    CheckDerived("player level", k + "_addcurrent", c->addcurrent.ToString());
  } else {
    c->addcurrent = ReadLevelNumber(k + "_addcurrent", pf::BigNumber(c->startaddcurrent), pf::BigNumber(0));
  }
}

void DataController::SaveMyLevel(MyLevelCtrl* c) {
  auto& store = pf::Engine::Get().store();
  store.SetInt(levelKey_.Of(c->myname, key), c->level);
  // As numbers: the need and the experience per kill stay the same for most kills, and a number
  // equal to the one held is a compare, not a print of its digits.
  store.SetBigNumber(maxKey_.Of(c->myname, key), c->max);
  store.SetBigNumber(currentKey_.Of(c->myname, key), c->current);
  store.SetBigNumber(addKey_.Of(c->myname, key), c->addcurrent);
  store.SetInt(waitingKey_.Of(c->myname, key), c->rewardsWaiting);
}

namespace {

// The start price as the scene sets it (the builder refuses one that is not a decimal number).
pf::BigNumber StartCost(const std::string& text) { return pf::BigNumber::Parse(text).value_or(pf::BigNumber(0)); }

}  // namespace

void DataController::LoadAttackButton(AttackButton* b) {
  const std::string k = b->btnSaveName + key;
  b->level = ReadLevel("upgrade button", k + "_level", b->maxlevel);
  b->currentValueBig = AttackValueAt(b->startCurrentValue, b->level);
  b->currentCostBig = PriceAt(StartCost(b->startCurrentCost), b->percent, b->level);
  CheckDerived("upgrade button", k + "_value", b->currentValueBig.ToString());
  CheckDerived("upgrade button", k + "_cost", b->currentCostBig.ToString());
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
  b->level = ReadLevel("upgrade button", k + "_level", b->maxlevel);
  b->currentValuefloat = ChanceAt(b->level);
  b->currentCostBig = PriceAt(StartCost(b->startCurrentCost), b->percent, b->level);
  const auto& store = pf::Engine::Get().store();
  if (store.HasKey(k + "_value")) {
    const float stored = store.GetFloat(k + "_value", -1.0f);
    if (stored != b->currentValuefloat)
      pf::log::Warn("upgrade button: '{}' holds {}, not the {} of level {}; using {}", k + "_value", stored,
                    b->currentValuefloat, b->level, b->currentValuefloat);
  }
  CheckDerived("upgrade button", k + "_cost", b->currentCostBig.ToString());
}

void DataController::SavePercentButton(PercentButton* b) {
  auto& store = pf::Engine::Get().store();
  const std::string k = b->btnSaveName + key;
  store.SetInt(k + "_level", b->level);
  store.SetFloat(k + "_value", b->currentValuefloat);
  store.SetString(k + "_cost", b->currentCostBig.ToString());
}

}  // namespace clockout
