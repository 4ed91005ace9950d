// The lifetime statistics on the real scene: written with their events, carried over a restart,
// the absence measured from the last moment seen, and their page in the options.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/data_controller.h"
#include "platform/widgets.h"
#include "presentation/statistics_panel.h"
#include "progression/statistics.h"
#include "tests/play_harness.h"
#include "timers/offline_timer_ctrl.h"
#include "upgrades/attack_button.h"

namespace clockout {
namespace {

using testing::PlayHarness;

std::string TextOf(PlayHarness& h, const std::string& name) {
  pf::GameObject* o = h.scene().FindIncludingInactive(name);
  return o ? o->GetComponent<pf::Text>()->text : "<no " + name + ">";
}

TEST(StatisticsTest, KillsAndGoldAreCountedAsTheyHappenAndCarryOverARestart) {
  PlayHarness h;
  h.StepSeconds(60);
  const Statistics& st = *Statistics::instance;
  const int kills = h.warrior().kills();
  ASSERT_GT(kills, 0);
  EXPECT_EQ(st.count(Stat::Kills), kills);
  EXPECT_EQ(h.store().GetInt("StatsKillsClockOut", -1), kills);
  // Nothing was bought: all the gold above the start is what was earned.
  EXPECT_EQ(st.goldEarned(), h.StoredGold() - pf::BigNumber(5000));
  EXPECT_EQ(h.store().GetString("StatsGoldEarnedClockOut", ""), st.goldEarned().ToString());
  EXPECT_GE(h.store().GetInt("StatsSecondsPlayedClockOut", 0), 50);

  h.Reload();
  h.StepSeconds(30);
  EXPECT_EQ(Statistics::instance->count(Stat::Kills), kills + h.warrior().kills());
  EXPECT_NEAR(Statistics::instance->secondsPlayed(), 90, 1.0);
}

TEST(StatisticsTest, TheAbsenceIsMeasuredFromTheLastMomentSeenAndTheLongestIsKept) {
  PlayHarness h;
  h.StepSeconds(30);
  struct Away {
    std::chrono::seconds gone;
    const char* shown;    // on the offline panel, "" when it does not open
    double longest;       // hours
  } absences[] = {
      {std::chrono::hours(5), "Away for 5 h", 5},
      {std::chrono::minutes(90), "Away for 1 h 30 min", 5},  // shorter: the longest stays
      {std::chrono::hours(50), "Away for 2 d 2 h", 50},
  };
  for (const Away& a : absences) {
    SCOPED_TRACE(a.shown);
    h.world().clock().Advance(a.gone);
    h.Reload();
    ASSERT_TRUE(Statistics::instance->lastAbsence());
    // The last moment was stored at most saveEverySeconds before the restart.
    EXPECT_NEAR(*Statistics::instance->lastAbsence(), std::chrono::duration<double>(a.gone).count(), 11);
    h.StepSeconds(2.5f);
    ASSERT_EQ(OfflineTimerCtrl::instance->state(), OfflineTimerCtrl::State::Offer);
    EXPECT_EQ(TextOf(h, "OfflineAwayText").rfind(a.shown, 0), 0u) << TextOf(h, "OfflineAwayText");
    EXPECT_NEAR(Statistics::instance->longestAbsence() / 3600, a.longest, 0.01);
    OfflineTimerCtrl::instance->OffPanel_Off();
    h.StepSeconds(20);
  }
  // A clock set back is no absence at all.
  h.world().clock().Advance(-std::chrono::hours(3));
  h.Reload();
  EXPECT_FALSE(Statistics::instance->lastAbsence());
  EXPECT_NEAR(Statistics::instance->longestAbsence() / 3600, 50, 0.01);
}

TEST(StatisticsTest, ThePageOpensFromTheOptionsAndShowsTheFiguresInThePlayersLanguage) {
  for (const char* lang : {"en", "ko"}) {
    SCOPED_TRACE(lang);
    pf::headless::WorldOptions o;
    o.language = lang;
    PlayHarness h(o);
    h.StepSeconds(200);
    ASSERT_TRUE(h.world().Click("OptionButton"));
    h.Step();
    ASSERT_TRUE(h.world().Click("OptionStatsButton"));
    h.Step();
    ASSERT_TRUE(h.scene().Find("StatsPanel"));
    const bool ko = std::string(lang) == "ko";
    EXPECT_EQ(TextOf(h, "StatsLabel1"), ko ? "처치 수" : "Kills");
    EXPECT_EQ(TextOf(h, "StatsValue1"), std::to_string(h.warrior().kills()));
    EXPECT_EQ(TextOf(h, "StatsValue0"), ko ? "3분 20초" : "3 min 20 s");
    EXPECT_EQ(TextOf(h, "StatsValue3"), std::to_string(h.enemyLevel().level));
    // Its close button brings back the options, whose own close ends both.
    ASSERT_TRUE(h.world().Click("StatsCloseButton"));
    h.Step();
    EXPECT_FALSE(h.scene().Find("StatsPanel"));
    EXPECT_TRUE(h.scene().Find("OptionPanel"));
  }
}

// The bot looks at its statistics and closes the page and the options again; options left open
// (a round given up) are closed before anything else, so that no key goes into a panel.
TEST(StatisticsTest, TheBotLooksAtThePageAndNeverLeavesTheOptionsOverTheFight) {
  GameOptions game;
  game.bot = true;
  PlayHarness h({}, game);
  h.StepSeconds(5);
  h.scene().FindIncludingInactive("OptionPanel")->SetActive(true);  // as a round given up would leave them
  h.Step();
  h.StepSeconds(30);  // an ad it was watching, if any, ends first
  EXPECT_FALSE(h.scene().Find("OptionPanel")) << "the bot closes options it finds open";
  const int level = h.warrior().attackButton[0]->level;
  h.StepSeconds(60);
  EXPECT_GT(h.warrior().attackButton[0]->level, level) << "and goes on buying";
  h.StepSeconds(600);
  StatisticsPanel* page = StatisticsPanel::instance;
  ASSERT_NE(page, nullptr) << "the page was never opened";
  EXPECT_GE(page->opened(), 1);
  EXPECT_FALSE(h.scene().Find("OptionPanel"));
}

TEST(StatisticsTest, DurationsShowTheTwoLargestUnits) {
  const DurationWords en;
  const DurationWords ko{"일", "시간", "분", "초"};
  struct Case {
    double seconds;
    const char* en;
    const char* ko;
  } cases[] = {
      {0, "0 s", "0초"},         {59.6, "1 min", "1분"},          {61, "1 min 1 s", "1분 1초"},
      {3600, "1 h", "1시간"},    {3 * 3600 + 12 * 60 + 5, "3 h 12 min", "3시간 12분"},
      {86400 * 2 + 3 * 3600 + 59, "2 d 3 h", "2일 3시간"}, {-5, "0 s", "0초"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DurationText(c.seconds, en), c.en) << c.seconds;
    EXPECT_EQ(DurationText(c.seconds, ko), c.ko) << c.seconds;
  }
}

}  // namespace
}  // namespace clockout
