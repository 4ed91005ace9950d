/*
 * Registers the game's scene builders under their names, picks the one to start with and turns the
 * state of a run into a text report. The builders are callbacks, so no scene is built during
 * registration itself. The report reads live objects through their static instance pointers and
 * through the engine's current scene, so it has to be taken while those still exist. A part whose
 * object is absent leaves its line out, which lets one function serve scenes with different
 * contents.
 */
#include "scenes/scenes.h"
#include "core/big_integer_ctrl_global.h"
#include "presentation/hotkeys.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ads/ad_mob_manager.h"
#include "board/build_data_controller.h"
#include "board/dice_player_ctrl.h"
#include "board/shop_manager.h"
#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/search_warrior_ctrl.h"
#include "gear/collection_ctrl.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "core/big_integer_ctrl_kr.h"
#include "core/test_info_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "presentation/Language_Ctrl.h"
#include "presentation/bg_sound_ctrl.h"
#include "presentation/language_choice.h"
#include "progression/level_pass_controller.h"
#include "progression/lv_pass_info.h"
#include "progression/quest_manager.h"
#include "scenes/bot.h"
#include "scenes/demo_scene.h"
#include "scenes/main_0.h"
#include "scenes/play_01.h"
#include "timers/dice_count_ctrl.h"
#include "timers/offline_timer_ctrl.h"
#include "timers/pick_ads_timer.h"
#include "timers/roule_timer_ctrl.h"
#include "progression/statistics.h"
#include "upgrades/attack_button.h"
#include "upgrades/bulk_buy.h"
#include "upgrades/my_level_ctrl.h"
#include "upgrades/percent_button.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {

// The Play_01 builder captures copies of the option fields, not the options reference, so it can
// run after the caller's options are gone. Its copies of the two shared pointers keep the recovery
// notes and the balance log alive as long as the builder itself.
void RegisterScenes(pf::Engine& engine, const GameOptions& options) {
  engine.RegisterScene("Demo", BuildDemoScene);
  engine.RegisterScene("Play_01", [bot = options.bot, dev = options.dev, recovery = options.recovery,
                                        report = options.report](pf::Scene& s) {
    ApplyStoredLanguageChoice();
    // The scene gets a bare pointer, null when the options carried no recovery; the capture keeps
    // its share of the ownership.
    BuildPlay01(s, bot, dev, recovery.get());
    // The recorder joins a scene that is already built; a null log means no recorder.
    if (report) AddBalanceRecorder(s, report);
  });
  engine.RegisterScene("Main_0", [](pf::Scene& s) {
    ApplyStoredLanguageChoice();
    BuildMain0(s);
  });
}

// Depends on what is registered at the moment of the call, so ask after RegisterScenes; before it
// the answer is Demo.
std::string StartScene(const pf::Engine& engine) {
  return engine.HasScene("Play_01") ? "Play_01" : "Demo";
}

