// A quest claim and an offline payout are each one change of the store: every state the store
// passes through outside a group holds either none of the action or all of it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data_controller.h"
#include "platform/clock.h"
#include "platform/save_store.h"
#include "progression/quest_manager.h"
#include "tests/play_harness.h"
#include "timers/offline_timer_ctrl.h"
#include "upgrades/attack_button.h"
#include "upgrades/bulk_buy.h"

namespace clockout {
namespace {

// Forwards to an in-memory store and, whenever a change is complete (a set outside a group or an
// outermost group's end), asks `check` about the store as it then is.
class WatchedStore final : public pf::SaveStore {
 public:
  std::unique_ptr<pf::SaveStore> real = pf::SaveStore::OpenInMemory();
  // Empty until a test sets it, so the harness starts up unobserved. The tests clear it right
  // after the action, because it refers to their local variables.
  std::function<void()> check;

  int GetInt(std::string_view k, int d) const override { return real->GetInt(k, d); }
  float GetFloat(std::string_view k, float d) const override { return real->GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override { return real->GetString(k, d); }
  pf::BigNumber GetBigNumber(std::string_view k, const pf::BigNumber& d, const pf::BigNumber& l) const override {
    return real->GetBigNumber(k, d, l);
  }
  bool HasKey(std::string_view k) const override { return real->HasKey(k); }
  uint64_t revision() const override { return real->revision(); }
  // The argument is evaluated before Done is entered, so the check sees the store with the new
  // value in it. This holds for all the setters below.
  bool SetInt(std::string_view k, int v) override { return Done(real->SetInt(k, v)); }
  bool SetFloat(std::string_view k, float v) override { return Done(real->SetFloat(k, v)); }
  bool SetString(std::string_view k, std::string_view v) override { return Done(real->SetString(k, v)); }
  bool SetBigNumber(std::string_view k, const pf::BigNumber& v) override { return Done(real->SetBigNumber(k, v)); }
  bool DeleteKey(std::string_view k) override { return Done(real->DeleteKey(k)); }
  bool DeleteAll() override { return Done(real->DeleteAll()); }
  // Groups may nest, so the depth is counted; Done stays silent until it is back at 0.
  void BeginGroup() override {
    ++depth_;
    real->BeginGroup();
  }
  // The depth drops first and the real group ends next, so at the outermost end Done finds depth 0
  // and the finished state. A group that is rolled back is checked too.
  bool EndGroup(bool commit) override {
    --depth_;
    return Done(real->EndGroup(commit));
  }
  bool Flush() override { return real->Flush(); }
  void SetDeferred(bool d) override { real->SetDeferred(d); }
  void Sync() override { real->Sync(); }
  bool CopyTo(const std::filesystem::path& f, std::string* e) override { return real->CopyTo(f, e); }
  const pf::SaveStatus& status() const override { return real->status(); }

 private:
  // The check may read the store freely: the getters do not come through here, so it cannot call
  // itself. The result of the real store is handed on unchanged.
  bool Done(bool ok) {
    if (depth_ == 0 && check) check();
    return ok;
  }
  int depth_ = 0;
};

TEST(PlayerActionGroupTest, AQuestClaimIsOneChange) {
  // Declared before the harness, which gets only a pointer to it, so the store is destroyed after
  // the harness.
  WatchedStore store;
  pf::headless::WorldOptions o;
  o.store = &store;
  testing::PlayHarness h(o);
  h.StepSeconds(2.1f);
  QuestManager& q = *QuestManager::instance;
  Quest kill;
  kill.questName = "Goal";
  kill.questMax = 1;
  kill.questReward = 40;
  kill.questType = QuestType::enemy;
  // Two equal quests, so that index 1 still names a quest after the first is claimed.
  q.quests = {kill, kill};
  q.currentQuest(0);
  q.currentEnemy(1);
  q.currentQuest_Load();
  ASSERT_TRUE(q.complete());
  const int dia = DataController::Instance()->Dia();
  int seen = 0;
  // The quest index tells which side of the claim the store is on. At 0 the gems are unchanged,
  // the kill count is 1 and the statistic 0; at 1 there are 40 more gems, the kill count is 0 and
  // the statistic 40. Any mixture fails.
  store.check = [&] {
    ++seen;
    const int index = store.GetInt("currentQuest_ClockOut", 0);
    EXPECT_EQ(DataController::Instance()->Dia(), dia + 40 * index);
    EXPECT_EQ(store.GetInt("currentEnemy_ClockOut", 0), index == 0 ? 1 : 0);
    EXPECT_EQ(store.GetInt("StatsGemsQuestsClockOut", 0), 40 * index) << "the statistics move with the claim";
  };
  q.OnClickComplete();  // outside a frame: only the claim's own group holds it together
  store.check = nullptr;
  // Without this the test would also pass if the check had not run at all.
  EXPECT_GT(seen, 0);
  EXPECT_EQ(store.GetInt("currentQuest_ClockOut", 0), 1);
}

TEST(PlayerActionGroupTest, ABulkPurchaseIsOneChange) {
  WatchedStore store;
  pf::headless::WorldOptions o;
  o.store = &store;
  testing::PlayHarness h(o);
  h.StepSeconds(2.1f);
  AttackButton& attack = *h.warrior().attackButton[0];
  const pf::BigNumber gold(1000000);
  DataController::Instance()->gold(gold);
  // The price of ten levels is worked out before the purchase, from the same cost, percentage and
  // gold, so the check has a fixed sum to compare with.
  const LevelsPrice ten = PriceOfLevels(attack.currentCostBig, attack.percent, 1, attack.maxlevel, 10, gold);
  int seen = 0;
  store.check = [&] {
    ++seen;
    const int level = store.GetInt("AttackButtonClockOut_level", 1);
    // Only the levels before and after are allowed; a 2 to 10 would mean that the ten levels were
    // stored one by one. The assertion leaves just the lambda, not the test.
    ASSERT_TRUE(level == 1 || level == 11) << level;
    EXPECT_EQ(store.GetString("GoldClockOut", ""), (level == 1 ? gold : gold - ten.cost).ToString());
    EXPECT_EQ(store.GetString("AttackButtonClockOut_value", "1"), std::to_string(level));
  };
  attack.Purchase(10);  // outside a frame: only the purchase's own group holds it together
  store.check = nullptr;
  EXPECT_GT(seen, 0);
  EXPECT_EQ(attack.level, 11);
}

TEST(PlayerActionGroupTest, AnOfflinePayoutIsOneChangeWithItsStamp) {
  WatchedStore store;
  pf::headless::WorldOptions o;
  o.store = &store;
  testing::PlayHarness h(o);
  h.Step();
  const std::string key = "ClockOutOfflineTimerStr";
  // A stamp five hours back, followed by a reload, makes the game find an absence and offer a
  // payout.
  store.SetString(key, pf::FormatDateTime(h.world().clock().Now() - std::chrono::hours(5)));
  h.Reload();
  h.StepSeconds(2.5f);
  OfflineTimerCtrl& off = *OfflineTimerCtrl::instance;
  ASSERT_EQ(off.state(), OfflineTimerCtrl::State::Offer);
  const std::string gold = store.GetString("GoldClockOut", "5000");
  const std::string stamp = store.GetString(key, "");
  // The expected gold is fixed before the panel closes, from the stored amount and the offered
  // one.
  const pf::BigNumber paid = pf::BigNumber::Parse(gold).value() + off.BigB;
  int seen = 0;
  store.check = [&] {
    ++seen;
    // The stamp decides which gold is right: the old stamp goes with the old gold, a new one with
    // the paid sum. If gold were stored ahead of its stamp, a restart in between could pay for the
    // same absence again.
    const bool before = store.GetString(key, "") == stamp;
    EXPECT_EQ(store.GetString("GoldClockOut", ""), before ? gold : paid.ToString());
  };
  // Moves the clock on so that the new stamp differs from the old one. With equal texts the check
  // would take the paid state for the unpaid one.
  h.world().clock().Advance(std::chrono::seconds(1));
  off.OffPanel_Off();
  store.check = nullptr;
  EXPECT_GT(seen, 0);
  EXPECT_NE(store.GetString(key, ""), stamp);
  EXPECT_EQ(store.GetString("GoldClockOut", ""), paid.ToString());
}

}  // namespace
}  // namespace clockout
