/*
 * Keeps the buildings' levels and brick counts, and turns levels into bonuses for the rest of the
 * game. The controller loads the stored numbers in Awake, then shows its panel briefly so that
 * each Buildinfo starts and applies its bonus. An upgrade runs from PurchaseUpgrade through
 * UpdateUpgrade and AlbumList_Update, which hands the new total to the player, dice or enemy
 * controller, and ends in SaveBuildButton. The two classes meet through
 * BuildDataController::instance, and most steps do nothing or use a default while a controller is
 * absent.
 */
#include "board/build_data_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/enemy_data_controller.h"
#include "core/player_data_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "presentation/Language_Ctrl.h"
#include "progression/quest_manager.h"
#include "timers/dice_count_ctrl.h"

namespace clockout {
namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }
// Accepts null and leaves an object alone that is already in the wanted state, so callers can
// repeat it freely.
void Show(pf::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
void SetText(pf::Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}
}  // namespace

// ---- BuildDataController ----

void BuildDataController::Awake() {
  // Must be set before the loads below, as it is part of each save key: SaveName, then this, then
  // "_level" or "_current". Another product name would look for other keys and find no progress.
  key = pf::Engine::Get().app().productName;
  instance = this;
  // The buildings sit on a hidden panel; their counts are read now, so bricks won before the
  // panel first shows are added to what was stored, not written over by a later load.
  for (Buildinfo* b : buildinfo)
    if (b) LoadBuildButton(b);
}

void BuildDataController::Start() {
  // Showing the panel starts every building: each applies its bonus within the first second.
  OnClickBuildPanel_Open();
  // The panel stays open for startDelay because the buildings on it need to be active for their
  // Start to run.
  Invoke([this] { Start_Delay(); }, startDelay);
}

void BuildDataController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// SaveName must be set by now. The controller's Awake can get here before the building's own Awake
// has run.
void BuildDataController::LoadBuildButton(Buildinfo* b) {
  if (!b) return;
  const std::string base = b->SaveName + key;
  int level = Store().GetInt(base + "_level", 0);
  int current = Store().GetInt(base + "_current", 0);
  // An edited or damaged save: a level beyond the top or below 0, a negative count.
  if (level < 0 || level > b->maxlevel || current < 0) {
    pf::log::Warn("building {:?}: stored level {} / bricks {} out of range; clamped to 0..{} / 0..", b->SaveName,
                  level, current, b->maxlevel);
    // With maxlevel 5, a stored 9 / -3 becomes 5 / 0. The corrected numbers reach the store with
    // the next save, not here.
    level = std::clamp(level, 0, b->maxlevel);
    current = std::max(current, 0);
  }
  b->level = level;
  b->current = current;
  // Keeps Buildinfo's Awake and Start from loading again, which would drop bricks won since.
  b->loaded = true;
}

void BuildDataController::SaveBuildButton(Buildinfo* b) {
  if (!b) return;
  const std::string base = b->SaveName + key;
  // Level and count go in one group, so a spent price and the level it bought are stored together.
  pf::SaveGroup g(Store());
  Store().SetInt(base + "_level", b->level);
  Store().SetInt(base + "_current", b->current);
}

void BuildDataController::OnClickBuildPanel_Open() { Show(BuildPanel, true); }
void BuildDataController::OnClickBuildPanel_Close() { Show(BuildPanel, false); }
void BuildDataController::OnClickAlbumPanel_Open() { Show(AlbumPanel, true); }
void BuildDataController::OnClickAlbumPanel_Close() { Show(AlbumPanel, false); }
void BuildDataController::Start_Delay() { OnClickBuildPanel_Close(); }

int BuildDataController::TotalLevels() const {
  int n = 0;
  for (const Buildinfo* b : buildinfo) n += b ? b->level : 0;
  return n;
}

void BuildDataController::Update() {
  if (!BuildPanel || !BuildPanel->activeInHierarchy()) {
    SetEnabled(false);  // out of view: the buildings' cards wake it when the panel shows again
    return;
  }
  ShowCounts();
}

void BuildDataController::ShowCounts() {
  for (size_t k = 0; k < buildinfo.size(); ++k) {
    // shownCounts_ remembers what each text shows, so a string is built just when a count has
    // changed.
    if (!buildinfo[k] || !brickCountText[k] || shownCounts_[k] == buildinfo[k]->current) continue;
    shownCounts_[k] = buildinfo[k]->current;
    brickCountText[k]->text = std::to_string(shownCounts_[k]);
  }
}

// ---- Buildinfo ----

