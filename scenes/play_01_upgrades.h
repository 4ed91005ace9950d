#pragma once
// The five upgrade rows of the lower panel: attack, critical damage, double critical damage,
// critical chance and double critical chance, wired from the [upgrades] section of the scene
// values. Each row shows an icon, its title, "Lv n", the value and a buy button with the price;
// three rows start behind a lock cover.
#include <array>
#include <functional>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/scene_values.h"

namespace clockout {

class AttackButton;
class BulkBuy;
class PercentButton;
class QuestManager;

struct UpgradeObjects {
  std::array<AttackButton*, 3> attack{};    // attack, critical damage, double critical damage
  std::array<PercentButton*, 2> percent{};  // critical chance, double critical chance
  // For Language_Ctrl: titles in its mainBtnText order (attack, critical damage, double critical
  // damage, critical chance, double critical chance) and the cover labels in its mainLockText
  // order (critical damage, double critical damage, double critical chance). Each holds the
  // English text from the scene values until the language component writes it.
  std::array<pf::Text*, 5> mainBtnText{};
  std::array<pf::Text*, 3> mainLockText{};
  // The buy buttons as the keys 1 to 5 reach them: the rows top to bottom.
  std::array<pf::Button*, 5> buyButtonsByKey{};
  std::array<std::function<void()>, 5> buyMostByKey{};  // Shift with the key: the most the gold pays for
  pf::GameObject* canvas = nullptr;
  BulkBuy* bulk = nullptr;  // the amount a press buys
};

// Also hands the five buttons to the quest manager (by role), whose references the unlock rule
// uses. Throws SceneValueError naming a missing or bad value.
UpgradeObjects BuildUpgrades(pf::Scene& s, const SceneValues& v, QuestManager* quests);

}  // namespace clockout
