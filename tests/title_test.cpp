// The way back to the title and into the game again keeps every stored value.
#include <gtest/gtest.h>

#include "play_harness.h"

namespace {

TEST(TitleSceneTest, OptionsLeadToTheTitleAndStartReturnsToTheGameWithTheWalletIntact) {
  clockout::testing::PlayHarness h;
  h.StepSeconds(2.5f);  // the loading cover is gone
  h.store().SetString(h.Key("Gold"), "123456");
  ASSERT_TRUE(h.world().Click("OptionButton"));
  h.Step();
  ASSERT_TRUE(h.world().Click("OptionTitleButton"));
  h.Step(2);
  ASSERT_EQ(h.scene().name(), "Main_0");
  ASSERT_TRUE(h.world().Click("StartButton"));
  h.Step(2);
  EXPECT_EQ(h.scene().name(), "Play_01");
  EXPECT_EQ(h.StoredGold(), pf::BigNumber(123456));
}

}  // namespace
