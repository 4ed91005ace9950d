#pragma once
// What the program asks of the game: its scenes, the one to start with, and a run summary.
#include <string>

#include "platform/engine.h"

namespace clockout {

struct GameOptions {
  std::string language;  // "ko", "en" or "" (system language)
  bool bot = false;      // press buttons as an engaged player would
  bool dev = false;      // the developer panels can be opened (a "DEV" button, the S key)
};

void RegisterScenes(pf::Engine& engine, const GameOptions& options);
std::string StartScene(const pf::Engine& engine);
// One line per fact for the end of a headless run.
std::string Summary(const pf::Engine& engine);

}  // namespace clockout