namespace {

// Draws, gacha levels, what is owned and worn, for both kinds.
std::string GearSummary() {
  auto* pick = PickCollectionCtrl::instance;
  // All three pointers are used below, so one missing drops the whole gear block; the empty string
  // adds nothing to the report.
  if (!pick || !pick->pickLevelCtrl_WP || !pick->pickLevelCtrl_SH) return "";
  std::string out = fmt::format("draws: {} this run in {} batches; {} weapons and {} shields in all\n",
                                pick->drawsMade(), pick->batchesMade(), pick->pickLevelCtrl_WP->current,
                                pick->pickLevelCtrl_SH->current);
  out += fmt::format("gacha levels: weapons {}, shields {}\n", pick->pickLevelCtrl_WP->level,
                     pick->pickLevelCtrl_SH->level);
  for (PickType kind : {PickType::pick_wp, PickType::pick_sh}) {
    // best stays at -1 when nothing of this kind is owned, so GradeName below is also called with
    // -1.
    int owned = 0, best = -1, levelUps = 0;
    std::array<int, kGrades> byGrade{};
    for (GearInfo* item : GearItems(kind)) {
      if (!item->isPurchased) continue;
      ++owned;
      best = std::max(best, item->grade());
      // An item at level 1 adds nothing: owned items at levels 1, 3 and 4 give 0 + 2 + 3 = 5
      // level-ups.
      levelUps += item->level - 1;
      // The range test guards the array index. A grade outside it still counts as owned and can
      // still be the best, but is missing from the per-grade list.
      if (item->grade() >= 0 && item->grade() < kGrades) ++byGrade[item->grade()];
    }
    std::string grades;
    for (int g = 0; g < kGrades; ++g)
      if (byGrade[g]) grades += fmt::format("{}{} {}", grades.empty() ? "" : ", ", byGrade[g], GradeName(g));
    const int e = EquippedNumber(kind);
    // worn can be null, and the line then shows "?" and level 0 beside the equipped number.
    GearInfo* worn = GearItem(kind, e);
    out += fmt::format("{}: {} of {} owned ({}), best grade {}, {} level-ups; equipped #{} ({} Lv {})\n",
                       kind == PickType::pick_wp ? "weapons" : "shields", owned, GearItems(kind).size(), grades,
                       GradeName(best), levelUps, e, worn ? GradeName(worn->grade()) : "?", worn ? worn->level : 0);
  }
  if (auto* w = SearchWarriorCtrl::instance)
    out += fmt::format("gear bonus: attack +{}%, gold +{}%\n", (w->weaponHold + w->weaponEquip).ToString(),
                       (w->shieldHold + w->shieldEquip).ToString());
  return out;
}

// The dice board, the bricks and the buildings.
std::string BoardSummary() {
  std::string out;
  if (auto* board = DicePlayerCtrl::instance)
    out += fmt::format("dice board: {} rolls, {} laps ({} within {} rolls, {} doubled), {} bricks and {} dice won\n",
                       board->rolls(), board->laps(), board->lapsWon(), board->missionRolls, board->doubled(),
                       board->bricksWon(), board->diceWon());
  auto* build = BuildDataController::instance;
  // Without a building controller the dice line, if there was one, is all that is returned.
  if (!build) return out;
  // Both lists are filled in one pass, so they name the buildings in the same order and skip the
  // same null entries.
  std::string levels, held;
  for (const Buildinfo* b : build->buildinfo) {
    if (!b) continue;
    // Type 0 becomes 'A', 1 becomes 'B' and so on, which relies on the enum's numeric values.
    const char kind = static_cast<char>('A' + static_cast<int>(b->brickType));
    levels += fmt::format("{}{} Lv {}", levels.empty() ? "" : ", ", kind, b->level);
    held += fmt::format("{}{} {}", held.empty() ? "" : ", ", kind, b->current);
  }
  if (auto* shop = ShopManager::instance) out += fmt::format("bricks: {} bought this run; held {}\n", shop->bought(), held);
  // The 36 is written out here and not read from the controller, so a change in the number of
  // building levels has to be repeated by hand.
  out += fmt::format("buildings: {} ({}/{} levels); gold +{}%, attack +{}%, speed +{}%, dice cap {}, boss +{}s, offline +{}\n",
                     levels, build->TotalLevels(), 36, build->buildGold, build->buildAtk, build->buildSpeed,
                     build->buildDiceMax, build->buildBossTime, build->buildOffline);
  return out;
}

}  // namespace

