/*
 * Keeps the stage's saved values under names that contain the product name, and drives a boss
 * fight from the call to its result. OnClickbtn_BossCall brings in the boss, starts the timer and
 * sends the normal enemies away. A kill then leads to BossClearPanel_Call, a timeout to the
 * lost-fight panel and its Ok method. Awake has to run before any stored value is read or written,
 * because it sets the key that the save names are built from.
 */
#include "combat/enemy_data_controller.h"

#include "progression/statistics.h"

#include "combat/boss_timer_slider.h"
#include "combat/enemy_button.h"
#include "combat/enemy_info.h"
#include "combat/enemy_list_ctrl.h"
#include "combat/search_warrior_ctrl.h"
#include "core/data_controller.h"
#include "core/game_manager.h"
#include "core/test_info_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "progression/quest_manager.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
namespace {
constexpr int kReviewStage = 3;  // the clear that reaches this stage asks for a review

pf::SaveStore& Store() { return pf::Engine::Get().store(); }

}  // namespace

void EnemyDataController::Awake() {
  instance = this;
  key = pf::Engine::Get().app().productName;
}

// Clears the pointer only while it still names this object, so a controller destroyed late does
// not wipe out its successor.
void EnemyDataController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Only the returned value is corrected; the store keeps the bad number until the setter runs. A
// stored 35 reads as 0, and the next stage clear writes 1.
int EnemyDataController::ImageCount() const {
  const int n = Store().GetInt(imageCountKey_.Of(key), 0);
  if (n >= 0 && n <= EnemyButton::kLastPicture) return n;
  // An edited count would name a picture that does not exist; the stages cycle through these.
  if (n != reportedBadImageCount_) {
    // Remembered so that the same bad value is not logged at each read; a different bad value is
    // logged again.
    reportedBadImageCount_ = n;
    pf::log::Warn("'{}' holds {}, outside pictures 0 to {}; using 0", "BossImageCount_" + key, n,
                  EnemyButton::kLastPicture);
  }
  return 0;
}
void EnemyDataController::ImageCount(int value) { Store().SetInt(imageCountKey_.Of(key), value); }
float EnemyDataController::BossTimer() const { return Store().GetFloat("BossTimer_" + key, startBossTimer); }
void EnemyDataController::BossTimer(float value) { Store().SetFloat("BossTimer_" + key, value); }
int EnemyDataController::OfflineReward() const { return Store().GetInt("OfflineReward_" + key, startOfflineReward); }
void EnemyDataController::OfflineReward(int value) { Store().SetInt("OfflineReward_" + key, value); }

void EnemyDataController::LoadEnemyButton(EnemyButton* b) {
  if (!b) return;
  const std::string k = b->btnSaveName + key;
  // The five growth values follow from the stage; stored ones that differ were half saved or edited.
  b->SetLevel(ReadLevel("enemy level", k + "_level", b->maxLevel));
  // These checks come after SetLevel because they compare the stored texts with the values it has
  // just rebuilt.
  CheckDerived("enemy level", k + "_norHpValue", b->norHpValueBig.ToString());
  CheckDerived("enemy level", k + "_bossHpValue", b->bossHpValueBig.ToString());
  CheckDerived("enemy level", k + "_norGetgold", b->norGetgoldBig.ToString());
  CheckDerived("enemy level", k + "_bossGetgold", b->bossGetgoldBig.ToString());
  CheckDerived("enemy level", k + "_defenseValue", b->defenseValueBig.ToString());
}

// Reads the store and not enemyButton->level, which matches the saved stage only once the button's
// Start has loaded it. With maxLevel 10000, a stored 0 gives 1 and 12000 gives 10000.
int EnemyDataController::StoredStage() const {
  if (!enemyButton) return 1;
  const int stage = Store().GetInt(enemyButton->btnSaveName + key + "_level", 1);
  return stage < 1 ? 1 : stage > enemyButton->maxLevel ? enemyButton->maxLevel : stage;
}

// The level is what the next load builds on; the five values beside it are only compared. They are
// stored as decimal text because percentage growth soon takes them past the range of an int.
void EnemyDataController::SaveEnemyButton(EnemyButton* b) {
  if (!b) return;
  const std::string k = b->btnSaveName + key;
  Store().SetInt(k + "_level", b->level);
  Store().SetString(k + "_norHpValue", b->norHpValueBig.ToString());
  Store().SetString(k + "_bossHpValue", b->bossHpValueBig.ToString());
  Store().SetString(k + "_norGetgold", b->norGetgoldBig.ToString());
  Store().SetString(k + "_bossGetgold", b->bossGetgoldBig.ToString());
  Store().SetString(k + "_defenseValue", b->defenseValueBig.ToString());
}

