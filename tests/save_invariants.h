#pragma once
// What a save on disk must satisfy after any crash, shared by the write-point sweep test and the
// soak tool: the file opens, passes SQLite's integrity check and has our schema; every group the
// game writes together is whole (an upgrade's level, value and price agree, the stage's growth
// values agree with its level, the gear items account for the draws counted, buildings lie in
// their range); and between two crashes no progress key moves backwards.
#include <fmt/format.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "board/build_data_controller.h"
#include "combat/enemy_button.h"
#include "platform/big_number.h"
#include "platform/resources.h"
#include "platform/save_store.h"
#include "platform/scene.h"
#include "tables/csv_reader.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"
#include "upgrades/upgrade_rules.h"

namespace clockout::testing {

using SaveState = std::map<std::string, std::string>;  // key -> "type|value"

inline std::string Serialise(const SaveState& s) {
  std::string out;
  for (const auto& [k, v] : s) out += k + '\x1f' + v + '\x1e';
  return out;
}

// Forwards to the real store and keeps a model of what it holds; whenever a change is complete
// (a set outside a group, or an outermost group's end) the model is recorded as a whole state the
// game showed (as a hash; the states themselves too with `keepHistory`).
class RecordingStore final : public pf::SaveStore {
 public:
  // `held`: what the store held when it was opened.
  RecordingStore(pf::SaveStore& real, bool keepHistory, SaveState held = {})
      : real_(real), keep_(keepHistory), model_(std::move(held)) {
    Record();
  }
  std::vector<SaveState> history;  // with keepHistory: every distinct state, in order
  int undone = 0;                  // groups the game rolled back
  // Called once a complete change is recorded: only then may the files hold it (a commit's own
  // writes, and the checkpoint after it, come before the group's end returns).
  std::function<void()> onRecord;
  bool Showed(const std::string& serialised) const { return states_.count(std::hash<std::string>{}(serialised)) > 0; }
  size_t shown() const { return states_.size(); }
  // What the game holds now, as the disk would hold it.
  const SaveState& model() const { return model_; }

