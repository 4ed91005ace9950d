/*
 * Creates the refill timers from the [timers.*] tables: one dice counter, three buff locks and two
 * free-draw timers. BuildTimers runs these three parts in turn and gathers the components in a
 * TimerObjects. The buff locks are linked to the cool timers in the shell objects, so the shell
 * must be built before. Counts and periods are checked as they are read, and a bad one throws and
 * ends the build.
 */
#include "scenes/play_01_timers.h"

#include <string>
#include <vector>

#include "scenes/build_kit.h"
#include "timers/buff_cool_timer.h"
#include "timers/buff_lock_timer.h"
#include "timers/dice_count_ctrl.h"
#include "timers/pick_ads_timer.h"

namespace clockout {

using namespace kit;

// Zero and negative periods are refused here, so a countdown built on the result starts from at
// least one second.
int PeriodSeconds(const SceneValues& v, const std::string& path) {
  const int s = v.Int(path);
  if (s < 1)
    throw SceneValueError(v.source() + ": " + path + ": a period needs at least one second, got " + std::to_string(s));
  return s;
}

namespace {

// The bound is inclusive: with least 1, a value of 1 passes and 0 throws.
int AtLeast(const SceneValues& v, const std::string& path, int least) {
  const int n = v.Int(path);
  if (n < least)
    throw SceneValueError(v.source() + ": " + path + ": expected at least " + std::to_string(least) + ", got " +
                          std::to_string(n));
  return n;
}

// Returns the component, while the visible counter goes out through root; the two are separate
// objects, and the component's object is not a child of the counter.
DiceCountCtrl* BuildDice(pf::Scene& s, const SceneValues& d, pf::GameObject* canvas, pf::GameObject** root) {
  auto* dice = s.CreateObject("DiceCountCtrl")->AddComponent<DiceCountCtrl>();
  dice->MaxTime = PeriodSeconds(d, "MaxTime");
  // A start with no dice is allowed, but the maximum has to leave room for at least one.
  dice->startCount = AtLeast(d, "startCount", 0);
  dice->defaultMaxcount = AtLeast(d, "defaultMaxcount", 1);

  pf::GameObject* counter = Node(s, "DiceCounter", canvas, d.Vec("pos"));
  dice->mark = Node(s, "DiceMark", counter, {});
  AddImage(dice->mark, "UI/Circle", Size2(d.Vec("markSize")), d.Color("markColor"), false);
  dice->mark->SetActive(false);
  AddImage(counter, d.String("sprite"), Size2(d.Vec("size")), d.Color("color"), false);
  AddImage(Node(s, "DiceIcon", counter, {}), d.String("icon"), Size2(d.Vec("iconSize")), pf::Color::White(), false);
  dice->KeyText = AddText(s, "DiceKeyText", counter, d.Vec("keyTextPos"), Size2(d.Vec("keyTextSize")), "",
                          d.Int("keyFontSize"), d.Color("textColor"));
  dice->TimerRoot = Node(s, "DiceTimerRoot", counter, d.Vec("timerPos"));
  AddImage(dice->TimerRoot, "UI/BarBack", Size2(d.Vec("timerSize")), d.Color("timerBackColor"), false);
  dice->TimerRoot->SetActive(false);
  // The text is a child of the counter and not of TimerRoot, so deactivating TimerRoot hides the
  // backing but not this label.
  dice->TimerText = AddText(s, "DiceTimerText", counter, d.Vec("timerPos"), Size2(d.Vec("timerSize")), "",
                            d.Int("timerFontSize"), d.Color("textColor"));
  *root = counter;
  return dice;
}

}  // namespace

TimerObjects BuildTimers(pf::Scene& s, const SceneValues& v, pf::GameObject* canvas, const ShellObjects& shell) {
  TimerObjects out;
  out.dice = BuildDice(s, v.Table("timers.dice"), canvas, &out.diceCounter);

  const SceneValues buff = v.Table("timers.buffLock");
  const std::vector<std::string> buffNames = buff.Strings("names");
  // The position in the list picks both the slot in buffLocks and the cool timer in the shell, so
  // the names have to keep the order attack, gold, speed.
  if (buffNames.size() != out.buffLocks.size())
    throw SceneValueError(v.source() + ": timers.buffLock.names: expected 3 names (attack, gold, speed)");
  for (size_t i = 0; i < buffNames.size(); ++i) {
    // The shell may have no button for this slot; the lock is then created without a parent and
    // the link back is skipped.
    BuffCoolTimer* button = shell.buffCoolTimer[i];
    // Beside its button; its countdown root stays hidden (the buffs never lock).
    pf::GameObject* o = s.CreateObject(buffNames[i], button ? button->gameObject : nullptr);
    auto* lock = o->AddComponent<BuffLockTimer>();
    lock->name = buffNames[i];
    lock->Maxcount = AtLeast(buff, "Maxcount", 1);
    lock->MaxTime = PeriodSeconds(buff, "MaxTime");
    lock->TimerRoot = s.CreateObject(buffNames[i] + "TimerRoot", o);
    lock->TimerRoot->SetActive(false);
    lock->TimerText = s.CreateObject(buffNames[i] + "TimerText", lock->TimerRoot)->AddComponent<pf::Text>();
    lock->buffCoolTimer = button;
    // The link runs both ways: the lock knows its button and the button its lock.
    if (button) button->buffLockTimer = lock;
    out.buffLocks[i] = lock;
  }

  const SceneValues pick = v.Table("timers.pick");
  const std::vector<std::string> pickNames = pick.Strings("names");
  // The names decide which timer is which, so swapped entries must fail. "PickAdsWP" with
  // "PickAdsSH" passes; the reverse order fails, and so does a name holding both parts.
  if (pickNames.size() != 2 || pickNames[0].find("AdsWP") == std::string::npos ||
      pickNames[1].find("AdsSH") == std::string::npos || pickNames[0].find("AdsSH") != std::string::npos ||
      pickNames[1].find("AdsWP") != std::string::npos)
    throw SceneValueError(
        v.source() +
        ": timers.pick.names: expected two names, the first containing only \"AdsWP\", the second only "
        "\"AdsSH\"");
  PickAdsTimer* timers[2] = {};
  for (size_t i = 0; i < 2; ++i) {
    auto* t = s.CreateObject(pickNames[i])->AddComponent<PickAdsTimer>();
    t->name = pickNames[i];
    t->Maxcount = AtLeast(pick, "Maxcount", 1);
    t->MaxTime = PeriodSeconds(pick, "MaxTime");
    // The draw screen takes these over when it is built; until then they hold the countdown unseen.
    t->TimerRoot = s.CreateObject(pickNames[i] + "TimerRoot", t->gameObject);
    t->TimerText = s.CreateObject(pickNames[i] + "TimerText", t->TimerRoot)->AddComponent<pf::Text>();
    timers[i] = t;
  }
  // Index 0 is the "AdsWP" timer and index 1 the "AdsSH" one, as the check on the names
  // guarantees.
  out.pickWP = timers[0];
  out.pickSH = timers[1];
  return out;
}

}  // namespace clockout
