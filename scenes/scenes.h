#pragma once
// What the program asks of the game: its scenes, the one to start with, and a run summary.
#include <string>

#include <memory>

#include "platform/engine.h"
#include "platform/save_backups.h"
#include "scenes/balance_recorder.h"

namespace clockout {

struct GameOptions {
  std::string language;  // "ko", "en" or "" (system language)
  bool bot = false;      // press buttons as an engaged player would
  bool dev = false;      // the developer panels can be opened (a "DEV" button, the S key)
  // What the start did to a damaged save; the game's first scene tells the player once.
  std::shared_ptr<pf::SaveRecovery> recovery = nullptr;
  // A --report run: the game scene records its balance figures here.
  std::shared_ptr<BalanceLog> report = nullptr;
};

void RegisterScenes(pf::Engine& engine, const GameOptions& options);
std::string StartScene(const pf::Engine& engine);
// One line per fact for the end of a headless run.
std::string Summary(const pf::Engine& engine);

}  // namespace clockout