  int GetInt(std::string_view k, int d) const override { return real_.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) const override { return real_.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override { return real_.GetString(k, d); }
  pf::BigNumber GetBigNumber(std::string_view k, const pf::BigNumber& d, const pf::BigNumber& l) const override {
    return real_.GetBigNumber(k, d, l);
  }
  bool HasKey(std::string_view k) const override { return real_.HasKey(k); }
  uint64_t revision() const override { return real_.revision(); }
  bool SetInt(std::string_view k, int v) override { return Note(k, fmt::format("int|{}", v), real_.SetInt(k, v)); }
  bool SetFloat(std::string_view k, float v) override {
    bool ok = real_.SetFloat(k, v);
    return ok ? Note(k, fmt::format("float|{}", v), ok) : ok;
  }
  bool SetString(std::string_view k, std::string_view v) override {
    return Note(k, fmt::format("text|{}", v), real_.SetString(k, v));
  }
  bool SetBigNumber(std::string_view k, const pf::BigNumber& v) override {
    return Note(k, "text|" + v.ToString(), real_.SetBigNumber(k, v));
  }
  bool DeleteKey(std::string_view k) override {
    model_.erase(std::string(k));
    return Done(real_.DeleteKey(k));
  }
  bool DeleteAll() override {
    model_.clear();
    return Done(real_.DeleteAll());
  }
  void BeginGroup() override {
    ++depth_;
    real_.BeginGroup();
  }
  bool EndGroup(bool commit) override {
    if (!commit) ++undone;
    --depth_;
    return Done(real_.EndGroup(commit));
  }
  bool Flush() override { return real_.Flush(); }
  void SetDeferred(bool d) override { real_.SetDeferred(d); }
  void Sync() override { real_.Sync(); }
  bool CopyTo(const std::filesystem::path& f, std::string* e) override { return real_.CopyTo(f, e); }
  const pf::SaveStatus& status() const override { return real_.status(); }

 private:
  bool Note(std::string_view k, std::string v, bool ok) {
    model_[std::string(k)] = std::move(v);
    return Done(ok);
  }
  bool Done(bool ok) {
    if (depth_ == 0) {
      Record();
      if (onRecord) onRecord();
    }
    return ok;
  }
  void Record() {
    if (states_.insert(std::hash<std::string>{}(Serialise(model_))).second && keep_) history.push_back(model_);
  }
  pf::SaveStore& real_;
  bool keep_;
  std::unordered_set<size_t> states_;
  SaveState model_;
  int depth_ = 0;
};

// Opens `dir`/save.db as the game's restart would (folding in its journal), checks it and reads
// every row as "type|value". No file yet, or a new file before its first commit: the empty state.
// `vfs` names the SQLite VFS to open it with (nullptr: the default).
inline bool ReadSaveState(const std::filesystem::path& dir, SaveState* out, std::string* why,
                          const char* vfs = nullptr) {
  // Killed before the store first created its file: a new game, as the restart will start.
  std::error_code ec;
  if (!std::filesystem::exists(dir / "save.db", ec) && !ec) {
    out->clear();
    return true;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dir / "save.db").c_str(), &db, SQLITE_OPEN_READWRITE, vfs) != SQLITE_OK) {
    *why = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return false;
  }
  auto text = [](sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : std::string();
  };
  auto one = [&](const char* sql, std::string* result) {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    if (ok) *result = text(st, 0);
    sqlite3_finalize(st);
    return ok;
  };
  std::string integrity, version;
  if (!one("PRAGMA integrity_check", &integrity) || integrity != "ok") {
    *why = "integrity check: " + (integrity.empty() ? std::string(sqlite3_errmsg(db)) : integrity);
    sqlite3_close(db);
    return false;
  }
  // Our schema: the prefs table in its one shape, a format version this build reads.
  std::vector<std::string> cols;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      cols.push_back(fmt::format("{}:{}:{}:{}", text(st, 1), text(st, 2), sqlite3_column_int(st, 3), sqlite3_column_int(st, 5)));
  sqlite3_finalize(st);
  std::string tables;
  one("SELECT group_concat(name) FROM sqlite_schema WHERE type = 'table'", &tables);
  const bool fresh = cols.empty() && tables.empty();
  if (!fresh && (cols != std::vector<std::string>{"key:TEXT:1:1", "type:TEXT:1:0", "value::1:0"} || tables != "prefs")) {
    *why = fmt::format("not our schema: tables {:?}, prefs columns {}", tables, fmt::join(cols, " "));
    sqlite3_close(db);
    return false;
  }
  if (!one("PRAGMA user_version", &version) || (!fresh && version != "1")) {
    *why = fmt::format("save format version {:?}", version);
    sqlite3_close(db);
    return false;
  }
  if (!fresh && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const std::string type = text(st, 1);
      std::string value;
      if (type == "int") value = fmt::format("{}", sqlite3_column_int(st, 2));
      else if (type == "float") value = fmt::format("{}", static_cast<float>(sqlite3_column_double(st, 2)));
      else value = text(st, 2);
      (*out)[text(st, 0)] = type + "|" + value;
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return true;
}

// The rules a saved level implies, taken from the scene's own buttons and the gear table.
struct SaveRules {
  struct Attack {
    std::string key;
    int startValue;
    pf::BigNumber startCost;
    int percent;
  };
  struct Chance {
    std::string key;
    pf::BigNumber startCost;
    int percent;
  };
  struct Building {
    std::string key;
    int maxlevel;
  };
  std::vector<Attack> attacks;
  std::vector<Chance> chances;
  std::vector<Building> buildings;
  std::vector<int> gearMaxCount;  // per item: the copies one level takes
  std::string stageKey;
  struct {
    int startnorHpValue, startbossHpValue, startdefenseValue, norHpconst, bossHpconst, defconst;
  } stage{};

  static SaveRules From(pf::Scene& scene, pf::Resources& resources) {
    SaveRules r;
    const std::string suffix = "ClockOut";
    for (auto* b : scene.FindObjectsOfType<AttackButton>(true))
      r.attacks.push_back({b->btnSaveName + suffix, b->startCurrentValue, *pf::BigNumber::Parse(b->startCurrentCost), b->percent});
    for (auto* b : scene.FindObjectsOfType<PercentButton>(true))
      r.chances.push_back({b->btnSaveName + suffix, *pf::BigNumber::Parse(b->startCurrentCost), b->percent});
    if (auto* c = scene.FindObjectOfType<BuildDataController>(true))
      for (const Buildinfo* b : c->buildinfo)
        if (b) r.buildings.push_back({b->SaveName + suffix, b->maxlevel});
    for (const CSVRow& row : CSVReader::Parse(resources.LoadText("DataTable/WeaponTableLoad")).rows)
      r.gearMaxCount.push_back(std::get<int>(row.at("강화개수")));
    auto* e = scene.FindObjectOfType<EnemyButton>(true);
    r.stageKey = e->btnSaveName + suffix;
    r.stage.startnorHpValue = e->startnorHpValue;
    r.stage.startbossHpValue = e->startbossHpValue;
    r.stage.startdefenseValue = e->startdefenseValue;
    r.stage.norHpconst = e->norHpconst;
    r.stage.bossHpconst = e->bossHpconst;
    r.stage.defconst = e->defconst;
    return r;
  }

  static std::string Get(const SaveState& s, const std::string& k) {
    auto it = s.find(k);
    return it == s.end() ? std::string() : it->second.substr(it->second.find('|') + 1);
  }
  static long long Int(const SaveState& s, const std::string& k, long long d) {
    const std::string v = Get(s, k);
    if (v.empty()) return d;
    try {
      return std::stoll(v);
    } catch (const std::exception&) {
      return d;
    }
  }

