// The game shell, the HUD, the player data and the go-home timer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "board/shop_manager.h"
#include "combat/search_warrior_ctrl.h"
#include "core/coins_manager.h"
#include "core/big_integer_ctrl_global.h"
#include "core/data_controller.h"
#include "core/game_manager.h"
#include "core/player_data_controller.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/widgets.h"
#include "presentation/bg_sound_ctrl.h"
#include "presentation/loading_cooltimer.h"
#include "progression/quest_manager.h"
#include "scenes/scenes.h"
#include "timers/buff_cool_timer.h"
#include "timers/go_home_timer_ctrl.h"
#include "tests/core_shell_fixture.h"

namespace clockout {
namespace {

using namespace std::chrono_literals;
using shell_test::ShellSceneTest;

class HudTest : public ShellSceneTest {};

TEST_F(HudTest, FirstRefreshComesAtATenthOfASecondWithTheStartValues) {
  w->Step();
  // Stops one frame short of the refresh. With frames of 1/60 s the loop ends at 5/60, because the
  // next frame would reach 0.1. The margin of 1e-4 absorbs the error that adds up in float time.
  while (pf::Time::time + w->deltaTime() < 0.1f - 1e-4f) {
    w->Step();
    ASSERT_EQ(shell.goldText->text, "") << "refreshed early at " << pf::Time::time;
  }
  w->Step(2);
  // The starting gold in the short form, where A is thousands and trailing zeros are dropped.
  EXPECT_EQ(shell.goldText->text, "5A");
  EXPECT_EQ(shell.diaText->text, "300");
  EXPECT_EQ(shell.dicediaText->text, "300");
  EXPECT_EQ(shell.totalBuildText->text, "Total: 0/36");
}

TEST_F(HudTest, LabelsFollowTheWalletWithinATenthOfASecond) {
  // The last row shows that the label is cut and not rounded: 1234999 gives 1.234B, never 1.235B.
  // The row with 36 built covers the full count.
  struct Case {
    const char* gold;
    int dia;
    int built;
    const char* goldShown;
    const char* totalShown;
  } cases[] = {{"999", 0, 3, "999", "Total: 3/36"},
               {"1500", 15, 36, "1.5A", "Total: 36/36"},
               {"1234999", 7, 0, "1.234B", "Total: 0/36"}};
  // Goes past the first refresh, so that the rows test the regular rhythm and not the start.
  w->StepSeconds(0.2f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    DataController::Instance()->gold(pf::BigNumber::Parse(c.gold).value());
    DataController::Instance()->Dia(c.dia);
    QuestManager::instance->currentBuild(c.built);
    // A little more than one refresh period, so at least one refresh falls inside the wait
    // wherever in the period it begins.
    w->StepSeconds(0.12f);
    EXPECT_EQ(shell.goldText->text, c.goldShown);
    EXPECT_EQ(shell.diaText->text, std::to_string(c.dia));
    EXPECT_EQ(shell.dicediaText->text, std::to_string(c.dia));
    EXPECT_EQ(shell.totalBuildText->text, c.totalShown);
  }
}

// ---- start-up ----

class ShellTest : public ShellSceneTest {
 protected:
  GameManager* gm() { return GameManager::instance; }
  // The load made by SetUp counts too: 1 means the game was never reloaded, 2 means once.
  int loads() { return w->engine().sceneLoads(); }
};

TEST_F(ShellTest, CreationKeepsTheScreenAwakeAndPublishesTheManagers) {
  // No frame has run yet, so everything checked here must be done while the scene is created.
  // Other objects may rely on these statics in their first frame.
  EXPECT_TRUE(w->app().keepAwake());
  EXPECT_EQ(gm(), shell.gameManager);
  EXPECT_EQ(gm()->key, "ClockOut");
  EXPECT_EQ(PlayerDataController::instance, shell.playerData);
  EXPECT_EQ(QuestManager::instance, shell.questManager);
  EXPECT_EQ(ShopManager::instance, shell.shopManager);
  EXPECT_EQ(BigIntegerCtrl_global::bigInteger, shell.bigInteger);
}

TEST_F(ShellTest, FirstFrameShowsBuffsPermanentlyHidesTheShopBarAndCoversTheLoading) {
  // The state before the first frame is checked as well, since the point is that this frame turns
  // both panels round.
  ASSERT_TRUE(shell.shopManager->Shopbar->activeSelf());
  EXPECT_FALSE(shell.loadingPanel->activeSelf());
  w->Step();
  EXPECT_TRUE(shell.loadingPanel->activeSelf());
  EXPECT_FALSE(shell.shopManager->Shopbar->activeSelf());
  for (BuffCoolTimer* b : shell.buffCoolTimer) {
    ASSERT_NE(b, nullptr);
    SCOPED_TRACE(b->gameObject->name);
    // Neither the running look nor the idle look may remain beside the permanent one, and the
    // checks below make sure no countdown is left running.
    EXPECT_FALSE(b->on->activeSelf());
    EXPECT_FALSE(b->off->activeSelf());
    EXPECT_TRUE(b->permanentLook->activeSelf());
    EXPECT_FALSE(b->canSlider);
    EXPECT_EQ(b->updateTime, 0.0f);
    EXPECT_EQ(b->titleText->transform().localPosition, (pf::Vec3{0, 0.15f, 0}));
  }
}

TEST_F(ShellTest, LoadingBarRisesSmoothlyAndHidesTheCoverWhenFull) {
  LoadingCooltimer* bar = shell.loadingCooltimer;
  // Set before the first frame, so the test's timing does not depend on the value in the scene
  // file: one second of two is half the bar.
  bar->coolTime = 2.0f;
  w->StepSeconds(1.0f);
  EXPECT_NEAR(bar->itemSlider->value(), 0.5f, 0.03f);
  EXPECT_TRUE(shell.loadingPanel->activeSelf());
  while (bar->updateTime + w->deltaTime() < 2.0f - 1e-4f) w->Step();
  // One frame before the end the cover must still be there; the single step after it crosses the
  // two seconds.
  EXPECT_TRUE(shell.loadingPanel->activeSelf());
  w->Step();
  EXPECT_FALSE(shell.loadingPanel->activeSelf());
  EXPECT_FALSE(bar->canSlider);
  EXPECT_FLOAT_EQ(bar->itemSlider->value(), 1.0f);
}

TEST_F(ShellTest, EscapeOpensTheExitPromptAndASecondEscapeClosesIt) {
  w->Step();
  w->Key(pf::Key::Escape);  // under the loading cover it does nothing
  w->Step();
  EXPECT_FALSE(shell.exitPanel->activeSelf());
  // Besides waiting out the cover, this shows that the ignored press was dropped and not kept for
  // later.
  w->StepSeconds(2.5f);
  EXPECT_FALSE(shell.exitPanel->activeSelf());
  w->Key(pf::Key::Escape);
  w->Step();
  EXPECT_TRUE(shell.exitPanel->activeSelf());
  w->Step(3);
  EXPECT_TRUE(shell.exitPanel->activeSelf());  // a key held down is one press
  w->Key(pf::Key::Escape);
  w->Step();
  EXPECT_FALSE(shell.exitPanel->activeSelf());
}

TEST_F(ShellTest, ExitYesHidesThePromptAndMovesToTheBackgroundWithoutQuitting) {
  w->StepSeconds(2.5f);  // past the loading cover
  w->Key(pf::Key::Escape);
  w->Step();
  ASSERT_TRUE(w->Click("ExitYesButton"));
  w->Step();
  EXPECT_FALSE(shell.exitPanel->activeSelf());
  // Yes asks the application to go to the background exactly once, while the engine keeps its
  // scene, so the player can come back to it.
  EXPECT_EQ(w->app().backgroundRequests, 1);
  EXPECT_TRUE(w->engine().hasScene());

  w->Key(pf::Key::Escape);
  w->Step();
  ASSERT_TRUE(w->Click("ExitNoButton"));
  w->Step();
  EXPECT_FALSE(shell.exitPanel->activeSelf());
  // Still one: No closes the prompt without a second request.
  EXPECT_EQ(w->app().backgroundRequests, 1);
}

TEST_F(ShellTest, WithoutAReviewAddressTheReviewIsNeverOffered) {
  // Guards the precondition: the test means something only while the scene file leaves the address
  // empty.
  ASSERT_EQ(SceneValues::Load(w->resources(), "Play_01").String("shell.reviewUrl"), "");
  // The panel object does exist in the shell, but the manager is given no pointer to it. The call
  // below then toggles null, which PanelOnOff ignores.
  EXPECT_EQ(gm()->ReviewPanel, nullptr);
  gm()->PanelOnOff(gm()->ReviewPanel);  // what the stage clear asks for
  w->Step();
  EXPECT_FALSE(shell.reviewPanel->activeSelf());
}

// The same shell built from scene values that name the project's page.
class ReviewAddressTest : public ShellSceneTest {
 protected:
  // Runs after SetUp has registered the scene and before it is loaded, so this second registration
  // under the same name is the one that gets built.
  void BeforeLoad() override {
    w->engine().RegisterScene("Play_01", [this](pf::Scene& s) {
      std::string text = pf::Engine::Get().resources().LoadText("scenes/Play_01");
      const std::string empty = "reviewUrl = \"\"";
      // Needs the entry spelled exactly like this in the scene file. If it is not found, find
      // returns npos and replace throws, so a changed file cannot quietly leave the address empty.
      text.replace(text.find(empty), empty.size(), "reviewUrl = \"https://example.org/clockout\"");
      shell = BuildShell(s, SceneValues(text, "Play_01.toml"));
    });
  }
};

TEST_F(ReviewAddressTest, ReviewOpensTheConfiguredPageThroughTheApplication) {
  w->StepSeconds(2.5f);
  std::string opened;
  // Takes the place of the real opener, so no browser starts and the address can be compared.
  // Returning true reports the page as opened.
  w->app().urlOpener = [&](std::string_view url) {
    opened = std::string(url);
    return true;
  };
  GameManager* gm = GameManager::instance;
  ASSERT_EQ(gm->ReviewPanel, shell.reviewPanel);
  gm->PanelOnOff(gm->ReviewPanel);
  ASSERT_TRUE(shell.reviewPanel->activeSelf());
  ASSERT_TRUE(w->Click("ReviewYesButton"));
  w->Step();
  EXPECT_EQ(opened, "https://example.org/clockout");
  EXPECT_FALSE(shell.reviewPanel->activeSelf());
}

TEST_F(ShellTest, PanelOnOffTogglesAndIgnoresAMissingPanel) {
  gm()->PanelOnOff(shell.optionPanel);
  EXPECT_TRUE(shell.optionPanel->activeSelf());
  gm()->PanelOnOff(shell.optionPanel);
  EXPECT_FALSE(shell.optionPanel->activeSelf());
  // There is nothing to check but that the call returns.
  gm()->PanelOnOff(nullptr);
}

TEST_F(ShellTest, ResetSceneAsksForMainAndResetDataErasesNothing) {
  // The fixture registers only Play_01, so the scene that the reset asks for has to be supplied
  // here.
  w->engine().RegisterScene("Main_0", [](pf::Scene& s) { s.CreateObject("MainMarker"); });
  DataController::Instance()->Dia(12);
  gm()->ResetData();
  EXPECT_EQ(DataController::Instance()->Dia(), 12);
  gm()->ResetScene();
  EXPECT_EQ(w->engine().scene().name(), "Play_01");  // deferred to the end of the frame
  w->Step();
  EXPECT_EQ(w->engine().scene().name(), "Main_0");
  // Read from the store and not from the controller: the value must have been written by the time
  // the scene changes.
  EXPECT_EQ(store().GetInt("DiaCount_ClockOut"), 12);
}

TEST_F(ShellTest, PlayerSpeedReadsOneWhenAbsentAndIsStoredAsAFloat) {
  // An absent key must read as normal speed; a plain zero would be a speed of nothing.
  EXPECT_EQ(shell.playerData->AnimSpeed(), 1.0f);
  shell.playerData->AnimSpeed(1.25f);
  EXPECT_EQ(store().GetFloat("AnimSpeed_ClockOut"), 1.25f);
  EXPECT_EQ(shell.playerData->AnimSpeed(), 1.25f);
}

TEST_F(ShellTest, QuestHookOnAnEmptyChainChangesNothing) {
  QuestManager* q = shell.questManager;
  EXPECT_EQ(q->QuestTypeStr, "");
  EXPECT_TRUE(q->quests.empty());
  // Called once before the first frame and once after the start-up, because the hook may fire at
  // either time. With no quests in the list there is no current one to advance.
  q->Addcurrent();
  w->StepSeconds(2.5f);
  q->Addcurrent();
  EXPECT_EQ(q->QuestTypeStr, "");
  EXPECT_EQ(q->currentBuild(), 0);
  q->currentBuild(4);
  EXPECT_EQ(store().GetInt("currentBuild_ClockOut"), 4);
}

// ---- pause, resume and the go-home timer ----

TEST_F(ShellTest, ResumeWithoutAPauseLeavesTheGoHomeTimerAlone) {
  w->Step();
  const std::string before = store().GetString("GoHomeTimerStrClockOut");
  ASSERT_FALSE(before.empty());  // the first frame starts a period when none is stored
  // A long time passes without a pause. A resume that still measured from the stored start would
  // take it for an absence.
  w->clock().Advance(3h);
  gm()->OnApplicationPause(false);
  w->Step();
  EXPECT_EQ(loads(), 1);
  EXPECT_EQ(store().GetString("GoHomeTimerStrClockOut"), before);
  EXPECT_EQ(pf::log::CountContaining("어플리케이션이 활성화"), 0);
  EXPECT_FALSE(gm()->isPaused);
}

TEST_F(ShellTest, PauseStoresTheMomentOfLeavingAndLogsIt) {
  w->Step();
  // Moves the clock away from the start stored in the first frame; otherwise the old value could
  // pass for the moment of leaving.
  w->clock().Advance(90s);
  w->engine().SetPaused(true);
  EXPECT_TRUE(gm()->isPaused);
  EXPECT_EQ(pf::log::CountContaining("어플리케이션이 비활성화"), 1);
  EXPECT_EQ(pf::ParseDateTime(store().GetString("GoHomeTimerStrClockOut")), w->clock().Now());
}

TEST_F(ShellTest, ABackgroundStayShorterThanMaxTimeChangesNothing) {
  const float maxTime = shell.goHomeTimer->MaxTime;
  w->Step();
  w->engine().SetPaused(true);
  // One second under the limit. MaxTime is in float seconds, so it is turned into whole
  // microseconds for the clock.
  w->clock().Advance(std::chrono::microseconds(static_cast<int64_t>((maxTime - 1) * 1e6)));
  w->engine().SetPaused(false);
  EXPECT_FALSE(gm()->isPaused);
  EXPECT_EQ(pf::log::CountContaining("어플리케이션이 활성화 되었습니다."), 1);
  EXPECT_EQ(pf::log::CountContaining("GoHomeTimer + "), 1);
  w->Step(2);
  EXPECT_EQ(loads(), 1);
}

TEST_F(ShellTest, ABackgroundStayOfMaxTimeReloadsTheGameWithTheStoreIntact) {
  const float maxTime = shell.goHomeTimer->MaxTime;
  w->StepSeconds(0.5f);
  DataController::Instance()->gold(pf::BigNumber(123456));
  w->engine().SetPaused(true);
  // Exactly the limit, which must already count: together with the test above this pins the
  // comparison as "at least MaxTime".
  w->clock().Advance(std::chrono::microseconds(static_cast<int64_t>(maxTime * 1e6)));
  w->engine().SetPaused(false);
  // The text is also contained in "GoHomeTimer + ", so the count of 1 covers both messages
  // together.
  EXPECT_EQ(pf::log::CountContaining("Timer + "), 1);
  // The start is moved to the moment of return, so the reloaded game does not measure the same
  // absence again.
  EXPECT_EQ(pf::ParseDateTime(store().GetString("GoHomeTimerStrClockOut")), w->clock().Now());
  w->Step();
  EXPECT_EQ(loads(), 2);
  EXPECT_EQ(w->engine().scene().name(), "Play_01");
  EXPECT_NE(gm(), nullptr);
  EXPECT_FALSE(gm()->isPaused);
  EXPECT_EQ(DataController::Instance()->gold(), pf::BigNumber(123456));
  w->StepSeconds(0.2f);
  // The registered builder assigns shell anew on every load, so this is the label of the reloaded
  // scene.
  EXPECT_EQ(shell.goldText->text, "123.456A");
}

TEST_F(ShellTest, AClockSetBackWhileAwayNeitherCrashesNorReloads) {
  w->Step();
  w->engine().SetPaused(true);
  w->clock().Advance(-48h);
  w->engine().SetPaused(false);
  w->Step(2);
  EXPECT_EQ(loads(), 1);
  // A negative absence is reported once and then treated as no absence at all.
  EXPECT_EQ(pf::log::CountContaining("the clock is"), 1);
  // The next absence still counts from the moment of leaving.
  w->engine().SetPaused(true);
  // The clock is still two days behind. The second pause must therefore have stored the earlier
  // time, or this stay would come out at about minus 48 hours and never reach the limit.
  w->clock().Advance(std::chrono::microseconds(static_cast<int64_t>(shell.goHomeTimer->MaxTime * 1e6) + 1));
  w->engine().SetPaused(false);
  w->Step();
  EXPECT_EQ(loads(), 2);
}

class UnreadableGoHomeTest : public ShellSceneTest {
  // Written before the load, so that the scene already finds the text when it starts.
  void BeforeLoad() override { store().SetString("GoHomeTimerStrClockOut", "yesterday-ish"); }
};

TEST_F(UnreadableGoHomeTest, AnUnreadableStartIsReportedAndReplacedWithoutAReload) {
  w->Step();
  EXPECT_EQ(store().GetString("GoHomeTimerStrClockOut"), "yesterday-ish");  // present: left alone at start
  // Only now is the text parsed. The failure must lead to one message and a fresh start, not to a
  // reload based on a made-up absence.
  shell.goHomeTimer->RefilKey();
  w->Step();
  EXPECT_EQ(w->engine().sceneLoads(), 1);
  EXPECT_EQ(pf::log::CountContaining("is not a date-time"), 1);
  EXPECT_TRUE(pf::ParseDateTime(store().GetString("GoHomeTimerStrClockOut")).has_value());
}

TEST_F(ShellTest, GoHomeControlsStartAndLoadLikeDayCheckAndRefilKey) {
  w->Step();
  GoHomeTimerCtrl* t = shell.goHomeTimer;
  // Lets the start stored in the first frame grow old, so that StartTimer is seen to overwrite it.
  w->clock().Advance(5s);
  t->StartTimer();
  EXPECT_EQ(pf::ParseDateTime(store().GetString("GoHomeTimerStrClockOut")), w->clock().Now());
  w->clock().Advance(std::chrono::microseconds(static_cast<int64_t>(t->MaxTime * 1e6)));
  // Measures from the start set above and finds the limit reached; the load it asks for happens in
  // the step that follows.
  t->LoadTimer();
  w->Step();
  EXPECT_EQ(loads(), 2);
}

// ---- the shell inside the real game scene ----

class RealSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the game's own scenes instead of the shell alone, so the warrior, the sound and
    // the coins are the real ones.
    RegisterScenes(w.engine(), {});
    w.engine().LoadSceneNow("Play_01");
  }
  pf::headless::World w;
};