// Builds the report in a fixed order, with the gear and board blocks in the middle. The first
// three lines are present in every run, with "-" as the name when no scene is loaded. scene() is
// called only after hasScene() has said yes, and a new part that needs the scene should keep to
// that.
std::string Summary(const pf::Engine& engine) {
  std::string out = fmt::format("scene: {}\ngame seconds: {:.2f}\nframes: {}\n",
                                engine.hasScene() ? engine.scene().name() : "-", pf::Time::time, pf::Time::frameCount);
  // Despite its name this goes at the end of the key: a product name of "X" gives "GoldX".
  const std::string& prefix = engine.app().productName;
  // The stage number is read through enemyButton, so the controller alone is not enough.
  if (auto* edc = EnemyDataController::instance; edc && edc->enemyButton)
    out += fmt::format("stage: {}\nbosses: {} won, {} lost\n", edc->enemyButton->level, edc->bossWins(),
                       edc->bossLosses());
  // Gold is read from the store and not from a live object, so it is the amount last written
  // there, with 5000 as the fallback. Escaping keeps a control character in the stored text from
  // breaking up the line.
  if (engine.hasScene() && engine.scene().name() == "Play_01")
    out += fmt::format("gold: {}\n", pf::EscapeControl(engine.store().GetString("Gold" + prefix, "5000")));
  if (MyLevelCtrl::instance) out += fmt::format("level: {}\n", MyLevelCtrl::instance->level);
  // All five buttons are read in the one call below, so a single missing one drops the whole line.
  if (auto* q = QuestManager::instance;
      q && q->attackButton && q->criatkButton && q->douatkButton && q->criperBUtton && q->douperButton)
    out += fmt::format("upgrades: attack Lv {}, critical damage Lv {}, double critical damage Lv {}, critical chance "
                       "Lv {} ({}), double critical chance Lv {} ({})\n",
                       q->attackButton->level, q->criatkButton->level, q->douatkButton->level, q->criperBUtton->level,
                       ChanceText(q->criperBUtton->currentValuefloat), q->douperButton->level,
                       ChanceText(q->douperButton->currentValuefloat));
  if (auto* pass = LevelPassController::instance) {
    int claimed = 0;
    // Both lists feed one count and one total: 3 claimed of 50 here and 1 of 50 in the next list
    // read "4 of 100 claimed".
    for (const LvPassInfo* e : pass->lvPassInfo) claimed += e->isPurchased ? 1 : 0;
    for (const BuyLvPassInfo* e : pass->buyLvPassInfo) claimed += e->isPurchased ? 1 : 0;
    out += fmt::format("level pass: {} of {} claimed\n", claimed, pass->lvPassInfo.size() + pass->buyLvPassInfo.size());
  }
  if (SearchWarriorCtrl::instance) out += fmt::format("kills: {}\n", SearchWarriorCtrl::instance->kills());
  if (auto* dice = DiceCountCtrl::instance) out += fmt::format("dice: {}/{}\n", dice->Keycount(), dice->Maxcount());
  // The day's count is capped for display: a count of 12 with a maximum of 10 shows as 10/10.
  if (auto* r = RouleTimer_Ctrl::instance)
    out += fmt::format("roulette: {} spins ({} after ads), {}/{} today\n", r->spins(), r->adSpins(),
                       std::min(r->Adscount(), r->AdsMaxcount), r->AdsMaxcount);
  if (auto* ads = AdMobManager::instance)
    out += fmt::format("ads: {} watched of {} shown\n", ads->rewardsGranted(), ads->adsShown());
  if (engine.hasScene()) {
    // The free ten-draws taken this run, and what each offer shows now.
    std::string offers;
    int taken = 0;
    for (PickAdsTimer* t : engine.scene().FindObjectsOfType<PickAdsTimer>(true)) {
      taken += t->taken();
      // The order of the tests matters: with no key left the offer is counting down, whatever
      // adWatched says. Only with a key does adWatched choose between the other two texts.
      const char* now = t->Keycount() <= 0 ? "counting down" : t->adWatched() ? "ready to take" : "ad ready";
      offers += fmt::format("{}{} {} ({})", offers.empty() ? "" : ", ", t->Kind() == "WP" ? "weapons" : "shields",
                            t->taken(), now);
    }
    // offers is empty only when no timer was found, so timers with 0 taken still get their line.
    if (!offers.empty()) out += fmt::format("free draws: {} taken: {}\n", taken, offers);
  }
  out += GearSummary();
  out += BoardSummary();
  if (auto* q = QuestManager::instance) {
    const int total = static_cast<int>(q->quests.size());
    // The current quest is capped at the total, so an index past the end reads as "30 of 30". An
    // empty quest list is not called finished, whatever chainDone says.
    out += fmt::format("quests: {} of {} done ({} claimed this run){}\n", std::min(q->currentQuest(), total), total,
                       q->claimsThisRun(), q->chainDone() && total > 0 ? ", the chain is finished" : "");
  }
  if (auto* off = OfflineTimerCtrl::instance)
  {
    out += fmt::format("offline earnings: {} taken ({} multiplied by an ad), {} gold\n", off->payouts(),
                       off->multipliedPayouts(), off->goldPaid().ToString());
    // An empty refill text means no line, so the report has no heading without content.
    if (const std::string refilled = off->RefillSummary(); !refilled.empty())
      out += fmt::format("refilled by the timers since the scene began: {}\n", refilled);
  }
  if (auto* st = Statistics::instance) {
    std::string gems;
    // The loop casts 0 up to kGemSources - 1 to the enum, so its values must run from 0 without
    // gaps. Sources with 0 gems are listed too, unlike the grades in the gear block.
    for (int g = 0; g < kGemSources; ++g)
      gems += fmt::format("{}{} {}", gems.empty() ? "" : ", ", Statistics::Name(static_cast<GemSource>(g)),
                          st->gems(static_cast<GemSource>(g)));
    out += fmt::format(
        "statistics: {:.0f} s played, {} kills, bosses {} won and {} lost, {} gold earned, gems by source ({}), {} dice "
        "laps, {} roulette spins, {} ads watched, longest absence {:.0f} s\n",
        st->secondsPlayed(), st->count(Stat::Kills), st->count(Stat::BossesWon), st->count(Stat::BossesLost),
        st->goldEarned().ToString(), gems, st->count(Stat::DiceLaps), st->count(Stat::RouletteSpins),
        st->count(Stat::AdsWatched), st->longestAbsence());
  }
  if (auto* bulk = BulkBuy::instance) {
    // Indexed by the enum's numeric value: the order must match, and a new amount needs its text
    // here or the index runs past the array.
    static const char* const kAmounts[] = {"x1", "x10", "x100", "the most"};
    out += fmt::format("bulk buy: {} a press\n", kAmounts[static_cast<int>(bulk->amount())]);
  }
  if (Language_Ctrl::instance)
    out += fmt::format("language: {}{}\n", Language_Ctrl::instance->Korean() ? "ko" : "en",
                       engine.app().languageChoice().empty() ? "" : " (chosen in the options)");
  if (const BGSoundCtrl* snd = BGSoundCtrl::instance) {
    // The percentage is the fader's position, while the decibels come from the gain at that
    // position: a gain of 0.5 gives 20 * log10(0.5), about -6 dB. Position 0 is handled apart and
    // shown as silent, without taking a logarithm.
    auto level = [&](float position) {
      return position > 0 ? fmt::format("{:.0f}% ({:.0f} dB)", position * 100, 20 * std::log10(pf::FaderGain(position, snd->faderFloorDb)))
                          : std::string("0% (silent)");
    };
    out += fmt::format("sound: {}, music {}, effects {}\n", snd->soundMuteCheck() ? "muted" : "on", level(snd->musicVolume()),
                       level(snd->effectVolume()));
  }
  if (auto* f = BigIntegerCtrl_global::bigInteger) {
    // The same index rule as for the bulk buy amounts: one text for each notation, in the enum's
    // order.
    static const char* const kForms[] = {"short (1.5A)", "Korean units (1만 5000)", "scientific (1.50e3)", "English short (1.5K)"};
    out += fmt::format("numbers: {}\n", kForms[static_cast<int>(f->notation())]);
  }
  if (Hotkeys::instance) out += fmt::format("keyboard shortcuts used: {}\n", Hotkeys::instance->keysUsed());
  if (engine.hasScene()) {
    const pf::ModalStack& m = engine.scene().modals();
    out += fmt::format("panels: {} opened ({} after waiting for the bare fight), {} closed with Escape\n", m.opened(),
                       m.waitedOpens(), m.closedByBack());
  }
  if (engine.hasScene())
    if (auto* bot = engine.scene().FindObjectOfType<Bot>()) {
      // The two counters are separate, so they are added for the total: 40 presses and 5 back
      // presses read "45 (5 of them Escape)".
      out += fmt::format("bot presses: {} ({} of them Escape)\n", bot->presses() + bot->backPresses(),
                         bot->backPresses());
      if (bot->devRounds() > 0) out += fmt::format("bot developer-panel rounds: {}\n", bot->devRounds());
      out += fmt::format("bot bulk buys: {} at x10 or x100, {} with Shift (the most); statistics looked at {} times\n",
                         bot->bulkBuys(), bot->mostBuys(), bot->statsLooks());
    }
  if (engine.hasScene())
    if (auto* kr = engine.scene().FindObjectOfType<BigIntegerCtrl_kr>(true)) {
      // A developer run: the testers' amount and the balance numbers of the fight.
      out += fmt::format("developer panels: on, Korean-units tester {} (stored {:?})\n",
                         BigIntegerCtrl_kr::ToStringKR(pf::BigNumber(kr->BigData)),
                         engine.store().GetString(BigIntegerCtrl_kr::kSaveKey, ""));
      if (auto* info = TestInfoManager::instance) {
        out += "balance: ";
        bool first = true;
        // Generic, so it takes lists of different container types. Null texts are skipped, and
        // first is shared by the four calls, so " | " also separates the last text of one list
        // from the first of the next.
        auto add = [&](const auto& lines) {
          for (const pf::Text* t : lines)
            if (t) {
              out += (first ? "" : " | ") + t->text;
              first = false;
            }
        };
        add(info->PlayerText);
        add(info->CommonText);
        add(info->EnemyText);
        add(info->BossText);
        out += "\n";
      }
    }
  return out;
}

}  // namespace clockout
