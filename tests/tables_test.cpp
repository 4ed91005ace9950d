// The table reader's split and typing rules, the shape checks of the four tables, and the shipped
// tables themselves.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <set>
#include <string>

#include "platform/headless/world.h"
#include "progression/quest_manager.h"
#include "tables/build_table_load.h"
#include "tables/csv_reader.h"
#include "tables/gacha_table_load.h"
#include "tables/quest_table_load.h"
#include "tables/weapon_table_load.h"

namespace clockout {
namespace {

using Table = CSVReader::Table;

bool IsInt(const CSVRow& r, const std::string& c, int v) {
  auto it = r.find(c);
  return it != r.end() && std::holds_alternative<int>(it->second) && std::get<int>(it->second) == v;
}
// Checks the stored type as well as the value, so a cell "12" that was typed as a number fails
// even against the text "12".
bool IsText(const CSVRow& r, const std::string& c, const std::string& v) {
  auto it = r.find(c);
  return it != r.end() && std::holds_alternative<std::string>(it->second) && std::get<std::string>(it->second) == v;
}
TEST(CSVReader, SplitsAndSkipsAsTheRulesSay) {
  // Empty lines after the record are skipped.
  Table t = CSVReader::Parse("a,b\n1,x\n\n");
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_TRUE(IsInt(t.rows[0], "a", 1));
  EXPECT_TRUE(IsText(t.rows[0], "b", "x"));
  EXPECT_EQ(t.rows[0].size(), 2u);

  // A quoted comma stays inside its cell; the quotes go.
  t = CSVReader::Parse("a,b,c\n1,\"x,y\",2\n");
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_TRUE(IsInt(t.rows[0], "a", 1));
  EXPECT_TRUE(IsText(t.rows[0], "b", "x,y"));
  EXPECT_TRUE(IsInt(t.rows[0], "c", 2));

  // Backslashes are removed anywhere; a quoted number is a number.
  t = CSVReader::Parse("a,b\na\\b,\"12\"\n");
  EXPECT_TRUE(IsText(t.rows[0], "a", "ab"));
  EXPECT_TRUE(IsInt(t.rows[0], "b", 12));

  // A line beginning with a comma is skipped and takes no index; a line of two quotes is kept.
  t = CSVReader::Parse("a,b\n,5\n\"\",7\n3,4\n");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_TRUE(IsText(t.rows[0], "a", ""));
  EXPECT_TRUE(IsInt(t.rows[0], "b", 7));
  EXPECT_TRUE(IsInt(t.rows[1], "a", 3));
  EXPECT_EQ(t.lines, (std::vector<int>{3, 4}));

  // A short row lacks the missing columns; cells past the header are ignored.
  t = CSVReader::Parse("a,b,c\n7\n1,2,3,4\n");
  ASSERT_EQ(t.rows.size(), 2u);
  // The missing b and c are absent from the row, not present as empty text.
  EXPECT_EQ(t.rows[0].size(), 1u);
  EXPECT_TRUE(IsInt(t.rows[0], "a", 7));
  EXPECT_EQ(t.rows[1].size(), 3u);

  // The later of two equal headers wins; a header with a leading space is another column.
  t = CSVReader::Parse("a,a, a\n1,2,3\n");
  EXPECT_TRUE(IsInt(t.rows[0], "a", 2));
  EXPECT_TRUE(IsInt(t.rows[0], " a", 3));

  // Headers keep their quotes.
  t = CSVReader::Parse("\"q\",b\n1,2\n");
  EXPECT_TRUE(IsInt(t.rows[0], "\"q\"", 1));

  // No line break, or a header alone: no rows.
  EXPECT_TRUE(CSVReader::Parse("a,b").rows.empty());
  EXPECT_TRUE(CSVReader::Parse("a,b\n").rows.empty());
  EXPECT_TRUE(CSVReader::Parse("").rows.empty());
}

TEST(CSVReader, EveryLineBreakGivesTheSameRows) {
  // In turn CRLF, LFCR, LF and CR, then a byte order mark with no break after the last line. The
  // mark is a literal of its own because a hex escape takes in every hex digit that follows, and
  // "a" is one.
  for (const char* text : {"a,b\r\n1,2\r\n3,4\r\n", "a,b\n\r1,2\n\r3,4\n\r", "a,b\n1,2\n3,4\n", "a,b\r1,2\r3,4\r",
                           "\xEF\xBB\xBF" "a,b\n1,2\n3,4"}) {
    Table t = CSVReader::Parse(text);
    ASSERT_EQ(t.rows.size(), 2u) << text;
    EXPECT_TRUE(IsInt(t.rows[0], "a", 1));
    EXPECT_TRUE(IsInt(t.rows[1], "b", 4));
    // A two-character break counts as one line, and the byte order mark shifts nothing.
    EXPECT_EQ(t.lines, (std::vector<int>{2, 3}));
  }
}

TEST(CSVReader, CellsTypeStrictlyIntegerBeforeFloatBeforeText) {
  // The edges of int decide the kind: 2147483647 is still an int, and one more becomes a float. A
  // number too large even for a float, such as 1e999, stays text.
  struct Case {
    const char* cell;
    int kind;  // 0 int, 1 float, 2 text
    double value;
  } cases[] = {
      {"5", 0, 5},          {" -12 ", 0, -12},       {"+7", 0, 7},         {"2147483647", 0, 2147483647.0},
      {"-2147483648", 0, -2147483648.0},             {"2147483648", 1, 2147483648.0},
      {"5.0", 1, 5},        {"0.25", 1, 0.25},      {"1e3", 1, 1000},     {"-.5", 1, -0.5},
      {"\"1,000.5\"", 1, 1000.5},                   {"12.", 1, 12},
      {"abc", 2, 0},        {"", 2, 0},             {"inf", 2, 0},        {"nan", 2, 0},
      {"Infinity", 2, 0},   {"0x1A", 2, 0},         {"1e", 2, 0},         {"1e999", 2, 0},
      {".", 2, 0},          {"1.2.3", 2, 0},        {"1 2", 2, 0},        {",5", 2, 0},
  };
  for (const Case& c : cases) {
    CSVCell cell = CSVReader::TypeCell(c.cell);
    // The kind is the index in the cell's variant, so this also fixes the order of its
    // alternatives: int, float, string.
    ASSERT_EQ(static_cast<int>(cell.index()), c.kind) << c.cell;
    if (c.kind == 0) {
      // A double holds every 32-bit int exactly, so the cast back loses nothing, even at both ends
      // of the range.
      EXPECT_EQ(std::get<int>(cell), static_cast<int>(c.value)) << c.cell;
    } else if (c.kind == 1) {
      EXPECT_FLOAT_EQ(std::get<float>(cell), static_cast<float>(c.value)) << c.cell;
    }
  }
}

// The text a loader keeps of a number types back to that number: 2147483648 is a float whose
// shortest text, "2147483600", would read back as a smaller int.
TEST(CSVReader, ANumbersTextTypesBackToTheSameNumber) {
  // Values around the limits of both types: -2147483904 is the first float below the int range,
  // and 16777217 is an int that no float can hold.
  for (const char* raw : {"2147483648", "3e9", "-2147483904", "1e30", "16777217", "0.1", "-0.0", "5.0", "7"}) {
    const CSVCell cell = CSVReader::TypeCell(raw);
    const CSVCell again = CSVReader::TypeCell(CellText(cell));
    // Both kinds widen to double without loss, so a number that was a float and comes back as an
    // int still compares equal.
    auto number = [](const CSVCell& c) {
      return std::holds_alternative<int>(c) ? double(std::get<int>(c)) : double(std::get<float>(c));
    };
    // Text must stop the test here, since reading it as a float in the lambda would throw.
    ASSERT_FALSE(std::holds_alternative<std::string>(again)) << raw;
    EXPECT_EQ(number(again), number(cell)) << raw << " kept as " << CellText(cell);
  }
  EXPECT_EQ(CellText(CSVReader::TypeCell("2147483648")), "2147483648");
  EXPECT_EQ(CellText(CSVReader::TypeCell("0.25")), "0.25");
}

TEST(CSVReader, NumbersDoNotFollowTheProcessLocale) {
  // A locale with a decimal comma, when the machine has one.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The text behind setlocale's pointer may be overwritten by the next call, so the name is copied
  // before the locale changes.
  const std::string saved = old ? old : "C";
  // A failed setlocale changes nothing, so the skip leaves no locale to restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale here";
  CSVCell cell = CSVReader::TypeCell("12.5");
  // Restored before the checks: a failing ASSERT returns at once and would leave the German locale
  // to the tests that follow.
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_TRUE(std::holds_alternative<float>(cell));
  EXPECT_FLOAT_EQ(std::get<float>(cell), 12.5f);
}

TEST(CSVReader, AVeryLongQuotedLineSplitsWithoutRecursion) {
  std::string line(2'000'000, 'x');
  // Every seventh character is replaced, commas at even places and quotes at odd ones: 0 is a
  // comma, 7 a quote, 14 a comma.
  for (size_t i = 0; i < line.size(); i += 7) line[i] = i % 2 ? '"' : ',';
  const std::string text = "a,b\n" + line + "\n";
  Table t = CSVReader::Parse(text);
  EXPECT_LE(t.rows.size(), 1u);
  EXPECT_EQ(CSVReader::SplitCells("a,\"b,c\",d").size(), 3u);
  EXPECT_EQ(CSVReader::SplitCells("\"a,b").size(), 2u);  // an odd quote: the comma after it splits
}

// ---- shape checks ----

std::string LoadError(const std::function<void()>& load) {
  // An empty result means the load succeeded. Only TableError becomes text; another exception goes
  // on and fails the test.
  try {
    load();
  } catch (const TableError& e) {
    return e.what();
  }
  return "";
}

TEST(TableChecks, ABadCellNamesFileLineColumnAndWhatWasExpected) {
  pf::headless::World w;  // resources and store for the loaders
  auto weapons = [](const std::string& text, int items) {
    // Each call loads into a new loader, so no case sees rows left by the one before.
    return LoadError([&] { WeaponTableLoad().Load(CSVReader::Parse(text), "W", items); });
  };
  EXPECT_EQ(weapons("등급,보유,장착,강화개수\nD,1,2,3\n", 1), "");
  EXPECT_EQ(weapons("등급,보유,장착,강화개수\nD,1,2,3\nD,1,x,3\n", 1), "W: line 3, column \"장착\": expected an integer, got \"x\"");
  EXPECT_EQ(weapons("등급,보유,장착,강화개수\nD,1,2,3\nD,1,2.5,3\n", 1),
            "W: line 3, column \"장착\": expected an integer, got \"2.5\"");
  EXPECT_EQ(weapons("등급,보유,장착,강화개수\nD,1,2,1\n", 1), "W: line 2, column \"강화개수\": expected 2 or more copies");
  EXPECT_EQ(weapons("등급,보유,장착\nD,1,2\n", 1),
            "W: line 2, column \"강화개수\": expected an integer, but the row has no such cell");
  // A fault of the whole table names a column but no line.
  EXPECT_EQ(weapons("등급,보유,장착,강화개수\nD,1,2,3\n", 35), "W: column \"보유\": expected at least 35 item rows, found 1");
  EXPECT_EQ(weapons("등급,보유,장착,강화개수\nD,1,6.0,3\n", 1), "W: line 2, column \"장착\": expected an integer, got \"6.0\"");
  EXPECT_EQ(weapons("등급,보유,장착,강화개수\nZ,1,2,3\n", 1),
            "W: line 2, column \"등급\": expected \"D\", the grade of item 0");

  auto gacha = [](const std::string& text) {
    return LoadError([&] { GachaTableLoad().Load(CSVReader::Parse(text), "G", 2); });
  };
  std::string head = "g,Lv1,Lv2,Lv3,Lv4,Lv5,Lv6,Lv7,Lv8,Lv9,Lv10\n";
  EXPECT_EQ(gacha(head + "D,60,60,60,60,60,60,60,60,60,60\nC,40,40,40,40,40,40,40,40,40,40\n"), "");
  EXPECT_EQ(gacha(head + "D,60,60,60,60,60,60,60,60,60,60\nC,40,40,40,40,40,40,40,40,40,39.99\n"),
            "G: column \"Lv10\": expected chances summing to 100, found 99.99");
  // The row count is checked before the sums: the single row adds up to 60, but the message is
  // about the missing grade.
  EXPECT_EQ(gacha(head + "D,60,60,60,60,60,60,60,60,60,60\n"), "G: column \"Lv1\": expected 2 grade rows (D to SSS), found 1");
  // 0.125 shows (and draws) as 0.12: the column shows 99.99 in all, whatever rounding says.
  EXPECT_EQ(gacha(head + "D,0.125,60,60,60,60,60,60,60,60,60\nC,99.87,40,40,40,40,40,40,40,40,40\n"),
            "G: column \"Lv1\": expected chances summing to 100, found 99.99");
  EXPECT_EQ(gacha(head + "D,60,60,a,60,60,60,60,60,60,60\nC,40,40,40,40,40,40,40,40,40,40\n"),
            "G: line 2, column \"Lv3\": expected a number, got \"a\"");

  auto build = [](const std::string& text) {
    return LoadError([&] { BuildTableLoad().Load(CSVReader::Parse(text), "B", 1); });
  };
  const std::string bhead = "골드획득,공격력,공격속도,주사위,보스시간,오프라인\n";
  EXPECT_EQ(build(bhead + "1,2,3,4,5,6\n"), "");
  // The count is an upper limit for buildings, where weapons and grades ask for a least number.
  EXPECT_EQ(build(bhead + "1,2,3,4,5,6\n1,2,3,4,5,6\n"),
            "B: line 3, column \"골드획득\": expected at most 1 level rows, one per building level; found 2");
  EXPECT_EQ(build(bhead + "1,2,3,4,5.5,6\n"), "B: line 2, column \"보스시간\": expected an integer, got \"5.5\"");
  EXPECT_EQ(build(bhead + "-10,2,3,4,5,6\n"), "B: line 2, column \"골드획득\": expected a bonus of 0 or more");

  auto quests = [](const std::string& text) {
    return LoadError([&] { QuestTableLoad().Load(CSVReader::Parse(text), "Q"); });
  };
  const std::string qhead = "한글,영문,최대,보상,타입\n";
  EXPECT_EQ(quests(qhead + "가,a,10,5,enemy\n"), "");
  // The first 40 bytes end just after "one", leaving out the rest of the message. Each of the two
  // Hangul syllables takes three bytes, so the column name counts as 6.
  EXPECT_EQ(quests(qhead + "가,a,10,5,monster\n").substr(0, 40), "Q: line 2, column \"타입\": expected one");
  // The cell "5" is typed as an int, so a name made only of digits is refused.
  EXPECT_EQ(quests(qhead + "가,5,10,5,enemy\n"), "Q: line 2, column \"영문\": expected a text that is not a number, got \"5\"");
  EXPECT_EQ(quests(qhead + "가,a,0,5,enemy\n"), "Q: line 2, column \"최대\": expected a target of 1 or more");
  // The reward fits an int and passes the type check; the range check is what refuses it.
  EXPECT_EQ(quests(qhead + "가,a,10,2147483647,enemy\n"), "Q: line 2, column \"보상\": expected a reward of 0 to 1000000");
}

TEST(TableLoaders, ListsAndTextsFromTheRows) {
  pf::headless::World w;
  // Gacha: "12.50 " and "7.00 ", entry i of level N is row i's column N.
  GachaTableLoad g;
  g.Load(CSVReader::Parse("g,Lv1,Lv2,Lv3,Lv4,Lv5,Lv6,Lv7,Lv8,Lv9,Lv10\n"
                          "D,12.5,7,50,50,50,50,50,50,50,50\nC,87.5,93,50,50,50,50,50,50,50,50\n"),
         "G", 2);
  // Entries carry two decimals and a trailing space, whatever the table wrote.
  EXPECT_EQ((*g.Level(1))[0], "12.50 ");
  EXPECT_EQ((*g.Level(2))[0], "7.00 ");
  EXPECT_EQ((*g.Level(1))[1], "87.50 ");
  // Levels run from 1 to 10; a number outside gives null, not an empty list.
  EXPECT_EQ(g.Level(0), nullptr);
  EXPECT_EQ(g.Level(11), nullptr);

  // Buildings: column k to list k, album texts by kind.
  BuildTableLoad b;
  b.Load(CSVReader::Parse("골드획득,공격력,공격속도,주사위,보스시간,오프라인\n10,20,3,1,5,2\n"), "B", 6);
  EXPECT_EQ(b._build[4], std::vector<int>{5});
  EXPECT_EQ(BuildTableLoad::AlbumText(0, 10), "10%");
  EXPECT_EQ(BuildTableLoad::AlbumText(3, 1), " +1");
  EXPECT_EQ(BuildTableLoad::AlbumText(4, 5), " +5s");
  EXPECT_EQ(BuildTableLoad::AlbumText(5, 2), " x2");
  std::vector<int> gold;
  // The loader writes through this pointer, so the vector must outlive the TableData_Load call.
  b.buildtable[0] = &gold;
  b.TableData_Load();
  EXPECT_EQ(gold, std::vector<int>{10});

  // Weapon lists keep the integer text.
  WeaponTableLoad wt;
  wt.Load(CSVReader::Parse("등급,보유,장착,강화개수\nD,1,2,3\nD,4,7,12\n"), "W", 2);
  EXPECT_EQ(wt._weaponTable_hold, (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(wt._weaponTable_count[1], "12");
}

TEST(TableLoaders, QuestTypesAndLanguage) {
  struct {
    const char* name;
    QuestType type;
  } cases[] = {{"pick_wp", QuestType::pick_wp}, {"douper", QuestType::douper}, {"nothing", QuestType::enemy},
               {"stage_attack", QuestType::attack}, {"build", QuestType::build}};
  // TypeOf turns an unknown name into enemy, while Load refuses a type it does not know, as the
  // "monster" row above shows.
  for (auto& c : cases) EXPECT_EQ(QuestTableLoad::TypeOf(c.name), c.type) << c.name;

  pf::headless::World w;
  QuestTableLoad q;
  q.Load(CSVReader::Parse("한글,영문,최대,보상,타입\n적 처치,Defeat,10,5,enemy\n"), "Q");
  // Load takes in the rows; DataTable_Load then builds the quests in the chosen language, so it
  // has to come second.
  q.DataTable_Load();  // no language component: English
  ASSERT_EQ(q.quests().size(), 1u);
  EXPECT_EQ(q.quests()[0].questName, "Defeat");
  EXPECT_EQ(q.quests()[0].questMax, 10);
  EXPECT_EQ(q.quests()[0].questReward, 5);
  QuestTableLoad empty;
  // A header without rows is valid here and gives an empty list, not an error.
  empty.Load(CSVReader::Parse("한글,영문,최대,보상,타입\n"), "Q");
  empty.DataTable_Load();
  EXPECT_TRUE(empty.quests().empty());
}

TEST(ShippedTables, MeetTheShapesTheGameDependsOn) {
  pf::headless::World w;
  WeaponTableLoad wt;
  ASSERT_NO_THROW(wt.Load(35));
  // The loop below indexes all 35 entries, so a wrong size has to stop the test.
  ASSERT_EQ(wt._weaponTable_hold.size(), 35u);
  // Equip well above hold, both rising by grade; fewer copies for higher grades.
  for (int k = 0; k < 35; ++k) {
    const int hold = std::stoi(wt._weaponTable_hold[k]), equip = std::stoi(wt._weaponTable_equip[k]);
    const int copies = std::stoi(wt._weaponTable_count[k]);
    // Equip must be more than one and a half times hold, written in whole numbers: a hold of 10
    // needs at least 16, as 15 gives 30 against 30.
    EXPECT_GT(2 * equip, 3 * hold) << k;
    EXPECT_GE(copies, 2) << k;
    // Five items make a grade, so k - 5 is the same place one grade lower; the first five have
    // nothing below them.
    if (k >= 5) {
      EXPECT_GT(hold, std::stoi(wt._weaponTable_hold[k - 5])) << k;
      EXPECT_LE(copies, std::stoi(wt._weaponTable_count[k - 5])) << k;
    }
  }

  GachaTableLoad g;
  ASSERT_NO_THROW(g.Load(7));
  // Starts at 2 because each level is compared with the one before. stod stops at the trailing
  // space of each entry.
  for (int L = 2; L <= 10; ++L) {
    EXPECT_LT(std::stod((*g.Level(L))[0]), std::stod((*g.Level(L - 1))[0])) << L;  // D gives way
    EXPECT_GE(std::stod((*g.Level(L))[6]), std::stod((*g.Level(L - 1))[6])) << L;  // SSS grows
  }

  BuildTableLoad b;
  ASSERT_NO_THROW(b.Load(6));
  // Load only caps the number of level rows, so the exact six are checked here.
  EXPECT_EQ(b._build[0].size(), 6u);

  QuestTableLoad q;
  ASSERT_NO_THROW(q.Load());
  q.DataTable_Load();
  EXPECT_GE(q.quests().size(), 40u);
  std::set<QuestType> types;
  for (const Quest& quest : q.quests()) types.insert(quest.questType);
  // The set drops repeats, so this asks that ten different types occur in the shipped chain.
  EXPECT_EQ(types.size(), 10u);
}

// Each quest says in both languages what its type counts and its target, in plain words.
TEST(ShippedTables, QuestWordingNamesItsGoalAndTarget) {
  struct Wording {
    const char* type;
    const char* korean;
    const char* english;  // "{}s" takes the plural after any count but 1
  } wordings[] = {{"enemy", "적 {}마리 처치", "Defeat {} enemies"},
                  {"build", "건물 레벨 {} 달성", "Build {} building level{}s"},
                  {"pick_wp", "무기 {}회 뽑기", "Draw {} weapons"},
                  {"pick_sh", "방패 {}회 뽑기", "Draw {} shields"},
                  {"stage", "스테이지 {} 도달", "Reach stage {}"},
                  {"attack", "공격력 Lv {} 달성", "Attack Lv {}"},
                  {"criatk", "치명피해 Lv {} 달성", "Critical damage Lv {}"},
                  {"douatk", "더블치명피해 Lv {} 달성", "Double critical damage Lv {}"},
                  {"criper", "치명확률 Lv {} 달성", "Critical chance Lv {}"},
                  {"douper", "더블치명확률 Lv {} 달성", "Double critical chance Lv {}"}};
  pf::headless::World w;
  const CSVReader::Table t = CSVReader::ReadTable("DataTable/QuestTableLoad");
  ASSERT_FALSE(t.rows.empty());
  for (const CSVRow& row : t.rows) {
    // Targets are typed as numbers, so CellText turns them back into the text the wording must
    // contain.
    const std::string type = CellText(row.at("타입")), target = CellText(row.at("최대"));
    const Wording* wording = nullptr;
    // Keeps the matching entry, or stays null for a type without a wording, which the next line
    // reports.
    for (const Wording& x : wordings) wording = type == x.type ? &x : wording;
    ASSERT_TRUE(wording) << type;
    std::string english = wording->english;
    // Only the first "{}" takes the target; the "{}s" in the building wording is left for the
    // plural step.
    english.replace(english.find("{}"), 2, target);
    // With a target of 1 the marker vanishes, "Build 1 building level"; with 5 it becomes "s",
    // "Build 5 building levels". The other wordings have no marker left and stay as they are.
    if (size_t plural = english.find("{}s"); plural != std::string::npos)
      english.replace(plural, 3, target == "1" ? "" : "s");
    std::string korean = wording->korean;
    korean.replace(korean.find("{}"), 2, target);
    EXPECT_EQ(CellText(row.at("영문")), english);
    EXPECT_EQ(CellText(row.at("한글")), korean);
  }
}

}  // namespace
}  // namespace clockout
