#include "scenes/bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "ads/ad_mob_manager.h"
#include "ads/ad_overlay_look.h"
#include "board/build_data_controller.h"
#include "board/dice_player_ctrl.h"
#include "board/shop_manager.h"
#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/enemy_info.h"
#include "combat/search_warrior_ctrl.h"
#include "core/data_controller.h"
#include "timers/dice_count_ctrl.h"
#include "gear/collection_ctrl.h"
#include "gear/gear_common_ctrl.h"
#include "gear/gear_data_controller.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/widgets.h"
#include "progression/quest_manager.h"
#include "scenes/balance_recorder.h"
#include "timers/offline_timer_ctrl.h"
#include "timers/pick_ads_timer.h"
#include "timers/roule_timer_ctrl.h"
#include "presentation/hotkeys.h"
#include "upgrades/attack_button.h"
#include "upgrades/bulk_buy.h"
#include "upgrades/upgrade_rules.h"
#include "upgrades/percent_button.h"

namespace clockout {

void Bot::Start() {
  auto keep = [&](const std::string& name) {
    if (name.empty() || buttons_.count(name)) return;
    buttons_[name].object = scene().FindIncludingInactive(name);
  };
  // The screens' own controls it presses beside those named in its values.
  static const std::vector<std::string> kScreenButtons = {
      "AllUpgradeBtn_WP", "AllUpgradeBtn_SH", "TapBtn_WP", "TapBtn_SH", "Pick10Button_WP", "Pick10Button_SH",
      "Pick35Button_WP", "Pick35Button_SH", "EquipBtn", "BottomBuildButton", "BottomGearButton", "BottomPickButton",
      "BottomShopButton", "BuildCloseButton", "DiceAdsButton", "DiceCloseButton", "DiceCounter", "DiceRollButton",
      "GearCloseButton", "PickCloseButton", "ShopCloseButton", "ShopTapB", "BrickBuyButton_0", "BrickBuyButton_1",
      "BrickBuyButton_2", "BrickBuyButton_3", "BrickBuyButton_4", "BrickBuyButton_5"};
  for (const auto& list : {confirmButtons, upgradeButtons, rouletteButtons, devButtons, statsButtons, kScreenButtons})
    for (const std::string& n : list) keep(n);
  for (const std::string& n : {bossButton, passOpenButton, passCloseButton, rouletteOpenButton, rouletteCloseButton,
                               questButton, offlineAdsButton, offlineAdsTakeButton, offlineTakeButton,
                               freeDrawOpenButton, freeDrawCloseButton, bulkButton})
    keep(n);
  for (const std::string& n : confirmButtons) confirms_.push_back(Button(n));  // looked at on every look
  bossCall_ = Button(bossButton);
  bulkChooser_ = Button(bulkButton);
  passOpen_ = Button(passOpenButton);
  passClose_ = Button(passCloseButton);
  statsClose_ = statsButtons.empty() ? nullptr : Button(statsButtons.back());
  diceCounter_ = Button("DiceCounter");
  nextStatsCheck_ = statsCheckSeconds;  // a first look once there is something to see
  for (pf::GameObject* o : scene().Objects())
    for (const std::string& prefix : passClaimPrefixes)
      if (o->name.rfind(prefix, 0) == 0) passClaims_.push_back({o});
  adOverlay_.name = "AdOverlay";
  adClose_.name = adCloseButton;
  for (const std::string& name : upgradeButtons) {
    Control* c = Button(name);
    pf::GameObject* o = c ? c->object : nullptr;
    if (!o) continue;
    Upgrade u;
    u.attack = o->GetComponentInChildren<AttackButton>(true);
    if (!u.attack) u.percent = o->GetComponentInChildren<PercentButton>(true);
    u.object = o;
    upgrades_.push_back(u);
  }
  if (auto* edc = EnemyDataController::instance) {
    lossesSeen_ = edc->bossLosses();
    if (edc->BossEnemy) boss_ = edc->BossEnemy->GetComponent<EnemyInfo>();
  }
  StartCoroutine(Think());
}

Bot::Control* Bot::Button(const std::string& name) {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

pf::Selectable* Bot::Control::Selectable() {
  if (object->components().size() != components) {
    selectable = object->GetComponent<pf::Selectable>();
    components = object->components().size();
  }
  return selectable;
}

pf::GameObject* Bot::Named::Find(const pf::Scene& scene) {
  if (!found || version != scene.hierarchyVersion()) {
    objects.clear();
    for (pf::GameObject* o : scene.Objects())
      if (o->name == name) objects.push_back(o);
    found = true;
    version = scene.hierarchyVersion();
  }
  for (pf::GameObject* o : objects)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

namespace {
// What the power is made of, as last worked out.
struct PowerInputs {
  pf::BigNumber attack, critical, doubleCritical, weaponHold, weaponEquip;
  double criticalChance = 0, doubleChance = 0;
  int buildAtk = 0;
  float attackSpeed = 0, attackRate = 0;
};
}  // namespace

double Bot::PowerLog10() {
  auto* w = SearchWarriorCtrl::instance;
  if (!w || !w->attackButton[0]) return 0;
  static const pf::BigNumber kNone;  // a missing button adds nothing, as a zero does
  const pf::BigNumber& A = w->attackButton[0]->currentValueBig;
  const pf::BigNumber& C = w->attackButton[1] ? w->attackButton[1]->currentValueBig : kNone;
  const pf::BigNumber& D = w->attackButton[2] ? w->attackButton[2]->currentValueBig : kNone;
  const double pc = w->percentButton[0] ? std::clamp(w->percentButton[0]->currentValuefloat / 100.0, 0.0, 1.0) : 0;
  const double pd = w->percentButton[1] ? std::clamp(w->percentButton[1]->currentValuefloat / 100.0, 0.0, 1.0) : 0;
  const int buildAtk = BuildDataController::instance ? BuildDataController::instance->buildAtk : 0;
  // Asked at every look while a boss waits, and its parts change only with a purchase: the
  // logarithms are taken again only then.
  static PowerInputs seen;
  static std::optional<double> power;
  if (power && A == seen.attack && C == seen.critical && D == seen.doubleCritical && w->weaponHold == seen.weaponHold &&
      w->weaponEquip == seen.weaponEquip && pc == seen.criticalChance && pd == seen.doubleChance &&
      buildAtk == seen.buildAtk && w->attackSpeed == seen.attackSpeed && w->attackRate == seen.attackRate)
    return *power;
  seen = {A, C, D, w->weaponHold, w->weaponEquip, pc, pd, buildAtk, w->attackSpeed, w->attackRate};
  const double a = Log10Of(A);
  const double c = Log10Of(C);
  const double d = Log10Of(D);
  // a + log10(1 + pc 10^(c-a) + pc pd 10^(d-a)), kept finite for any sizes.
  const double top = std::max({a, c, d});
  const double sum = std::pow(10.0, a - top) + pc * std::pow(10.0, c - top) + pc * pd * std::pow(10.0, d - top);
  const double bonus = Log10Of(w->weaponHold + w->weaponEquip + pf::BigNumber(buildAtk + 100)) - 2;
  const double rate = std::log10(std::max(w->attackSpeed, 0.01f) / std::max(w->attackRate, 0.01f));
  power = top + std::log10(std::max(sum, 1e-300)) + bonus + rate;
  return *power;
}

// A lost fight, read while its panel still shows the boss: how much more damage it would have
// taken, from the HP the boss had left.
void Bot::NoteBossFight() {
  auto* edc = EnemyDataController::instance;
  if (!edc || !edc->enemyButton) return;
  // While the boss stands, what it has taken so far; nothing dealt reads as ten times short.
  if (boss_ && boss_->gameObject->activeInHierarchy() && boss_->max > pf::BigNumber(0))
    bossShort_ = boss_->current < boss_->max ? std::min(1.0, Log10Of(boss_->max) - Log10Of(boss_->max - boss_->current))
                                             : 1.0;
  if (edc->bossLosses() == lossesSeen_) return;
  lossesSeen_ = edc->bossLosses();
  stageAtLoss_ = edc->enemyButton->level;
  powerNeeded_ = PowerLog10() + bossShort_ + std::log10(1.0 + bossRetryGrowth);
  pf::log::Info("bot: boss of stage {} lost, {:.2f} short; calls again at damage 10^{:.2f} (now 10^{:.2f})",
                stageAtLoss_, bossShort_, powerNeeded_, PowerLog10());
}

// A lost fight says the warrior is too weak for this boss: it grows on the stage's enemies first.
bool Bot::BossWorthCalling() {
  auto* edc = EnemyDataController::instance;
  if (!edc || !edc->enemyButton) return true;
  if (stageAtLoss_ != edc->enemyButton->level) return true;  // a clear since: the next boss at once
  return PowerLog10() >= powerNeeded_;
}

pf::Routine Bot::Think() {
  for (;;) {
    co_await pf::WaitSeconds{thinkSeconds};
    const bool acted = Act();
    if (!devRunning_ && !devButtons.empty() && pf::Time::time >= nextDevCheck_) StartCoroutine(DevRound());
    // A panel none of its plans uses (one opened over another, one it left behind): after a while
    // it presses Escape, as a player would, which closes the top panel when that may be closed.
    if (acted || devRunning_ || scene().modals().bare()) {
      idleLooks_ = 0;
    } else if (++idleLooks_ >= backAfterIdleLooks) {
      idleLooks_ = 0;
      pf::Engine::Get().PushKey(pf::Key::Escape);
      pf::Engine::Get().PushKeyUp(pf::Key::Escape);
      ++backPresses_;
    }
  }
}

// One press per look, as a player's one finger: the most urgent thing first.
bool Bot::Act() {
  // An ad covers everything: watch it to the end, then close it. Its overlay comes and goes with
  // each show, so it is looked for only while the ad service says one is showing.
  if (AdMobManager::instance && AdMobManager::instance->showing() && adOverlay_.Find(scene())) return WatchAd();
  NoteBossFight();
  if (TakeOffline()) return true;
  if (SpinRoulette()) return true;
  for (Control* c : confirms_)
    if (PressObject(c)) return true;
  if (ClaimQuest()) return true;
  if (pf::Time::time >= nextPassCheck_ && ClaimPass()) return true;
  // Options left open by a round given up would cover the fight: closed first.
  if (statsStep_ == 0 && PressObject(statsClose_)) return true;
  if ((statsStep_ > 0 || pf::Time::time >= nextStatsCheck_) && StatsRound()) return true;
  if (Usable(bossCall_) && BossWorthCalling() && PressObject(bossCall_)) return true;
  // Gold first, as a player does with the fight in view: an open panel covers the upgrade
  // buttons, so the gear, draw and board visits go on undisturbed once begun.
  if (BuyCheapestUpgrade()) return true;
  if (TakeFreeDraws()) return true;
  if (ManageGear()) return true;
  return PlayBoard();
}

// The object's parents are walked last: most controls it looks at are hidden or locked.
bool Bot::Usable(Control* c) {
  if (!c || !c->object) return false;
  pf::Selectable* sel = c->Selectable();
  return sel && sel->isActiveAndEnabled() && sel->interactable && c->object->activeInHierarchy();
}

bool Bot::PressObject(Control* c) {
  if (!Push(c)) return false;
  ++presses_;
  return true;
}

bool Bot::PressObject(pf::GameObject* o) {
  Control c{o};
  return PressObject(&c);
}

bool Bot::Push(Control* c) {
  if (!Usable(c)) return false;
  pf::Selectable* sel = c->selectable;
  auto centre = pf::WidgetCentre(*c->object);
  if (!centre) return false;
  // Something on top (a panel, the loading cover) would take the press: a player would not tap.
  if (pf::Engine::Get().pointer().SelectableAt(scene(), *centre) != sel) return false;
  pf::Engine::Get().PushPointer({pf::PointerEvent::Type::Down, *centre});
  pf::Engine::Get().PushPointer({pf::PointerEvent::Type::Up, *centre});
  return true;
}

bool Bot::PressIfUsable(const std::string& name) { return PressObject(Button(name)); }

bool Bot::WatchAd() {
  pf::GameObject* ad = adOverlay_.Find(scene());
  auto* progress = ad ? ad->GetComponent<AdOverlayProgress>() : nullptr;
  if (progress && !progress->done()) return false;
  return PressObject(adClose_.Find(scene()));  // made with each show
}

// Every spin the day allows, free and after ads; the window closes when none is left.
bool Bot::SpinRoulette() {
  RouleTimer_Ctrl* timer = RouleTimer_Ctrl::instance;
  if (!timer || !timer->RouleWindow) return false;
  if (!timer->RouleWindow->activeSelf()) return timer->SpinWaiting() && PressIfUsable(rouletteOpenButton);
  for (const std::string& name : rouletteButtons)
    if (PressIfUsable(name)) return true;
  if (timer->SpinWaiting()) return false;  // the arrow turns
  return PressIfUsable(rouletteCloseButton);
}

bool Bot::ClaimQuest() {
  QuestManager* q = QuestManager::instance;
  return q && q->complete() && PressIfUsable(questButton);
}

// The earnings while away, multiplied: the ad is watched to its end (above), then the take.
bool Bot::TakeOffline() {
  OfflineTimerCtrl* off = OfflineTimerCtrl::instance;
  if (!off) return false;
  switch (off->state()) {
    case OfflineTimerCtrl::State::Multiplied:
      return PressIfUsable(offlineAdsTakeButton);
    case OfflineTimerCtrl::State::Offer:
      if (!offlineAdAsked_ && PressIfUsable(offlineAdsButton)) {
        offlineAdAsked_ = true;
        return true;
      }
      return PressIfUsable(offlineTakeButton);  // the ad did not start, or ended early
    case OfflineTimerCtrl::State::Filling:
      return false;
    case OfflineTimerCtrl::State::Closed:
      break;
  }
  offlineAdAsked_ = false;
  return false;
}

// Cheapest first, as one level at a time would go, but in as few presses as the bulk buy
// allows: the levels of the cheapest upgrade that stay below the next-cheapest price are one
// purchase. When the gold runs out before that price, Shift with the key takes them all; else
// the chooser is set to the most (of 10 and 100) that stays within them.
bool Bot::BuyCheapestUpgrade() {
  const pf::BigNumber gold = DataController::Instance()->gold();
  options_.clear();
  for (const Upgrade& u : upgrades_) {
    if (!u.object->activeInHierarchy()) continue;
    Option o;
    pf::GameObject* lock = nullptr;
    if (AttackButton* a = u.attack) {
      o = {a->upgradeBtn ? a->upgradeBtn->gameObject : u.object, &a->currentCostBig, a->percent, a->level, a->maxlevel};
      lock = a->Lock;
    } else if (PercentButton* p = u.percent) {
      o = {p->upgradeBtn ? p->upgradeBtn->gameObject : u.object, &p->currentCostBig, p->percent, p->level, p->maxlevel};
      lock = p->Lock;
    } else {
      continue;
    }
    if ((lock && lock->activeInHierarchy()) || (o.maxlevel > 0 && o.level >= o.maxlevel)) continue;
    options_.push_back(o);
  }
  // The first of the cheapest; the next-cheapest (the first of the cheapest of the others) only
  // once the gold reaches it.
  auto cheapest = [&](const Option* skip) {
    const Option* found = nullptr;
    for (const Option& o : options_)
      if (&o != skip && (!found || *o.cost < *found->cost)) found = &o;
    return found;
  };
  const Option* best = cheapest(nullptr);
  if (!best || *best->cost > gold) return false;
  const Option* second = cheapest(best);
  // The run of levels cheapest-first buys of it: those the gold pays for, each below the
  // next-cheapest price. Priced level by level as a purchase would, and only as far as the
  // shorter of the two reaches: a full pile of gold is not priced to its end at every look.
  const int left = best->maxlevel - best->level;
  int run = 1;
  bool allGoldBuys = left > 0;  // the run is every level the gold pays for (a Shift press)
  for (pf::BigNumber next = *best->cost, total = *best->cost; run < left; ++run) {
    next = GrowPrice(next, best->percent);
    if (gold < total + next) break;
    if (second && !(next < *second->cost)) {
      allGoldBuys = false;
      break;
    }
    total = total + next;
  }
  Hotkeys* keys = Hotkeys::instance;
  const int digit = keys ? keys->DigitOf(best->button) : 0;
  if (digit <= 0) return PressObject(best->button);
  const auto key = static_cast<pf::Key>(static_cast<int>(pf::Key::Digit1) + digit - 1);
  auto push = [&](bool shift) {
    if (shift) pf::Engine::Get().PushKey(pf::Key::Shift);
    pf::Engine::Get().PushKey(key);
    pf::Engine::Get().PushKeyUp(key);
    if (shift) pf::Engine::Get().PushKeyUp(pf::Key::Shift);
    ++presses_;
  };
  if (run > 1 && allGoldBuys) {
    // Something on top (a panel) would take the key: a player would close it first.
    auto* button = best->button->GetComponent<pf::Button>();
    if (!button || !keys->Uncovered(button)) return false;
    push(true);
    ++mostBuys_;
    return true;
  }
  // The chooser's amount that fits the run; a press on it first when it shows another.
  BulkBuy* bulk = BulkBuy::instance;
  const BulkAmount want = run >= 100 ? BulkAmount::Hundred : run >= 10 ? BulkAmount::Ten : BulkAmount::One;
  if (bulk && bulk->amount() != want) return PressObject(bulkChooser_);
  auto centre = pf::WidgetCentre(*best->button);
  auto* sel = best->button->GetComponent<pf::Selectable>();
  if (!centre || !sel || pf::Engine::Get().pointer().SelectableAt(scene(), *centre) != sel) return false;
  push(false);
  if (want != BulkAmount::One) ++bulkBuys_;
  return true;
}

bool Bot::ClaimPass() {
  Control* open = passOpen_;
  if (!open || !open->object || !open->object->activeInHierarchy()) return false;
  // Opened, every claimable row pressed one look at a time, then closed again.
  Control* close = passClose_;
  if (!close || !close->object || !close->object->activeInHierarchy()) {
    return PressObject(open);
  }
  for (Control& c : passClaims_)
    if (PressObject(&c)) return true;
  // Only a close that went through ends the visit: a panel opened over the pass (or under it,
  // still closing) would otherwise leave the pass covering the fight until the next visit.
  if (!PressObject(close)) return false;
  nextPassCheck_ = pf::Time::time + passCheckSeconds;
  return true;
}

bool Bot::ManageGear() {
  if (pf::Time::time < nextGearCheck_) return false;
  auto* pick = PickCollectionCtrl::instance;
  auto* gdc = GearDataController::instance;
  auto* common = GearCommonCtrl::instance;
  if (!pick || !gdc || !common || !pick->pickLevelCtrl_WP || !pick->pickLevelCtrl_SH) return false;
  if (pick->running() || (pick->PickScrollView && pick->PickScrollView->activeSelf())) return false;
  auto shown = [](pf::GameObject* o) { return o && o->activeSelf(); };

  // Draws first: the kind with fewer draws so far, the big batch when it is affordable.
  const int dia = DataController::Instance()->Dia();
  if (dia >= pick->PickDia10) {
    if (!shown(gdc->PickPanel)) return PressIfUsable("BottomPickButton");
    const std::string kind = pick->pickLevelCtrl_WP->current <= pick->pickLevelCtrl_SH->current ? "WP" : "SH";
    return PressIfUsable((dia >= pick->PickDia35 ? "Pick35Button_" : "Pick10Button_") + kind);
  }
  if (shown(gdc->PickPanel)) return PressIfUsable("PickCloseButton");

  for (PickType kind : {PickType::pick_wp, PickType::pick_sh}) {
    const std::string k = kind == PickType::pick_wp ? "WP" : "SH";
    bool upgradable = false;
    GearInfo* best = nullptr;
    for (GearInfo* item : GearItems(kind)) {
      upgradable = upgradable || item->count >= item->maxcount;
      if (item->isPurchased && (!best || !(item->equipAtk < best->equipAtk))) best = item;
    }
    const bool equip = best && best->num != EquippedNumber(kind);
    if (!upgradable && !equip) continue;
    if (!shown(gdc->GearPanel)) return PressIfUsable("BottomGearButton");
    if (pick->pickType != kind) return PressIfUsable("TapBtn_" + k);
    if (upgradable) return PressIfUsable("AllUpgradeBtn_" + k);
    if (common->number() == best->num && common->numberKind() == kind && common->EquipBtn &&
        common->EquipBtn->interactable)
      return PressIfUsable("EquipBtn");
    return PressObject(best->gameObject) || DragListTo(best->gameObject);
  }
  if (shown(gdc->GearPanel)) return PressIfUsable("GearCloseButton");
  nextGearCheck_ = pf::Time::time + gearCheckSeconds;
  return false;
}

bool Bot::TakeFreeDraws() {
  auto* pick = PickCollectionCtrl::instance;
  auto* gdc = GearDataController::instance;
  if (!pick || !gdc || !gdc->PickPanel) return false;
  if (pick->running() || (pick->PickScrollView && pick->PickScrollView->activeSelf())) return false;
  const bool pageShown = gdc->PickPanel->activeSelf();
  bool ready = false;
  for (PickAdsTimer* t : freeDraws) {
    if (!t || t->Keycount() <= 0) continue;  // counting down
    const bool take = t->GetBtn && t->GetBtn->activeSelf();
    if (!take && pf::Time::time < nextFreeDrawAd_) continue;
    ready = true;
    if (!pageShown) {
      if (!PressIfUsable(freeDrawOpenButton)) return false;
      freeDrawPageOpened_ = true;
      return true;
    }
    if (take) return PressObject(t->GetBtn);
    if (t->AdsBtn && PressObject(t->AdsBtn)) {
      nextFreeDrawAd_ = pf::Time::time + freeDrawRetrySeconds;
      return true;
    }
  }
  if (!ready && freeDrawPageOpened_ && pageShown) {
    freeDrawPageOpened_ = false;
    return PressIfUsable(freeDrawCloseButton);
  }
  return false;
}

bool Bot::PlayBoard() {
  auto* board = DicePlayerCtrl::instance;
  auto* dice = DiceCountCtrl::instance;
  auto* build = BuildDataController::instance;
  auto* shop = ShopManager::instance;
  if (!board || !dice || !build || !shop) return false;
  auto shown = [](pf::GameObject* o) { return o && o->activeSelf(); };
  if (shown(board->BoardPanel)) {
    if (board->rolling()) return true;  // the die rolls, the token travels
    // The lap's doubling offer, once a lap: if no ad comes, it rolls undoubled.
    if (board->AdsBtn && shown(board->AdsBtn->gameObject) && adAskedLap_ != board->laps()) {
      adAskedLap_ = board->laps();
      return PressIfUsable("DiceAdsButton");
    }
    if (board->rolls() != rollsSeen_) {
      rollsSeen_ = board->rolls();
      ++visitRolls_;
    }
    if (dice->Keycount() > 0 && visitRolls_ < boardRollsPerVisit) return PressIfUsable("DiceRollButton");
    return PressIfUsable("DiceCloseButton");
  }
  visitRolls_ = 0;
  rollsSeen_ = board->rolls();
  for (Buildinfo* b : build->buildinfo)
    if (b && b->level < b->maxlevel && b->current >= b->MaxCount && b->upgradeBtn) {
      if (!shown(build->BuildPanel)) return PressIfUsable("BottomBuildButton");
      return PressObject(b->upgradeBtn->gameObject);
    }
  // The gems are read only once a bundle would finish a level (on most looks none would).
  std::optional<int> dia;
  const int price = shop->tapPlus * shop->brickGemPrice;
  for (int k = 0; k < 6; ++k) {
    Buildinfo* b = build->buildinfo[static_cast<size_t>(k)];
    if (!b || b->level >= b->maxlevel || b->MaxCount - b->current > shop->tapPlus) continue;
    if (!dia) dia = DataController::Instance()->Dia();
    if (*dia < price) continue;
    if (!shop->open()) return PressIfUsable("BottomShopButton");
    if (!shown(shop->ScrollView_B)) return PressIfUsable("ShopTapB");
    return PressIfUsable("BrickBuyButton_" + std::to_string(k));
  }
  if (shop->open()) return PressIfUsable("ShopCloseButton");
  if (shown(build->BuildPanel) && pf::Time::time > build->startDelay + 0.5f) return PressIfUsable("BuildCloseButton");
  return dice->Keycount() > 0 && PressObject(diceCounter_);
}

// A drag on the list that brings the entry towards the middle of its view.
bool Bot::DragListTo(pf::GameObject* entry) {
  auto* scroll = entry ? entry->GetComponentInParent<pf::ScrollRect>() : nullptr;
  if (!scroll) return false;
  auto view = pf::WidgetCentre(*scroll->gameObject);
  if (!view) return false;
  const float dy = std::clamp(view->y - entry->transform.position().y, -2.0f, 2.0f);
  if (std::abs(dy) < 0.05f) return false;
  pf::Engine& e = pf::Engine::Get();
  e.PushPointer({pf::PointerEvent::Type::Down, *view});
  for (int i = 1; i <= 4; ++i) e.PushPointer({pf::PointerEvent::Type::Move, {view->x, view->y + dy * i / 4}});
  e.PushPointer({pf::PointerEvent::Type::Up, {view->x, view->y + dy}});
  ++presses_;
  return true;
}

// Opens the developer panels, presses through them and closes them, one press a frame between
// two looks at the game: the round is over before the next look, so a --dev run plays the same
// game as one without.
pf::Routine Bot::DevRound() {
  Control* open = Button(devButtons[0]);
  if (!open || !open->object || !open->object->activeInHierarchy()) {
    nextDevCheck_ = pf::Time::time + devCheckSeconds;  // not a developer run (or not yet shown)
    co_return;
  }
  devRunning_ = true;
  co_await pf::NextFrame{};  // after the look's own presses
  if (Push(open)) {  // else covered (the loading cover, an ad): at the next look
    for (size_t i = 1; i < devButtons.size(); ++i) {
      co_await pf::NextFrame{};
      // Something came over the panels (a prompt): wait for it, as a player would.
      for (int tries = 0; !Push(Button(devButtons[i])) && tries < 600; ++tries) co_await pf::NextFrame{};
    }
    ++devRounds_;
    nextDevCheck_ = pf::Time::time + devCheckSeconds;
  }
  devRunning_ = false;
}

// Opens the statistics page from the options, as a player checking the figures would, and
// closes both again: one press per look.
bool Bot::StatsRound() {
  if (statsButtons.empty()) return false;
  if (!PressIfUsable(statsButtons[statsStep_])) {
    if (statsStep_ == 0) {
      nextStatsCheck_ = pf::Time::time + 5;  // covered (a panel, the loading cover): a little later
    } else if (++statsFails_ > 40) {
      // Something stays on top: the last press (closing the options) ends the round, or it is given up.
      statsFails_ = 0;
      statsStep_ = statsStep_ + 1 == statsButtons.size() ? 0 : statsButtons.size() - 1;
    }
    return false;
  }
  statsFails_ = 0;
  if (++statsStep_ == statsButtons.size()) {
    statsStep_ = 0;
    ++statsLooks_;
    nextStatsCheck_ = pf::Time::time + statsCheckSeconds;
  }
  return true;
}

void AddBot(pf::Scene& scene, const SceneValues& values) {
  const SceneValues b = values.Table("bot");
  auto* bot = scene.CreateObject("Bot")->AddComponent<Bot>();
  bot->thinkSeconds = b.Float("thinkSeconds", 0.001f, 60.0f);
  bot->passCheckSeconds = b.Float("passCheckSeconds", 0.001f, 86400.0f);
  bot->confirmButtons = b.Strings("confirmButtons");
  bot->upgradeButtons = b.Strings("upgradeButtons");
  bot->bossButton = b.String("bossButton");
  bot->passOpenButton = b.String("passOpenButton");
  bot->passCloseButton = b.String("passCloseButton");
  bot->passClaimPrefixes = b.Strings("passClaimPrefixes");
  bot->adCloseButton = b.String("adCloseButton");
  bot->rouletteOpenButton = b.String("rouletteOpenButton");
  bot->rouletteCloseButton = b.String("rouletteCloseButton");
  bot->rouletteButtons = b.Strings("rouletteButtons");
  bot->gearCheckSeconds = b.Float("gearCheckSeconds");
  bot->questButton = b.String("questButton");
  bot->offlineAdsButton = b.String("offlineAdsButton");
  bot->offlineAdsTakeButton = b.String("offlineAdsTakeButton");
  bot->offlineTakeButton = b.String("offlineTakeButton");
  // The ad overlay's close button is made when an ad shows, so only the rest must exist now.
  // A name that is no object of the scene would leave the bot pressing nothing, silently.
  auto exists = [&](const std::string& key, const std::string& name) {
    if (!scene.FindIncludingInactive(name))
      throw SceneValueError(fmt::format("{}: {}: {:?} is no object of the scene", b.source(), key, name));
  };
  for (const std::string& n : bot->confirmButtons) exists("confirmButtons", n);
  for (const std::string& n : bot->upgradeButtons) {
    exists("upgradeButtons", n);
    pf::GameObject* o = scene.FindIncludingInactive(n);
    if (!o->GetComponent<AttackButton>() && !o->GetComponent<PercentButton>())
      throw SceneValueError(fmt::format("{}: upgradeButtons: {:?} carries no upgrade button", b.source(), n));
  }
  exists("bossButton", bot->bossButton);
  exists("passOpenButton", bot->passOpenButton);
  exists("passCloseButton", bot->passCloseButton);
  for (const std::string& prefix : bot->passClaimPrefixes) exists("passClaimPrefixes", prefix + "0");
  exists("rouletteOpenButton", bot->rouletteOpenButton);
  exists("rouletteCloseButton", bot->rouletteCloseButton);
  for (const std::string& n : bot->rouletteButtons) exists("rouletteButtons", n);
  exists("questButton", bot->questButton);
  exists("offlineAdsButton", bot->offlineAdsButton);
  exists("offlineAdsTakeButton", bot->offlineAdsTakeButton);
  exists("offlineTakeButton", bot->offlineTakeButton);
  bot->devButtons = b.Strings("devButtons");
  bot->devCheckSeconds = b.Float("devCheckSeconds");
  bot->freeDrawOpenButton = b.String("freeDrawOpenButton");
  bot->freeDrawCloseButton = b.String("freeDrawCloseButton");
  exists("freeDrawOpenButton", bot->freeDrawOpenButton);
  exists("freeDrawCloseButton", bot->freeDrawCloseButton);
  bot->freeDrawRetrySeconds = b.Float("freeDrawRetrySeconds", 0.001f, 86400.0f);
  bot->freeDraws = scene.FindObjectsOfType<PickAdsTimer>(true);
  bot->bossRetryGrowth = b.Float("bossRetryGrowth", 0.0f, 100.0f);
  bot->boardRollsPerVisit = b.Int("boardRollsPerVisit", 1, 1000);
  bot->backAfterIdleLooks = b.Int("backAfterIdleLooks", 1, 100000);
  bot->bulkButton = b.String("bulkButton");
  exists("bulkButton", bot->bulkButton);
  bot->statsButtons = b.Strings("statsButtons");
  for (const std::string& n : bot->statsButtons) exists("statsButtons", n);
  bot->statsCheckSeconds = b.Float("statsCheckSeconds", 1.0f, 86400.0f);

  pf::log::Info("bot playing");
}

}  // namespace clockout
