// How the screens meet, played through the real Play_01 scene with pointer presses and keys: the
// panel on top takes the presses and Escape, nothing under it reacts, panels that open by
// themselves wait for the bare fight, Escape closes the top panel and only then offers the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_mob_manager.h"
#include "core/data_controller.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "presentation/hotkeys.h"
#include "tests/play_harness.h"
#include "timers/dice_count_ctrl.h"
#include "upgrades/attack_button.h"
#include "upgrades/my_level_ctrl.h"

namespace clockout {
namespace {

using testing::PlayHarness;

class ModalPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override { h.StepSeconds(2.5f); }  // past the loading cover
  void TearDown() override { pf::ads::settings() = {}; }

  bool Shown(const std::string& name) {
    pf::GameObject* o = h.scene().FindIncludingInactive(name);
    return o && o->activeInHierarchy();
  }
  void Click(const std::string& name) {
    ASSERT_TRUE(h.world().Click(name)) << name << " is not in the scene";
    h.Step();
  }
  void Escape() {
    h.world().Key(pf::Key::Escape);
    h.Step();
  }
  std::string Top() {
    const pf::Modal* t = h.scene().modals().top();
    return t ? t->gameObject->name : "";
  }
  // Whether a press at the centre of the named control would reach it.
  bool Pressable(const std::string& name) {
    pf::GameObject* o = h.scene().Find(name);
    auto* sel = o ? o->GetComponent<pf::Selectable>() : nullptr;
    auto centre = o ? pf::WidgetCentre(*o) : std::nullopt;
    return sel && centre && h.world().engine().pointer().SelectableAt(h.scene(), *centre) == sel;
  }
  // A level-up by a real kill: the stored need is met and every hit is deadly.
  void LevelUpByAKill() {
    MyLevelCtrl& lv = *MyLevelCtrl::instance;
    lv.current = lv.max;
    h.warrior().attackButton[0]->currentValueBig = pf::BigNumber(1000000000);
    const int level = lv.level;
    for (int i = 0; i < 60 * 10 && lv.level == level; ++i) h.Step();
    ASSERT_EQ(lv.level, level + 1);
  }

