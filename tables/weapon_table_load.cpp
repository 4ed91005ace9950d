/*
 * Checks the item table, keeps its columns as text lists and runs the gear's start-up in timed
 * steps. Load fills the lists, and Start copies them into the weapon and shield items, so the
 * table has to be loaded before the first frame. Start_Delay then opens the panels and shows the
 * equipped items; GearPanel_False closes them, computes the bonuses and starts the enemies unless
 * the prologue is showing. StartEnemiesOnce is shared with the prologue, and its flag keeps the
 * first enemy from being created twice.
 */
#include "tables/weapon_table_load.h"

#include <fmt/format.h>

#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/enemy_list_ctrl.h"
#include "gear/collection_ctrl.h"
#include "gear/gear_common_ctrl.h"
#include "gear/gear_data_controller.h"
#include "gear/pick_collection_ctrl.h"
#include "platform/engine.h"
#include "progression/prologue_ctrl.h"
#include "tables/table_check.h"

namespace clockout {
namespace {

const char* const kHold = "보유";
const char* const kEquip = "장착";
const char* const kCount = "강화개수";
const char* const kGrade = "등급";

// An index past the list and a text that is not an integer both give def, so an item without a row
// ends up with bonuses of 0 and a maxcount of 1.
int ParseInt(const std::vector<std::string>& list, size_t k, int def) {
  if (k >= list.size()) return def;
  return CSVReader::ParseInt(list[k]).value_or(def);
}

void SetPicture(GearInfo* item, const std::string& path) {
  if (item->image) item->image->sprite = pf::Engine::Get().resources().TryLoadSprite(path);
}

// Table values and picture of every item of one kind, in index order.
void StartItems(const std::vector<GearInfo*>& items, const WeaponTableLoad& t, const char* picture) {
  for (size_t k = 0; k < items.size(); ++k) {
    GearInfo* item = items[k];
    SetPicture(item, picture + std::to_string(k));
    item->num = static_cast<int>(k);
    item->startholdatk = ParseInt(t._weaponTable_hold, k, 0);
    item->startequipatk = ParseInt(t._weaponTable_equip, k, 0);
    item->maxcount = ParseInt(t._weaponTable_count, k, 1);
    // An item past the 35 keeps the grade the scene gave it.
    if (const int g = GradeOfIndex(static_cast<int>(k)); g >= 0) item->SetGrade(g);
  }
}

}  // namespace

void WeaponTableLoad::Load(int items) { Load(CSVReader::ReadTable(kFile), kFile, items); }

void WeaponTableLoad::Load(const CSVReader::Table& t, const std::string& file, int items) {
  // Passing the row count as the row index makes Fail name the file without a line, as no single
  // row is at fault.
  if (static_cast<int>(t.rows.size()) < items)
    table_check::Fail(t, file, t.rows.size(), kHold,
                      fmt::format("at least {} item rows, found {}", items, t.rows.size()));
  for (size_t i = 0; i < t.rows.size(); ++i) {
    if (table_check::Int(t, file, i, kHold) < 0) table_check::Fail(t, file, i, kHold, "a bonus of 0 or more");
    if (table_check::Int(t, file, i, kEquip) < 0) table_check::Fail(t, file, i, kEquip, "a bonus of 0 or more");
    // A level-up keeps the item itself and uses the rest: one copy would level up for nothing.
    if (table_check::Int(t, file, i, kCount) < 2) table_check::Fail(t, file, i, kCount, "2 or more copies");
    // The grade follows from the item's place; the column says it for the reader and must agree.
    const std::string grade = table_check::Text(t, file, i, kGrade);
    const int g = GradeOfIndex(static_cast<int>(i));
    bool known = false;
    for (int k = 0; k < kGrades; ++k) known = known || grade == GradeName(k);
    // Where GradeOfIndex gives a grade, the cell must name exactly that one; past those items it
    // is negative and any of the known grades will do.
    if (g >= 0 ? grade != GradeName(g) : !known)
      table_check::Fail(t, file, i, kGrade,
                        g >= 0 ? fmt::format("{:?}, the grade of item {}", GradeName(g), i) : "a grade from D to SSS");
  }
  data = t.rows;
  DataTable_Load();
}

// Entry k of each list belongs to row k. The lists are emptied first, so loading again replaces
// the entries and keeps that match.
void WeaponTableLoad::DataTable_Load() {
  _weaponTable_hold.clear();
  _weaponTable_equip.clear();
  _weaponTable_count.clear();
  auto text = [](const CSVRow& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : CellText(it->second);
  };
  for (const CSVRow& row : data) {
    _weaponTable_hold.push_back(text(row, kHold));
    _weaponTable_equip.push_back(text(row, kEquip));
    _weaponTable_count.push_back(text(row, kCount));
  }
}

void WeaponTableLoad::DataLoad_Start_WP() { StartItems(GearItems(PickType::pick_wp), *this, "Weapon/Weapon_"); }
void WeaponTableLoad::DataLoad_Start_SH() { StartItems(GearItems(PickType::pick_sh), *this, "Shield/Shield_"); }

void WeaponTableLoad::Start() {
  DataLoad_Start_WP();
  DataLoad_Start_SH();
  // The items already hold their table values when the panels open and enable them.
  Invoke([this] { Start_Delay(); }, gearOpenDelay);
}

void WeaponTableLoad::Start_Delay() {
  // Opened behind the loading cover: every item is enabled and loads its saved state.
  if (auto* gdc = GearDataController::instance) {
    if (gdc->GearPanel) gdc->GearPanel->SetActive(true);
    if (gdc->PickPanel) gdc->PickPanel->SetActive(true);
  }
  auto* pick = PickCollectionCtrl::instance;
  if (auto* common = GearCommonCtrl::instance) {
    // pickType is set before each call to the kind being loaded. Weapons come second, so the draw
    // is left on weapons.
    if (pick) pick->pickType = PickType::pick_sh;
    common->EquipSprite_Load(EquippedNumber(PickType::pick_sh), PickType::pick_sh);
    if (pick) pick->pickType = PickType::pick_wp;
    common->EquipSprite_Load(EquippedNumber(PickType::pick_wp), PickType::pick_wp);
  }
  // Counted from the opening, not from the first frame: 1.0 s + 0.5 s puts the next step at 1.5 s.
  Invoke([this] { GearPanel_False(); }, gearCloseDelay);
}

void WeaponTableLoad::GearPanel_False() {
  if (auto* gdc = GearDataController::instance) {
    if (gdc->GearPanel) gdc->GearPanel->SetActive(false);
    if (gdc->PickPanel) gdc->PickPanel->SetActive(false);
  }
  auto* pick = PickCollectionCtrl::instance;
  auto* common = GearCommonCtrl::instance;
  if (pick) {
    pick->pickType = PickType::pick_sh;
    pick->UpgradeCheck_SH();
  }
  if (common) common->TotalAtkPer_Load(PickType::pick_sh);
  if (pick) {
    pick->pickType = PickType::pick_wp;
    pick->UpgradeCheck_WP();
  }
  if (common) common->TotalAtkPer_Load(PickType::pick_wp);
  // Set even when the prologue holds the enemies back, so it tells only that the gear is ready.
  startupDone_ = true;
  // While the prologue shows, its end starts the enemies.
  const bool prologueShowing = prologueCtrl && prologueCtrl->ProloguePanel && prologueCtrl->ProloguePanel->activeSelf();
  if (!prologueShowing) StartEnemiesOnce();
}

void WeaponTableLoad::StartEnemiesOnce() {
  if (enemiesStarted_) return;
  auto* pool = EnemyListCtrl::instance;
  // Leaving before the flag is set lets a later call still start the enemies once the pool exists.
  if (!pool) return;
  enemiesStarted_ = true;
  int level = 1;
  if (auto* edc = EnemyDataController::instance; edc && edc->enemyButton) level = edc->enemyButton->level;
  // Levels count from 1 and the pool's argument from 0, so level 1, also the fallback without an
  // enemy button, passes 0.
  pool->OnClickCreate(level - 1);
}

}  // namespace clockout
