// The wallet, the short number text and reward drops.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "core/big_integer_ctrl_global.h"
#include "platform/camera.h"
#include "core/coins_manager.h"
#include "core/data_controller.h"
#include "platform/engine.h"
#include "platform/headless/world.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "tests/core_shell_fixture.h"

namespace clockout {
namespace {

using shell_test::ShellSceneTest;

// ---- short text form ----

class ChangeMoneyTest : public ::testing::Test {
 protected:
  // The scene starts empty, so the formatter added here is the first of its type and becomes
  // BigIntegerCtrl_global::bigInteger, which ASecondFormatterStandsAside relies on.
  void SetUp() override {
    w.engine().RegisterScene("Empty", [](pf::Scene&) {});
    w.engine().LoadSceneNow("Empty");
    f = w.scene().CreateObject("BigIntegerCtrl_global")->AddComponent<BigIntegerCtrl_global>();
  }
  pf::headless::World w;
  BigIntegerCtrl_global* f = nullptr;
};

// Pads head with zeros up to total characters: Digits("25", 83) is 25 followed by 81 zeros, or 25
// * 10^81. total must be at least head.size(), since the unsigned difference would wrap to a huge
// count.
std::string Digits(const std::string& head, size_t total) { return head + std::string(total - head.size(), '0'); }

TEST_F(ChangeMoneyTest, ShowsTheTwoHighestGroupsWithTheirSuffixDroppingTheRest) {
  struct Case {
    std::string in, out;
    int index;
  };
  // index is the number of whole three-digit groups below the top one, (digits - 1) / 3. So 79
  // digits give 78 / 3 = 26, Z, and 1327 to 1329 digits all give 442, PZ, with one, two or three
  // digits in the top group.
  const Case cases[] = {
      {"0", "0", 0},
      {"7", "7", 0},
      {"999", "999", 0},
      {"1000", "1A", 1},
      {"1001", "1.001A", 1},
      {"1050", "1.05A", 1},
      {"1500", "1.5A", 1},
      {"5000", "5A", 1},
      {"12345", "12.345A", 1},
      {"999999", "999.999A", 1},
      {"1000000", "1B", 2},
      {"1000001", "1B", 2},          // the third group is dropped
      {"1234999", "1.234B", 2},      // dropped, not rounded up
      {"100010000", "100.01B", 2},
      {Digits("1", 79), "1Z", 26},   // 10^78
      {Digits("1", 82), "1AA", 27},  // 10^81
      {Digits("25", 83), "25AA", 27},
      {Digits("1", 1327), "1PZ", 442},
      {Digits("12", 1328), "12PZ", 442},
      {Digits("123456", 1329), "123.456PZ", 442},
      {Digits("9", 1329), "900PZ", 442},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.size() > 20 ? fmt::format("{} digits", c.in.size()) : c.in);
    EXPECT_EQ(f->ChangeMoney(c.in), c.out);
    EXPECT_EQ(f->index, c.index);
  }
}

TEST_F(ChangeMoneyTest, BeyondTheLastSuffixTheInputComesBackUnchanged) {
  // 1330 digits need position 1329 / 3 = 443, one past the table's last entry, 442.
  const std::string big = Digits("1", 1330);
  // Leaves index at 1, so the 0 expected below shows that an input without a suffix resets it
  // instead of leaving the last value.
  f->ChangeMoney("1500");
  EXPECT_EQ(f->ChangeMoney(big), big);
  EXPECT_EQ(f->index, 0);
  const std::string bigger = Digits("4", 5000);
  EXPECT_EQ(f->ChangeMoney(bigger), bigger);
}

// The one-pass form must give what the text pipeline gives: top*1000+next as a float divided by
// 1000 and printed with at most three decimals, trailing zeros cut.
TEST_F(ChangeMoneyTest, MatchesTheFloatRouteForEveryPairOfTopGroups) {
  // The .3f format always prints a point, so cutting zeros stops there at the latest: 100000 gives
  // 100.000, then 100., then 100, and the zeros of the whole part stay.
  auto viaFloat = [](int v) {
    std::string s = fmt::format("{:.3f}", static_cast<float>(v) / 1000.0f);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  };
  int mismatches = 0;
  // v joins a top group of 1 to 999 with a next group of 000 to 999; the 000 appended below is the
  // dropped third group, which makes the suffix B. For v = 1050 the input is 1050000 and the text
  // 1.05B.
  for (int v = 1000; v <= 999999; ++v) {
    const std::string in = std::to_string(v) + "000";
    const std::string expect = viaFloat(v) + "B";
    // The && raises the count only on a mismatch; the first four are printed in full and the
    // others are just counted, so a broken formatter does not flood the output.
    if (f->ChangeMoney(in) != expect && ++mismatches < 5) ADD_FAILURE() << in << " -> " << f->ChangeMoney(in);
  }
  EXPECT_EQ(mismatches, 0);
}

// After the 26 single letters a pair sits at 27 + 26 * first + second with A as 0: BA is 27 + 26 +
// 0 = 53 and PZ is 27 + 26 * 15 + 25 = 442.
TEST_F(ChangeMoneyTest, SuffixTableIsBuiltByRule) {
  const auto& t = BigIntegerCtrl_global::Suffixes();
  ASSERT_EQ(t.size(), 443u);
  EXPECT_EQ(t[0], "");
  EXPECT_EQ(t[1], "A");
  EXPECT_EQ(t[26], "Z");
  EXPECT_EQ(t[27], "AA");
  EXPECT_EQ(t[28], "AB");
  EXPECT_EQ(t[52], "AZ");
  EXPECT_EQ(t[53], "BA");
  EXPECT_EQ(t[442], "PZ");
}

TEST_F(ChangeMoneyTest, TextThatIsNotANumberIsShownAsItIsAndLogged) {
  pf::log::ClearHistory();
  EXPECT_EQ(f->ChangeMoney("12a456"), "12a456");
  EXPECT_EQ(f->index, 0);
  EXPECT_EQ(pf::log::CountContaining("not a decimal number"), 1);
}

TEST_F(ChangeMoneyTest, ASecondFormatterStandsAside) {
  auto* second = w.scene().CreateObject("Other")->AddComponent<BigIntegerCtrl_global>();
  EXPECT_EQ(BigIntegerCtrl_global::bigInteger, f);
  EXPECT_FALSE(second->enabled());
}

// ---- wallet ----

class WalletTest : public ShellSceneTest {};

TEST_F(WalletTest, EmptyStoreReadsTheStartValuesAndWritesGoToTheStoreAtOnce) {
  DataController* wallet = DataController::Instance();
  ASSERT_EQ(wallet, shell.dataController);
  EXPECT_EQ(wallet->gold(), pf::BigNumber(5000));
  EXPECT_EQ(wallet->Dia(), 300);
  // Reading a missing key gives the start value without writing it, so the store still lacks the
  // key after gold().
  EXPECT_FALSE(store().HasKey("GoldClockOut"));

  wallet->gold(pf::BigNumber::Parse("123456789012345678901234567890").value());
  wallet->Dia(42);
  EXPECT_EQ(store().GetString("GoldClockOut"), "123456789012345678901234567890");
  EXPECT_EQ(store().GetInt("DiaCount_ClockOut"), 42);

  // Nothing is cached: a change in the store is what the wallet reads next.
  store().SetString("GoldClockOut", "77");
  store().SetInt("DiaCount_ClockOut", 9);
  EXPECT_EQ(wallet->gold(), pf::BigNumber(77));
  EXPECT_EQ(wallet->Dia(), 9);
}

TEST_F(WalletTest, ValuesSurviveASceneReload) {
  DataController::Instance()->gold(pf::BigNumber(8080));
  DataController::Instance()->Dia(17);
  w->engine().LoadSceneNow("Play_01");
  EXPECT_NE(DataController::Instance(), nullptr);
  EXPECT_EQ(DataController::Instance()->gold(), pf::BigNumber(8080));
  EXPECT_EQ(DataController::Instance()->Dia(), 17);
}

// Texts the game never writes: no number at all, or a negative amount (spending stops at zero).
struct CorruptGold {
  const char* stored;
  const char* why;
  // GoogleTest finds this by name and prints the parameter as text instead of raw bytes.
  friend void PrintTo(const CorruptGold& c, std::ostream* os) { *os << "gold \"" << c.stored << "\" (" << c.why << ")"; }
};

class CorruptGoldTest : public ShellSceneTest, public ::testing::WithParamInterface<CorruptGold> {
  void BeforeLoad() override { store().SetString("GoldClockOut", GetParam().stored); }
};

TEST_P(CorruptGoldTest, ReadsTheDefaultKeepsTheStoredTextUntilGoldIsSetAndLogsOnce) {
  const CorruptGold c = GetParam();
  DataController* wallet = DataController::Instance();
  EXPECT_EQ(wallet->gold(), pf::BigNumber(5000));
  w->StepSeconds(1.0f);  // ten HUD refreshes read it
  EXPECT_EQ(shell.goldText->text, "5A");
  EXPECT_EQ(store().GetString("GoldClockOut"), c.stored);
  // The first count pins the wording, for example holds "12x34", not a decimal number; the second
  // counts each message that names the key, so a repeat in other words fails as well.
  EXPECT_EQ(pf::log::CountContaining(fmt::format("holds \"{}\", {}", c.stored, c.why)), 1);
  EXPECT_EQ(pf::log::CountContaining("GoldClockOut"), 1) << "one message, not one per refresh";

  // The getter gives the default 5000, so 5001 is written and only now replaces the bad text.
  wallet->gold(wallet->gold() + pf::BigNumber(1));
  EXPECT_EQ(store().GetString("GoldClockOut"), "5001");
}

// Test names may not hold characters such as the minus sign of a stored text, so they come from
// the index. A third value needs a name of its own, since GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Texts, CorruptGoldTest,
                         ::testing::Values(CorruptGold{"12x34", "not a decimal number"},
                                           CorruptGold{"-1500", "below the least value"}),
                         [](const auto& info) { return info.index == 0 ? std::string("NotANumber") : "Negative"; });

