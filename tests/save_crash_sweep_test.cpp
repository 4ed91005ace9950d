// A bot plays on a real save file while every disk write is watched: before each write the files
// are copied as a kill -9 at that instant would leave them. Each copy must open intact and hold
// a state the game showed at the end of some frame, with every upgrade's level, value and price,
// and the stage's growth values, agreeing. A quota then fills the disk under a long run.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/enemy_button.h"
#include "core/data_controller.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "scenes/scenes.h"
#include "tests/fault_vfs.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"
#include "upgrades/upgrade_rules.h"

namespace fs = std::filesystem;

namespace clockout::testing {
namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "co_sweep_XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using State = std::map<std::string, std::string>;  // key -> "type|value"

std::string Serialise(const State& s) {
  std::string out;
  for (const auto& [k, v] : s) out += k + '\x1f' + v + '\x1e';
  return out;
}

// Forwards to the real store and keeps a model of what it holds; whenever a change is complete
// (a set outside a group, or an outermost group's end) the model is recorded as a whole state.
class RecordingStore final : public pf::SaveStore {
 public:
  explicit RecordingStore(pf::SaveStore& real) : real_(real) { Record(); }
  std::set<std::string> states;
  std::vector<State> history;

  int GetInt(std::string_view k, int d) const override { return real_.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) const override { return real_.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override { return real_.GetString(k, d); }
  pf::BigNumber GetBigNumber(std::string_view k, const pf::BigNumber& d, const pf::BigNumber& l) const override {
    return real_.GetBigNumber(k, d, l);
  }
  bool HasKey(std::string_view k) const override { return real_.HasKey(k); }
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
    if (!commit) ADD_FAILURE() << "the game undid a group";
    --depth_;
    return Done(real_.EndGroup(commit));
  }
  bool Flush() override { return real_.Flush(); }
  bool CopyTo(const std::filesystem::path& f, std::string* e) override { return real_.CopyTo(f, e); }
  const pf::SaveStatus& status() const override { return real_.status(); }

 private:
  bool Note(std::string_view k, std::string v, bool ok) {
    model_[std::string(k)] = std::move(v);
    return Done(ok);
  }
  bool Done(bool ok) {
    if (depth_ == 0) Record();
    return ok;
  }
  void Record() {
    if (states.insert(Serialise(model_)).second) history.push_back(model_);
  }
  pf::SaveStore& real_;
  State model_;
  int depth_ = 0;
};

// What the files hold after recovery, as the same "type|value" text.
bool ReadState(const fs::path& dir, State* out, std::string* why) {
  sqlite3* db = nullptr;
  if (sqlite3_open((dir / "save.db").c_str(), &db) != SQLITE_OK) {
    *why = sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (!ok) {
    *why = "integrity check failed";
    sqlite3_close(db);
    return false;
  }
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      std::string type(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
      std::string value;
      if (type == "int") value = fmt::format("{}", sqlite3_column_int(st, 2));
      else if (type == "float") value = fmt::format("{}", static_cast<float>(sqlite3_column_double(st, 2)));
      else value.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2));
      (*out)[key] = type + "|" + value;
    }
  }
  // A new file before its first commit has no table yet: the empty state.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return true;
}

// The rules a saved level implies, taken from the scene's own buttons.
struct Rules {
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
  std::vector<Attack> attacks;
  std::vector<Chance> chances;
  std::string stageKey;
  struct {
    int startnorHpValue, startbossHpValue, startdefenseValue, norHpconst, bossHpconst, defconst;
  } stage{};

  static Rules From(pf::Scene& scene) {
    Rules r;
    const std::string prefix = "ClockOut";
    for (auto* b : scene.FindObjectsOfType<AttackButton>(true))
      r.attacks.push_back({b->btnSaveName + prefix, b->startCurrentValue, *pf::BigNumber::Parse(b->startCurrentCost), b->percent});
    for (auto* b : scene.FindObjectsOfType<PercentButton>(true))
      r.chances.push_back({b->btnSaveName + prefix, *pf::BigNumber::Parse(b->startCurrentCost), b->percent});
    auto* e = scene.FindObjectOfType<EnemyButton>(true);
    r.stageKey = e->btnSaveName + prefix;
    r.stage.startnorHpValue = e->startnorHpValue;
    r.stage.startbossHpValue = e->startbossHpValue;
    r.stage.startdefenseValue = e->startdefenseValue;
    r.stage.norHpconst = e->norHpconst;
    r.stage.bossHpconst = e->bossHpconst;
    r.stage.defconst = e->defconst;
    return r;
  }

