// Gold earned while away: when the offer opens, what it pays, the ad, clocks and stamps that
// cannot be trusted, the go-home reload, and the bot taking it between two runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/build_data_controller.h"
#include "core/data_controller.h"
#include "platform/ads.h"
#include "platform/clock.h"
#include "platform/save_store.h"
#include "tests/play_harness.h"
#include "tests/run_program.h"
#include "timers/offline_timer_ctrl.h"

namespace clockout {
namespace {

using namespace std::chrono_literals;
using testing::PlayHarness;
using State = OfflineTimerCtrl::State;

class OfflineTest : public ::testing::Test {
 protected:
  PlayHarness h;
  void SetUp() override { pf::ads::settings().adSeconds = 1.0f; }
  void TearDown() override { pf::ads::settings() = {}; }
  OfflineTimerCtrl& off() { return *OfflineTimerCtrl::instance; }
  pf::FakeClock& clock() { return h.world().clock(); }
  std::string Key() { return "ClockOutOfflineTimerStr"; }
  pf::TimePoint Stamp() { return pf::ParseDateTime(h.store().GetString(Key(), "")).value_or(pf::TimePoint{}); }
  // Stamped within the frame that did it (the clock moves with each frame).
  static void ExpectNear(pf::TimePoint a, pf::TimePoint b) { EXPECT_LE(std::chrono::abs(a - b), 20ms); }
  bool Shown(const char* name) {
    pf::GameObject* o = h.scene().Find(name);
    return o && o->activeInHierarchy();
  }
  pf::BigNumber Gold() { return DataController::Instance()->gold(); }
  // The game starts again `away` after the last grant.
  void Away(std::chrono::microseconds away) {
    h.store().SetString(Key(), pf::FormatDateTime(clock().Now() - away));
    h.Reload();
    h.Step();
  }
  std::chrono::microseconds MaxTime() {
    return std::chrono::microseconds(static_cast<long long>(off().MaxTime * 1e6));
  }
  // Past the loading cover, with the offer filled.
  void Settle() { h.StepSeconds(2.5f); }
};

TEST_F(OfflineTest, AFirstStartStampsTheClockAndOffersNothing) {
  EXPECT_FALSE(h.store().HasKey(Key()));
  const pf::TimePoint start = clock().Now();
  h.Step();
  ExpectNear(Stamp(), start);
  Settle();
  EXPECT_EQ(off().state(), State::Closed);
  EXPECT_FALSE(Shown("OfflinePanel"));
  EXPECT_EQ(off().AdsMultiplyText->text, "x" + std::to_string(off().AdsMultiply));
}

TEST_F(OfflineTest, TheOfferOpensAtMaxTimeAndPaysTheSameForAWeek) {
  struct Case {
    std::chrono::microseconds beyond;  // away: MaxTime + this
    bool opens;
  } cases[] = {{-1s, false}, {0s, true}, {24h * 7, true}};
  std::vector<pf::BigNumber> paid;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::chrono::duration<double>(c.beyond).count());
    const pf::TimePoint now = clock().Now();
    Away(MaxTime() + c.beyond);
    EXPECT_EQ(off().state() == State::Filling, c.opens);
    EXPECT_EQ(Shown("OfflinePanel"), c.opens);
    // Opening the offer stamps the clock; a start too soon leaves the last grant as it was.
    if (c.opens) ExpectNear(Stamp(), now);
    else EXPECT_EQ(Stamp(), now - MaxTime() - c.beyond);
    if (c.opens) {
      Settle();
      paid.push_back(off().BigB);
    }
  }
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0], paid[1]);
  EXPECT_GT(paid[0], pf::BigNumber(0));
}