  static pf::headless::WorldOptions English() {
    pf::headless::WorldOptions o;
    o.language = "en";
    return o;
  }
  PlayHarness h{English()};
};

// Every panel a player opens closes with Escape, the top one first; only at the bare fight does
// Escape bring the exit prompt, and a second one closes that.
TEST_F(ModalPanelsTest, EscapeClosesTheTopPanelFirstAndOffersTheExitOnlyAtTheBareFight) {
  struct Case {
    std::vector<std::string> opens;  // presses, one panel each, the last on top
    std::vector<std::string> panels;
  } cases[] = {
      {{"BottomGearButton"}, {"GearPanel"}},
      {{"BottomPickButton", "PickOddsButton_WP"}, {"PickPanel", "PickLvPanel"}},
      {{"BottomBuildButton", "AlbumOpenButton"}, {"BuildPanel", "AlbumPanel"}},
      {{"BottomShopButton"}, {"ShopPanel"}},
      {{"LevelPassButton"}, {"LevelPassPanel"}},
      {{"BottomGearButton", "LevelPassButton"}, {"GearPanel", "LevelPassPanel"}},
      {{"RouletteButton"}, {"RouleWindow"}},
      {{"DiceCounter"}, {"DiceBoardPanel"}},
      {{"OptionButton"}, {"OptionPanel"}},
      {{"BottomShopButton", "OptionButton"}, {"ShopPanel", "OptionPanel"}},
      {{"LevelPassButton", "OptionButton"}, {"LevelPassPanel", "OptionPanel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panels.back());
    for (size_t i = 0; i < c.opens.size(); ++i) {
      Click(c.opens[i]);
      ASSERT_TRUE(Shown(c.panels[i]));
      EXPECT_EQ(Top(), c.panels[i]);
    }
    for (size_t i = c.panels.size(); i-- > 0;) {
      Escape();
      EXPECT_FALSE(Shown(c.panels[i]));
      if (i > 0) {
        EXPECT_TRUE(Shown(c.panels[i - 1])) << "only the top panel closes";
      }
      EXPECT_FALSE(Shown("ExitPanel"));
    }
    EXPECT_TRUE(h.scene().modals().bare());
    Escape();
    EXPECT_TRUE(Shown("ExitPanel"));
    Escape();
    EXPECT_FALSE(Shown("ExitPanel"));
  }
}

// Nothing under the top panel reacts: not the bottom menu under a panel it does not switch, not
// the fight's controls, not the keys, not the options button under the draws' results.
TEST_F(ModalPanelsTest, NothingUnderTheTopPanelTakesPressesOrKeys) {
  LevelUpByAKill();
  h.Step();
  ASSERT_EQ(Top(), "LevelUpPanel");
  for (const char* under : {"BottomShopButton", "BottomGearButton", "QuestBar", "OptionButton", "AutoButton"})
    EXPECT_FALSE(Pressable(under)) << under;
  Click("BottomShopButton");  // beside the panel's box, on its backdrop
  EXPECT_EQ(Top(), "LevelUpPanel");
  const int used = Hotkeys::instance->keysUsed();
  h.world().Key(pf::Key::Digit1);
  h.world().Key(pf::Key::Space);
  h.Step(2);
  EXPECT_EQ(Hotkeys::instance->keysUsed(), used);
  Click("LvUpOkButton");
  EXPECT_TRUE(h.scene().modals().bare());

  // The draws: the options button of the top bar opens the options over the draw page, but
  // neither it nor the bottom menu takes a press under the results.
  Click("BottomPickButton");
  Click("OptionButton");
  EXPECT_EQ(Top(), "OptionPanel");
  EXPECT_FALSE(Pressable("Pick10Button_WP"));
  Escape();
  EXPECT_EQ(Top(), "PickPanel");
  DataController::Instance()->Dia(1000);
  Click("Pick10Button_WP");
  h.StepSeconds(1);
  ASSERT_EQ(Top(), "PickScrollView");
  Click("OptionButton");
  EXPECT_FALSE(Shown("OptionPanel"));
  Click("BottomBuildButton");
  EXPECT_FALSE(Shown("BuildPanel"));
  EXPECT_EQ(Top(), "PickScrollView");
  // With the draw page on top the menu switches screens.
  Click("PickOkBtn");
  Click("BottomBuildButton");
  EXPECT_EQ(Top(), "BuildPanel");
  EXPECT_FALSE(Shown("PickPanel"));
}

// A held upgrade button stops buying when a panel opens over it, so no "Not enough gold" comes
// out over the gear screen.
TEST_F(ModalPanelsTest, APanelOpeningOverAHeldUpgradeEndsTheHold) {
  DataController::Instance()->gold(pf::BigNumber(1000000000));
  h.world().engine().PushKey(pf::Key::Digit1);
  h.StepSeconds(1);
  AttackButton* attack = h.warrior().attackButton[0];
  ASSERT_GT(attack->level, 1) << "the held key buys";
  h.world().engine().PushPointer({pf::PointerEvent::Type::Down, *pf::WidgetCentre(*h.scene().Find("BottomGearButton"))});
  h.world().engine().PushPointer({pf::PointerEvent::Type::Up, *pf::WidgetCentre(*h.scene().Find("BottomGearButton"))});
  h.Step();
  ASSERT_EQ(Top(), "GearPanel");
  const int level = attack->level;
  h.StepSeconds(2);  // the key is still down
  EXPECT_EQ(attack->level, level);
  h.world().engine().PushKeyUp(pf::Key::Digit1);
  h.Step();
}

// Panels that open by themselves wait for the bare fight, in the order they asked, and a panel
// that is still waiting never shows under another.
TEST_F(ModalPanelsTest, ALevelUpWaitsUntilTheFightIsBare) {
  Click("BottomGearButton");
  LevelUpByAKill();
  h.Step(3);
  EXPECT_FALSE(Shown("LevelUpPanel"));
  EXPECT_EQ(Top(), "GearPanel");
  Click("BottomBuildButton");  // the menu switches screens; still not bare
  EXPECT_FALSE(Shown("LevelUpPanel"));
  Escape();
  EXPECT_FALSE(Shown("LevelUpPanel")) << "not right after the press on the menu";
  h.StepSeconds(1);  // [shell] panelCalmSeconds
  EXPECT_TRUE(Shown("LevelUpPanel"));
  EXPECT_EQ(Top(), "LevelUpPanel");
  Escape();  // its reward waits: Escape leaves it
  EXPECT_TRUE(Shown("LevelUpPanel"));
  EXPECT_FALSE(Shown("ExitPanel"));
}

// A rewarded ad: Escape neither closes it before it has paid nor opens the exit prompt behind it;
// once paid, Escape closes it as its close button would, and the reward comes.
TEST_F(ModalPanelsTest, EscapeLeavesAPlayingAdAndClosesItOncePaid) {
  pf::ads::settings().adSeconds = 1.0f;
  LevelUpByAKill();
  h.Step();
  const int gems = DataController::Instance()->Dia();
  Click("LvUpAdsButton");
  ASSERT_TRUE(pf::ads::OverlayShowing());
  Escape();
  EXPECT_TRUE(pf::ads::OverlayShowing());
  EXPECT_FALSE(Shown("ExitPanel"));
  h.StepSeconds(1.2f);
  Escape();
  h.Step();
  EXPECT_FALSE(pf::ads::OverlayShowing());
  EXPECT_FALSE(Shown("ExitPanel"));
  EXPECT_EQ(DataController::Instance()->Dia(), gems + MyLevelCtrl::kReOkReward);
  EXPECT_FALSE(Shown("LevelUpPanel"));
}

// Escape while typing a path leaves the field with what was typed; the next one closes the options.
TEST_F(ModalPanelsTest, EscapeInTheImportFieldLeavesTheFieldThenClosesTheOptions) {
  Click("OptionButton");
  Click("OptionPathField");
  ASSERT_NE(h.world().engine().pointer().focusedField(), nullptr);
  h.world().engine().PushText("/tmp/a.db");
  h.Step();
  Escape();
  EXPECT_EQ(h.world().engine().pointer().focusedField(), nullptr);
  EXPECT_TRUE(Shown("OptionPanel"));
  EXPECT_FALSE(Shown("ExitPanel"));
  EXPECT_EQ(h.scene().Find("OptionPathField")->GetComponent<pf::InputField>()->text, "/tmp/a.db");
  Escape();
  EXPECT_FALSE(Shown("OptionPanel"));
  EXPECT_FALSE(Shown("ExitPanel"));
}

// Too few gems for a draw: the warning, and the shop's gem tab over the draws, taking the presses.
TEST_F(ModalPanelsTest, TooFewGemsForADrawOpensTheGemShopOverTheDraws) {
  DataController::Instance()->Dia(50);
  Click("BottomPickButton");
  Click("Pick10Button_WP");
  EXPECT_TRUE(Shown("WarningbarText"));
  EXPECT_EQ(Top(), "ShopPanel");
  EXPECT_TRUE(Shown("PickPanel"));
  auto order = [&](const char* name) {
    return h.scene().Find(name)->GetComponentInParent<pf::Canvas>()->sortingOrder;
  };
  EXPECT_GT(order("ShopPanel"), order("PickPanel")) << "drawn over the draws";
  EXPECT_GT(order("WarningbarText"), order("ShopPanel")) << "the warning over both";
  EXPECT_TRUE(Pressable("ShopTapB"));
  EXPECT_FALSE(Pressable("PickCloseButton"));
  Escape();
  EXPECT_EQ(Top(), "PickPanel");
  EXPECT_EQ(DataController::Instance()->Dia(), 50);
}

// No dice: Roll warns and opens the brick shop, with the buildings under it, over the board.
TEST_F(ModalPanelsTest, RollWithoutDiceOpensTheBrickShopOverTheBoard) {
  Click("DiceCounter");
  ASSERT_EQ(Top(), "DiceBoardPanel");
  DiceCountCtrl::instance->SetKeycount(0);
  Click("DiceRollButton");
  EXPECT_TRUE(Shown("WarningbarText"));
  EXPECT_EQ(Top(), "ShopPanel");
  EXPECT_TRUE(Shown("BuildPanel"));
  EXPECT_TRUE(Pressable("BrickBuyButton_0"));
  Escape();
  EXPECT_EQ(Top(), "BuildPanel");
  Escape();
  EXPECT_EQ(Top(), "DiceBoardPanel");
}

// Feedback: a raise with too few bricks says so; a buff button's press shows its note.
TEST_F(ModalPanelsTest, ABuildingWithoutBricksAndABuffButtonSayWhy) {
  auto message = [&] { return h.scene().FindIncludingInactive("WarningbarText")->GetComponent<pf::Text>()->text; };
  Click("BottomBuildButton");
  Click("Build_Gold_UpgradeButton");
  EXPECT_TRUE(Shown("WarningbarText"));
  EXPECT_EQ(message(), "Not enough bricks.");
  Escape();
  h.StepSeconds(3);
  EXPECT_FALSE(Shown("WarningbarText"));
  Click("AtkBuffButton");
  EXPECT_TRUE(Shown("WarningbarText"));
  EXPECT_EQ(message(), "Attack x3 is on all the time");
}

}  // namespace
}  // namespace clockout