std::string Buildinfo::PicturePath(int lv) const {
  // Brick_C at level 2 gives "Build/Build_C2". BrickPath uses the number instead of the letter:
  // "Brick/Brick_2".
  return std::string("Build/Build_") + static_cast<char>('A' + static_cast<int>(brickType)) + std::to_string(lv);
}

std::string Buildinfo::BrickPath() const { return "Brick/Brick_" + std::to_string(static_cast<int>(brickType)); }

// Returns the first mismatch, or an empty text when the lists fit. For maxlevel 5 that means 6
// pictures (level 0 has one too), exactly 5 album entries, and at least 5 table rows and 5 costs.
std::string Buildinfo::CheckLists(size_t levelCosts) const {
  const size_t top = static_cast<size_t>(std::max(maxlevel, 0));
  if (maxlevel < 1) return fmt::format("maxlevel {} is below 1", maxlevel);
  if (imageList.size() != top + 1)
    return fmt::format("{} pictures for levels 0 to {}, expected {}", imageList.size(), maxlevel, top + 1);
  if (albumList.size() != top) return fmt::format("{} album entries, expected {} (one per level)", albumList.size(), top);
  if (buildtable.size() < top)
    return fmt::format("the building table has {} level rows, expected at least {}", buildtable.size(), top);
  if (levelCosts < top) return fmt::format("{} level costs, expected at least {}", levelCosts, top);
  return "";
}

// The other half of the controller's Update, which turns itself off while the panel is hidden.
void Buildinfo::OnEnable() {
  if (BuildDataController* c = BuildDataController::instance) c->SetEnabled(true);
}

void Buildinfo::Awake() {
  SaveName = gameObject->name;
  // Covers a building that wakes after the controller. If there is no controller yet, Start tries
  // again.
  if (!loaded && BuildDataController::instance) BuildDataController::instance->LoadBuildButton(this);
}

void Buildinfo::Start() {
  if (!loaded && BuildDataController::instance) BuildDataController::instance->LoadBuildButton(this);
  auto& res = pf::Engine::Get().resources();
  // Pictures and title come before UpdateUpgrade, because AlbumList_Update copies these sprites
  // and builds its texts from titleString.
  for (size_t i = 0; i < imageList.size(); ++i)
    if (imageList[i]) imageList[i]->sprite = res.TryLoadSprite(PicturePath(static_cast<int>(i)));
  if (brickimage) brickimage->sprite = res.TryLoadSprite(BrickPath());
  if (Language_Ctrl::instance) titleString = Language_Ctrl::instance->buildStr[static_cast<size_t>(brickType)];
  SetText(titleText, titleString);
  UpdateUpgrade();
  UpdateUI();
}

// Adds the table rows of the levels reached: rows 5, 5, 10 at level 2 give 10. The album's length
// limits the sum as well.
int Buildinfo::ReachedBonus() const {
  int S = 0;
  for (size_t i = 0; i < buildtable.size() && static_cast<int>(i) < level && i < albumList.size(); ++i) S += buildtable[i];
  return S;
}

// Recomputes the whole bonus from the level and assigns it, never adding to the old one, so
// repeated calls do not stack. Setters of the other controllers are called just when their value
// differs.
void Buildinfo::AlbumList_Update() {
  // Entry i stands for level i + 1 and shows the building as it looks there.
  for (size_t i = 0; i < albumList.size(); ++i)
    if (albumList[i] && i + 1 < imageList.size() && imageList[i + 1]) albumList[i]->sprite = imageList[i + 1]->sprite;
  for (size_t i = 0; i < albumList.size(); ++i)
    if (albumList[i]) albumList[i]->color = albumColorList[static_cast<int>(i) < level ? 0 : 1];
  const int S = ReachedBonus();
  total = S;
  auto* c = BuildDataController::instance;
  const std::string& T = titleString;
  std::string text;
  switch (brickType) {
    case BrickType::Brick_A:
      text = fmt::format("{} +{}%", T, S);
      if (c) c->buildGold = S;
      break;
    case BrickType::Brick_B:
      text = fmt::format("{} +{}%", T, S);
      if (c) c->buildAtk = S;
      break;
    case BrickType::Brick_C:
      text = fmt::format("{} +{}%", T, S);
      if (c) c->buildSpeed = S;
      if (auto* p = PlayerDataController::instance) {
        // A total of 30 gives a speed factor of 1.3.
        const float factor = 1.0f + static_cast<float>(S) * 0.01f;
        if (p->AnimSpeed() != factor) p->AnimSpeed(factor);
      }
      break;
    case BrickType::Brick_D: {
      auto* dice = DiceCountCtrl::instance;
      const int cap = dice ? dice->CapWith(S) : S + 5;
      text = fmt::format("{}: {}", T, cap);
      // Holds the full cap, base included, unlike buildBossTime and buildOffline below, which hold
      // the bonus without its base.
      if (c) c->buildDiceMax = cap;
      if (dice && dice->Maxcount() != cap) dice->AddMaxCount(cap);
      break;
    }
    case BrickType::Brick_E: {
      auto* edc = EnemyDataController::instance;
      // Without an enemy controller the text assumes a base of 5 seconds, so a total of 3 reads
      // 8s.
      const float base = edc ? edc->startBossTimer : 5.0f;
      text = fmt::format("{}: {}s", T, base + static_cast<float>(S));
      if (c) c->buildBossTime = S;
      if (edc && edc->BossTimer() != base + static_cast<float>(S)) edc->BossTimer(base + static_cast<float>(S));
      break;
    }
    case BrickType::Brick_F: {
      auto* edc = EnemyDataController::instance;
      const int base = edc ? edc->startOfflineReward : 50;
      text = fmt::format("{} x{}", T, S + base);
      if (c) c->buildOffline = S;
      if (edc && edc->OfflineReward() != S + base) edc->OfflineReward(S + base);
      break;
    }
  }
  SetText(titleText, text);
  SetText(albumText, text);
}