TEST_F(OfflineTest, TheGoldOfAKillWithTheShieldAndBuildingBonuses) {
  struct Case {
    int base, hold, equip, build, kills;
    const char *perKill, *plain, *multiplied;
  } cases[] = {
      {250, 10, 10, 10, 50, "310", "15500", "31000"},
      {10, 10, 10, 10, 50, "10", "500", "1000"},  // below 100 the bonus truncates to nothing
      {1000, 0, 0, 0, 60, "1000", "60000", "120000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    Away(MaxTime());
    // After the gear and buildings have loaded their bonuses (the buildings set the offline kills
    // from their levels), before the fill.
    h.StepSeconds(1.65f);
    ASSERT_EQ(off().state(), State::Filling);
    h.store().SetInt("OfflineReward_ClockOut", c.kills);
    h.enemyLevel().norGetgoldBig = pf::BigNumber(c.base);
    h.warrior().shieldHold = pf::BigNumber(c.hold);
    h.warrior().shieldEquip = pf::BigNumber(c.equip);
    BuildDataController::instance->buildGold = c.build;
    h.StepSeconds(0.5f);
    ASSERT_EQ(off().state(), State::Offer);
    EXPECT_EQ(off().goldBig.ToString(), c.perKill);
    EXPECT_EQ(off().BigB.ToString(), c.plain);
    EXPECT_EQ(off().BigC.ToString(), c.multiplied);
    EXPECT_EQ(off().offText_0->text.rfind("kill: ", 0), 0u);
    EXPECT_NE(off().offText_0->text.find(" x " + std::to_string(c.kills)), std::string::npos);
    off().OffPanel_Off();
  }
}

TEST_F(OfflineTest, ThePlainTakePaysOnceAndOnlyOnceFilled) {
  Away(MaxTime() + 1h);
  h.StepSeconds(1.0f);
  const pf::BigNumber before = Gold();
  off().OffPanel_Off();  // the amounts do not exist yet
  off().AdsRewardPanel_On();
  EXPECT_EQ(off().state(), State::Filling);
  EXPECT_FALSE(off().takeButton->interactable);
  EXPECT_EQ(Gold(), before);
  Settle();
  EXPECT_TRUE(off().takeButton->interactable);
  const pf::BigNumber amount = off().BigB;
  ASSERT_TRUE(h.world().Click("OfflineTakeButton"));
  const pf::TimePoint taken = clock().Now();
  h.Step();
  EXPECT_EQ(Gold(), before + amount);
  ExpectNear(Stamp(), taken);  // the next absence counts from the payout
  EXPECT_FALSE(Shown("OfflinePanel"));
  // A late ad report or a second take pays nothing.
  off().OffPanel_Off();
  off().AdsRewardPanel_On();
  off().AdsRewardPanel_Off();
  EXPECT_EQ(Gold(), before + amount);
  EXPECT_FALSE(Shown("OfflineAdsPanel"));
  EXPECT_EQ(off().payouts(), 1);
}

TEST_F(OfflineTest, TheAdWatchedToItsEndPaysTheMultipliedAmountOnce) {
  Away(MaxTime() + 1h);
  pf::ads::settings().adSeconds = 1.0f;  // the scene's start set its own
  Settle();
  const pf::BigNumber before = Gold();
  const pf::BigNumber plain = off().BigB;
  // Closed early: no reward, the offer stays with its plain take.
  ASSERT_TRUE(h.world().Click("OfflineAdsButton"));
  h.StepSeconds(0.3f);
  ASSERT_TRUE(h.world().Click("AdCloseButton"));
  h.Step(3);
  EXPECT_EQ(off().state(), State::Offer);
  EXPECT_TRUE(Shown("OfflinePanel"));
  // Watched to the end: the multiplied panel, then its take.
  ASSERT_TRUE(h.world().Click("OfflineAdsButton"));
  h.StepSeconds(1.2f);
  ASSERT_TRUE(h.world().Click("AdCloseButton"));
  h.Step();
  EXPECT_EQ(off().state(), State::Multiplied);
  EXPECT_FALSE(Shown("OfflinePanel"));
  EXPECT_TRUE(Shown("OfflineAdsPanel"));
  EXPECT_EQ(off().BigC, plain * pf::BigNumber(off().AdsMultiply));
  EXPECT_FALSE(off().offText_3->text.empty());
  ASSERT_TRUE(h.world().Click("OfflineAdsTakeButton"));
  h.Step();
  EXPECT_EQ(Gold(), before + off().BigC);
  EXPECT_FALSE(Shown("OfflineAdsPanel"));
  off().AdsRewardPanel_On();  // a second report
  off().AdsRewardPanel_Off();
  h.Step(3);
  EXPECT_EQ(Gold(), before + off().BigC);
  EXPECT_EQ(off().multipliedPayouts(), 1);
}

TEST_F(OfflineTest, AStampThatCannotBeTrustedRestartsTheAbsenceAtNow) {
  struct Case {
    const char* what;
    std::string stored;
  } cases[] = {{"clock set back", pf::FormatDateTime(clock().Now() + 5h)},
               {"unreadable", "yesterday \x1b[31m"},
               {"empty", ""},
               {"year 10000", "10000-01-01 00:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.store().SetString(Key(), c.stored);
    h.Reload();
    const pf::TimePoint start = clock().Now();
    h.Step();
    EXPECT_EQ(off().state(), State::Closed);
    ExpectNear(Stamp(), start);
    // Neither stalled nor paid ahead: MaxTime from now opens the next offer, not sooner.
    clock().Advance(MaxTime() - 1s);
    h.Reload();
    h.Step();
    EXPECT_EQ(off().state(), State::Closed);
    clock().Advance(1s);
    h.Reload();
    h.Step();
    EXPECT_EQ(off().state(), State::Filling);
    clock().Advance(-MaxTime());  // for the next case's "set back" text to lie ahead again
  }
}

TEST_F(OfflineTest, AGoHomeReloadOffersTheEarningsAgain) {
  Settle();
  ASSERT_EQ(off().state(), State::Closed);
  const int loads = h.world().engine().sceneLoads();
  h.world().engine().SetPaused(true);
  clock().Advance(7200s);
  h.world().engine().SetPaused(false);
  h.Step(2);
  ASSERT_GT(h.world().engine().sceneLoads(), loads);  // the scene started afresh (its objects may reuse the old addresses)
  EXPECT_EQ(off().state(), State::Filling);
  Settle();
  EXPECT_EQ(off().state(), State::Offer);
}

// ---- the bot, across two runs of the program ----

std::string RunGame(const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  const fs::path out = fs::temp_directory_path() / ("clockout-offline-out-" + std::to_string(getpid()));
  std::vector<std::string> a = args;
  a.insert(a.begin(), CO_BINARY);
  const int code = clockout::testing::RunToEnd(a, out);
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  fs::remove(out);
  return code == 0 ? ss.str() : "";
}

TEST(OfflineBotTest, TheBotTakesTheEarningsMultipliedAtTheNextStart) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("clockout-offline-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::vector<std::string> common = {"--headless", "--bot", "--seed", "3", "--save-dir", dir.string()};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), common.begin(), common.end());
    return more;
  };
  const std::string first = RunGame(with({"--seconds", "120", "--start-time", "2026-12-23 09:00:00"}));
  EXPECT_NE(first.find("offline earnings: 0 taken"), std::string::npos) << first;
  // Back three hours after the first start (the stamp of a first start).
  const std::string second = RunGame(with({"--seconds", "30", "--start-time", "2026-12-23 12:00:00"}));
  EXPECT_NE(second.find("offline earnings: 1 taken (1 multiplied by an ad)"), std::string::npos) << second;
  // Back again at once: nothing more.
  const std::string third = RunGame(with({"--seconds", "30", "--start-time", "2026-12-23 12:00:40"}));
  EXPECT_NE(third.find("offline earnings: 0 taken"), std::string::npos) << third;
  auto store = pf::SaveStore::Open(dir, nullptr);
  ASSERT_TRUE(store);
  // Stamped at the payout, after the ad of the second run.
  const auto stamp = pf::ParseDateTime(store->GetString("ClockOutOfflineTimerStr", ""));
  ASSERT_TRUE(stamp);
  EXPECT_GT(*stamp, *pf::ParseDateTime("2026-12-23 12:00:02"));
  EXPECT_LT(*stamp, *pf::ParseDateTime("2026-12-23 12:00:30"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace clockout
