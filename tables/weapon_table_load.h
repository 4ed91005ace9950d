#pragma once
// The weapon table: one row per item index, shared by weapons and shields (hold bonus, equip
// bonus, copies per level). Its loader also runs the gear's timed start-up: the items take their
// table values on the first frame, load their saved state at 1 s, and at 1.5 s the bonuses reach
// the warrior and the enemies start.
#include <string>
#include <vector>

#include "gear/gear_types.h"
#include "platform/object.h"
#include "tables/csv_reader.h"

namespace clockout {

class PrologueCtrl;

class WeaponTableLoad : public pf::Component {
 public:
  static constexpr const char* kFile = "DataTable/WeaponTableLoad";

  std::vector<CSVRow> data;
  std::vector<std::string> _weaponTable_hold;
  std::vector<std::string> _weaponTable_equip;
  std::vector<std::string> _weaponTable_count;
  PrologueCtrl* prologueCtrl = nullptr;
  float gearOpenDelay = 1.0f;   // first frame -> gear panels opened
  float gearCloseDelay = 0.5f;  // opened -> closed, bonuses computed, enemies started

  // Reads and checks the table (at least `items` rows, integer columns, copies >= 2).
  void Load(int items);
  void Load(const CSVReader::Table& table, const std::string& file, int items);
  void DataTable_Load();
  void DataLoad_Start_WP();
  void DataLoad_Start_SH();
  void Start_Delay();
  void GearPanel_False();

  // The first enemy, exactly once per scene, whoever asks first (this sequence or the prologue).
  void StartEnemiesOnce();
  bool enemiesStarted() const { return enemiesStarted_; }
  // The 1.5 s step has run.
  bool startupDone() const { return startupDone_; }

  void Start() override;

 private:
  bool enemiesStarted_ = false;
  bool startupDone_ = false;
};

}  // namespace clockout
