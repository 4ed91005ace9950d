// The player's comforts: number notation, music and effect volumes, the refills counted on the
// offline panel, the keyboard shortcuts, and the save's export and import from the options.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/replay.h"
#include "combat/auto_controller.h"
#include "core/big_integer_ctrl_global.h"
#include "core/big_integer_ctrl_kr.h"
#include "core/data_controller.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/save_backups.h"
#include "platform/save_store.h"
#include "presentation/bg_sound_ctrl.h"
#include "presentation/options_ctrl.h"
#include "tests/play_harness.h"
#include "timers/offline_timer_ctrl.h"
#include "timers/refill_timer.h"
#include "upgrades/attack_button.h"
#include "upgrades/percent_button.h"

namespace clockout {
namespace {

using namespace std::chrono_literals;
using testing::PlayHarness;
namespace fs = std::filesystem;

// Inactive objects are searched too, so a label on a closed panel can still be read. A miss is
// recorded with its name as a non-fatal failure and the null pointer is returned all the same, so
// a caller that has to stop there must assert on it itself.
pf::GameObject* Find(PlayHarness& h, const std::string& name) {
  pf::GameObject* o = h.scene().FindIncludingInactive(name);
  EXPECT_NE(o, nullptr) << name;
  return o;
}
std::string TextOf(PlayHarness& h, const std::string& name) { return Find(h, name)->GetComponent<pf::Text>()->text; }
// A gtest ASSERT leaves only the function it stands in: a failure here ends this helper, not the
// test that called it. The check uses the scene's plain Find rather than the helper above, which
// would also accept a panel that is still closed.
void OpenOptions(PlayHarness& h) {
  ASSERT_TRUE(h.world().Click("OptionButton"));
  h.Step();
  ASSERT_TRUE(h.scene().Find("OptionPanel")) << "the options did not open";
}

// ---- notation ----

TEST(NotationTest, EachFormWritesTheSameNumbers) {
  // Korean units step every four digits and ToUnitsKR writes at most the two highest groups:
  // 123456789 splits into 1, 2345 and 6789, giving "1억 2345만" with the last group cut. A zero
  // second group is left out, so 10000 is "1만" and not "1만 0".
  struct Case {
    const char* digits;
    const char* kr;
    const char* sci;
    const char* en = nullptr;  // the English short form, where the case shows something of it
  } cases[] = {
      {"999", "999", "999", "999"},
      {"1500", "1500", "1.50e3", "1.5K"},
      {"1999", "1999", "1.99e3"},  // cut like the short form, never shown as more than it is
      {"10000", "1만", "1.00e4"},
      {"15000", "1만 5000", "1.50e4"},
      {"123456789", "1억 2345만", "1.23e8"},
      {"100000000", "1억", "1.00e8", "100M"},
      {"100000000000000000000", "1해", "1.00e20"},                     // past 경, where ToStringKR stops
      {"1000000000000000000000000000000000000000000000000", "1극", "1.00e48"},
  };
  // The two conversions called on the class need no object and work straight on the digit string,
  // which lets the rows go far past what a 64-bit integer holds. Only EnglishForm is asked of an
  // instance, and a default-built one without a scene is enough.
  for (const Case& c : cases) {
    EXPECT_EQ(BigIntegerCtrl_kr::ToUnitsKR(c.digits), c.kr) << c.digits;
    EXPECT_EQ(BigIntegerCtrl_global::Scientific(c.digits), c.sci) << c.digits;
    if (c.en) {
      EXPECT_EQ(BigIntegerCtrl_global().EnglishForm(c.digits), c.en) << c.digits;
    }
  }
  // Past the four English words the two-letter units, lower case so they never read as the
  // short form's capitals.
  struct English {
    // Owned strings, unlike the table above: several rows are joined from temporaries, and a plain
    // char pointer into one would dangle as soon as the row was built.
    std::string digits;
    std::string text;
  } english[] = {
      {"1234567", "1.234M"},        {"1500000000", "1.5B"},
      {"1" + std::string(12, '0'), "1T"}, {"15" + std::string(14, '0'), "1.5aa"},
      {"1" + std::string(18, '0'), "1ab"},
      {"1" + std::string(3 * 30, '0'), "1az"}, {"1" + std::string(3 * 31, '0'), "1ba"},
      {std::string(1330, '9'), std::string(1330, '9')},  // beyond the last unit: as it is
  };
  // Each unit covers three digits: T has 12 zeros, aa 15, ab 18, so az, 25 letters after aa, has 3
  // * 30 = 90 and ba follows with 93. Decimals are cut to three, not rounded (1234567 gives
  // 1.234M, not 1.235M), and trailing zeros go, as in 1.5B.
  for (const English& c : english) EXPECT_EQ(BigIntegerCtrl_global().EnglishForm(c.digits), c.text) << c.digits;
  // The highest unit, 극, stands for 10^48 and so covers digits 49 to 52. A 53rd digit needs one
  // more group of four, for which an empty string is the answer.
  EXPECT_EQ(BigIntegerCtrl_kr::ToUnitsKR(std::string(53, '9')), "");  // no unit left: the caller falls back
}

TEST(NotationTest, TheOptionsButtonCyclesTheFormsAndTheChoiceSurvivesARestart) {
  PlayHarness h;
  h.StepSeconds(2.5f);
  // A price the forms write differently; the buy button's face keeps its last price text.
  h.scene().FindObjectOfType<AttackButton>(true)->currentCostBig = pf::BigNumber(int64_t{987654321});
  // The same number as a row of the table in the test above, so the counter must show the texts
  // already checked there.
  DataController::Instance()->gold(pf::BigNumber(int64_t{123456789}));
  BigIntegerCtrl_global& f = *BigIntegerCtrl_global::bigInteger;
  // A fresh store holds no choice yet, so this is the form a new player sees.
  EXPECT_EQ(f.notation(), Notation::Short);
  EXPECT_EQ(f.ChangeMoney("1500"), "1.5A");  // the default is the short form
  h.StepSeconds(1.0f);
  // The short form's letters count groups of three digits: A is thousands and B is millions.
  // 987654321 is therefore 987.654B here, while the English form writes M for the same size.
  EXPECT_EQ(TextOf(h, "UpgradeAttackCost"), "987.654B");
  OpenOptions(h);
  h.world().Click("OptionNotationButton");
  // The labels are not rewritten by the click itself but by their own later refreshes, hence the
  // wait before they are read.
  h.StepSeconds(1.0f);
  EXPECT_EQ(TextOf(h, "GoldCounterText"), "1억 2345만");
  // The button's label carries the player's own gold as the sample of the chosen form, so it has
  // to change together with the counter.
  EXPECT_EQ(TextOf(h, "OptionNotationButtonLabel"), "Numbers: 1억 2345만");
  EXPECT_EQ(TextOf(h, "UpgradeAttackCost"), "9억 8765만");
  // The choice is stored as its place in the cycle: Korean units are 1 and the English form, two
  // presses later, is 3. The default of -1 would show that the press stored nothing.
  EXPECT_EQ(h.store().GetInt("numberNotationClockOut", -1), 1);
  h.world().Click("OptionNotationButton");
  h.StepSeconds(1.0f);
  EXPECT_EQ(TextOf(h, "GoldCounterText"), "1.23e8");
  EXPECT_EQ(TextOf(h, "UpgradeAttackCost"), "9.87e8");

  // The reload builds the scene anew. From here on the converter is fetched again through the
  // static pointer, because the reference f belongs to the scene that is gone.
  h.Reload();
  h.StepSeconds(2.5f);
  EXPECT_EQ(BigIntegerCtrl_global::bigInteger->notation(), Notation::Scientific);
  // Sixty digits give the exponent 59, and the mantissa is cut to 9.99. Rounding would turn it
  // into 1.00e60, more than the player has.
  EXPECT_EQ(BigIntegerCtrl_global::bigInteger->ChangeMoney(std::string(60, '9')), "9.99e59");
  h.world().Click("OptionButton");
  h.Step();
  h.world().Click("OptionNotationButton");  // the English short form, after the first three
  h.StepSeconds(1.0f);
  EXPECT_EQ(h.store().GetInt("numberNotationClockOut", -1), 3);
  EXPECT_EQ(TextOf(h, "GoldCounterText"), "123.456M");
  EXPECT_EQ(TextOf(h, "OptionNotationButtonLabel"), "Numbers: 123.456M");
  h.world().Click("OptionNotationButton");  // back round to the short form
  h.Step();
  EXPECT_EQ(BigIntegerCtrl_global::bigInteger->ChangeMoney("1500"), "1.5A");

  // The stored forms end at 3. A number outside them falls back to the default form and is not
  // pulled to the nearest one, which would have been the English form.
  h.store().SetInt("numberNotationClockOut", 7);  // edited by hand
  h.Reload();
  h.Step();
  EXPECT_EQ(BigIntegerCtrl_global::bigInteger->notation(), Notation::Short);
}

// ---- volumes ----

TEST(VolumeTest, TheSlidersSetMusicAndEffectsApartAndAreRemembered) {
  PlayHarness h;
  h.StepSeconds(2.5f);
  BGSoundCtrl& sound = *BGSoundCtrl::instance;
  auto* source = sound.gameObject->GetComponent<pf::AudioSource>();
  // Copied by value before the reload so that the volumes of the new scene can be measured against
  // the same base.
  const float base = sound.baseVolume;
  // A quarter of the way is a quarter of the decibel range up from the floor.
  const float quarter = pf::FaderGain(0.25f, sound.faderFloorDb), threeQuarters = pf::FaderGain(0.75f, sound.faderFloorDb);
  OpenOptions(h);
  // The slider has 20 steps, so 5 is 5 / 20 = 0.25 and 15 is 0.75. Different positions for the two
  // make the test fail if the sliders are swapped or drive the same volume.
  Find(h, "OptionMusicSlider")->GetComponent<pf::Slider>()->SetValue(5);    // a quarter
  Find(h, "OptionEffectSlider")->GetComponent<pf::Slider>()->SetValue(15);  // three quarters
  // Music plays at the source's own volume and effects at its one-shot volume. Both are the
  // scene's base volume times the fader gain, which is why one source can carry two settings.
  EXPECT_FLOAT_EQ(source->volume, base * quarter);
  EXPECT_FLOAT_EQ(source->oneShotVolume, base * threeQuarters);
  // The store keeps the slider's position as a fraction, not the resulting gain, so the decibel
  // floor can change without spoiling a saved setting.
  EXPECT_FLOAT_EQ(h.store().GetFloat("musicVolumeClockOut", -1), 0.25f);

  h.Reload();
  h.StepSeconds(2.5f);
  // The old pointer belonged to the scene before the reload; it must be fetched again before
  // anything is read through it.
  source = BGSoundCtrl::instance->gameObject->GetComponent<pf::AudioSource>();
  EXPECT_FLOAT_EQ(source->volume, base * quarter);
  EXPECT_FLOAT_EQ(source->oneShotVolume, base * threeQuarters);
  // The way back from store to slider: 0.25 * 20 = 5. Without it the sound would be right while
  // the options showed another position.
  EXPECT_FLOAT_EQ(Find(h, "OptionMusicSlider")->GetComponent<pf::Slider>()->value(), 5);
  EXPECT_FLOAT_EQ(Find(h, "OptionEffectSlider")->GetComponent<pf::Slider>()->value(), 15);

  // Mute still silences both; a stored volume out of range is clamped.
  BGSoundCtrl::instance->Sound_MuteOn();
  EXPECT_TRUE(source->mute());
  // One value above the range and one below it, so that both ends of the clamp are exercised: 7
  // reads as 1 and -3 as 0.
  h.store().SetFloat("musicVolumeClockOut", 7.0f);
  h.store().SetFloat("effectVolumeClockOut", -3.0f);
  h.Reload();
  h.Step();
  EXPECT_FLOAT_EQ(BGSoundCtrl::instance->musicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(BGSoundCtrl::instance->effectVolume(), 0.0f);
}

// ---- the refills on the offline panel ----

TEST(AwaySummaryTest, TheOfflinePanelCountsWhatTheTimersRefilled) {
  PlayHarness h;
  h.StepSeconds(2.5f);
  pf::FakeClock& clock = h.world().clock();
  OfflineTimerCtrl* off = OfflineTimerCtrl::instance;
  ASSERT_NE(off->diceTimer, nullptr);
  ASSERT_NE(off->keyTimer, nullptr);
  // Spend the dice and the roulette key, then stay away long enough for two dice and one key.
  RefillTimer* dice = off->diceTimer;
  RefillTimer* keys = off->keyTimer;
  // Both counts go to zero so that there is room to refill.
  dice->SetKeycount(0);
  keys->SetKeycount(0);
  // Thirty seconds past two whole periods: only whole periods count, so the result is two without
  // landing exactly on a boundary. With a period of 600 s, for example, 1230 s away make 2 dice
  // with 30 s left over.
  const auto away = std::chrono::seconds(2 * dice->Period() + 30);
  // The cap has to be above two, otherwise it would cut the refill short and the expected +2 would
  // say nothing about the elapsed time.
  ASSERT_LT(dice->Period() * 2, dice->Cap() * dice->Period());
  // The absence is made by moving the stored starts back, not the clock forward. That lets the
  // dice, the key and the offline timer each be away for a different time at the same moment.
  h.store().SetString(dice->TimerKey(), pf::FormatDateTime(clock.Now() - away));
  h.store().SetString(keys->TimerKey(), pf::FormatDateTime(clock.Now() - std::chrono::seconds(keys->Period() + 30)));
  // The offline reward has a start of its own. Without this one there might be no offer, and the
  // refill line is read from the panel that makes the offer.
  h.store().SetString("ClockOutOfflineTimerStr", pf::FormatDateTime(clock.Now() - 2h));
  h.Reload();
  h.StepSeconds(2.5f);
  ASSERT_EQ(OfflineTimerCtrl::instance->state(), OfflineTimerCtrl::State::Offer);
  // The summary lists just the timers that gained something; the panel puts "Refilled: " in front
  // of it.
  EXPECT_EQ(OfflineTimerCtrl::instance->RefillSummary(), "dice +2, roulette keys +1");
  EXPECT_EQ(TextOf(h, "OfflineRefillText"), "Refilled: dice +2, roulette keys +1");

  // Nothing refilled: the line stays empty.
  h.store().SetString("ClockOutOfflineTimerStr", pf::FormatDateTime(clock.Now() - 2h));
  // Only the offline start was moved back this time. The refill timers keep the starts they had
  // after catching up, so there is an offer again but nothing to add to the line.
  h.Reload();
  h.StepSeconds(2.5f);
  EXPECT_EQ(TextOf(h, "OfflineRefillText"), "");
}

// ---- keys ----

class HotkeyTest : public ::testing::Test {
 protected:
  PlayHarness h;
  // Lets the start-up pass first, so that the keys meet the game in play.
  void SetUp() override { h.StepSeconds(2.5f); }
  AttackButton& attack() { return *SearchWarriorCtrl::instance->attackButton[0]; }
  // This only queues the press; the game reacts during a following Step. A press and its release
  // may therefore both be queued for one frame and must still count as a tap.
  void Key(pf::Key k) { h.world().engine().PushKey(k); }
  void KeyUp(pf::Key k) { h.world().engine().PushKeyUp(k); }
};

TEST_F(HotkeyTest, SpaceTogglesAutoAndOneBuysAttackAsTheButtonDoes) {
  const bool wasOn = AutoController::instance->autobool;
  Key(pf::Key::Space);
  KeyUp(pf::Key::Space);
  h.Step();
  EXPECT_NE(AutoController::instance->autobool, wasOn);

  // Far more gold than the purchases here cost, so the level is limited by the key and not by the
  // price.
  DataController::Instance()->gold(pf::BigNumber(int64_t{1'000'000'000}));
  const int before = attack().level;
  Key(pf::Key::Digit1);  // a tap: one level
  KeyUp(pf::Key::Digit1);
  h.Step();
  EXPECT_EQ(attack().level, before + 1);
  Key(pf::Key::Digit1);  // held for a second: the hold repeats after half a second
  // Half of this second is the delay before the repeat starts. The tap and the first press of the
  // hold make before + 2, so passing before + 5 takes at least four repeats in the other half.
  h.StepSeconds(1.0f);
  KeyUp(pf::Key::Digit1);
  // The release is queued as well, so frames have to pass before the level can be taken as final.
  h.Step(2);
  const int held = attack().level;
  EXPECT_GT(held, before + 5);
  h.Step(30);
  EXPECT_EQ(attack().level, held);  // released: no more
}

// 1 to 5 buy the rows top to bottom as they stand, and each row shows its key.
TEST(HotkeyRowsTest, EachKeyBuysTheRowThatShowsIt) {
  PlayHarness h;
  // Every row open: critical chance at 2000, double critical chance at 500.
  h.store().SetInt("CriPerButtonClockOut_level", 2000);
  h.store().SetInt("DouPerButtonClockOut_level", 500);
  // The levels are read when the scene is built, so values written to the store take effect only
  // through a reload.
  h.Reload();
  h.StepSeconds(2.5f);
  // 10^60 does not fit a 64-bit integer, hence the parse from text. At levels like these the price
  // must not be what stops a purchase.
  DataController::Instance()->gold(pf::BigNumber::Parse("1" + std::string(60, '0')).value());
  const char* topToBottom[] = {"AttackButton", "CriPerButton", "CriAtkButton", "DouPerButton", "DouAtkButton"};
  // A row carries either an AttackButton or a PercentButton, so the level is taken from whichever
  // component the row has.
  auto level = [&](const char* row) {
    pf::GameObject* o = Find(h, row);
    if (auto* a = o->GetComponent<AttackButton>()) return a->level;
    return o->GetComponent<PercentButton>()->level;
  };
  for (int k = 0; k < 5; ++k) {
    pf::GameObject* row = Find(h, topToBottom[k]);
    ASSERT_TRUE(row) << topToBottom[k];
    if (k > 0) {
      // The y axis points up, so each row further down must have a smaller y. This ties the order
      // of the list to what the player sees.
      EXPECT_LT(row->transform.position().y, Find(h, topToBottom[k - 1])->transform.position().y);
    }
    EXPECT_EQ(TextOf(h, std::string(topToBottom[k]) + "KeyHintText"), std::to_string(k + 1));
    std::array<int, 5> before{};
    // Taken anew for each key, because the keys pressed before have already raised their own rows.
    for (int r = 0; r < 5; ++r) before[r] = level(topToBottom[r]);
    // Relies on the digit keys following one another in the enum: k = 2 gives Digit3, the key
    // hinted on the third row.
    const auto key = static_cast<pf::Key>(static_cast<int>(pf::Key::Digit1) + k);
    h.world().engine().PushKey(key);
    h.world().engine().PushKeyUp(key);
    h.Step(2);
    for (int r = 0; r < 5; ++r) {
      // All five rows are compared, not just the chosen one: a key that also bought a neighbour
      // would otherwise go unnoticed.
      EXPECT_EQ(level(topToBottom[r]), before[r] + (r == k ? 1 : 0)) << "key " << k + 1 << ", row " << topToBottom[r];
    }
  }
}

TEST_F(HotkeyTest, KeysDoNothingUnderAPanelOrWhileTyping) {
  // With gold to spare, a level that stays put can only mean that the key was ignored.
  DataController::Instance()->gold(pf::BigNumber(int64_t{1'000'000'000}));
  const bool autoOn = AutoController::instance->autobool;
  const int before = attack().level;
  OpenOptions(h);  // covers the upgrades and the auto switch
  Key(pf::Key::Digit1);
  KeyUp(pf::Key::Digit1);
  Key(pf::Key::Space);
  h.Step();
  EXPECT_EQ(attack().level, before);
  EXPECT_EQ(AutoController::instance->autobool, autoOn);

  // Typing a path: "1" and " " go into the field.
  h.world().Click("OptionPathField");
  // Characters and key presses reach the engine as separate events, so a typed "1" is imitated by
  // both. The field must take the character once and the shortcut must stay silent.
  h.world().engine().PushText("1 ");
  Key(pf::Key::Digit1);
  KeyUp(pf::Key::Digit1);
  h.Step();
  EXPECT_EQ(Find(h, "OptionPathField")->GetComponent<pf::InputField>()->text, "1 ");
  EXPECT_EQ(attack().level, before);
}

TEST(ReplayKeysTest, KeyLinesNameTheirKeyAndHoldsHaveTwoEnds) {
  std::string err;
  // Each line is a number, a verb and a key name. "key" is a whole press, while "keydown" and
  // "keyup" are the two ends of a hold.
  auto ev = ParseReplay("1 key Space\n2 keydown 3\n3 keyup 3\n4 key Escape\n", &err);
  ASSERT_TRUE(ev) << err;
  ASSERT_EQ(ev->size(), 4u);
  EXPECT_EQ((*ev)[0].kind, ReplayEvent::Kind::Key);
  EXPECT_EQ((*ev)[0].name, "Space");
  EXPECT_EQ((*ev)[1].kind, ReplayEvent::Kind::KeyDown);
  EXPECT_EQ((*ev)[2].kind, ReplayEvent::Kind::KeyUp);
  // Escape gets a kind of its own although it is written with the same verb as Space.
  EXPECT_EQ((*ev)[3].kind, ReplayEvent::Kind::KeyEscape);
  // Both an unknown key name and a missing one make the whole parse fail, so a mistyped replay is
  // not played with a line left out.
  EXPECT_FALSE(ParseReplay("1 keydown 6\n", &err));
  EXPECT_FALSE(ParseReplay("1 keyup\n", &err));
}

// ---- export and import in the options ----

class SaveOptionsTest : public ::testing::Test {
 protected:
  // The process id and the test's name make the folder unique, so tests running side by side do
  // not touch each other's saves.
  fs::path dir = fs::temp_directory_path() / ("clockout-options-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<pf::SaveStore> store;
  std::unique_ptr<pf::SaveBackups> backups;
  // Declared last and therefore destroyed first: the harness holds plain pointers to the store and
  // the backups above.
  std::unique_ptr<PlayHarness> h;

  void SetUp() override {
    // A run that was broken off may have left a folder under the same name.
    fs::remove_all(dir);
    std::string err;
    store = pf::SaveStore::Open(dir / "save", &err);
    ASSERT_TRUE(store) << err;
    backups = std::make_unique<pf::SaveBackups>(dir / "save");
    pf::headless::WorldOptions o;
    o.store = store.get();
    // Called from SetUp and not from a constructor, where the override of a derived fixture would
    // not be reached yet.
    o.language = Language();
    h = std::make_unique<PlayHarness>(o);
    h->world().app().saveBackups = backups.get();
    h->StepSeconds(2.5f);
    // Keeps the exports inside the test's folder and out of the real documents of whoever runs the
    // tests.
    OptionsCtrl::instance->exportFolder = dir / "Documents";
    OpenOptions(*h);
  }
  void TearDown() override {
    // The order matters: the world uses the store through a plain pointer, so it goes first, and
    // the store is closed before its files are deleted.
    h.reset();
    store.reset();
    fs::remove_all(dir);
  }
  virtual const char* Language() const { return "en"; }
  // Fetched on every call because a successful import reloads the scene and with it replaces the
  // options.
  OptionsCtrl& opt() { return *OptionsCtrl::instance; }
  std::string Message() { return opt().message(); }
  void Import(const fs::path& f) {
    Type(f.string());
    h->world().Click("OptionImportButton");
    // A scene load waits for the end of the frame, so the second step gives the scene that follows
    // a frame of its own.
    h->Step(2);
  }
  void Type(const std::string& path) { Find(*h, "OptionPathField")->GetComponent<pf::InputField>()->SetText(path); }
  // Returns the first entry of the folder, in no defined order, so it names the right file only
  // while a test exports once. An empty folder gives an empty path; a folder that does not exist
  // makes the iterator throw.
  fs::path ExportNow() {
    h->world().Click("OptionExportButton");
    h->Step();
    for (const auto& e : fs::directory_iterator(dir / "Documents")) return e.path();
    return {};
  }
};

TEST_F(SaveOptionsTest, ExportThenImportBringsTheProgressBackAfterABackup) {
  DataController::Instance()->gold(pf::BigNumber(int64_t{777'000}));
  h->Step();
  const fs::path file = ExportNow();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.filename().string().rfind("clockout-save-", 0), 0u);
  EXPECT_NE(Message().find(file.string()), std::string::npos) << Message();
  std::string why;
  EXPECT_TRUE(pf::CheckSaveFile(file, &why)) << why;

  DataController::Instance()->gold(pf::BigNumber(int64_t{5}));
  // A key the exported file does not have. It must be gone afterwards, which shows that an import
  // replaces the store and does not merge into it.
  h->store().SetString("OnlyAfterTheExport", "x");
  h->Step();
  const size_t generations = backups->List().size();
  // The surrounding blanks and quotes have to be stripped, or no file of that name would be found.
  Type(" '" + file.string() + "' ");  // as a file manager pastes it
  h->world().Click("OptionImportButton");
  h->Step(2);
  EXPECT_EQ(DataController::Instance()->gold(), pf::BigNumber(int64_t{777'000}));
  EXPECT_FALSE(h->store().HasKey("OnlyAfterTheExport"));
  EXPECT_EQ(backups->List().size(), generations + 1);  // the replaced progress is kept
  EXPECT_TRUE(Find(*h, "OptionPanel")->activeSelf());  // the new scene says what happened
  EXPECT_EQ(Message().rfind("Imported", 0), 0u) << Message();
}

TEST_F(SaveOptionsTest, AForeignDamagedOrNewerFileIsRefusedAndNothingChanges) {
  const fs::path good = ExportNow();
  const fs::path foreign = dir / "notes.db";
  {
    sqlite3* db = nullptr;
    // A sound database with foreign content: it opens without error, so it must be refused for
    // what it holds and not as damaged.
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('hi');", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const fs::path damaged = dir / "damaged.db";
  std::ofstream(damaged) << "this is no database at all";
  const fs::path newer = dir / "newer.db";
  fs::copy_file(good, newer);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(newer.c_str(), &db), SQLITE_OK);
    // user_version is a number SQLite keeps in the file header for the application. The rest of
    // the copy is a valid export, so the version alone decides here.
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const fs::path pipe = dir / "pipe.db";
  // Opening a pipe for reading blocks until a writer appears, and none does here. An import that
  // simply opened the path would hang, so the kind of file has to be looked at first.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Set after the export, so the good file holds a different amount and an import that slipped
  // through would show in the gold.
  DataController::Instance()->gold(pf::BigNumber(int64_t{4242}));
  h->Step();
  // A successful import loads the scene again, so an unchanged count proves that none went
  // through.
  const int loads = h->world().engine().sceneLoads();
  const size_t generations = backups->List().size();
  struct Case {
    fs::path file;
    const char* why;
  } cases[] = {{foreign, "it is not a ClockOut save."},
               {damaged, "the save is damaged."},
               {newer, "it was made by a newer version of the game."},
               {dir / "missing.db", "the file cannot be opened or read."},
               {pipe, "the file cannot be opened or read."}};  // refused at once, never waited on
  for (const Case& c : cases) {
    Import(c.file);
    EXPECT_EQ(Message(), std::string("Refused, nothing changed: ") + c.why) << c.file;
    EXPECT_EQ(h->world().engine().sceneLoads(), loads) << c.file;
  }

  // A typed "file:" name is a file's name, never an SQLite URI (which would open good.db here).
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  // The name inside the URI must exist in the working directory. Otherwise the refusal could come
  // from a missing file even if the text had been read as a URI.
  fs::copy_file(good, dir / "good.db");
  Type("file:good.db?mode=ro");
  h->world().Click("OptionImportButton");
  h->Step(2);
  // The working directory belongs to the whole process; it is put back before the checks so that
  // nothing after this runs from the test's folder.
  fs::current_path(cwd);
  EXPECT_EQ(Message().rfind("Refused, nothing changed", 0), 0u) << Message();
  EXPECT_EQ(h->world().engine().sceneLoads(), loads);
  EXPECT_EQ(DataController::Instance()->gold(), pf::BigNumber(int64_t{4242}));
  // Backups are made only once a file has been accepted, so refusals do not push older generations
  // out.
  EXPECT_EQ(backups->List().size(), generations);

  Type("");
  h->world().Click("OptionImportButton");
  h->Step();
  EXPECT_EQ(Message().rfind("Type a save file", 0), 0u) << Message();
}

// Without a backup of what it would replace the import stops, and the player is told that, not
// the file system's words.
TEST_F(SaveOptionsTest, AnImportThatCannotBackUpTheCurrentSaveChangesNothingAndSaysSo) {
  const fs::path good = ExportNow();
  DataController::Instance()->gold(pf::BigNumber(int64_t{4242}));
  h->Step();
  // A plain file in the folder's place stops the backup for every user, while withdrawn
  // permissions would not stop root.
  fs::remove_all(dir / "save" / "backups");
  std::ofstream(dir / "save" / "backups") << "a file where the backups' folder belongs";
  // The file itself is valid, so the missing backup is the only thing left that can stop the
  // import.
  Import(good);
  EXPECT_EQ(Message(), "Not imported, nothing changed: no backup of the current save could be made.");
  EXPECT_EQ(DataController::Instance()->gold(), pf::BigNumber(int64_t{4242}));
}

class KoreanSaveOptionsTest : public SaveOptionsTest {
  const char* Language() const override { return "ko"; }
};

// A Korean player reads why in Korean.
TEST_F(KoreanSaveOptionsTest, ARefusalSaysWhyInKorean) {
  const fs::path foreign = dir / "notes.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE notes(t TEXT);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  Import(foreign);
  // Both halves are translated, the sentence around the reason and the reason itself; the second
  // refusal below shows it for another reason.
  EXPECT_EQ(Message(), "가져오지 않았습니다 (바뀐 것 없음): 퇴근하자! 저장 파일이 아닙니다.");
  Import(dir / "missing.db");
  EXPECT_EQ(Message(), "가져오지 않았습니다 (바뀐 것 없음): 파일을 열거나 읽을 수 없습니다.");
}

TEST_F(SaveOptionsTest, ADroppedFileIsProposedInTheFieldAndImportedOnlyOnThePress) {
  const fs::path file = ExportNow();
  Find(*h, "OptionCloseButton");
  // The panel has to be closed first, so that its being open afterwards is the work of the drop.
  h->world().Click("OptionCloseButton");
  h->Step();
  const int loads = h->world().engine().sceneLoads();
  h->world().engine().PushDrop(file.string());
  h->Step();
  EXPECT_TRUE(Find(*h, "OptionPanel")->activeSelf());
  EXPECT_EQ(Find(*h, "OptionPathField")->GetComponent<pf::InputField>()->text, file.string());
  EXPECT_NE(Message().find("press Import"), std::string::npos) << Message();
  // Several frames without a press: the dropped path must stay a proposal and not be imported a
  // little later.
  h->Step(5);
  EXPECT_EQ(h->world().engine().sceneLoads(), loads);
  h->world().Click("OptionImportButton");
  h->Step(2);
  EXPECT_GT(h->world().engine().sceneLoads(), loads);
}

}  // namespace
}  // namespace clockout