  // Empty when the state agrees with itself; otherwise what disagrees.
  std::string Check(const State& s) const {
    auto get = [&](const std::string& k) {
      auto it = s.find(k);
      return it == s.end() ? std::string() : it->second.substr(it->second.find('|') + 1);
    };
    auto level = [&](const std::string& k) {
      std::string v = get(k + "_level");
      return v.empty() ? 0 : std::stoi(v);
    };
    std::string bad;
    for (const Attack& a : attacks) {
      int l = level(a.key);
      if (!l) continue;
      pf::BigNumber cost = a.startCost;
      for (int i = 1; i < l; ++i) cost = GrowPrice(cost, a.percent);
      if (get(a.key + "_value") != std::to_string(a.startValue + l - 1) || get(a.key + "_cost") != cost.ToString())
        bad += fmt::format("{} level {} holds value {} cost {}; ", a.key, l, get(a.key + "_value"), get(a.key + "_cost"));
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
      if (get(c.key + "_value") != fmt::format("{}", value) || get(c.key + "_cost") != cost.ToString())
        bad += fmt::format("{} level {} holds value {} cost {}; ", c.key, l, get(c.key + "_value"), get(c.key + "_cost"));
    }
    if (int l = level(stageKey)) {
      pf::BigNumber hp(stage.startnorHpValue), boss(stage.startbossHpValue), def(stage.startdefenseValue);
      for (int i = 1; i < l; ++i) {
        hp = EnemyButton::Grow(hp, stage.norHpconst);
        boss = EnemyButton::Grow(boss, stage.bossHpconst);
        def = EnemyButton::Grow(def, stage.defconst);
      }
      if (get(stageKey + "_norHpValue") != hp.ToString() || get(stageKey + "_bossHpValue") != boss.ToString() ||
          get(stageKey + "_defenseValue") != def.ToString())
        bad += fmt::format("stage {} holds hp {}; ", l, get(stageKey + "_norHpValue"));
    }
    return bad;
  }
};

pf::headless::WorldOptions BotWorld(pf::SaveStore* store) {
  pf::headless::WorldOptions wo;
  wo.store = store;
  wo.seed = 1;
  wo.language = "en";
  wo.startTime = pf::ParseDateTime("2026-12-23 09:00:00");
  return wo;
}

