// The daily roulette: spins per period, the weighted choice, the arrow's turn, the prize.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/data_controller.h"
#include "platform/ads.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "scenes/play_01_roulette.h"
#include "scenes/play_01_timers.h"
#include "scenes/scene_values.h"
#include "tests/play_harness.h"
#include "timers/daily_bonus_controller.h"
#include "timers/probability_controller.h"
#include "timers/roule_timer_ctrl.h"

namespace clockout {
namespace {

using testing::PlayHarness;

// ---- the weighted choice ----

double ChiSquare(const std::vector<int>& seen, const std::vector<double>& expected) {
  // Adds up each slot's squared miss divided by its expected count, so no expected count may be 0.
  // With 50000, 25000 and 25000 expected and 50200, 24900 and 24900 seen, the sum is 0.8 + 0.4 +
  // 0.4 = 1.6, well under 13.8.
  double x = 0;
  for (size_t i = 0; i < seen.size(); ++i) x += (seen[i] - expected[i]) * (seen[i] - expected[i]) / expected[i];
  return x;
}

// Only the weights vary: IDs count from 0, angles go up by 60 and prizes start at 1, so the other
// slot rules hold. This works for up to six slots; a seventh would stand at 360, which is out of
// range.
std::vector<BonusItem> Slots(const std::vector<float>& weights) {
  std::vector<BonusItem> items;
  for (size_t i = 0; i < weights.size(); ++i)
    items.push_back({static_cast<int>(i), weights[i], 60.0f * static_cast<float>(i), static_cast<int>(i) + 1});
  return items;
}

TEST(ProbabilityControllerTest, SpinsFollowTheWeightsWhateverTheirOrder) {
  // Critical values of chi-square at p = 0.001: 13.8 for 2 degrees of freedom, 20.5 for 5.
  struct Case {
    std::vector<float> weights;
    // The degrees of freedom are one fewer than the slots, because the counts must add up to the
    // number of spins.
    double critical;
  } cases[] = {{{50, 25, 25}, 13.8},
               {{25, 50, 25}, 13.8},
               {{40, 20, 20}, 13.8},  // sums to 80: each w/80
               {{6, 34, 25, 17, 13, 5}, 20.5}};
  for (const Case& c : cases) {
    // The fixed seed makes each row give the same counts on every run, so this statistical test
    // cannot fail by chance now and then.
    pf::SeededRandom random(2026);
    std::vector<BonusItem> items = Slots(c.weights);
    std::vector<int> seen(items.size(), 0);
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
      const int d = ProbabilityController::ChoiceRandom(items, random);
      // ChoiceRandom returns a position in items, while seen is kept by ID. Looking the ID up
      // keeps the count right even if the list has been put in another order.
      ++seen[static_cast<size_t>(items[static_cast<size_t>(d)].ID)];
    }
    float total = 0;
    for (float w : c.weights) total += w;
    std::vector<double> expected;
    // Dividing by the real total handles weights that do not reach 100: 40, 20 and 20 sum to 80
    // and give 50000, 25000 and 25000.
    for (float w : c.weights) expected.push_back(n * w / total);
    EXPECT_LT(ChiSquare(seen, expected), c.critical) << c.weights.size() << " slots, first " << c.weights[0];
  }
}

TEST(ProbabilityControllerTest, WeightsAreCheckedWithATolerance) {
  // Six weights that sum to 100 in decimal miss 1.0 in single precision.
  EXPECT_FALSE(ProbabilityController::CheckSlots(Slots({16.7f, 16.7f, 16.6f, 16.7f, 16.7f, 16.6f})));
  // CheckSlots returns a complaint or nothing, so false means that the slots are accepted.
  EXPECT_FALSE(ProbabilityController::CheckSlots(Slots({10, 20, 30, 40})));
  // Each row breaks a rule, and why is a piece of the complaint it must bring.
  struct Bad {
    std::vector<BonusItem> items;
    const char* why;
  } bad[] = {{{}, "no slot"},
             {Slots({60, 50}), "more than 100"},
             {Slots({0, 0}), "no slot has a weight"},
             {Slots({-5, 50}), "zero or more"},
             {{{0, 50, 0, 5}, {1, 50, 0, 7}}, "share the angle"},
             {{{0, 50, 360, 5}}, "outside 0 to 360"},
             {{{0, 50, 90, 0}}, "pays nothing"}};
  for (const Bad& b : bad) {
    auto why = ProbabilityController::CheckSlots(b.items);
    // The assertion comes first because the next line reads the text inside the result.
    ASSERT_TRUE(why) << b.why;
    EXPECT_NE(why->find(b.why), std::string::npos) << *why;
  }
  pf::SeededRandom random(1);
  // GetRandom takes shares of 1, not percentages. These add up to 1.1, and it must throw rather
  // than pick a slot.
  EXPECT_THROW(ProbabilityController::GetRandom({0.6f, 0.5f}, random), std::invalid_argument);
}

TEST(ProbabilityControllerTest, ASlotWithoutWeightIsNeverChosen) {
  pf::FakeRandom random;
  // The weightless slot stands last, where a draw of exactly 1, or a rounding gap just below it,
  // could otherwise fall through to it.
  for (float r : {0.0f, 1.0f, 0.99999f}) {
    random.PushFloat(r);
    EXPECT_NE(ProbabilityController::GetRandom({0.5f, 0.5f, 0.0f}, random), 2) << r;
  }
}

// ---- the wheel in the game ----

class RouletteTest : public ::testing::Test {
 protected:
  PlayHarness h;
  void SetUp() override {
    // WatchAd waits as long as an ad lasts, so one-second ads keep these tests short.
    pf::ads::settings().adSeconds = 1.0f;
    h.StepSeconds(2.5f);  // past the loading cover
    pf::ads::settings().adSeconds = 1.0f;
  }
  // Looked up on each call rather than kept, so that the tests reach the current instance after a
  // Reload.
  RouleTimer_Ctrl& timer() { return *RouleTimer_Ctrl::instance; }
  DailyBonusController& wheel() { return *timer().dailyBonusController; }
  bool Shown(const char* name) {
    pf::GameObject* o = h.scene().Find(name);
    return o && o->activeInHierarchy();
  }
  void Click(const char* name) {
    // A failed assertion here leaves only this helper, not the test that called it; the step is
    // then skipped and the test goes on.
    ASSERT_TRUE(h.world().Click(name)) << name;
    h.Step();
  }
  int Gems() { return DataController::Instance()->Dia(); }
  // Waits for the arrow to rest and collects; the gems it paid.
  int Collect() {
    // At most 600 steps, so a wheel that never stops fails the check below instead of hanging the
    // test.
    for (int i = 0; i < 60 * 10 && wheel().spinning(); ++i) h.Step();
    EXPECT_TRUE(Shown("RouleRewardButton"));
    // The result is a difference, so it does not matter how many gems the player already had.
    const int before = Gems();
    h.world().Click("RouleRewardButton");
    h.Step();
    return Gems() - before;
  }
  void WatchAd() {
    EXPECT_TRUE(pf::ads::OverlayShowing());
    // The ad must run its full time before it can be closed, and the 0.2 seconds keep the click
    // clear of that limit.
    h.StepSeconds(pf::ads::settings().adSeconds + 0.2f);
    Click("AdCloseButton");
    h.Step();
  }
  std::string StoredStart() { return h.store().GetString(timer().TimerKey(), ""); }
};

TEST_F(RouletteTest, AFreeSpinThenTwoAdSpinsThenNoneUntilThePeriodPasses) {
  ASSERT_EQ(timer().Maxcount, 1);
  // The free spin counts towards these three: it takes the counter to 1/3 and leaves two spins for
  // ads.
  ASSERT_EQ(timer().AdsMaxcount, 3);
  EXPECT_TRUE(Shown("RouletteGlow"));
  Click("RouletteButton");
  ASSERT_TRUE(Shown("RouleWindow"));
  // Opening the window puts the glow out, although the free spin has not been used yet.
  EXPECT_FALSE(Shown("RouletteGlow"));
  EXPECT_TRUE(Shown("RouleSpinButton"));
  EXPECT_FALSE(Shown("RouleAdsButton"));

  const std::string before = StoredStart();
  // Time must pass here, so that a restarted period stores a start that differs from the first
  // one.
  h.StepSeconds(3);
  Click("RouleSpinButton");
  EXPECT_NE(StoredStart(), before);  // the free spin restarts the period
  const std::string afterFree = StoredStart();
  EXPECT_FALSE(Shown("RouleSpinButton"));
  EXPECT_GT(Collect(), 0);
  EXPECT_EQ(timer().AdsCountStr->text, "1/3");

  // Two rounds take the counter from 1/3 to 3/3.
  for (int ad = 0; ad < 2; ++ad) {
    SCOPED_TRACE("ad spin " + std::to_string(ad + 1));
    ASSERT_TRUE(Shown("RouleAdsButton"));
    EXPECT_FALSE(Shown("RouleSpinButton"));
    Click("RouleAdsButton");
    WatchAd();
    // The watched ad opens a panel and does not spin the wheel by itself; the player starts the
    // spin from there.
    ASSERT_TRUE(Shown("AdsRoulePanel"));
    EXPECT_EQ(timer().bar_0Text->text, "Good Luck!");
    Click("AdsRouleSpinButton");
    EXPECT_FALSE(Shown("AdsRoulePanel"));
    EXPECT_EQ(StoredStart(), afterFree);  // an ad spin does not
    EXPECT_GT(Collect(), 0);
  }
  EXPECT_EQ(timer().AdsCountStr->text, "3/3");
  EXPECT_FALSE(Shown("RouleSpinButton"));
  EXPECT_FALSE(Shown("RouleAdsButton"));
  EXPECT_TRUE(Shown("RouleNoneText"));
  // Hidden buttons alone would not prove that the timer refuses, so it is asked directly.
  EXPECT_FALSE(timer().KeyUse(0));
  EXPECT_FALSE(timer().KeyUse(1));

  // A day later the free spin is back.
  h.world().clock().Advance(std::chrono::seconds(timer().MaxTime));
  // The clock has jumped a whole period, but the game must run a little to notice it and reset
  // both counts.
  h.StepSeconds(1.5f);
  EXPECT_EQ(timer().Keycount(), 1);
  EXPECT_EQ(timer().Adscount(), 0);
  EXPECT_EQ(timer().AdsCountStr->text, "0/3");
  EXPECT_TRUE(Shown("RouleSpinButton"));
  EXPECT_TRUE(Shown("RouletteGlow"));
}

TEST_F(RouletteTest, TheArrowStopsOnTheSlotThatPays) {
  struct Case {
    float r;      // the random draw: 0 picks the heaviest slot, 1 the lightest
    float angle;  // of that slot
    int prize;
  } cases[] = {{0.0f, 60, 3}, {1.0f, 300, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // The previous round used the free spin, so each round puts one back and clears the ad count.
    h.store().SetInt(timer().CountKey(), 1);
    h.store().SetInt(timer().AdsKey(), 0);
    Click("RouletteButton");
    // The draw has to be waiting before the click, since the slot is chosen when the spin starts.
    h.random().PushFloat(c.r);
    Click("RouleSpinButton");
    ASSERT_TRUE(wheel().spinning());
    EXPECT_FALSE(Shown("RoulePointer"));
    // Neither a second spin nor closing the window while it turns.
    EXPECT_FALSE(timer().KeyUse(0));
    timer().RouleWindowOff();
    EXPECT_TRUE(Shown("RouleWindow"));
    float seconds = 0;
    // The limit of ten seconds ends the loop if the wheel keeps turning.
    while (wheel().spinning() && seconds < 10) {
      h.Step();
      seconds += h.world().deltaTime();
    }
    // The arrow makes two full turns less the slot's angle: 660 degrees for the slot at 60 and 420
    // for the one at 300. The rotation is not wrapped to one turn.
    EXPECT_NEAR(wheel().Arrow->transform.localRotation, 720 - c.angle, 1e-3);
    // By that formula the turns take about ln 67 = 4.2 and ln 43 = 3.8 seconds, so 3.5 lies under
    // both.
    EXPECT_GT(seconds, 3.5f);  // eased: ln((720 - a + 10) / 10) s and a little
    EXPECT_TRUE(Shown("RoulePointer"));
    EXPECT_GT(h.scene().Find("RouleArrowTip")->GetComponent<ArrowAniCtrl>()->ticks(), 6);
    // The slot nearest the tip is the one whose prize is offered.
    const pf::Vec3 tip = h.scene().Find("RouleArrowTip")->transform.position();
    pf::GameObject* nearest = nullptr;
    // Squared distances are enough to find the nearest slot, and the starting value is far larger
    // than the distances on this screen.
    float best = 1e9f;
    for (pf::GameObject* o : h.scene().Objects())
      if (o->name.rfind("RouleSlot_", 0) == 0) {
        const pf::Vec3 p = o->transform.position();
        const float d = (p.x - tip.x) * (p.x - tip.x) + (p.y - tip.y) * (p.y - tip.y);
        if (d < best) best = d, nearest = o;
      }
    ASSERT_NE(nearest, nullptr);
    // What follows the prefix is the slot's id, which also names the object holding its text.
    const std::string id = nearest->name.substr(std::string("RouleSlot_").size());
    // The number written on the slot, the prize offered and the gems paid must all agree.
    EXPECT_EQ(h.scene().Find("RouleSlotText_" + id)->GetComponent<pf::Text>()->text, std::to_string(c.prize));
    EXPECT_EQ(wheel().RouleRewardText->text, std::to_string(c.prize));
    EXPECT_EQ(Collect(), c.prize);
    EXPECT_EQ(wheel().RouleRewardText->text, "0");
    // The window is closed so that the next round can open it again from the start.
    Click("RouleCloseButton");
  }
}

TEST_F(RouletteTest, APrizeIsStoredWithItsKeyAndPaidOnceAfterAReload) {
  Click("RouletteButton");
  h.random().PushFloat(1.0f);  // the 30-gem slot
  Click("RouleSpinButton");
  // One second is well short of the shortest turn, about 3.8 seconds, so the arrow is still
  // moving.
  h.StepSeconds(1);  // mid-turn: the game is closed
  // The key is already spent and the prize already stored when the turn begins. Closing the game
  // halfway therefore neither loses the prize nor gives the spin back.
  EXPECT_EQ(timer().Keycount(), 0);
  EXPECT_EQ(h.store().GetInt(wheel().PrizeKey(), 0), 30);
  h.Reload();
  h.StepSeconds(2.5f);
  Click("RouletteButton");
  EXPECT_TRUE(Shown("RouleRewardButton"));
  EXPECT_FALSE(Shown("RouleSpinButton"));
  EXPECT_FALSE(Shown("RouleAdsButton"));
  EXPECT_FALSE(timer().KeyUse(1));  // no spin while the prize waits
  EXPECT_EQ(Collect(), 30);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(h.store().GetInt(wheel().PrizeKey(), -1), 0);
  wheel().RouletteReward_Ok();  // a second collect pays nothing
  EXPECT_EQ(h.store().GetInt(wheel().PrizeKey(), -1), 0);
  EXPECT_TRUE(Shown("RouleAdsButton"));
}

TEST_F(RouletteTest, AnAdSpinIsGivenOnlyByAWatchedAdAndOnlyOnce) {
  Click("RouletteButton");
  Click("RouleSpinButton");
  // The prize must be collected first, because the ad button stays hidden while one is waiting.
  Collect();
  timer().RewardVideo_Key();  // no ad watched
  // The 1 is the free spin; a reward call without an ad adds nothing.
  EXPECT_EQ(timer().Adscount(), 1);
  Click("RouleAdsButton");
  WatchAd();
  Click("AdsRouleSpinButton");
  EXPECT_EQ(timer().Adscount(), 2);
  // The ad's spin was used up by the click above, so calling again must not count a third.
  timer().RewardVideo_Key();  // the same ad again
  EXPECT_EQ(timer().Adscount(), 2);
  EXPECT_GT(Collect(), 0);
  // The window closed before the spin is taken: the spin waits, and no second ad is asked.
  Click("RouleAdsButton");
  WatchAd();
  ASSERT_TRUE(Shown("AdsRoulePanel"));
  Click("RouleCloseButton");
  EXPECT_FALSE(Shown("RouleWindow"));
  Click("RouletteButton");
  EXPECT_TRUE(Shown("AdsRoulePanel"));
  EXPECT_FALSE(Shown("RouleAdsButton"));
  EXPECT_FALSE(timer().AdSpinOpen());
  Click("AdsRouleSpinButton");
  EXPECT_EQ(timer().Adscount(), 3);
}

// A kill right after the ad: the spin it paid for is still there at the next start, and only once.
TEST_F(RouletteTest, AnAdSpinEarnedBeforeAKillIsTakenAfterIt) {
  Click("RouletteButton");
  Click("RouleSpinButton");
  Collect();
  Click("RouleAdsButton");
  WatchAd();
  ASSERT_TRUE(Shown("AdsRoulePanel"));
  h.Reload();  // the store as the kill left it
  h.StepSeconds(2.5f);
  Click("RouletteButton");
  EXPECT_TRUE(Shown("AdsRoulePanel"));
  EXPECT_FALSE(Shown("RouleAdsButton"));
  Click("AdsRouleSpinButton");
  // One free spin and one ad spin make 2, so the reload neither lost nor doubled the count.
  EXPECT_EQ(timer().Adscount(), 2);
  EXPECT_GT(Collect(), 0);
  // The second reload shows that taking the spin also cleared it from the store; otherwise every
  // start would offer it again.
  h.Reload();
  h.StepSeconds(2.5f);
  Click("RouletteButton");
  EXPECT_FALSE(Shown("AdsRoulePanel"));
  EXPECT_TRUE(Shown("RouleAdsButton"));  // the next spin needs an ad of its own
}

// ---- scene values ----

TEST(RouletteScene, AWheelThatCouldNotPayIsAStartError) {
  // Each row changes one value in the real scene text, and named is the piece of the error that
  // must point to it.
  struct Case {
    const char* from;
    const char* to;
    const char* named;
  } cases[] = {{"angle = 300.0, weight = 5.0", "angle = 300.0, weight = 15.0", "more than 100"},
               {"angle = 300.0", "angle = 60.0", "share the angle"},
               {"angle = 300.0", "angle = 400.0", "outside 0 to 360"},
               {"weight = 5.0,  prize = 30", "weight = 5.0,  prize = 0", "pays nothing"},
               {"MaxTime = 86400", "MaxTime = 0", "MaxTime"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // A new world for each row, so the scene is registered and loaded from the start with that
    // row's text.
    pf::headless::World w;
    std::string text = w.resources().LoadText("scenes/Play_01");
    const size_t at = text.find(c.from);
    // If the scene text no longer holds the wanted words, the test stops here; replace would throw
    // on a position of npos.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    const SceneValues v(text, "Play_01.toml");
    // The builder keeps v by reference, so the scene must be loaded in this same round of the
    // loop, while v is alive.
    w.engine().RegisterScene("RouletteOnly", [&v](pf::Scene& s) { BuildRoulette(s, v, nullptr); });
    try {
      w.engine().LoadSceneNow("RouletteOnly");
      // Reached only when the load did not throw, which means the broken wheel was taken.
      ADD_FAILURE() << "accepted";
    } catch (const SceneValueError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace clockout
