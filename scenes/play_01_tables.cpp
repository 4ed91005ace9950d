#include "scenes/play_01_gear.h"

#include <set>

#include "platform/engine.h"
#include "presentation/Language_Ctrl.h"
#include "tables/build_table_load.h"
#include "tables/gacha_table_load.h"
#include "tables/quest_table_load.h"
#include "tables/weapon_table_load.h"

namespace clockout {

bool KoreanCaptions(const SceneValues& v) {
  return Language_Ctrl::DecideLanguageCode(v.Int("language.languageCode"), pf::Engine::Get().app().systemLanguage()) ==
         Language_Ctrl::kKorean;
}

// The tables are read and checked here, while the scene is built: a bad table stops the start
// with its file, line and column before anything runs.
void BuildTables(pf::Scene& s, const SceneValues& v, GearObjects& out) {
  const SceneValues t = v.Table("tables");
  pf::GameObject* root = s.CreateObject("DataTables");
  out.weaponTable = s.CreateObject("WeaponTableLoad", root)->AddComponent<WeaponTableLoad>();
  out.weaponTable->gearOpenDelay = t.Float("gearOpenDelay");
  out.weaponTable->gearCloseDelay = t.Float("gearCloseDelay");
  out.weaponTable->Load(t.Int("gearItems"));
  out.gachaTable = s.CreateObject("GachaTableLoad", root)->AddComponent<GachaTableLoad>();
  out.gachaTable->Load(t.Int("gachaGrades"));
  out.buildTable = s.CreateObject("BuildTableLoad", root)->AddComponent<BuildTableLoad>();
  out.buildTable->Load(t.Int("buildingLevels"));
  out.questTable = s.CreateObject("QuestTableLoad", root)->AddComponent<QuestTableLoad>();
  out.questTable->questLoadDelay = t.Float("questLoadDelay", 0.0f, 60.0f);
  out.questTable->Load();
}

void CheckSaveNamesUnique(const SceneValues& v, const std::vector<std::string>& names) {
  // The other stored objects of the scene share the key pattern name + prefix + suffix.
  std::vector<std::string> all = names;
  for (const char* path : {"upgrades.attack.btnSaveName", "upgrades.criPer.btnSaveName", "upgrades.criAtk.btnSaveName",
                           "upgrades.douPer.btnSaveName", "upgrades.douAtk.btnSaveName", "enemy.level.btnSaveName",
                           "level.myname"})
    if (v.Has(path)) all.push_back(v.String(path));
  std::set<std::string> seen;
  for (const std::string& n : all) {
    if (n.empty()) throw SceneValueError(v.source() + ": a stored object has an empty save name");
    if (!seen.insert(n).second)
      throw SceneValueError(v.source() + ": save name \"" + n + "\" is given to two stored objects; each needs its own");
  }
}

}  // namespace clockout
