// The refill timers: dice, roulette keys, buff locks and free draws on the wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "tests/play_harness.h"
#include "timers/buff_cool_timer.h"
#include "timers/buff_lock_timer.h"
#include "timers/dice_count_ctrl.h"
#include "timers/pick_ads_timer.h"
#include "timers/refill_timer.h"
#include "timers/roule_timer_ctrl.h"

namespace clockout {
namespace {

using namespace std::chrono_literals;
using testing::PlayHarness;

// The form changes at exactly one hour: 60 min reads "1:00:00", while one millisecond less is cut
// to "59:59". Minutes are padded to two digits and hours are not, so 4 min 7 s gives "04:07" but 1
// h 5 min 30 s gives "1:05:30". Time already overrun shows as "00:00", not as a negative.
TEST(CountdownText, CutsThePartSecondAndNeverDropsHours) {
  struct Case {
    std::chrono::microseconds left;
    const char* shown;
  } cases[] = {{1h + 5min + 30s, "1:05:30"},
               {4min + 7s, "04:07"},
               {59min + 59s, "59:59"},
               {60min, "1:00:00"},
               {60min - 1ms, "59:59"},
               {24h, "24:00:00"},
               {9min + 59s + 500ms, "09:59"},
               {1s, "00:01"},
               {999ms, "00:00"},
               {0s, "00:00"},
               {-5s, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(CountdownText(c.left), c.shown) << c.left.count();
}

// The quotient is rounded down and held between 0 and the limit: 2100 s over 600 s is 3.5 and
// counts 3, twenty periods count 11, and a negative elapsed time counts 0.
TEST(WholePeriods, CountsWholePeriodsUpToTheLimit) {
  EXPECT_EQ(WholePeriods(599.9, 600, 11), 0);
  EXPECT_EQ(WholePeriods(600, 600, 11), 1);
  EXPECT_EQ(WholePeriods(3.5 * 600, 600, 11), 3);
  EXPECT_EQ(WholePeriods(20 * 600, 600, 11), 11);
  EXPECT_EQ(WholePeriods(-3600, 600, 11), 0);
  EXPECT_EQ(WholePeriods(1e12, 600, 11), 11);  // a clock years ahead credits no more than 11
}

class DiceTimerTest : public ::testing::Test {
 protected:
  PlayHarness h;
  // The first frame runs before the test body, so tests start with the counter loaded and its
  // labels drawn.
  void SetUp() override { h.Step(); }
  // Looked up afresh on each call, because Reload starts the game again and a reference kept from
  // before would belong to the old scene.
  DiceCountCtrl& dice() { return *DiceCountCtrl::instance; }
  pf::FakeClock& clock() { return h.world().clock(); }
  int P() { return dice().MaxTime; }
  std::string StoredStart() { return h.store().GetString(dice().TimerKey(), ""); }
  // Needs a stored start that parses, since the result is dereferenced unchecked.
  pf::TimePoint Start() { return *pf::ParseDateTime(StoredStart()); }
  // The counter as a closed game left it `periods` periods before now; then the game starts.
  // The dice building stands at the level that gives `cap`.
  void ComeBack(int count, int cap, double periodsAway) {
    // The position in this table is the building level: a cap of 7 is found at index 2, so level 2
    // is stored.
    const int capAtLevel[] = {5, 6, 7, 8, 10, 12, 15};
    const int* level = std::find(std::begin(capAtLevel), std::end(capAtLevel), cap);
    // A fatal assertion in a helper returns only from the helper; the calling test would carry on.
    ASSERT_NE(level, std::end(capAtLevel)) << "no building level gives a cap of " << cap;
    h.store().SetInt("Build_DiceClockOut_level", static_cast<int>(level - capAtLevel));
    h.store().SetInt(dice().CountKey(), count);
    h.store().SetInt(dice().MaxKey(), cap);
    // Stamped before the clock moves, so the start ends up periodsAway periods in the past.
    h.store().SetString(dice().TimerKey(), pf::FormatDateTime(clock().Now()));
    // Converted through microseconds so that fractions survive: 0.99 of a period must stay just
    // short of a whole one.
    clock().Advance(std::chrono::microseconds(static_cast<long long>(periodsAway * P() * 1e6)));
    h.Reload();
    h.Step();
  }
};

TEST_F(DiceTimerTest, FirstStartIsFullAndShowsComplete) {
  EXPECT_EQ(dice().Keycount(), 5);
  EXPECT_EQ(dice().Maxcount(), 5);
  EXPECT_EQ(dice().KeyText->text, "5/5");
  EXPECT_EQ(dice().TimerText->text, "Complete");
  EXPECT_TRUE(dice().mark->activeSelf());
  EXPECT_FALSE(dice().TimerRoot->activeSelf());
  EXPECT_TRUE(h.store().HasKey(dice().TimerKey()));
}

TEST_F(DiceTimerTest, UsingADieFromFullStartsAFullPeriodThen) {
  h.StepSeconds(30);  // a full counter keeps its old start
  ASSERT_TRUE(dice().KeyUse());
  EXPECT_EQ(dice().KeyText->text, "4/5");
  // Exact equality works because no frame runs between the use and this check; checks made after a
  // loading frame allow 100 ms instead.
  EXPECT_EQ(Start(), clock().Now());
  EXPECT_EQ(dice().TimerText->text, CountdownText(std::chrono::seconds(P())));
  EXPECT_TRUE(dice().TimerRoot->activeSelf());
  // The label, frame by frame: every second once, in order, the part second cut off.
  std::vector<std::string> seen = {dice().TimerText->text};
  // At 60 frames a second this covers four seconds. Only changes of the label are recorded, so a
  // skipped, repeated or reordered second would alter the list of five.
  for (int frame = 0; frame < 4 * 60; ++frame) {
    h.Step();
    if (dice().TimerText->text != seen.back()) seen.push_back(dice().TimerText->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{CountdownText(std::chrono::seconds(P())),
                                            CountdownText(std::chrono::seconds(P() - 1)),
                                            CountdownText(std::chrono::seconds(P() - 2)),
                                            CountdownText(std::chrono::seconds(P() - 3)),
                                            CountdownText(std::chrono::seconds(P() - 4))}));
  // Together with the four seconds above this makes P - 0.5 s. Half a second is left, which the
  // label cuts to zero although the die has not come yet; the next second passes the end.
  h.StepSeconds(static_cast<float>(P()) - 4.5f);
  EXPECT_EQ(dice().Keycount(), 4);
  EXPECT_EQ(dice().TimerText->text, "00:00");  // the last second
  h.StepSeconds(1);
  EXPECT_EQ(dice().Keycount(), 5);
  EXPECT_EQ(dice().TimerText->text, "Complete");
  EXPECT_TRUE(dice().mark->activeSelf());
}

// The credit is limited first and the sum clamped to the cap after: 0 + 20 periods gives 11 under
// a cap of 15, while 3 + 9 gives 12 and is clamped to 5.
TEST_F(DiceTimerTest, TimeAwayIsCreditedInWholePeriodsAtMostElevenAndClamped) {
  struct Case {
    int count, cap;
    double periods;
    int expected;
  } cases[] = {{1, 5, 3.5, 4}, {0, 15, 20, 11}, {3, 5, 9, 5}, {2, 5, 0.99, 2}, {0, 15, 1000, 11}};
  for (const Case& c : cases) {
    ComeBack(c.count, c.cap, c.periods);
    EXPECT_EQ(dice().Keycount(), c.expected) << c.count << " of " << c.cap << " after " << c.periods;
  }
}

TEST_F(DiceTimerTest, TheNextDieComesAFullPeriodAfterTheReturn) {
  ComeBack(1, 5, 3.5);
  ASSERT_EQ(dice().Keycount(), 4);
  const pf::TimePoint back = clock().Now();
  EXPECT_LT(std::chrono::abs(Start() - back), 100ms);  // the half period run is not kept
  // Had the half period been kept, the die would come at 0.5 of a period, so a count still at 4
  // after 0.6 proves the restart.
  h.StepSeconds(static_cast<float>(P()) * 0.6f);
  EXPECT_EQ(dice().Keycount(), 4);
  h.StepSeconds(static_cast<float>(P()) * 0.4f + 1.5f);
  EXPECT_EQ(dice().Keycount(), 5);
}

TEST_F(DiceTimerTest, DiceWonGoAboveTheCapAndOnlyTheDirectCompletionBringsThemDown) {
  ComeBack(4, 5, 0.1);
  const std::string start = StoredStart();
  // Adding is not clamped to the cap: 4 + 4 gives 8 of 5.
  dice().AddKeyCount(4);
  EXPECT_EQ(dice().KeyText->text, "8/5");
  EXPECT_EQ(dice().TimerText->text, "Complete");
  ASSERT_TRUE(dice().KeyUse());
  EXPECT_EQ(dice().KeyText->text, "7/5");
  EXPECT_EQ(StoredStart(), start);  // above the cap no period starts
  dice().TimerDirectComplete();
  EXPECT_EQ(dice().KeyText->text, "5/5");
}

TEST_F(DiceTimerTest, ARaisedCapFillsAtOnceFromAnOldStart) {
  ComeBack(5, 5, 2.5);  // full, the last start two and a half periods back
  EXPECT_EQ(dice().Keycount(), 5);
  // The argument is the new cap, not an increment. The two whole periods since the old start are
  // then credited, 5 + 2 = 7.
  dice().AddMaxCount(7);
  EXPECT_EQ(dice().KeyText->text, "7/7");
  EXPECT_EQ(h.store().GetInt(dice().MaxKey(), 0), 7);
}

TEST_F(DiceTimerTest, NoDiceWarnsAndRefusesTheRoll) {
  ComeBack(0, 5, 0.1);
  int rolls = 0, shops = 0;
  dice().startRoll = [&] { ++rolls; };
  dice().openBrickShop = [&] { ++shops; };
  EXPECT_FALSE(dice().KeyUse());
  EXPECT_EQ(dice().Keycount(), 0);
  EXPECT_EQ(rolls, 0);
  EXPECT_EQ(shops, 1);
  // Written straight to the store without a reload: the next use must see the stored count at
  // once.
  h.store().SetInt(dice().CountKey(), 2);
  EXPECT_TRUE(dice().KeyUse());
  EXPECT_EQ(rolls, 1);
}

TEST_F(DiceTimerTest, AClockSetBackRestartsThePeriodAndCreditsNothing) {
  ComeBack(2, 5, 0.5);
  // This puts the stored start in the future. Elapsed time is negative, so nothing is credited,
  // and without a restart the countdown would run for the period plus the time set back.
  clock().Advance(-1h);
  h.Reload();
  h.Step();
  EXPECT_EQ(dice().Keycount(), 2);
  EXPECT_LT(std::chrono::abs(Start() - clock().Now()), 100ms);
  EXPECT_EQ(dice().TimerText->text, CountdownText(std::chrono::seconds(P())));  // not an hour and more
  // While the game runs, too: the countdown never shows more than one period.
  h.StepSeconds(5);
  // The same jump with no reload, so the check made during play has to catch it.
  clock().Advance(-2h);
  h.StepSeconds(1.5f);
  EXPECT_EQ(dice().Keycount(), 2);
  EXPECT_LE(dice().timercount, std::chrono::seconds(P()));
  EXPECT_GE(dice().timercount.count(), 0);
  h.StepSeconds(static_cast<float>(P()) + 1.5f);
  EXPECT_EQ(dice().Keycount(), 3);  // and it goes on counting
}

TEST_F(DiceTimerTest, AMissingOrUnreadableStartBeginsANewPeriod) {
  for (const char* stored : {"", "yesterday at noon", "2026-13-45 99:99:99"}) {
    h.store().SetInt(dice().CountKey(), 1);
    // An empty entry removes the key, so an absent start passes through the same expectations as
    // unreadable text.
    if (*stored)
      h.store().SetString(dice().TimerKey(), stored);
    else
      h.store().DeleteKey(dice().TimerKey());
    h.Reload();
    h.Step();
    EXPECT_EQ(dice().Keycount(), 1) << stored;
    // Start() can be read here only because loading replaced the bad text with a valid date.
    EXPECT_LT(std::chrono::abs(Start() - clock().Now()), 100ms) << stored;
  }
}

TEST_F(DiceTimerTest, AResumeChecksAtOnce) {
  ComeBack(3, 5, 0.1);
  h.world().engine().SetPaused(true);
  // Two periods pass while paused, and 3 + 2 reaches the cap. No Step follows, so the credit has
  // to come from the resume itself.
  clock().Advance(std::chrono::seconds(2 * P()));
  h.world().engine().SetPaused(false);
  EXPECT_EQ(dice().Keycount(), 5);  // no frame needed
}

TEST_F(DiceTimerTest, ACapRaisedBeforeTheFirstFrameOfANewGame) {
  h.store().DeleteAll();
  // The dice building at level 2 (its table adds 1 + 1) raises the cap on the first frame.
  h.store().SetInt("Build_DiceClockOut_level", 2);
  h.Reload();
  h.Step();
  EXPECT_EQ(dice().Maxcount(), 7);
  // Only the cap rises to 7; the count keeps the new game's 5, as no time has passed to earn the
  // other two.
  EXPECT_EQ(dice().Keycount(), 5);
  EXPECT_TRUE(h.store().HasKey(dice().TimerKey()));
}

// Time away fills up to the cap the dice building gives, whatever cap the save held.
TEST_F(DiceTimerTest, TimeAwayFillsUpToTheCapOfTheDiceBuilding) {
  struct Case {
    int storedCap;  // 0: none stored
    int buildingLevel;
    int count, cap;
  } cases[] = {{5, 6, 11, 15}, {0, 6, 11, 15}, {5, 4, 10, 10}, {15, 0, 5, 5}};
  // Twenty periods away earn 11. A stored cap of 5 must not stop that at 5 when the building gives
  // 15, and a stored 15 must not let it pass a building cap of 5.
  for (const Case& c : cases) {
    h.store().SetInt("Build_DiceClockOut_level", c.buildingLevel);
    if (c.storedCap) h.store().SetInt(dice().MaxKey(), c.storedCap);
    else h.store().DeleteKey(dice().MaxKey());
    h.store().SetInt(dice().CountKey(), 0);
    h.store().SetString(dice().TimerKey(), pf::FormatDateTime(clock().Now()));
    clock().Advance(std::chrono::seconds(20 * P()));
    h.Reload();
    h.StepSeconds(1.5f);  // past the buildings' first second
    EXPECT_EQ(dice().KeyText->text, std::to_string(c.count) + "/" + std::to_string(c.cap))
        << "stored cap " << c.storedCap << ", building level " << c.buildingLevel;
  }
}

// Shares the dice fixture under its own suite name, for timers that add one per refill however
// many periods have passed.
class StepTimerTest : public DiceTimerTest {};

TEST_F(StepTimerTest, RouletteKeysComeBackAsOneAndTheSpinsOfThePeriodAsNone) {
  RouleTimer_Ctrl& r = *RouleTimer_Ctrl::instance;
  EXPECT_EQ(r.Keycount(), r.Maxcount);  // a new game: full
  EXPECT_EQ(r.TimerText->text, "Full");
  h.store().SetInt(r.CountKey(), 0);
  h.store().SetInt(r.AdsKey(), 2);
  h.store().SetString(r.TimerKey(), pf::FormatDateTime(clock().Now()));
  clock().Advance(std::chrono::seconds(3 * r.MaxTime));
  h.Reload();
  h.Step();
  // Fetched again after the reload; r refers to the instance from before it.
  RouleTimer_Ctrl& r2 = *RouleTimer_Ctrl::instance;
  EXPECT_EQ(r2.Keycount(), 1);
  EXPECT_EQ(r2.Adscount(), 0);
  EXPECT_EQ(r2.AdsCountStr->text, "0/" + std::to_string(r2.AdsMaxcount));
}

TEST_F(StepTimerTest, BuffAndDrawTimersAddOneWhateverTheTimeAway) {
  PickAdsTimer& wp = *h.scene().Find("PickAdsWP")->GetComponent<PickAdsTimer>();
  BuffLockTimer& atk = *h.scene().Find("BuffLock_Atk")->GetComponent<BuffLockTimer>();
  for (StepRefillTimer* t : {static_cast<StepRefillTimer*>(&wp), static_cast<StepRefillTimer*>(&atk)}) {
    // Room for three makes the rule visible: crediting all five periods would give 3, whereas a
    // cap of 1 would hide the difference.
    t->Maxcount = 3;
    h.store().SetInt(t->CountKey(), 0);
    h.store().SetString(t->TimerKey(), pf::FormatDateTime(clock().Now() - std::chrono::seconds(5 * t->MaxTime)));
    t->RefilKey();
    EXPECT_EQ(t->Keycount(), 1) << t->name;
    EXPECT_EQ(h.store().GetInt(t->CountKey(), -1), 1) << t->name;
  }
}

TEST_F(StepTimerTest, AFreeDrawCyclesThroughAdTakeAndWait) {
  PickAdsTimer& wp = *h.scene().Find("PickAdsWP")->GetComponent<PickAdsTimer>();
  wp.AdsBtn = h.scene().CreateObject("TestAdsBtn");
  wp.GetBtn = h.scene().CreateObject("TestGetBtn");
  wp.TimerRoot = h.scene().CreateObject("TestTimerRoot");
  std::string drawn;
  wp.freeTenDraw = [&](std::string_view kind) {
    // Kinds are appended, so a second draw would leave "WPWP" and fail the later comparison.
    drawn += kind;
    return true;
  };
  // The three objects were swapped in after the first frame, so the check is run by hand to set
  // their visibility.
  wp.TimerCheck();
  EXPECT_TRUE(wp.AdsBtn->activeSelf());
  EXPECT_FALSE(wp.GetBtn->activeSelf());
  wp.AdsBtnDirectComplete();
  EXPECT_FALSE(wp.AdsBtn->activeSelf());
  EXPECT_TRUE(wp.GetBtn->activeSelf());
  wp.OnClickButton_GetBtn();
  EXPECT_EQ(drawn, "WP");
  EXPECT_EQ(wp.Keycount(), 0);
  EXPECT_TRUE(wp.TimerRoot->activeSelf());
  EXPECT_FALSE(wp.AdsBtn->activeSelf());
  EXPECT_FALSE(wp.GetBtn->activeSelf());
  EXPECT_EQ(wp.TimerText->text, CountdownText(std::chrono::seconds(wp.MaxTime)));
  wp.OnClickButton_GetBtn();  // nothing left to take
  EXPECT_EQ(drawn, "WP");
  h.StepSeconds(static_cast<float>(wp.MaxTime) + 1.5f);
  EXPECT_EQ(wp.Keycount(), 1);
  EXPECT_TRUE(wp.AdsBtn->activeSelf());
  EXPECT_EQ(wp.TimerText->text, "Complete");
}

TEST_F(StepTimerTest, BuffLockTimersStayHiddenAndTheirButtonsUsable) {
  for (const char* n : {"BuffLock_Atk", "BuffLock_Gold", "BuffLock_Speed"}) {
    BuffLockTimer& t = *h.scene().Find(n)->GetComponent<BuffLockTimer>();
    EXPECT_FALSE(t.TimerRoot->activeSelf()) << n;
    EXPECT_EQ(t.Keycount(), 1) << n;  // a new game's one, topped up at each start and clamped
    // The button is reached through the lock's buffCoolTimer, so that link has to be set in the
    // scene.
    EXPECT_TRUE(t.buffCoolTimer->gameObject->GetComponent<pf::Button>()->interactable) << n;
  }
}

}  // namespace
}  // namespace clockout