TEST(SaveCrashSweep, AKillAtAnyWriteLeavesAStateTheGameShowedWhole) {
  TempDir dir;
  struct Copy {
    std::string db, wal;
  };
  std::vector<Copy> copies;
  FaultVfs vfs;
  std::string error;
  auto file = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(file) << error;
  RecordingStore store(*file);
  vfs.beforeWrite = [&](const std::string&) {
    copies.push_back({ReadFile(dir.path / "save.db"), ReadFile(dir.path / "save.db-wal")});
  };
  Rules rules;
  {
    pf::headless::World world(BotWorld(&store));
    RegisterScenes(world.engine(), GameOptions{"en", true});
    world.engine().LoadSceneNow("Play_01");
    world.StepSeconds(90);  // the bot spends its first minute on the story, the roulette, the board and their ads
    rules = Rules::From(world.scene());
  }
  vfs.beforeWrite = nullptr;
  ASSERT_GT(copies.size(), 50u) << "the run wrote too little to test anything";

  int purchases = 0;
  for (size_t i = 1; i < store.history.size(); ++i) {
    const State& before = store.history[i - 1];
    const State& after = store.history[i];
    EXPECT_EQ(rules.Check(after), "") << "state " << i << " as the game recorded it";
    // Gold only goes down for an upgrade, and in the same change.
    auto gold = [](const State& s) {
      auto it = s.find("GoldClockOut");
      return it == s.end() ? pf::BigNumber(5000) : *pf::BigNumber::Parse(it->second.substr(5));
    };
    if (gold(after) < gold(before)) {
      bool levelled = false;
      for (const auto& [k, v] : after)
        if (k.ends_with("_level") && (!before.count(k) || before.at(k) != v)) levelled = true;
      EXPECT_TRUE(levelled) << "gold spent with no level recorded in state " << i;
      purchases += levelled;
    }
  }
  EXPECT_GT(purchases, 3) << "the bot bought too little for the sweep to mean much";

  int distinct = 0;
  std::set<std::string> seen;
  for (size_t n = 0; n < copies.size(); ++n) {
    SCOPED_TRACE(fmt::format("killed before write {}", n + 1));
    TempDir crash;
    std::ofstream(crash.path / "save.db", std::ios::binary) << copies[n].db;
    if (!copies[n].wal.empty()) std::ofstream(crash.path / "save.db-wal", std::ios::binary) << copies[n].wal;
    State s;
    ASSERT_TRUE(ReadState(crash.path, &s, &error)) << error;
    const std::string text = Serialise(s);
    EXPECT_TRUE(store.states.count(text)) << "a state the game never showed reached the disk";
    EXPECT_EQ(rules.Check(s), "");
    distinct += seen.insert(text).second;
    // The game itself opens it.
    std::unique_ptr<pf::SaveStore> reopened = pf::SaveStore::Open(crash.path, &error);
    EXPECT_TRUE(reopened) << error;
  }
  EXPECT_GT(distinct, 10);
}

// A disk that fills up under a long run: the game goes on, the player is told, and once space is
// back everything shown is saved; a restart then shows exactly what the run showed at its end.
TEST(SaveCrashSweep, AFullDiskLosesNothingOnceSpaceIsBack) {
  TempDir dir;
  FaultVfs vfs;
  std::string error;
  std::string shownGold, stageKey;
  int shownStage = 0;
  {
    auto file = pf::SaveStore::Open(dir.path, &error);
    ASSERT_TRUE(file) << error;
    pf::headless::World world(BotWorld(file.get()));
    RegisterScenes(world.engine(), GameOptions{"en", true});
    world.engine().LoadSceneNow("Play_01");
    world.StepSeconds(30);
    vfs.quota = vfs.BytesInUse();  // the disk is full from here on
    pf::log::ClearHistory();
    // The quota refuses growth only: a write that fits in space the files already hold (a WAL
    // once grown by a large action, such as a batch of draws) still goes through, so the trouble
    // and its notice are looked for at every frame of the minute rather than at its end.
    // Such writes can end a spell of trouble (even within a frame) and the next growth start
    // another: each spell is logged when it starts, not at every write - a handful of lines in
    // five minutes of a bot writing every frame.
    bool unsaved = false, notice = false;
    int spells = 0;
    for (int i = 0; i < 300 * 60; ++i) {
      world.Step();
      const bool now = file->status().unsaved && file->status().trouble == pf::SaveTrouble::DiskFull;
      spells += now && !unsaved ? 1 : 0;
      unsaved = now;
      if (world.scene().Find("SaveNotice")) notice = true;
    }
    EXPECT_GT(vfs.refused, 0);
    EXPECT_GT(spells, 0);
    EXPECT_LE(pf::log::CountContaining("the disk is full"), 10) << "logged when it starts, not at every write";
    ASSERT_TRUE(notice) << "the player is told";
    vfs.quota = -1;  // space is back
    world.StepSeconds(5);
    EXPECT_FALSE(file->status().unsaved);
    EXPECT_EQ(world.scene().Find("SaveNotice"), nullptr) << "the notice goes once saving works again";
    shownGold = DataController::Instance()->gold().ToString();
    auto* stage = world.scene().FindObjectOfType<EnemyButton>(true);
    shownStage = stage->level;
    stageKey = stage->btnSaveName + "ClockOut_level";
    EXPECT_GT(shownStage, 1);
  }
  auto file = pf::SaveStore::Open(dir.path, &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->GetString("GoldClockOut"), shownGold);
  EXPECT_EQ(file->GetInt(stageKey, 1), shownStage);
}

}  // namespace
}  // namespace clockout::testing
