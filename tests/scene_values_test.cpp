// The scene values files: a value outside the range it needs stops the scene at start with the
// file, the key and the range, instead of building a game in which nothing happens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/world.h"
#include "scenes/scene_values.h"
#include "scenes/scenes.h"

namespace clockout {
namespace {

namespace fs = std::filesystem;

// One row of the table below. The first three fields pick the line to change, and the last two are
// searched for as plain substrings of the error, so a range may be cut short: "0 to" matches
// whatever the upper limit is.
struct BadValue {
  const char* file;     // "Play_01" or "Main_0"
  const char* section;  // the table header the line is found after
  const char* line;     // the start of the line to replace ("speed = ")
  const char* value;    // what replaces the rest of that line
  const char* key;      // what the message names
  const char* range;    // and the range it gives
};

// The scene loaded from a copy of its values file with one line changed; the message it fails with.
std::string LoadWith(const BadValue& c) {
  // The process id keeps test programs that run at the same time apart. Within one process the
  // cases run one after another and reuse this directory.
  const fs::path root = fs::temp_directory_path() / ("clockout-values-" + std::to_string(getpid()));
  fs::create_directories(root / "scenes");
  // The edit starts from the shipped text, so apart from the one changed line the scene reads what
  // the game reads.
  std::string text = pf::headless::World().resources().LoadText(std::string("scenes/") + c.file);
  size_t section = text.find(c.section);
  // A match counts as the table header only when a line end or a space follows it, so a mention
  // such as "[enemy]," in running text is passed over. At the very end of the text the index
  // equals the size, which std::string answers with a null character, and the next find ends the
  // loop.
  while (section != std::string::npos && text[section + std::string(c.section).size()] != '\n' &&
         text[section + std::string(c.section).size()] != ' ')
    section = text.find(c.section, section + 1);
  // This text and the "no line" one below hold no file path, so a row whose section or key has
  // been renamed fails the checks and shows what was not found.
  if (section == std::string::npos) return std::string("no section ") + c.section;
  // The leading newline ties the match to the start of a line, so "speed = " does not match inside
  // a longer key. The search does not stop at the next header, so a row has to name a key its
  // section really has. With several [[warrior.attacks]] tables the first is changed.
  const size_t at = text.find(std::string("\n") + c.line, section);
  if (at == std::string::npos) return std::string("no line ") + c.line;
  const size_t end = text.find('\n', at + 1);
  // Position at is the newline before the line and end the one after it, and both stay. With at =
  // 10 and end = 22 the 11 characters 11 to 21 are replaced. On a last line without a newline end
  // is npos, and replace then stops at the end of the text.
  text.replace(at + 1, end - at - 1, std::string(c.line) + c.value);
  // The stream is a temporary, so it is flushed and closed at this semicolon, before the World
  // below reads the file.
  std::ofstream(root / "scenes" / (std::string(c.file) + ".toml")) << text;

  pf::headless::WorldOptions o;
  // The temporary root comes first so that the changed copy is found ahead of the shipped file,
  // while the other resources still come from the usual directories.
  o.resourceRoots = root.string() + ":" + CO_RESOURCE_DIRS;
  pf::headless::World w(o);
  RegisterScenes(w.engine(), GameOptions{"en", true});
  // Stays as it is when the load does not throw, and then fails the caller's checks, since it
  // names no file.
  std::string message = "accepted";
  try {
    w.engine().LoadSceneNow(c.file);
  } catch (const SceneValueError& e) {
    // Only a SceneValueError becomes a message. An exception of another type leaves the function
    // and gtest reports it as a failure.
    message = e.what();
  }
  fs::remove_all(root);
  return message;
}

TEST(SceneValueRanges, OutOfRangeValuesAreRefusedNamingFileKeyAndRange) {
  // Rows sit on or just past a limit where they can: layer 99 and -1 around 0 to 31, and
  // searchLayers with a good 6 before a 32 that is one too high. Rows with nan and inf are there
  // because a plain comparison with nan is false and could let it through. For minSize the message
  // names maxSize, since that rule compares two keys.
  const BadValue cases[] = {
      {"Play_01", "[enemy]", "layer = ", "99", "enemy: layer", "0 to 31"},
      {"Play_01", "[enemy]", "layer = ", "-1", "enemy: layer", "0 to 31"},
      {"Play_01", "[enemy]", "speed = ", "0", "enemy: speed", "above 0"},
      {"Play_01", "[enemy]", "speed = ", "-3.5", "enemy: speed", "above 0"},
      {"Play_01", "[enemy]", "speed = ", "nan", "enemy: speed", "not a finite number"},
      {"Play_01", "[enemy]", "hpBarSize = ", "[1.3, 0.0]", "enemy: hpBarSize", "above 0"},
      {"Play_01", "[warrior]", "attackRadius = ", "-2.45", "warrior: attackRadius", "above 0"},
      {"Play_01", "[warrior]", "searchLayers = ", "[6, 32]", "warrior: searchLayers", "0 to 31"},
      {"Play_01", "[warrior]", "weaponHitRadius = ", "0", "warrior: weaponHitRadius", "above 0"},
      {"Play_01", "[[warrior.attacks]]", "hitTime = ", "2.5", "hitTime", "0 to 0.9"},
      {"Play_01", "[[warrior.attacks]]", "bodyKeys = ", "[0.0, 0, 0, 0.5, 0, 0, 0.3, 0, 0]", "bodyKeys", "in order"},
      {"Play_01", "[background.far]", "speed = ", "inf", "background.far: speed", "not a finite number"},
      {"Play_01", "[background.near]", "sprites = ", "[\"Background/Near_0\"]", "background.near: sprites",
       "at least two tiles"},
      {"Play_01", "[shell.buff]", "icons = ", "[\"UI/Icon_Atk\"]", "shell: buff: titles, icons", "expected 3 of each"},
      {"Play_01", "[stages]", "startBossTimer = ", "nan", "stages: startBossTimer", "not a finite number"},
      {"Play_01", "[stages]", "startBossTimer = ", "-5.0", "stages: startBossTimer", "0.1 to 3600"},
      {"Play_01", "[stages]", "startOfflineReward = ", "-50", "stages: startOfflineReward", "0 to"},
      {"Play_01", "[enemy.level]", "startnorGetgold = ", "-100", "enemy.level: startnorGetgold", "0 to"},
      {"Play_01", "[enemy.level]", "startbossHpValue = ", "0", "enemy.level: startbossHpValue", "1 to"},
      {"Play_01", "[enemy.level]", "maxStage = ", "2147483647", "enemy.level: maxStage", "1 to 100000"},
      {"Play_01", "[level]", "maxLevel = ", "0", "level: maxLevel", "1 to 100000"},
      {"Play_01", "[upgrades.attack]", "percent = ", "-3", "upgrades.attack: percent", "0 to 1000"},
      {"Play_01", "[upgrades.criPer]", "maxlevel = ", "0", "upgrades.criPer: maxlevel", "1 to 100000"},
      {"Play_01", "[upgrades]", "titleFontSize = ", "0", "upgrades: titleFontSize", "1 to 512"},
      {"Play_01", "[upgrades.pulse]", "minSize = ", "1.5", "maxSize", "below minSize"},
      {"Play_01", "[upgrades]", "sortingLayer = ", "\"Front\"", "upgrades: sortingLayer", "\"Default\""},
      {"Play_01", "[levelpass]", "  { level = ",
       "-5, free = 50, buy = 100, freeName = \"LvPass_5\", buyName = \"BuyLvPass_5\" },", "rows[0]: level",
       "1 to 100000"},
      {"Play_01", "[sound]", "volume = ", "1.5", "sound: volume", "0 to 1"},
      {"Play_01", "[sound.levels.coin]", "gainDb = ", "6.0", "sound: levels: coin: gainDb", "-60 to 0"},
      {"Play_01", "[sound.mix]", "ceilingDb = ", "0.0", "sound: mix: ceilingDb", "-24 to -0.1"},
      {"Play_01", "[sound]", "levelUp = ", "{ clip = \"Sound/LevelUp\", on = \"LevelUpPanl\" }", "sound.levelUp.on",
       "no object named \"LevelUpPanl\""},
      {"Play_01", "[upgrades.douAtk]", "btnSaveName = ", "\"CriAtkButton\"", "upgrades.douAtk: btnSaveName",
       "used by another button"},
      {"Play_01", "[coins]", "easeType = ", "\"Bouncy\"", "coins: easeType", "no easing"},
      {"Play_01", "[coins]", "maxCoins = ", "0", "coins: maxCoins", "1 to 1000"},
      {"Play_01", "[shell]", "reviewUrl = ", "\"file:///etc/passwd\"", "shell: reviewUrl", "https://"},
      {"Play_01", "[bot]", "thinkSeconds = ", "0", "bot: thinkSeconds", "0.001 to 60"},
      {"Play_01", "[bot]", "bossButton = ", "\"BossButon\"", "bot: bossButton", "no object of the scene"},
      {"Play_01", "[bot]", "upgradeButtons = ", "[\"AttackButton\", \"BossButton\"]", "bot: upgradeButtons",
       "carries no upgrade button"},
      {"Play_01", "[tables]", "questLoadDelay = ", "-2.0", "tables: questLoadDelay", "0 to 60"},
      {"Play_01", "[quests]", "  { parent = ", "\"Nowhere\", pos = [0.0, 0.0] },", "quests.marks[0]",
       "no object of the scene"},
      {"Play_01", "[quests]", "rewardTokens = ", "0", "quests: rewardTokens", "1 to 100"},
      {"Play_01", "[offline]", "AdsMultiply = ", "0", "offline: AdsMultiply", "1 to 1000"},
      {"Play_01", "[offline]", "MaxTime = ", "nan", "offline: MaxTime", "not a finite number"},
      {"Play_01", "[offline]", "MaxTime = ", "-3600.0", "offline: MaxTime", "1 to"},
      {"Play_01", "[bot]", "questButton = ", "\"QuestBa\"", "bot: questButton", "no object of the scene"},
      {"Main_0", "[title]", "heroScale = ", "-1.6", "title: heroScale", "above 0"},
      {"Main_0", "[title.start]", "scene = ", "\"Play_02\"", "start: scene", "no scene"},
  };
  for (const BadValue& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.line + c.value);
    const std::string message = LoadWith(c);
    // EXPECT rather than ASSERT, so one bad row does not hide the rows after it.
    EXPECT_NE(message.find(std::string("scenes/") + c.file + ".toml"), std::string::npos) << message;
    EXPECT_NE(message.find(c.key), std::string::npos) << message;
    EXPECT_NE(message.find(c.range), std::string::npos) << message;
  }
}

// A float where a whole number belongs is refused before any conversion: one beyond the 64-bit
// range would otherwise be converted with undefined results (the sanitizer build catches that).
TEST(SceneValueRanges, AHugeFloatWhereAWholeNumberBelongsIsRefused) {
  // The list begins with a valid 1, so a reader that looked only at the first element would not
  // notice the second.
  const SceneValues v("n = 1.5e300\nl = [1, -1e300]\n", "t.toml");
  // The unary plus turns each lambda into a plain function pointer. Without it the three have
  // different types and the braced list has no common element type.
  for (auto read : {+[](const SceneValues& s) { s.Int("n"); }, +[](const SceneValues& s) { s.Ints("l"); },
                    +[](const SceneValues& s) { s.Layers("l"); }}) {
    try {
      read(v);
      // Reached only when the read did not throw. The value read is dropped, since only the
      // refusal matters here.
      ADD_FAILURE() << "accepted";
    } catch (const SceneValueError& e) {
      EXPECT_NE(std::string(e.what()).find("whole number"), std::string::npos) << e.what();
    }
  }
}

// The counterpart of the table above: the unchanged files load, so a refusal there comes from the
// changed line. Each scene gets its own World, so nothing carries over from the first load.
TEST(SceneValueRanges, TheShippedValuesAreAllInRange) {
  for (const char* scene : {"Play_01", "Main_0"}) {
    pf::headless::World w;
    RegisterScenes(w.engine(), GameOptions{"en", true});
    EXPECT_NO_THROW(w.engine().LoadSceneNow(scene)) << scene;
  }
}

}  // namespace
}  // namespace clockout