class ForeignGoldTest : public ShellSceneTest {
  void BeforeLoad() override { store().SetInt("GoldClockOut", 99); }
};

TEST_F(ForeignGoldTest, AnIntegerUnderTheGoldKeyReadsAsTheDefault) {
  EXPECT_EQ(DataController::Instance()->gold(), pf::BigNumber(5000));
  // -1 is what a missing entry would give, so 99 shows that reading gold left the integer entry as
  // it was.
  EXPECT_EQ(store().GetInt("GoldClockOut", -1), 99);
}

TEST(WalletInstanceTest, IsMadeOnAnObjectNamedDataCountrollerWhenTheSceneHasNone) {
  pf::headless::World w;
  w.engine().RegisterScene("Empty", [](pf::Scene&) {});
  w.engine().LoadSceneNow("Empty");
  DataController* wallet = DataController::Instance();
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->gameObject->name, "DataCountroller");
  EXPECT_EQ(wallet->key, "ClockOut");
  EXPECT_EQ(DataController::Instance(), wallet);
  EXPECT_EQ(w.scene().FindObjectOfType<DataController>(), wallet);
}

// ---- reward drops ----

class DropTest : public ShellSceneTest {
 protected:
  void SetUp() override {
    ShellSceneTest::SetUp();
    w->Step();  // the label pool is made on the first frame
    drops = CoinsManager::instance;
    ASSERT_EQ(drops, shell.coinsManager);
    from = w->scene().CreateObject("RewardSpot");
    // Off the origin, so that a token starting at zero instead of at the reward would fail the
    // scatter test.
    from->transform.localPosition = {1.0f, -2.0f, 0.0f};
  }
  int Busy() const {
    int n = 0;
    for (auto* l : shell.coinValueList->objectList) n += l->activeSelf();
    return n;
  }
  int Flying(pf::GameObject* root) const {
    int n = 0;
    for (auto* t : root->children()) n += t->activeSelf();
    return n;
  }
  pf::TextMesh* Text(pf::GameObject* label) { return label->children().front()->GetComponent<pf::TextMesh>(); }
  pf::BigNumber Gold() { return DataController::Instance()->gold(); }
  int Dia() { return DataController::Instance()->Dia(); }