// Applies the bonus, then sets the price of the next step: at level 2 that is levelMaxCount[2],
// and picture 2 is the one left showing. At the top there is no next price, so MaxCount keeps the
// last one; the picture switch for that level is made in UpdateUI.
void Buildinfo::UpdateUpgrade() {
  AlbumList_Update();
  auto* c = BuildDataController::instance;
  if (level < maxlevel && c && level < static_cast<int>(c->levelMaxCount.size())) {
    MaxCount = c->levelMaxCount[static_cast<size_t>(level)];
    SetText(MaxCountText, std::to_string(MaxCount));
    for (size_t i = 0; i < imageList.size(); ++i) Show(imageList[i] ? imageList[i]->gameObject : nullptr, false);
    if (static_cast<size_t>(level) < imageList.size() && imageList[static_cast<size_t>(level)])
      Show(imageList[static_cast<size_t>(level)]->gameObject, true);
  } else if (level >= maxlevel && c && !c->levelMaxCount.empty() && MaxCount == 0) {
    // Loaded at the top: the last level's cost stands, as it would after the last upgrade.
    MaxCount = c->levelMaxCount[static_cast<size_t>(std::min<int>(maxlevel, static_cast<int>(c->levelMaxCount.size())) - 1)];
    SetText(MaxCountText, std::to_string(MaxCount));
  }
}

// Call it after UpdateUpgrade, since the button is judged against the MaxCount set there.
void Buildinfo::UpdateUI() {
  if (level >= maxlevel) {
    Show(upgradeClear, true);
    for (size_t i = 0; i < imageList.size(); ++i)
      Show(imageList[i] ? imageList[i]->gameObject : nullptr, static_cast<int>(i) == maxlevel);
  }
  if (!upgradeBtn) return;
  // This holds at the top level too: with enough bricks the button stays active, and a press just
  // shows upgradeClear.
  const bool can = current >= MaxCount;
  upgradeBtn->interactable = can;
  if (auto* g = upgradeBtn->Target()) g->color = btnColorList[can ? 0 : 1];
}

// Buys one level. With 12 bricks and a price of 10, level 1 becomes level 2 with 2 bricks left.
void Buildinfo::PurchaseUpgrade() {
  if (current < MaxCount) return;
  if (level >= maxlevel) {
    Show(upgradeClear, true);
    return;
  }
  auto* c = BuildDataController::instance;
  if (!c || level >= static_cast<int>(c->levelMaxCount.size())) return;
  {
    // The group spans the quest count and the building's save, so what they store belongs to one
    // purchase.
    pf::SaveGroup g(Store());
    // Read before the level rises; afterwards the same index would give the next step's price.
    const int cost = c->levelMaxCount[static_cast<size_t>(level)];
    level += 1;
    current -= cost;
    UpdateUpgrade();
    UpdateUI();
    if (auto* q = QuestManager::instance) q->currentBuild(q->currentBuild() + 1);
    c->SaveBuildButton(this);
    if (auto* q = QuestManager::instance) q->Addcurrent();
  }
}

// Warns when bricks are short. At the top, or with enough bricks, it stays silent.
void Buildinfo::OnPressLocked() {
  if (level >= maxlevel || current >= MaxCount) return;
  if (auto* lang = Language_Ctrl::instance) lang->WarningbarMessageOn(Language_Ctrl::kNoBricksWarning);
}

// Writes the level along with the count; without a controller nothing is stored.
void Buildinfo::current_Save() {
  if (BuildDataController::instance) BuildDataController::instance->SaveBuildButton(this);
}

}  // namespace clockout