  // Empty when every group in the state is whole; otherwise what disagrees.
  std::string Check(const SaveState& s) const {
    auto level = [&](const std::string& k) { return static_cast<int>(Int(s, k + "_level", 0)); };
    std::string bad;
    for (const Attack& a : attacks) {
      int l = level(a.key);
      if (!l) continue;
      pf::BigNumber cost = a.startCost;
      for (int i = 1; i < l; ++i) cost = GrowPrice(cost, a.percent);
      if (Get(s, a.key + "_value") != std::to_string(a.startValue + l - 1) || Get(s, a.key + "_cost") != cost.ToString())
        bad += fmt::format("{} level {} holds value {} cost {}; ", a.key, l, Get(s, a.key + "_value"), Get(s, a.key + "_cost"));
    }
    for (const Chance& c : chances) {
      int l = level(c.key);
      if (!l) continue;
      pf::BigNumber cost = c.startCost;
      float value = 0;
      for (int i = 1; i < l; ++i) {
        cost = GrowPrice(cost, c.percent);
        value += 0.01f;
      }
      if (Get(s, c.key + "_value") != fmt::format("{}", value) || Get(s, c.key + "_cost") != cost.ToString())
        bad += fmt::format("{} level {} holds value {} cost {}; ", c.key, l, Get(s, c.key + "_value"), Get(s, c.key + "_cost"));
    }
    if (int l = level(stageKey)) {
      pf::BigNumber hp(stage.startnorHpValue), boss(stage.startbossHpValue), def(stage.startdefenseValue);
      for (int i = 1; i < l; ++i) {
        hp = EnemyButton::Grow(hp, stage.norHpconst);
        boss = EnemyButton::Grow(boss, stage.bossHpconst);
        def = EnemyButton::Grow(def, stage.defconst);
      }
      if (Get(s, stageKey + "_norHpValue") != hp.ToString() || Get(s, stageKey + "_bossHpValue") != boss.ToString() ||
          Get(s, stageKey + "_defenseValue") != def.ToString())
        bad += fmt::format("stage {} holds hp {}; ", l, Get(s, stageKey + "_norHpValue"));
    }
    for (const Building& b : buildings) {
      const long long l = Int(s, b.key + "_level", 0), bricks = Int(s, b.key + "_current", 0);
      if (l < 0 || l > b.maxlevel || bricks < 0) bad += fmt::format("building {} level {} bricks {}; ", b.key, l, bricks);
    }
    // Each draw of a kind is one copy of an item: the counted draws are the copies held, those
    // spent on levels included (a level takes the item's count less the one kept).
    for (const char* kind : {"Weapon", "Shield"}) {
      const std::string pick = std::string("PickLevel_") + (kind[0] == 'W' ? "WP" : "SH") + "ClockOut_current";
      const long long counted = Int(s, pick, 0);
      long long copies = -1;  // item 0 came free
      for (size_t k = 0; k < gearMaxCount.size(); ++k) {
        const std::string item = fmt::format("{}Item_{}ClockOut", kind, k);
        copies += Int(s, item + "_count", k == 0 ? 1 : 0) + (Int(s, item + "_level", 1) - 1) * (gearMaxCount[k] - 1);
      }
      if (copies != counted) bad += fmt::format("{} items hold {} copies for {} draws; ", kind, copies, counted);
    }
    return bad;
  }

  // The keys that only grow: levels of upgrades, stage, buildings, gear items and draw levels,
  // the draws counted and the quest reached.
  std::vector<std::string> ProgressKeys() const {
    std::vector<std::string> keys = {"currentQuest_ClockOut"};
    for (const Attack& a : attacks) keys.push_back(a.key + "_level");
    for (const Chance& c : chances) keys.push_back(c.key + "_level");
    keys.push_back(stageKey + "_level");
    for (const Building& b : buildings) keys.push_back(b.key + "_level");
    for (const char* kind : {"Weapon", "Shield"})
      for (size_t k = 0; k < gearMaxCount.size(); ++k) keys.push_back(fmt::format("{}Item_{}ClockOut_level", kind, k));
    for (const char* pick : {"PickLevel_WPClockOut", "PickLevel_SHClockOut"}) {
      keys.push_back(std::string(pick) + "_level");
      keys.push_back(std::string(pick) + "_current");
    }
    return keys;
  }

  // Empty when no progress key of `after` is below its value in `before`.
  std::string Backwards(const SaveState& before, const SaveState& after) const {
    std::string bad;
    for (const std::string& k : ProgressKeys()) {
      const long long was = Int(before, k, 0), now = Int(after, k, 0);
      if (now < was) bad += fmt::format("{} went from {} to {}; ", k, was, now);
    }
    return bad;
  }
};

}  // namespace clockout::testing
