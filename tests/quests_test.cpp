// The quest chain: measuring, the bar and its marks, claims, the end of the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/data_controller.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "progression/quest_manager.h"
#include "tests/play_harness.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"

namespace clockout {
namespace {

using testing::PlayHarness;

// Swaps short, hand-built quest chains into the running game's quest manager and compares the
// texts, marks, index and gems that result with what each quest type should give. Most tests take
// one path: let the start-up reveal pass, put in a chain, move a counter, have Addcurrent measure
// it again, and claim with OnClickComplete. The manager is reached through its static instance, so
// a harness must be alive whenever it is used. Quests built here pay 20 gems unless told
// otherwise, and the case table counts on that figure.
Quest Q(QuestType type, int max, int reward = 20, std::string name = "Goal") {
  Quest q;
  q.questName = std::move(name);
  q.questMax = max;
  q.questReward = reward;
  q.questType = type;
  return q;
}

class QuestTest : public ::testing::Test {
 protected:
  // Googletest makes a new fixture object for each test, so counters and chains moved in one test
  // do not reach the next.
  PlayHarness h;
  QuestManager& q() { return *QuestManager::instance; }
  // An object under a hidden parent counts as hidden too, and a null pointer gives false instead
  // of a crash.
  bool Shown(pf::GameObject* o) { return o && o->activeInHierarchy(); }
  std::string Name() { return q().questNameText->text; }
  // A chain of our own, shown from `index` as the start-up shows it.
  void Chain(std::vector<Quest> chain, int index = 0) {
    // The shipped chain is shown at two seconds. Stepping past that moment first keeps the reveal
    // from coming later, in the middle of a test's own chain.
    h.StepSeconds(2.1f);
    q().quests = std::move(chain);
    // The index goes in before the load, which shows the quest at that index.
    q().currentQuest(index);
    q().currentQuest_Load();
  }
  // Plays one kill. The count grows only while the shown quest's type word contains "enemy"; with
  // a chance quest showing, 0 is added. Addcurrent then measures the shown quest again.
  void Kill() {
    q().currentEnemy(q().currentEnemy() + (q().QuestTypeStr.find("enemy") != std::string::npos ? 1 : 0));
    q().Addcurrent();
  }
};

TEST_F(QuestTest, TheShippedChainShowsItsFirstQuestAtTwoSeconds) {
  // 1.9 seconds is just short of the reveal, and the 0.2 added below takes the time to 2.1, just
  // past it.
  h.StepSeconds(1.9f);
  ASSERT_GE(q().quests.size(), 10u);
  EXPECT_EQ(q().QuestTypeStr, "");  // not shown yet: the callers' tests fail
  EXPECT_FALSE(Shown(q().questRoot));
  h.StepSeconds(0.2f);
  EXPECT_TRUE(Shown(q().questRoot));
  EXPECT_EQ(q().questIndexText->text, "Quest 1");
  EXPECT_EQ(q().QuestTypeStr, QuestTypeName(q().quests[0].questType));
  EXPECT_EQ(q().questdiaText->text, std::to_string(q().quests[0].questReward));
  // Only the part up to the opening bracket is looked for, so the numbers in the shipped chain can
  // change without breaking this test.
  EXPECT_NE(Name().find(q().quests[0].questName + " ("), std::string::npos);
}

TEST(QuestCasesTest, ProgressAndCompletionByType) {
  struct Case {
    const char* what;
    Quest quest;
    std::function<void(QuestManager&)> before;  // counters set before the quest shows
    std::string shown;                          // the name line once shown
    bool complete;
  } cases[] = {
      // Upgrade levels start at 1: a target of 10 shows 1/10 at once.
      {"attack at start", Q(QuestType::attack, 10), nullptr, "Goal (1/10)", false},
      {"attack past its target", Q(QuestType::attack, 10), [](QuestManager& q) { q.attackButton->level = 12; },
       "Goal (12/10)", true},
      {"critical chance", Q(QuestType::criper, 5), [](QuestManager& q) { q.criperBUtton->level = 5; }, "Goal (5/5)",
       true},
      {"double critical damage", Q(QuestType::douatk, 3), nullptr, "Goal (1/3)", false},
      {"building already met", Q(QuestType::build, 3), [](QuestManager& q) { q.currentBuild(4); }, "Goal (4/3)",
       true},
      {"stage", Q(QuestType::stage, 2), nullptr, "Goal (1/2)", false},
      {"weapon draws", Q(QuestType::pick_wp, 10),
       [](QuestManager&) { PickCollectionCtrl::instance->pickLevelCtrl_WP->current = 35; }, "Goal (35/10)", true},
      {"shield draws", Q(QuestType::pick_sh, 10), nullptr, "Goal (0/10)", false},
      // Kills made before a kill quest never count.
      {"kills", Q(QuestType::enemy, 10), [](QuestManager& q) { q.QuestTypeStr = "attack"; }, "Goal (0/10)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each row, or attack level 12 from one row would still be there in the
    // next.
    PlayHarness h;
    h.StepSeconds(2.1f);
    QuestManager& q = *QuestManager::instance;
    // The counters move before the load, so the first measurement has to find them without a call
    // to Addcurrent. Rows without a setup hold an empty function, which would throw if called.
    if (c.before) c.before(q);
    q.quests = {c.quest};
    q.currentQuest(0);
    q.currentQuest_Load();
    EXPECT_EQ(q.questNameText->text, c.shown);
    // Reaching the target is enough and passing it is fine: 5/5 and 12/10 are complete, 1/10 is
    // not. The shown number is not cut off at the target.
    EXPECT_EQ(q.complete(), c.complete);
    EXPECT_EQ(q.mark->activeInHierarchy(), c.complete);
    // The finger follows completion here because index 0 lies within the first ten quests.
    EXPECT_EQ(q.fingerObj->activeInHierarchy(), c.complete);
    EXPECT_EQ(q.QuestTypeStr, QuestTypeName(c.quest.questType));  // its own type, complete or not
    EXPECT_EQ(q.questIndexText->text, "Quest 1");
    EXPECT_EQ(q.questdiaText->text, "20");
  }
}

TEST_F(QuestTest, AnUpgradeTargetOfTenNeedsNinePurchases) {
  Chain({Q(QuestType::attack, 10), Q(QuestType::enemy, 5)});
  DataController::Instance()->gold(pf::BigNumber(1000000000));
  // From level 1, eight purchases give 9 and the ninth gives 10. Addcurrent is not called here, so
  // a purchase must refresh the quest line itself.
  for (int i = 0; i < 8; ++i) q().attackButton->PurchaseUpgrade();
  EXPECT_EQ(Name(), "Goal (9/10)");
  EXPECT_FALSE(q().complete());
  q().attackButton->PurchaseUpgrade();
  EXPECT_EQ(Name(), "Goal (10/10)");
  EXPECT_TRUE(q().complete());
}

TEST_F(QuestTest, AClaimPaysItsGemsResetsTheKillsAndShowsTheNext) {
  // The three rewards differ, so paying out the wrong quest would show in the gem count.
  Chain({Q(QuestType::enemy, 2, 30), Q(QuestType::criper, 100, 40), Q(QuestType::enemy, 2, 50)});
  const int dia = DataController::Instance()->Dia();
  q().OnClickComplete();  // unfinished: nothing
  EXPECT_EQ(q().currentQuest(), 0);
  // Three kills for a target of two: the one left over must be dropped by the claim, not carried
  // on.
  Kill();
  Kill();
  Kill();
  EXPECT_EQ(Name(), "Goal (3/2)");
  ASSERT_TRUE(h.world().Click("QuestBar"));
  h.Step();
  EXPECT_EQ(DataController::Instance()->Dia(), dia + 30);
  EXPECT_EQ(q().currentQuest(), 1);
  EXPECT_EQ(q().currentEnemy(), 0);
  EXPECT_EQ(q().questIndexText->text, "Quest 2");
  EXPECT_EQ(q().questdiaText->text, "40");
  EXPECT_FALSE(Shown(q().mark));
  EXPECT_FALSE(Shown(q().fingerObj));
  ASSERT_TRUE(h.world().Click("QuestBar"));  // a second tap: the next quest is unfinished
  h.Step();
  EXPECT_EQ(DataController::Instance()->Dia(), dia + 30);
  // Kills during the chance quest do not count for the next kill quest.
  Kill();
  EXPECT_EQ(q().currentEnemy(), 0);
  // Writing the level directly skips the purchase path, so Addcurrent is needed to bring the quest
  // to 100/100 before the claim.
  q().criperBUtton->level = 100;
  q().Addcurrent();
  q().OnClickComplete();
  EXPECT_EQ(Name(), "Goal (0/2)");
}

TEST_F(QuestTest, ANextQuestAlreadyMetMeasuresItsOwnCounter) {
  // The kill quest's word would otherwise measure the kill count for the building quest.
  q().currentBuild(5);
  Chain({Q(QuestType::enemy, 1), Q(QuestType::build, 3)});
  Kill();
  q().OnClickComplete();
  // The type word must change before the new quest is measured. The line then reads the 5
  // buildings, and the quest is complete at once.
  EXPECT_EQ(q().QuestTypeStr, "build");
  EXPECT_EQ(Name(), "Goal (5/3)");
  EXPECT_TRUE(q().complete());
  EXPECT_TRUE(Shown(q().mark));
  EXPECT_FALSE(Shown(q().fingerObj));  // the claim hides it after the next quest shows
}

TEST_F(QuestTest, TheFingerPointsAtTheFirstTenQuestsOnly) {
  for (int index : {0, 9, 10, 30}) {
    SCOPED_TRACE(index);
    // Forty equal quests with a target of 1, met by one building, keep index 30 valid and leave
    // the index as the only thing that varies.
    std::vector<Quest> chain(40, Q(QuestType::build, 1));
    q().currentBuild(1);
    Chain(chain, index);
    EXPECT_TRUE(q().complete());
    // Index 9 is the tenth quest and still gets the finger; index 10 is the eleventh and does not.
    EXPECT_EQ(Shown(q().fingerObj), index <= 9);
    // The claim hides the finger, so one left over from index 9 cannot be taken for one shown at
    // index 10.
    if (Shown(q().fingerObj)) q().OnClickComplete();
  }
}

TEST_F(QuestTest, HintMarksFollowTheQuestType) {
  // The numbers in marks are the positions in questMarks that should be on. Both kinds of draw
  // share mark 1 and are told apart by wp and sh.
  struct Case {
    QuestType type;
    std::vector<size_t> marks;
    bool wp, sh;
  } cases[] = {{QuestType::enemy, {}, false, false},    {QuestType::build, {0}, false, false},
               {QuestType::pick_wp, {1}, true, false},  {QuestType::pick_sh, {1}, false, true},
               {QuestType::stage, {2}, false, false},   {QuestType::attack, {3}, false, false},
               {QuestType::criatk, {4}, false, false},  {QuestType::douatk, {5}, false, false},
               {QuestType::criper, {6}, false, false},  {QuestType::douper, {7}, false, false}};
  h.StepSeconds(2.1f);
  ASSERT_EQ(q().questMarks.size(), QuestManager::kMarks);
  for (const Case& c : cases) {
    SCOPED_TRACE(QuestTypeName(c.type));
    // A target of 1000 is beyond the starting counters, so each quest stays unfinished; a complete
    // one would show no mark.
    q().quests = {Q(c.type, 1000)};
    q().currentQuest(0);
    q().currentQuest_Load();
    for (size_t i = 0; i < q().questMarks.size(); ++i) {
      const bool want = std::find(c.marks.begin(), c.marks.end(), i) != c.marks.end();
      // This reads the mark's own switch, so the answer does not depend on whether the panel
      // around it is open.
      EXPECT_EQ(q().questMarks[i]->activeSelf(), want) << i;
    }
    EXPECT_EQ(q().pickwpMark->activeSelf(), c.wp);
    EXPECT_EQ(q().pickshMark->activeSelf(), c.sh);
  }
  // A complete quest shows none.
  q().currentBuild(1000);
  q().quests = {Q(QuestType::build, 1000)};
  q().currentQuest_Load();
  for (pf::GameObject* m : q().questMarks) EXPECT_FALSE(m->activeSelf());
}

TEST_F(QuestTest, AfterTheLastClaimTheBarHidesAndNothingChanges) {
  // The attack target of 1 is met by the starting level, so the second quest can be claimed
  // straight after the first.
  Chain({Q(QuestType::enemy, 1, 10), Q(QuestType::attack, 1, 10)});
  Kill();
  q().OnClickComplete();
  EXPECT_TRUE(q().complete());
  q().OnClickComplete();
  // The end of the chain is stored as an index equal to its size: 2 for two quests.
  EXPECT_EQ(q().currentQuest(), 2);
  EXPECT_FALSE(Shown(q().questRoot));
  EXPECT_TRUE(q().chainDone());
  const int dia = DataController::Instance()->Dia();
  // Measuring or claiming with index 2 would read past the two quests, so each of these calls must
  // stop before that.
  q().attackButton->level = 50;
  q().currentBuild(q().currentBuild() + 1);
  q().Addcurrent();
  q().OnClickComplete();
  EXPECT_EQ(q().currentQuest(), 2);
  EXPECT_EQ(DataController::Instance()->Dia(), dia);
}

TEST_F(QuestTest, AStoredIndexOutsideTheChain) {
  // Negative indexes fall back to the first quest, while one past the end leaves the bar hidden.
  // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
  struct Case {
    int stored;
    bool shown;
    std::string index;
  } cases[] = {{-5, true, "Quest 1"}, {-2147483647 - 1, true, "Quest 1"}, {1000, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    h.store().SetInt("currentQuest_ClockOut", c.stored);
    h.Reload();
    h.StepSeconds(2.1f);
    EXPECT_EQ(Shown(q().questRoot), c.shown);
    if (c.shown) {
      EXPECT_EQ(q().questIndexText->text, c.index);
      // A claim moves on from the first quest and stores a sound index.
      q().quests[0] = Q(QuestType::attack, 1);
      q().currentQuest_Load();
      q().OnClickComplete();
      // A result of 1 shows that the claim counted from 0; counting from the stored -5 would give
      // -4. The default of -1 exposes a missing key.
      EXPECT_EQ(h.store().GetInt("currentQuest_ClockOut", -1), 1);
    }
  }
}

}  // namespace
}  // namespace clockout
