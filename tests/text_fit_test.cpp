// Every label a player reads, on every screen, in both languages: big enough at the default window
// and inside its box, measured with the game's own font as the window draws it.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/big_integer_ctrl_global.h"
#include "core/data_controller.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/sdl/sdl_font.h"
#include "platform/widgets.h"
#include "progression/quest_manager.h"
#include "upgrades/my_level_ctrl.h"
#include "tests/play_harness.h"

namespace clockout {
namespace {

using testing::PlayHarness;

// The default window is 802 px high for the 1280 px canvas: 19 canvas px are 12 px on screen.
constexpr int kLeastFontSize = 19;
constexpr float kPixelsPerUnit = 100;

class Fonts {
 public:
  Fonts() {
    if (TTF_WasInit() == 0 && TTF_Init() == 0) quit_ = true;
    file_ = pf::sdl::FindKoreanFont().file;
  }
  ~Fonts() {
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (quit_) TTF_Quit();
  }
  bool ok() const { return !file_.empty(); }
  // The ink the window draws: wrapped at the box width when the label wraps.
  SDL_Point Ink(const pf::Text& t, int wrapPx) {
    TTF_Font* f = Font(t.fontSize);
    if (!f) return {0, 0};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), {255, 255, 255, 255},
                                                     t.wrap ? static_cast<Uint32>(std::max(1, wrapPx)) : 0);
    if (!s) return {0, 0};
    SDL_Point p{s->w, s->h};
    SDL_FreeSurface(s);
    return p;
  }

 private:
  TTF_Font* Font(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    return fonts_[size] = TTF_OpenFont(file_.c_str(), size);
  }
  std::string file_;
  std::map<int, TTF_Font*> fonts_;
  bool quit_ = false;
};

struct Screen {
  const char* name;
  std::vector<const char*> opens;   // pressed in turn to bring it up
  std::vector<const char*> closes;  // pressed in turn afterwards
};

class TextFitTest : public ::testing::TestWithParam<const char*> {
 protected:
  Fonts fonts;
  std::map<std::string, std::string> faults;  // by label and kind: the first seen

  // What is wrong with the labels now showing; each fault once per label and kind.
  void Look(PlayHarness& h, const std::string& screen) {
    pf::GameObject* dev = h.scene().Find("DevCanvas");
    for (pf::Text* t : h.scene().FindObjectsOfType<pf::Text>(false)) {
      if (t->text.empty() || t->color.a <= 0.05f || !t->isActiveAndEnabled()) continue;
      bool devOnly = false;
      for (pf::GameObject* o = t->gameObject; o && !devOnly; o = o->parent()) devOnly = o == dev;
      if (devOnly) continue;
      const std::string where = screen + ": " + t->gameObject->name + " \"" + t->text + "\"";
      auto fault = [&](const char* kind, const std::string& what) {
        faults.emplace(t->gameObject->name + kind, where + what);
      };
      if (t->fontSize < kLeastFontSize)
        fault("size", " is " + std::to_string(t->fontSize) + " px, under " + std::to_string(kLeastFontSize));
      const pf::Rect box = t->WorldRect();
      const int boxW = static_cast<int>(std::lround(box.size.x * kPixelsPerUnit));
      const int boxH = static_cast<int>(std::lround(box.size.y * kPixelsPerUnit));
      if (boxW <= 0) continue;
      const SDL_Point ink = fonts.Ink(*t, boxW);
      // A line a little over its box still reads; a wrapped-off word or a clipped line does not.
      if (ink.x > boxW + 2)
        fault("width", " is " + std::to_string(ink.x) + " px wide in a " + std::to_string(boxW) + " px box");
      if (ink.y > boxH + t->fontSize / 3)
        fault("height", " is " + std::to_string(ink.y) + " px high in a " + std::to_string(boxH) + " px box");
    }
  }
};

