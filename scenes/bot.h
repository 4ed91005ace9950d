#pragma once
// A player for headless runs: it looks at the screen a few times a second and presses buttons as
// an engaged player would, through the same pointer presses a player makes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "scenes/scene_values.h"

namespace pf {
class BigNumber;
class Selectable;
}

namespace clockout {

class PickAdsTimer;

class Bot : public pf::Component {
 public:
  float thinkSeconds = 0.25f;
  float passCheckSeconds = 30;               // how often it opens the level pass to claim rows
  std::vector<std::string> confirmButtons;   // closes result and reward panels, first shown wins
  std::vector<std::string> upgradeButtons;   // objects carrying an AttackButton or PercentButton
  std::string bossButton;
  std::string passOpenButton, passCloseButton;
  std::vector<std::string> passClaimPrefixes;  // claim buttons are named prefix + row number
  std::string adCloseButton;                   // closes an ad overlay once it has paid
  std::string rouletteOpenButton, rouletteCloseButton;
  std::vector<std::string> rouletteButtons;    // inside the window, first shown wins
  float gearCheckSeconds = 20;  // how often it looks at its gems and gear
  std::string questButton;      // the quest bar: pressed when its quest is complete
  // The offline earnings: the ad offer first, its multiplied take after the ad; the plain take
  // when no ad could start.
  std::string offlineAdsButton, offlineAdsTakeButton, offlineTakeButton;
  // With --dev: pressed in this order now and then (the first one opens the developer panels).
  std::vector<std::string> devButtons;
  float devCheckSeconds = 60;

  // The free ten-draws of both kinds, taken whenever ready.
  std::vector<PickAdsTimer*> freeDraws;
  std::string freeDrawOpenButton, freeDrawCloseButton;
  float freeDrawRetrySeconds = 10;
  // After a lost boss fight it keeps fighting the stage's enemies until its damage per second has
  // grown by what the boss had left (a boss left at a quarter of its HP wants a third more) and
  // by this margin on top, then calls the boss again; after a clear it calls the next at once.
  float bossRetryGrowth = 0.1f;
  // Rolls on one visit to the dice board before it goes back to the fight for a while (the board
  // covers the upgrade buttons; a full cup rolled at once is half a minute without a purchase).
  int boardRollsPerVisit = 3;
  // Looks without a press while a panel is open before it presses Escape.
  int backAfterIdleLooks = 12;
  // The bulk-buy chooser, set to the amount the cheapest-first run of levels allows.
  std::string bulkButton;
  // Now and then it looks at its statistics: these pressed in order (open the options, the
  // page, close the page, close the options).
  std::vector<std::string> statsButtons;
  float statsCheckSeconds = 600;

  // The warrior's expected damage per second, as log10: the hit with the critical chances
  // weighed in, the gear and building attack bonus, the swing rate.
  static double PowerLog10();

  void Start() override;
  int presses() const { return presses_; }
  int backPresses() const { return backPresses_; }
  int devRounds() const { return devRounds_; }
  int bulkBuys() const { return bulkBuys_; }  // key presses with the chooser at 10 or 100
  int mostBuys() const { return mostBuys_; }  // Shift with a key
  int statsLooks() const { return statsLooks_; }

 private:
  // An object it presses and the Selectable a press on it reaches (its first), kept together:
  // looked at on most looks, so the Selectable is taken again only when the object gains a component.
  struct Control {
    pf::GameObject* object = nullptr;
    pf::Selectable* selectable = nullptr;
    size_t components = SIZE_MAX;  // how many the object had when it was taken
    pf::Selectable* Selectable();
  };
  // An object the game makes and destroys (the ad overlay), by name: the objects of that name are
  // looked for again only after the scene's tree has changed; the first shown one is the answer.
  struct Named {
    std::string name;
    bool found = false;
    uint64_t version = 0;  // the tree they were looked for in
    std::vector<pf::GameObject*> objects;
    pf::GameObject* Find(const pf::Scene& scene);
  };
  pf::Routine Think();
  bool Act();
  bool PressIfUsable(const std::string& name);
  Control* Button(const std::string& name);
  // The objects it presses, found once per scene load; claim rows of the level pass likewise.
  std::unordered_map<std::string, Control> buttons_;
  std::vector<Control*> confirms_;  // confirmButtons, found once
  Control* bossCall_ = nullptr;
  Control* bulkChooser_ = nullptr;
  // Looked at on every look (or every look while due), so found once.
  Control* passOpen_ = nullptr;
  Control* passClose_ = nullptr;
  Control* statsClose_ = nullptr;
  Control* diceCounter_ = nullptr;
  Named adOverlay_, adClose_;
  int bulkBuys_ = 0, mostBuys_ = 0;
  bool StatsRound();
  size_t statsStep_ = 0;
  int statsFails_ = 0, statsLooks_ = 0;
  float nextStatsCheck_ = 0;
  std::vector<Control> passClaims_;
  struct Upgrade {
    class AttackButton* attack = nullptr;
    class PercentButton* percent = nullptr;
    pf::GameObject* object = nullptr;
  };
  std::vector<Upgrade> upgrades_;
  // The upgrades it could buy at this look (the list reused from look to look).
  struct Option {
    pf::GameObject* button = nullptr;
    const pf::BigNumber* cost = nullptr;  // the button's own price, not copied at every look
    int percent = 0, level = 0, maxlevel = 0;
  };
  std::vector<Option> options_;
  bool BossWorthCalling();
  void NoteBossFight();
  class EnemyInfo* boss_ = nullptr;
  double bossShort_ = 1;  // log10 of what the running fight's damage must grow by, seen last
  int lossesSeen_ = 0;
  int stageAtLoss_ = -1;
  double powerNeeded_ = 0;
  static bool Usable(Control* c);  // shown, and its control takes presses
  bool PressObject(Control* c);
  bool PressObject(pf::GameObject* o);  // one the game makes or hands out: its Selectable looked up now
  bool BuyCheapestUpgrade();
  bool ClaimPass();
  bool WatchAd();
  bool SpinRoulette();
  bool ClaimQuest();
  bool TakeOffline();
  bool offlineAdAsked_ = false;
  // Draws while gems allow, then levels up and equips the best of each kind; one press per look.
  bool ManageGear();
  bool DragListTo(pf::GameObject* entry);
  // Opens the draw page for a ready free draw, watches its ad, takes it, closes the page again.
  bool TakeFreeDraws();
  bool freeDrawPageOpened_ = false;
  float nextFreeDrawAd_ = 0;
  // The dice board, the buildings and the brick shop: rolls while dice last, raises what the
  // bricks allow, buys the bundle that finishes a level; one press per look.
  bool PlayBoard();
  int adAskedLap_ = -1;
  int visitRolls_ = 0;       // rolls since the board was opened
  int rollsSeen_ = 0;
  int presses_ = 0;
  int idleLooks_ = 0;
  int backPresses_ = 0;
  float nextPassCheck_ = 0;
  float nextGearCheck_ = 0;
  // A press as PressObject makes, but not counted among the game's presses.
  bool Push(Control* c);
  pf::Routine DevRound();
  bool devRunning_ = false;
  int devRounds_ = 0;
  float nextDevCheck_ = 0;
};

// Adds the bot to a built Play_01 scene, tuned by the [bot] section of its values.
void AddBot(pf::Scene& scene, const SceneValues& values);

}  // namespace clockout