void EnemyDataController::OnClickbtn_BossCall() {
  if (BossBtn) BossBtn->SetActive(false);
  if (BossHpbar) BossHpbar->SetActive(true);
  if (BossEnemy) {
    BossEnemy->SetActive(true);
    auto* boss = BossEnemy->GetComponent<EnemyInfo>();
    // Refills the HP for the current stage. Without it the boss would come back with what the last
    // fight left, which is 0 or less after a win.
    if (boss) boss->EnemyInfoStart();
    // A missing picture keeps the last one (and is logged) rather than stopping the fight.
    if (boss && boss->spriteObj)
      if (auto sprite = pf::Engine::Get().resources().TryLoadSprite("Boss/Boss_" + std::to_string(ImageCount())))
        if (auto* r = boss->spriteObj->GetComponent<pf::SpriteRenderer>()) r->sprite = sprite;
  }
  if (bossTimerSlider) {
    // ResetSlider must come before Run: it loads the time limit and puts the boss on the fight
    // layer, while Run alone would count on from the last fight's remaining time.
    bossTimerSlider->ResetSlider();
    bossTimerSlider->Run();
  }
  if (enemyListCtrl) enemyListCtrl->OnClickEnemyOff();
  // The warrior's next search finds the boss, the only enemy left on its layers.
  if (SearchWarriorCtrl::instance) SearchWarriorCtrl::instance->target = nullptr;
  if (auto* q = QuestManager::instance; q && q->questMarks.size() > 2 && q->questMarks[2])
    q->questMarks[2]->SetActive(false);
}

// EnemyInfo::OnDamaged calls this at the boss's killing blow. Once PurchaseUpgrade has run, the
// level and its values belong to the next stage, so whatever pays for the cleared stage must be
// worked out before this call.
void EnemyDataController::BossClearPanel_Call() {
  ++bossWins_;
  Statistics::Count(Stat::BossesWon);
  if (enemyButton) enemyButton->PurchaseUpgrade();
  if (BossHpbar) BossHpbar->SetActive(false);
  if (BossClearPanel) scene().modals().Request(BossClearPanel);
  // Lowering the flag is enough: the timer's next Update sees it and disables itself without
  // reporting a lost fight.
  if (bossTimerSlider) bossTimerSlider->canSlider = false;
}

// The timer has already put the boss out of reach and dropped the warrior's target. The loss is
// counted only here, at the player's confirmation, and the stage stays as it was.
void EnemyDataController::OnClickbtn_BossOverPanel_Ok() {
  ++bossLosses_;
  Statistics::Count(Stat::BossesLost);
  if (BossHpbar) BossHpbar->SetActive(false);
  if (BossOverPanel) BossOverPanel->SetActive(false);
  // Same road as a kill, minus the experience: the boss goes, a normal enemy of this stage comes.
  if (SearchWarriorCtrl::instance) SearchWarriorCtrl::instance->TargetDie(BossEnemy);
}

void EnemyDataController::OnClickbtn_BossClearPanel_Ok() {
  if (BossClearPanel) BossClearPanel->SetActive(false);
  // The level was already raised in BossClearPanel_Call, so clearing stage 2 arrives here with
  // level 3 and asks for the review.
  if (enemyButton && enemyButton->level == kReviewStage)
    if (auto* gm = GameManager::instance; gm && gm->ReviewPanel) scene().modals().Request(gm->ReviewPanel);
}

void EnemyDataController::TestInfoPanel_Load() {
  auto* info = TestInfoManager::instance;
  if (!info || !enemyButton) return;
  auto set = [](pf::Text* line, const std::string& text) {
    if (line) line->text = text;
  };
  set(info->CommonText[0], "공통 방어력: " + enemyButton->defenseValueBig.ToString());
  if (auto* level = MyLevelCtrl::instance) set(info->CommonText[1], "경험치획득: " + level->addcurrent.ToString());
  set(info->EnemyText[0], "일반체력: " + enemyButton->norHpValueBig.ToString());
  set(info->BossText[0], "보스체력: " + enemyButton->bossHpValueBig.ToString());
}

}  // namespace clockout