  CoinsManager* drops = nullptr;
  pf::GameObject* from = nullptr;
};

TEST_F(DropTest, GoldDropCreditsAtOnceShowsTheShortAmountAtTheCounterForOneSecond) {
  ASSERT_EQ(shell.coinValueList->objectList.size(), 30u);
  // The arguments are the kind, the number of tokens, the amount as decimal text, the object the
  // tokens start from and their scatter, kept in spread.
  drops->MissionCoinList_call("coin", 3, "1500", from, 0.2f);
  EXPECT_EQ(Gold(), pf::BigNumber(6500));
  pf::GameObject* label = shell.coinValueList->objectList.front();
  ASSERT_TRUE(label->activeSelf());
  EXPECT_EQ(Text(label)->text, "+1.5A");
  EXPECT_EQ(label->GetComponent<CoinValue>()->valueBig, pf::BigNumber(1500));
  EXPECT_EQ(label->transform.position(), drops->goldTextPos->transform.position());
  EXPECT_EQ(Flying(shell.coinRoot), 3);
  EXPECT_EQ(Flying(shell.diaRoot), 0);

  w->StepSeconds(0.9f);
  EXPECT_TRUE(label->activeSelf());
  w->StepSeconds(0.2f);
  EXPECT_FALSE(label->activeSelf());
  EXPECT_EQ(Gold(), pf::BigNumber(6500));  // the tokens carry no share of it
}

