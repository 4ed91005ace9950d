#include "scenes/scenes.h"

#include <fmt/format.h>

#include "combat/enemy_button.h"
#include "combat/enemy_data_controller.h"
#include "combat/search_warrior_ctrl.h"
#include "core/big_integer_ctrl_kr.h"
#include "core/test_info_manager.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "presentation/Language_Ctrl.h"
#include "presentation/bg_sound_ctrl.h"
#include "progression/level_pass_controller.h"
#include "progression/lv_pass_info.h"
#include "progression/quest_manager.h"
#include "scenes/bot.h"
#include "scenes/demo_scene.h"
#include "scenes/main_0.h"
#include "scenes/play_01.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"
#include "upgrades/percent_button.h"
#include "upgrades/upgrade_rules.h"

namespace clockout {

void RegisterScenes(pf::Engine& engine, const GameOptions& options) {
  engine.RegisterScene("Demo", BuildDemoScene);
  engine.RegisterScene("Play_01", [bot = options.bot, dev = options.dev](pf::Scene& s) { BuildPlay01(s, bot, dev); });
  engine.RegisterScene("Main_0", BuildMain0);
}

std::string StartScene(const pf::Engine& engine) {
  return engine.HasScene("Play_01") ? "Play_01" : "Demo";
}

std::string Summary(const pf::Engine& engine) {
  std::string out = fmt::format("scene: {}\ngame seconds: {:.2f}\nframes: {}\n",
                                engine.hasScene() ? engine.scene().name() : "-", pf::Time::time, pf::Time::frameCount);
  const std::string& prefix = engine.app().productName;
  if (auto* edc = EnemyDataController::instance; edc && edc->enemyButton)
    out += fmt::format("stage: {}\nbosses: {} won, {} lost\n", edc->enemyButton->level, edc->bossWins(),
                       edc->bossLosses());
  if (engine.hasScene() && engine.scene().name() == "Play_01")
    out += fmt::format("gold: {}\n", engine.store().GetString("Gold" + prefix, "5000"));
  if (MyLevelCtrl::instance) out += fmt::format("level: {}\n", MyLevelCtrl::instance->level);
  if (auto* q = QuestManager::instance;
      q && q->attackButton && q->criatkButton && q->douatkButton && q->criperBUtton && q->douperButton)
    out += fmt::format("upgrades: attack Lv {}, critical damage Lv {}, double critical damage Lv {}, critical chance "
                       "Lv {} ({}), double critical chance Lv {} ({})\n",
                       q->attackButton->level, q->criatkButton->level, q->douatkButton->level, q->criperBUtton->level,
                       ChanceText(q->criperBUtton->currentValuefloat), q->douperButton->level,
                       ChanceText(q->douperButton->currentValuefloat));
  if (auto* pass = LevelPassController::instance) {
    int claimed = 0;
    for (const LvPassInfo* e : pass->lvPassInfo) claimed += e->isPurchased ? 1 : 0;
    for (const BuyLvPassInfo* e : pass->buyLvPassInfo) claimed += e->isPurchased ? 1 : 0;
    out += fmt::format("level pass: {} of {} claimed\n", claimed, pass->lvPassInfo.size() + pass->buyLvPassInfo.size());
  }
  if (SearchWarriorCtrl::instance) out += fmt::format("kills: {}\n", SearchWarriorCtrl::instance->kills());
  if (Language_Ctrl::instance)
    out += fmt::format("language: {}\n", Language_Ctrl::instance->Korean() ? "ko" : "en");
  if (BGSoundCtrl::instance) out += fmt::format("sound: {}\n", BGSoundCtrl::instance->soundMuteCheck() ? "muted" : "on");
  if (engine.hasScene())
    if (auto* bot = engine.scene().FindObjectOfType<Bot>()) {
      out += fmt::format("bot presses: {}\n", bot->presses());
      if (bot->devRounds() > 0) out += fmt::format("bot developer-panel rounds: {}\n", bot->devRounds());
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