TEST_P(TextFitTest, EveryLabelOnEveryScreenIsBigEnoughAndFitsItsBox) {
  ASSERT_TRUE(fonts.ok()) << "no Hangul font";
  pf::headless::WorldOptions o;
  o.language = GetParam();
  PlayHarness h(o);
  // Numbers as wide as a late game writes them, in the widest notation.
  const std::string wide = "88888888888888888888";
  for (const char* upgrade : {"AttackButton", "CriPerButton", "CriAtkButton", "DouPerButton", "DouAtkButton"})
    h.store().SetString(std::string(upgrade) + "ClockOut_cost", wide);
  h.store().SetInt("CriPerButtonClockOut_level", 2000);  // every row open
  h.store().SetInt("DouPerButtonClockOut_level", 500);
  h.Reload();
  h.StepSeconds(2.5f);
  DataController::Instance()->gold(pf::BigNumber::Parse(wide).value());
  DataController::Instance()->Dia(987654);
  if (auto* f = BigIntegerCtrl_global::bigInteger) f->SetNotation(Notation::Korean);
  h.Step(2);
  const Screen screens[] = {
      {"fight", {}, {}},
      {"options", {"OptionButton"}, {"OptionCloseButton"}},
      {"gear, weapons", {"BottomGearButton"}, {}},
      {"gear, shields", {"TapBtn_SH"}, {"GearCloseButton"}},
      {"draws", {"BottomPickButton"}, {}},
      {"odds", {"PickOddsButton_WP"}, {"PickLvCloseButton"}},
      {"draw results", {"Pick10Button_WP"}, {}},
      {"draw results shown", {}, {"PickOkBtn", "PickCloseButton"}},
      {"buildings", {"BottomBuildButton"}, {}},
      {"album", {"AlbumOpenButton"}, {"AlbumCloseButton", "BuildCloseButton"}},
      {"shop, gems", {"BottomShopButton"}, {}},
      {"shop, bricks", {"ShopTapB"}, {}},
      {"shop, more", {"ShopTapPlus"}, {"ShopCloseButton", "BuildCloseButton"}},  // the brick tab showed the list
      {"dice board", {"DiceCounter"}, {"DiceCloseButton"}},
      {"level pass", {"LevelPassButton"}, {"LevelPassCloseButton"}},
      {"roulette", {"RouletteButton"}, {"RouleCloseButton"}},
  };
  for (const Screen& s : screens) {
    for (const char* press : s.opens) {
      EXPECT_TRUE(h.world().Click(press)) << s.name << ": " << press;
      h.StepSeconds(s.name == std::string("draw results") ? 0.2f : 0.6f);
    }
    if (s.name == std::string("draw results shown")) h.StepSeconds(3);
    Look(h, s.name);
    for (const char* press : s.closes) {
      EXPECT_TRUE(h.world().Click(press)) << s.name << ": " << press;
      h.StepSeconds(0.6f);
    }
  }
  // The options' result line, as long as it gets.
  EXPECT_TRUE(h.world().Click("OptionButton"));
  h.Step();
  EXPECT_TRUE(h.world().Click("OptionImportButton"));
  h.Step();
  Look(h, "options, a result");
  EXPECT_TRUE(h.world().Click("OptionCloseButton"));
  h.Step();
  // Every quest of the chain on the bar.
  QuestManager& quests = *QuestManager::instance;
  for (int i = 0; i < static_cast<int>(quests.quests.size()); ++i) {
    quests.currentQuest(i);
    quests.currentQuest_Load();
    h.Step();
    Look(h, "quest " + std::to_string(i + 1));
  }
  h.world().Key(pf::Key::Escape);
  h.StepSeconds(0.5f);
  Look(h, "exit prompt");
  std::string all;
  for (const auto& [label, f] : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels:" << all;
}

// The panels that come by themselves: the story pages, the earnings while away, a level-up.
TEST_P(TextFitTest, ThePanelsThatComeByThemselvesFitToo) {
  ASSERT_TRUE(fonts.ok()) << "no Hangul font";
  pf::headless::WorldOptions o;
  o.language = GetParam();
  auto shown = [](PlayHarness& h, const char* name) {
    pf::GameObject* b = h.scene().Find(name);
    return b && b->activeInHierarchy();
  };
  {
    PlayHarness h(o, /*prologueRead=*/false);
    h.StepSeconds(0.5f);
    for (int page = 1; page <= 4 && shown(h, "PrologueNextButton"); ++page) {
      Look(h, "story page " + std::to_string(page));
      h.world().Click("PrologueNextButton");
      h.StepSeconds(0.6f);
    }
  }
  PlayHarness h(o);
  h.store().SetString("ClockOutOfflineTimerStr", pf::FormatDateTime(h.world().clock().Now() - std::chrono::hours(2)));
  h.Reload();
  h.StepSeconds(2.5f);
  EXPECT_TRUE(shown(h, "OfflineTakeButton"));
  Look(h, "earnings while away");
  h.world().Click("OfflineTakeButton");
  h.StepSeconds(1);
  for (int kill = 0; kill < 5000 && !shown(h, "LvUpOkButton"); ++kill) {
    MyLevelCtrl::instance->PurchaseExp();
    if (kill % 50 == 0) h.Step();
  }
  h.StepSeconds(0.6f);
  EXPECT_TRUE(shown(h, "LvUpOkButton"));
  Look(h, "level-up");
  h.world().Click("LvUpOkButton");
  h.StepSeconds(0.6f);
  std::string all;
  for (const auto& [label, f] : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels:" << all;
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFitTest, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace clockout