TEST_F(DropTest, GemDropShowsTheAmountUnshortenedAtTheGemCounter) {
  drops->MissionCoinList_call("dia", 15, "15", from, 1.0f);
  EXPECT_EQ(Dia(), 315);
  pf::GameObject* label = shell.coinValueList->objectList.front();
  EXPECT_EQ(Text(label)->text, "+15");
  EXPECT_EQ(label->transform.position(), drops->diaTextPos->transform.position());
  EXPECT_EQ(Flying(shell.diaRoot), 15);
  EXPECT_EQ(Flying(shell.coinRoot), 0);
  drops->MissionCoinList_call("dia", 3, "1500", from, 1.0f);
  // No time has passed, so the first label is still busy and the second is used; the same 1500 as
  // gold would read +1.5A.
  EXPECT_EQ(Text(shell.coinValueList->objectList[1])->text, "+1500");
}

TEST_F(DropTest, ZeroTokensStillCreditAndShowTheLabel) {
  drops->MissionCoinList_call("coin", 0, "250", from, 1.0f);
  EXPECT_EQ(Gold(), pf::BigNumber(5250));
  EXPECT_EQ(Busy(), 1);
  EXPECT_EQ(Flying(shell.coinRoot), 0);
}

TEST_F(DropTest, TokensStartScatteredAroundTheRewardAndGoBackToTheQueueTailWhenTheyArrive) {
  const pf::Vec3 at = from->transform.position();
  // Pushed values are handed out in order, so these three must match the order in which the drop
  // draws its random numbers.
  w->random().PushFloat(0.15f);   // x offset
  w->random().PushFloat(-0.05f);  // y offset
  w->random().PushFloat(0.5f);    // flight time
  pf::GameObject* head = drops->coinsQueue.front();
  const size_t idle = drops->coinsQueue.size();
  drops->MissionCoinList_call("coin", 1, "10", from, 0.2f);
  EXPECT_EQ(drops->spread, 0.2f);
  EXPECT_TRUE(head->activeSelf());
  EXPECT_FLOAT_EQ(head->transform.position().x, at.x + 0.15f);
  EXPECT_FLOAT_EQ(head->transform.position().y, at.y - 0.05f);
  EXPECT_EQ(drops->coinsQueue.size(), idle - 1);

  // The flight is scripted to 0.5 s: still under way at 0.4 s, over by 0.55 s.
  w->StepSeconds(0.4f);
  EXPECT_TRUE(head->activeSelf());
  w->StepSeconds(0.15f);
  EXPECT_FALSE(head->activeSelf());
  EXPECT_EQ(drops->coinsQueue.size(), idle);
  EXPECT_EQ(drops->coinsQueue.back(), head);
}

