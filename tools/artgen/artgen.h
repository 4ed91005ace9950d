// The list of resources the generator makes. Each module adds its own jobs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "art.h"

namespace artgen {

struct Job {
  std::string path;  // resource path without extension, e.g. "Enemy/Enemy_3"
  std::string ext;   // ".png" or ".wav"
  std::function<void(const std::string& file)> make;
};

// The colours of the six brick and building kinds A..F.
extern const art::Col kKindColours[6];

void add_character_jobs(std::vector<Job>& jobs);   // enemies, bosses, the warrior
void add_gear_jobs(std::vector<Job>& jobs);        // weapons, shields
void add_ui_jobs(std::vector<Job>& jobs);          // tokens, panels, icons, bricks, dice
void add_scenery_jobs(std::vector<Job>& jobs);     // sky, skyline, street, buildings
void add_sound_jobs(std::vector<Job>& jobs);       // effects and the music loop
void add_timer_jobs(std::vector<Job>& jobs);       // the roulette, the ad mark
void add_prologue_jobs(std::vector<Job>& jobs);    // the four story pages
void add_quest_jobs(std::vector<Job>& jobs);       // the quest bar's icon and finger

// The warrior's picture (200x260), also drawn into the story pages.
art::Image render_warrior();

}  // namespace artgen