TEST_F(RealSceneTest, FirstFrameSwitchesTheWarriorsThreeBuffsOnForTheRun) {
  SearchWarriorCtrl* warrior = SearchWarriorCtrl::instance;
  ASSERT_NE(warrior, nullptr);
  w.Step();
  EXPECT_TRUE(warrior->atkbuffbool);
  EXPECT_TRUE(warrior->goldbuffbool);
  EXPECT_TRUE(warrior->speedbuffbool);
  w.StepSeconds(0.2f);
  EXPECT_EQ(w.scene().Find("GoldCounterText")->GetComponent<pf::Text>()->text, "5A");
  EXPECT_EQ(w.scene().Find("DiaCounterText")->GetComponent<pf::Text>()->text, "300");
}

TEST_F(RealSceneTest, EveryArrivingTokenPlaysTheCoinSoundGemsToo) {
  w.Step();
  pf::AudioSource* source = BGSoundCtrl::instance->audioSource;
  ASSERT_NE(source, nullptr);
  // Sounds may have played already, so the tokens are counted from here.
  const int before = source->oneShots();
  CoinsManager::instance->MissionCoinList_call("coin", 3, "10", GameManager::instance->gameObject, 0.5f);
  CoinsManager::instance->MissionCoinList_call("dia", 2, "1", GameManager::instance->gameObject, 0.5f);
  w.StepSeconds(0.2f);
  EXPECT_EQ(source->oneShots(), before);  // nothing has arrived yet
  w.StepSeconds(1.0f);
  // Three coins and two gems, one sound for each token and not one for each call.
  EXPECT_EQ(source->oneShots(), before + 5);
}

TEST_F(RealSceneTest, ALongBackgroundStayStartsTheGameAfreshWithBuffsOnAgain) {
  w.StepSeconds(3.0f);
  const float maxTime = GameManager::instance->goHomeTimerCtrl->MaxTime;
  w.engine().SetPaused(true);
  w.clock().Advance(std::chrono::microseconds(static_cast<int64_t>(maxTime * 1e6)));
  w.engine().SetPaused(false);
  w.Step();
  EXPECT_EQ(w.engine().sceneLoads(), 2);
  // The buffs are switched on in a scene's first frame, so the new scene needs a step of its own
  // before they are checked.
  w.Step();
  ASSERT_NE(SearchWarriorCtrl::instance, nullptr);
  EXPECT_TRUE(SearchWarriorCtrl::instance->atkbuffbool);
  EXPECT_TRUE(w.scene().Find("LoadingPanel") != nullptr);
}

}  // namespace
}  // namespace clockout