TEST_F(DropTest, TheThirtyFirstDropWithinASecondStillCreditsInFullWithoutLabelOrTokens) {
  // Zero tokens each, so all 30 labels are used up while the token queues stay untouched; the
  // credit is 5000 + 30 * 100 = 8000.
  for (int i = 0; i < 30; ++i) drops->MissionCoinList_call("coin", 0, "100", from, 0.2f);
  ASSERT_EQ(Busy(), 30);
  EXPECT_EQ(Gold(), pf::BigNumber(8000));

  const size_t coinsIdle = drops->coinsQueue.size(), diasIdle = drops->diasQueue.size();
  drops->MissionCoinList_call("coin", 3, "123456789012345678901234567890", from, 0.2f);
  drops->MissionCoinList_call("dia", 10, "25", from, 0.5f);
  EXPECT_EQ(Gold(), pf::BigNumber::Parse("123456789012345678901234575890").value());
  EXPECT_EQ(Dia(), 325);
  EXPECT_EQ(drops->coinsQueue.size(), coinsIdle);
  EXPECT_EQ(drops->diasQueue.size(), diasIdle);
  EXPECT_EQ(Busy(), 30);

  // A second later the labels are free again.
  w->StepSeconds(1.05f);
  EXPECT_EQ(Busy(), 0);
}

TEST_F(DropTest, TokensBeyondTheIdleOnesAreSkippedWhileTheCreditStaysWhole) {
  const int max = drops->maxCoins;
  // Leaves two idle tokens, so the next drop flies two of its five and the last one none.
  drops->MissionCoinList_call("coin", max - 2, "1", from, 0.2f);
  drops->MissionCoinList_call("coin", 5, "2000", from, 0.2f);
  EXPECT_EQ(Flying(shell.coinRoot), max);
  EXPECT_TRUE(drops->coinsQueue.empty());
  drops->MissionCoinList_call("coin", 3, "4000", from, 0.2f);
  EXPECT_EQ(Gold(), pf::BigNumber(5000 + 1 + 2000 + 4000));
  EXPECT_EQ(Busy(), 3);
  EXPECT_EQ(Text(shell.coinValueList->objectList[2])->text, "+4A");
}

TEST_F(DropTest, BadAmountsCreditNothingAndSayWhy) {
  drops->MissionCoinList_call("coin", 1, "lots", from, 0.2f);
  // All digits, but above 2147483647, so it fails as a gem count though it would do as gold.
  drops->MissionCoinList_call("dia", 1, "99999999999", from, 0.2f);
  EXPECT_EQ(Gold(), pf::BigNumber(5000));
  EXPECT_EQ(Dia(), 300);
  EXPECT_EQ(pf::log::CountContaining("gold amount 'lots' is not a decimal number"), 1);
  EXPECT_EQ(pf::log::CountContaining("is not a 32-bit integer"), 1);
  // The gems that were not credited show no "+amount" and fly no tokens.
  EXPECT_EQ(Flying(shell.diaRoot), 0);
  for (pf::GameObject* label : shell.coinValueList->objectList)
    if (label->activeSelf()) {
      EXPECT_EQ(Text(label)->text.find("99999999999"), std::string::npos);
    }
}

TEST_F(DropTest, GemCountStopsAtTheIntegerLimitInsteadOfWrappingAround) {
  DataController::Instance()->Dia(2147483000);
  // The plain sum, 2147484000, is 353 above the limit of a 32-bit integer.
  drops->MissionCoinList_call("dia", 0, "1000", from, 0.2f);
  EXPECT_EQ(Dia(), 2147483647);
}

TEST_F(DropTest, LabelFontFollowsTheCameraSize) {
  const int templateSize = Text(shell.coinValueList->objectList[0])->fontSize;
  // With a template size of 16 the two outcomes could not be told apart.
  ASSERT_NE(templateSize, 16);
  struct Case {
    float cameraSize;
    int font;
  } cases[] = {{9.5f, 16}, {6.4f, 16}, {10.0f, templateSize}, {12.0f, templateSize}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraSize);
    shell.mainCamera->orthographicSize = c.cameraSize;
    // No frame is stepped, so each drop takes the next label and i walks the list along with it.
    drops->MissionCoinList_call("coin", 0, "5", from, 0.2f);
    EXPECT_EQ(Text(shell.coinValueList->objectList[i++])->fontSize, c.font);
  }
}

TEST_F(DropTest, AReenabledLabelStartsFromZero) {
  drops->MissionCoinList_call("coin", 0, "5", from, 0.2f);
  pf::GameObject* label = shell.coinValueList->objectList.front();
  // Enabling, not the drop, resets value: off and on again with no new drop gives "0".
  label->SetActive(false);
  label->SetActive(true);
  EXPECT_EQ(label->GetComponent<CoinValue>()->value, "0");
}

}  // namespace
}  // namespace clockout
