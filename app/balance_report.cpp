/*
 * Turns the log of a simulated run into a folder of CSV files, a text summary and a PNG of charts,
 * and combines the folders of several seeds into one sweep report. WriteBalanceReport formats a
 * BalanceLog through the CSV and summary builders and draws it with cairo. ReadSeedOutcome later
 * parses the waits.csv and timeline.csv written that way, and WriteSweepReport condenses the
 * outcomes into medians and percentile bands. The headers, column order and window names are
 * therefore a format shared by writer and reader, and must change together.
 */
#include "app/balance_report.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <sstream>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "gear/gear_types.h"

namespace clockout {

// Walks the moments in ascending order, which the caller must ensure, and keeps the widest step.
// With moments 10, 40 and 100, a window of 60 and a run of 90 s, the end is 60: the steps are 10,
// 30 and a closing 20, so the result is 30 s from 10 to 40 with 2 events.
PacingGap LongestGap(const std::vector<double>& moments, double window, double runEnd) {
  PacingGap g;
  const double end = std::min(window, runEnd);
  double prev = 0;
  auto take = [&](double t) {
    // The whole struct is replaced, so the running event count is passed through. The strict
    // comparison keeps the earliest of equal gaps.
    if (t - prev > g.seconds) g = {t - prev, prev, t, g.events};
    prev = t;
  };
  for (double t : moments) {
    if (t > end) break;
    ++g.events;
    take(t);
  }
  // The stretch after the last event counts as a wait too; with no events at all the gap is the
  // full window.
  take(end);
  return g;
}

// Like LongestGap but measured from a later start. With from at 86400, an end of 100000 and
// moments 80000 and 90000, the first is skipped, the steps are 3600 and 10000, and the result is
// 10000 s with one event.
PacingGap LongestGapBetween(const std::vector<double>& moments, double from, double to, double runEnd) {
  PacingGap g;
  const double end = std::min(to, runEnd);
  // The wait is counted from the window's start, not from the last event before it.
  double prev = from;
  auto take = [&](double t) {
    if (t - prev > g.seconds) g = {t - prev, prev, t, g.events};
    prev = t;
  };
  for (double t : moments) {
    if (t < from) continue;
    if (t > end) break;
    ++g.events;
    take(t);
  }
  take(end);
  return g;
}

namespace {

struct Window {
  const char* name;
  double seconds;
};
// Keep these in ascending order, as WaitsCsv stops at the first window the run did not cover. The
// names are written to waits.csv and compared again in SweepSummary.
constexpr Window kWindows[] = {{"first 30 minutes", 1800}, {"first day", 86400}, {"first week", 604800}};
constexpr const char* kAfterFirstDay = "after the first day";

// 119 gives "119 s", 120 gives "2.0 min" and 7200 gives "2.0 h"; the higher limits keep a decimal
// of the larger unit meaningful.
std::string Duration(double s) {
  if (s < 120) return fmt::format("{:.0f} s", s);
  if (s < 7200) return fmt::format("{:.1f} min", s / 60);
  return fmt::format("{:.1f} h", s / 3600);
}

std::vector<double> AllGoals(const BalanceLog& log) {
  std::vector<double> all;
  for (const auto& m : log.moments) all.insert(all.end(), m.begin(), m.end());
  // The lists are joined kind by kind, so they must be sorted before LongestGap can walk them.
  std::sort(all.begin(), all.end());
  return all;
}

// Gold earned a minute, as log10, at a few moments of the run (the median of the hour before).
std::string GoldPerMinute(const BalanceLog& log) {
  std::string out = "\nGold earned a minute (log10, median of the hour before):";
  bool any = false;
  std::vector<double> moments;
  for (double at : {600.0, 1800.0, 3600.0, 6 * 3600.0, 86400.0, 3 * 86400.0, 7 * 86400.0})
    if (at < log.endSeconds - 1) moments.push_back(at);
  // The run's end is added as the last moment. Fixed moments within a second of it were left out
  // above, so a run of exactly one hour shows "1.0 h" style figures once: 10 min, 30 min, then the
  // end.
  moments.push_back(log.endSeconds);
  for (double at : moments) {
    std::vector<double> v;
    // Takes the rows of the hour up to this moment, with a second of slack for a row logged
    // slightly late. The row at time 0 is left out, having no minute behind it.
    for (const BalanceRow& r : log.rows)
      if (r.seconds > at - 3600 && r.seconds <= at + 1 && r.seconds > 0) v.push_back(r.goldEarnedMinuteLog10);
    if (v.empty()) continue;
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: of 60 rows, the 31st.
    out += fmt::format("  at {}: {:.1f}", Duration(at), v[v.size() / 2]);
    any = true;
  }
  return any ? out + "\n" : "";
}

std::string GemsAndAds(const BalanceLog& log) {
  // Indexed by position in log.gems, so the names must keep that order and cover its whole length.
  static const char* const kSources[] = {"quests", "level-ups", "level pass", "roulette", "dice board", "other"};
  std::string out = "\nGems earned by source:";
  long all = 0;
  for (size_t g = 0; g < log.gems.size(); ++g) {
    out += fmt::format(" {} {}{}", kSources[g], log.gems[g], g + 1 < log.gems.size() ? "," : "");
    all += log.gems[g];
  }
  out += fmt::format(" ({} in all)\nAds watched per day:", all);
  int before = 0;
  // A started day counts: a run of 1.5 days prints two. The second of slack stops a run of exactly
  // 86400 s from printing an empty day 2.
  for (int day = 1; (day - 1) * 86400.0 < log.endSeconds - 1; ++day) {
    int at = before;
    for (const BalanceRow& r : log.rows)
      if (r.seconds <= day * 86400.0 + 1) at = r.adsWatched;
    out += fmt::format(" day {}: {}", day, at - before);
    before = at;
  }
  out += "\n";
  if (!log.returns.empty()) {
    out += fmt::format("\nReturns after an absence ({}), the earnings taken and what the timers refilled:\n",
                       log.returns.size());
    for (const ReturnRecord& r : log.returns)
      out += fmt::format("  at {:>8}, away {:>8}: {} gold{}{}\n", Duration(r.at), Duration(r.away), r.gold,
                         r.multiplied ? " (doubled by an ad)" : "", r.refilled.empty() ? "" : "; " + r.refilled);
  }
  return out;
}

std::string StageTable(const BalanceLog& log) {
  if (log.stages.empty()) return "";
  std::string out =
      "\nStages (boss HP and the warrior's expected damage in one boss fight at the last attempt, as log10):\n"
      "  stage  boss HP  damage/fight  attempts  lost  best lost fight  reached   time to clear\n";
  // A negative clearedAt marks a stage not yet cleared and prints as "-". The last column is the
  // time spent since reaching the stage, not a moment of the run.
  for (const StageRecord& s : log.stages)
    out += fmt::format("  {:>5}  {:>7.2f}  {:>12.2f}  {:>8}  {:>4}  {:>14.0f}%  {:>8}  {:>13}\n", s.stage, s.bossHpLog10,
                       s.damagePerFightLog10, s.attempts, s.losses, s.bestLostShare * 100, Duration(s.reachedAt),
                       s.clearedAt >= 0 ? Duration(s.clearedAt - s.reachedAt) : "-");
  return out;
}

std::string StagesCsv(const BalanceLog& log) {
  std::string out = "stage,boss_hp,boss_hp_log10,damage_per_fight_log10,attempts,lost,best_lost_share,reached_s,cleared_s\n";
  // Unlike the table, cleared_s is the absolute second of the run, left empty for an uncleared
  // stage, and the best lost share stays a fraction.
  for (const StageRecord& s : log.stages)
    out += fmt::format("{},{},{:.3f},{:.3f},{},{},{:.3f},{:.0f},{}\n", s.stage, s.bossHp, s.bossHpLog10,
                       s.damagePerFightLog10, s.attempts, s.losses, s.bestLostShare, s.reachedAt,
                       s.clearedAt >= 0 ? fmt::format("{:.0f}", s.clearedAt) : "");
  return out;
}

}  // namespace

std::string PacingSummary(const BalanceLog& log) {
  const auto& windows = kWindows;
  const std::vector<double> all = AllGoals(log);
  std::string out = fmt::format("ClockOut balance report: {} of play, one row a minute in timeline.csv\n",
                                Duration(log.endSeconds));
  for (const std::string& line : log.header) out += line + "\n";
  out += "\n";
  out += "Longest waits (from the start or the last event to the next, and to the end of the window):\n";
  // A window longer than the run is still printed, with a note, and its waits are measured to the
  // end of the run.
  for (const Window& w : windows) {
    const std::string note =
        log.endSeconds + 1 < w.seconds ? fmt::format(" (the run covered only {})", Duration(log.endSeconds)) : "";
    out += fmt::format("{}{}:\n", w.name, note);
    auto line = [&](const char* what, const std::vector<double>& m) {
      const PacingGap g = LongestGap(m, w.seconds, log.endSeconds);
      out += fmt::format("  {:<14} {:>10}  (from {} to {}; {} in the window)\n", what, Duration(g.seconds),
                         Duration(g.from), Duration(g.to), g.events);
    };
    line("purchase", log.moments[static_cast<int>(GoalKind::Purchase)]);
    line("boss clear", log.moments[static_cast<int>(GoalKind::Clear)]);
    line("any new goal", all);
  }
  // Asks for more than a minute past the first day, so that a run of about one day gets no section
  // for a sliver of time.
  if (log.endSeconds > 86400 + 60) {
    const PacingGap g =
        LongestGapBetween(log.moments[static_cast<int>(GoalKind::Purchase)], 86400, log.endSeconds, log.endSeconds);
    out += fmt::format("{}:\n  {:<14} {:>10}  (from {} to {}; {} in the window)\n", kAfterFirstDay, "purchase",
                       Duration(g.seconds), Duration(g.from), Duration(g.to), g.events);
  }
  out += "\nGoals: something new at least every 20 s and a boss cleared at least every 4 min in the first\n"
         "30 minutes; nothing stalls for more than an hour in the first week.\n";
  // The rows hold running totals, so the last one describes the whole run.
  if (!log.rows.empty()) {
    const BalanceRow& r = log.rows.back();
    out += fmt::format(
        "\nAt the end: stage {}, bosses {} won and {} lost, gold {} digits, {} gems, level {}, upgrades {} / {} / "
        "{} / {} / {}, {} purchases, {} draws, gacha levels {} / {}, best grade {}, {} building levels, {} dice "
        "laps, {} quests, {} roulette spins\n",
        r.stage, r.bossesWon, r.bossesLost, r.goldDigits, r.gems, r.level, r.upgrades[0], r.upgrades[1],
        r.upgrades[2], r.upgrades[3], r.upgrades[4], r.purchases, r.draws, r.gachaWP, r.gachaSH,
        GradeName(r.bestGrade), r.buildingLevels, r.diceLaps, r.quests, r.rouletteSpins);
    out += fmt::format("Gold earned in all: {} ({} digits)\n", r.goldEarned, r.goldEarned.size());
  }
  out += GoldPerMinute(log) + GemsAndAds(log) + StageTable(log);
  return out;
}

std::string WaitsCsv(const BalanceLog& log) {
  // ReadSeedOutcome compares this header literally.
  std::string out = "window,goal,seconds\n";
  const std::vector<double> all = AllGoals(log);
  for (const Window& w : kWindows) {
    // The first window is written however short the run, so the file has its three rows at least.
    // A two-hour run stops at "first day", leaving the sweep with no figure for it instead of a
    // misleading one.
    if (log.endSeconds + 1 < w.seconds && &w != &kWindows[0]) break;  // a window the run did not cover
    out += fmt::format("{},purchase,{:.0f}\n", w.name,
                       LongestGap(log.moments[static_cast<int>(GoalKind::Purchase)], w.seconds, log.endSeconds).seconds);
    out += fmt::format("{},boss clear,{:.0f}\n", w.name,
                       LongestGap(log.moments[static_cast<int>(GoalKind::Clear)], w.seconds, log.endSeconds).seconds);
    out += fmt::format("{},any new goal,{:.0f}\n", w.name, LongestGap(all, w.seconds, log.endSeconds).seconds);
  }
  if (log.endSeconds > 86400 + 60)
    out += fmt::format("{},purchase,{:.0f}\n", kAfterFirstDay,
                       LongestGapBetween(log.moments[static_cast<int>(GoalKind::Purchase)], 86400, log.endSeconds,
                                         log.endSeconds)
                           .seconds);
  return out;
}

std::string TimelineCsv(const BalanceLog& log) {
  // The names must stay in step with the values below. ReadSeedOutcome also relies on minute and
  // stage being the first two columns.
  std::string out =
      "minute,stage,bosses_won,bosses_lost,gold,gold_digits,gems,gem_digits,level,attack_lv,critical_damage_lv,"
      "double_critical_damage_lv,critical_chance_lv,double_critical_chance_lv,purchases,draws,gacha_wp,gacha_sh,"
      "best_grade,building_levels,dice_laps,quests,roulette_spins,gold_earned,gold_earned_minute_log10,ads_watched\n";
  for (const BalanceRow& r : log.rows)
    out += fmt::format("{:.0f},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{:.3f},{}\n", r.seconds / 60,
                       r.stage, r.bossesWon, r.bossesLost, r.gold, r.goldDigits, r.gems, r.gemDigits, r.level,
                       r.upgrades[0], r.upgrades[1], r.upgrades[2], r.upgrades[3], r.upgrades[4], r.purchases,
                       r.draws, r.gachaWP, r.gachaSH, r.bestGrade >= 0 ? GradeName(r.bestGrade) : "-",
                       r.buildingLevels, r.diceLaps, r.quests, r.rouletteSpins, r.goldEarned, r.goldEarnedMinuteLog10,
                       r.adsWatched);
  return out;
}

namespace {

// Both tables below fill this by position, so a new field needs its text at the same place in
// each.
struct Texts {
  const char *title, *stage, *gold, *earned, *level, *purchases, *time, *minutes, *hours, *days;
};
constexpr Texts kEn{"ClockOut balance report: {} of bot play", "Stage", "Gold (log10)", "Gold earned per minute (log10)",
                    "Player level", "Purchases per minute", "game time", "min", "h", "d"};
constexpr Texts kKo{"ClockOut 밸런스 보고서: 봇 플레이 {}", "스테이지", "골드 (log10)", "분당 얻은 골드 (log10)",
                    "플레이어 레벨", "분당 구매 수", "게임 시간", "분", "시간", "일"};

// The time axis: logarithmic for long runs, so the first half hour stays readable beside a week.
struct TimeAxis {
  double end = 1;
  bool log = false;
  // Maps a second of the run to an x coordinate. On the log axis the first minute collapses onto
  // the left edge; for a run of a week, 6000 s lands about halfway, since log10 runs from 1.78 to
  // 5.78 and 6000 gives 3.78. The end must exceed 60 there, or the divisor is zero; the callers
  // turn log on above three hours.
  double At(double s, double x0, double w) const {
    if (!log) return x0 + w * s / end;
    const double lo = std::log10(60.0);
    return x0 + w * (std::log10(std::max(s, 60.0)) - lo) / (std::log10(end) - lo);
  }
};

// Draws one chart with its frame, title, grid and series. x0, y0, w and h describe the plot area
// alone: the title goes above it, the value labels to its left and the time labels below, so the
// caller must leave room. With steps set, a value is held until the next point instead of being
// joined by a slope.
void Panel(cairo_t* cr, double x0, double y0, double w, double h, const char* title, const TimeAxis& ax,
           const std::vector<std::pair<double, double>>& pts, bool steps, double r, double g, double b,
           const Texts& tx, const std::vector<std::array<double, 3>>* band = nullptr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
  cairo_set_line_width(cr, 1);
  // The half-pixel shift puts the one-pixel line on pixel centres, so it is not smeared over two
  // rows.
  cairo_rectangle(cr, x0 + 0.5, y0 + 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  // Starting hi at 1 gives an empty or all-zero series a usable scale. The 5 % added below keeps
  // the peak off the frame.
  double lo = 0, hi = 1;
  for (const auto& p : pts) hi = std::max(hi, p.second);
  if (band)
    for (const auto& p : *band) hi = std::max(hi, p[2]);
  hi *= 1.05;
  cairo_set_font_size(cr, 15);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.16);
  cairo_move_to(cr, x0 + 8, y0 - 8);
  cairo_show_text(cr, title);
  // Value ticks.
  cairo_set_font_size(cr, 11);
  // The step is a power of ten that fits hi between 2 and 20 times, and it is doubled above 10.
  // For a peak of 100, hi is 105, the step 10 and the ratio 10.5, so the ticks go by 20; for hi of
  // 42 they go by 10.
  const double step = std::pow(10, std::floor(std::log10(hi / 2)));
  const double tick = hi / step > 10 ? step * 2 : step;
  for (double v = lo; v <= hi; v += tick) {
    // Cairo's y grows downwards, hence the subtraction from the bottom edge.
    const double y = y0 + h - h * (v - lo) / (hi - lo);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.92);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x0 + w, y);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
    const std::string t = fmt::format("{:g}", v);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.c_str(), &e);
    // Right-aligns the label by its measured width, ending 6 units left of the plot.
    cairo_move_to(cr, x0 - 6 - e.x_advance, y + 4);
    cairo_show_text(cr, t.c_str());
  }
  // Time ticks.
  std::vector<std::pair<double, std::string>> ticks;
  if (ax.log) {
    // Hand-picked times, as even spacing would crowd the right end of a log axis. The small factor
    // on the end keeps a tick that falls on the edge despite rounding.
    for (double s : {60.0, 600.0, 1800.0, 3600.0, 6 * 3600.0, 86400.0, 2 * 86400.0, 4 * 86400.0, 7 * 86400.0})
      if (s <= ax.end * 1.001)
        ticks.push_back({s, s < 3600 ? fmt::format("{:.0f}{}", s / 60, tx.minutes)
                            : s < 86400 ? fmt::format("{:.0f}{}", s / 3600, tx.hours)
                                        : fmt::format("{:.0f}{}", s / 86400, tx.days)});
  } else {
    const double unit = ax.end > 4 * 3600 ? 3600 : 60;
    const double n = ax.end / unit;
    // Thins the ticks as the run grows: 45 minutes are marked every 5, 180 minutes every 10.
    const double every = n > 60 ? 10 : n > 20 ? 5 : n > 8 ? 2 : 1;
    for (double k = 0; k * unit <= ax.end * 1.001; k += every)
      ticks.push_back({k * unit, fmt::format("{:g}{}", k, unit == 60 ? tx.minutes : tx.hours)});
  }
  for (const auto& [s, label] : ticks) {
    const double x = ax.At(s, x0, w);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.92);
    cairo_move_to(cr, x, y0);
    cairo_line_to(cr, x, y0 + h);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label.c_str(), &e);
    cairo_move_to(cr, x - e.x_advance / 2, y0 + h + 14);
    cairo_show_text(cr, label.c_str());
  }
  // The series, over its band (time, low, high) where there is one.
  cairo_save(cr);
  // Confines the band and line to the plot area; the restore at the end lifts the clip for
  // whatever is drawn next.
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_clip(cr);
  if (band && !band->empty()) {
    auto Y = [&](double v) { return y0 + h - h * (v - lo) / (hi - lo); };
    // Traces the upper edge from left to right and the lower edge back, so the closed path
    // encloses the area between them.
    cairo_move_to(cr, ax.At((*band)[0][0], x0, w), Y((*band)[0][2]));
    for (const auto& p : *band) cairo_line_to(cr, ax.At(p[0], x0, w), Y(p[2]));
    for (auto it = band->rbegin(); it != band->rend(); ++it) cairo_line_to(cr, ax.At((*it)[0], x0, w), Y((*it)[1]));
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, r, g, b, 0.22);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, r, g, b);
  cairo_set_line_width(cr, 2);
  bool first = true;
  double lastY = 0;
  for (const auto& [s, v] : pts) {
    const double x = ax.At(s, x0, w), y = y0 + h - h * (v - lo) / (hi - lo);
    if (first) cairo_move_to(cr, x, y);
    else {
      // Goes level to the new time at the old height first; the next line then makes the vertical
      // jump.
      if (steps) cairo_line_to(cr, x, lastY);
      cairo_line_to(cr, x, y);
    }
    first = false;
    lastY = y;
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A blank page of the report: its paper colour, its font.
cairo_t* NewPage(cairo_surface_t* surface) {
  // The caller owns the returned context and must destroy it; the surface is released separately.
  cairo_t* cr = cairo_create(surface);
  // The font has to cover Hangul as well as Latin for the Korean labels.
  cairo_select_font_face(cr, "NanumGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_source_rgb(cr, 0.96, 0.96, 0.97);
  cairo_paint(cr);
  return cr;
}

bool WritePng(const std::string& path, const BalanceLog& log, bool korean, std::string* error) {
  const Texts& tx = korean ? kKo : kEn;
  const int W = 760, H = 1260;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = NewPage(surface);

  TimeAxis ax;
  // An empty or very short run still gets a minute of axis, so At does not divide by zero.
  ax.end = std::max(log.endSeconds, 60.0);
  ax.log = ax.end > 3 * 3600;
  std::string span;
  // Rounds to a tenth of a day, 8640 s being that tenth: 100000 s gives 11.57, rounded to 12,
  // shown as 1.2. The hour branch does the same with 360 s.
  if (log.endSeconds >= 86400) span = fmt::format("{:g}{}", std::round(log.endSeconds / 8640) / 10, tx.days);
  else if (log.endSeconds >= 3600) span = fmt::format("{:g}{}", std::round(log.endSeconds / 360) / 10, tx.hours);
  else span = fmt::format("{:.0f}{}", log.endSeconds / 60, tx.minutes);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.14);
  cairo_set_font_size(cr, 20);
  cairo_move_to(cr, 20, 34);
  // The title is picked by language at run time, so fmt cannot check it while compiling. Both
  // versions need exactly one placeholder.
  cairo_show_text(cr, fmt::format(fmt::runtime(tx.title), span).c_str());
  cairo_set_font_size(cr, 12);
  cairo_move_to(cr, 20, 54);
  cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
  cairo_show_text(cr, fmt::format("{}{}", tx.time, ax.log ? " (log)" : "").c_str());
  // Seed, version and settings, so that a picture says which run it shows.
  double headerY = 54;
  for (const std::string& line : log.header) {
    headerY += 15;
    cairo_move_to(cr, 20, headerY);
    cairo_show_text(cr, line.c_str());
  }

  std::vector<std::pair<double, double>> stage, gold, earned, level, buys;
  int lastPurchases = 0;
  for (const BalanceRow& r : log.rows) {
    stage.push_back({r.seconds, r.stage});
    gold.push_back({r.seconds, r.goldLog10});
    earned.push_back({r.seconds, r.goldEarnedMinuteLog10});
    level.push_back({r.seconds, r.level});
    // purchases is a running total, so the difference from the previous row is what was bought in
    // that row's minute.
    buys.push_back({r.seconds, r.purchases - lastPurchases});
    lastPurchases = r.purchases;
  }
  const double x0 = 70, w = W - 100, h = 170, gap = 60;
  // Long runs: gold and purchases averaged over a few pixels of the time axis each (a minute is
  // a hair's width there, and the raw lines would be solid blocks).
  auto binned = [&](const std::vector<std::pair<double, double>>& pts) {
    // With a plot 660 wide, up to 330 points are drawn as they are.
    if (pts.size() <= static_cast<size_t>(w / 2)) return pts;
    std::vector<std::pair<double, double>> out;
    double sum = 0, first = 0;
    int n = 0, bin = -1;
    for (const auto& [t, v] : pts) {
      // Bins are 3 units wide on the page rather than equal in time, so on a log axis the late
      // ones average many more rows than the early ones.
      const int b = static_cast<int>((ax.At(t, 0, w)) / 3);
      if (b != bin && n > 0) {
        out.push_back({first, sum / n});
        sum = 0;
        n = 0;
      }
      // The average is placed at the time of its bin's first point.
      if (n == 0) first = t;
      bin = b;
      sum += v;
      ++n;
    }
    // The last bin has no successor to flush it.
    if (n > 0) out.push_back({first, sum / n});
    return out;
  };
  // Stage and level are left unaveraged because they are drawn as steps, and a mean would invent
  // values between two levels.
  gold = binned(gold);
  earned = binned(earned);
  buys = binned(buys);
  // The panels start below the header but not above 100. Five of 170 with four gaps of 60 take
  // 1090, ending at 1190 on a page 1260 high, so more panels or many header lines call for a
  // larger H.
  double y = std::max(100.0, headerY + 40);
  Panel(cr, x0, y, w, h, tx.stage, ax, stage, true, 0.85, 0.33, 0.2, tx);
  y += h + gap;
  Panel(cr, x0, y, w, h, tx.gold, ax, gold, false, 0.85, 0.65, 0.1, tx);
  y += h + gap;
  Panel(cr, x0, y, w, h, tx.earned, ax, earned, false, 0.75, 0.5, 0.05, tx);
  y += h + gap;
  Panel(cr, x0, y, w, h, tx.level, ax, level, true, 0.2, 0.5, 0.85, tx);
  y += h + gap;
  Panel(cr, x0, y, w, h, tx.purchases, ax, buys, false, 0.3, 0.65, 0.35, tx);

  cairo_destroy(cr);
  // The status is kept by value, so the surface can be released before the result is examined, on
  // success and failure alike.
  const cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    *error = fmt::format("cannot write {}: {}", path, cairo_status_to_string(st));
    return false;
  }
  return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  // The flush is part of the check because a full disk may show up only when the buffer is written
  // out. Binary mode keeps the line ends the same on each platform.
  if (!out || !(out << text) || !out.flush()) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

// Creates the folder if needed and writes the files one after another. The first failure ends the
// chain and leaves the files already written in place. error must point to a string, as it is
// filled without a null check.
bool WriteBalanceReport(const std::string& dir, const BalanceLog& log, bool korean, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    *error = fmt::format("cannot make the folder {}: {}", dir, ec.message());
    return false;
  }
  const std::filesystem::path d(dir);
  // The tuple order is the sort order: time first, then kind, then detail, so events of the same
  // second come out in a fixed order.
  std::vector<std::tuple<double, int, std::string>> events;
  for (int k = 0; k < kGoalKinds; ++k)
    for (size_t i = 0; i < log.moments[k].size(); ++i)
      events.push_back({log.moments[k][i], k, i < log.details[k].size() ? log.details[k][i] : ""});
  std::sort(events.begin(), events.end());
  // Indexed by goal kind, so the order must match the positions in log.moments.
  static const char* kKinds[kGoalKinds] = {"purchase", "clear", "level", "draw", "building", "quest"};
  std::string ev = "second,goal,detail\n";
  // The quotes keep a comma within the detail from starting a new column.
  for (const auto& [t, k, detail] : events) ev += fmt::format("{:.0f},{},\"{}\"\n", t, kKinds[k], detail);
  return WriteText(d / "timeline.csv", TimelineCsv(log), error) && WriteText(d / "events.csv", ev, error) &&
         WriteText(d / "stages.csv", StagesCsv(log), error) && WriteText(d / "waits.csv", WaitsCsv(log), error) &&
         WriteText(d / "summary.txt", PacingSummary(log), error) &&
         WritePng((d / "report.png").string(), log, korean, error);
}

namespace {

// A file that cannot be opened clears ok. An empty one passes here and is refused by the caller
// when no header line is found.
std::string ReadAll(const std::filesystem::path& p, bool* ok) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  *ok = static_cast<bool>(in) || in.eof();
  return ss.str();
}

// Splits at each comma and knows nothing of quotes, which suits waits.csv and timeline.csv but not
// the quoted details in events.csv. "a,,b" gives three fields with an empty middle, and an empty
// line gives one empty field.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',') out.emplace_back();
    else if (c != '\r') out.back() += c;
  }
  return out;
}

// Interpolates between the neighbours of the wanted rank and sorts its own copy. For 10, 20, 40
// and 80 with q at 0.5, the rank is 1.5 and the result 30. At q of 1 there is no right neighbour,
// so the last value is returned as it is.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const size_t i = static_cast<size_t>(at);
  const double f = at - static_cast<double>(i);
  return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

// Holds the last stage recorded at or before t, relying on rows in time order. Before the first
// row it gives that row's stage; after the last, the final stage, so a seed whose run was shorter
// still counts in the sweep's band.
int StageAt(const SeedOutcome& s, double t) {
  int stage = s.stage.empty() ? 0 : s.stage.front().second;
  for (const auto& [at, st] : s.stage) {
    if (at > t) break;
    stage = st;
  }
  return stage;
}

}  // namespace

// Appends to the lists in out and only ever raises its end, so pass a fresh SeedOutcome for each
// folder. On failure it may be partly filled.
bool ReadSeedOutcome(const std::string& dir, uint64_t seed, SeedOutcome* out, std::string* error) {
  const std::filesystem::path d(dir);
  out->seed = seed;
  bool ok = false;
  std::istringstream waits(ReadAll(d / "waits.csv", &ok));
  std::string line;
  if (!ok || !std::getline(waits, line) || line != "window,goal,seconds") {
    *error = fmt::format("{}: no waits.csv of a finished report", dir);
    return false;
  }
  while (std::getline(waits, line)) {
    const auto f = SplitCsv(line);
    // Blank or cut-off lines are skipped, not treated as an error.
    if (f.size() != 3) continue;
    out->waits.emplace_back(f[0], f[1], std::atof(f[2].c_str()));
  }
  std::istringstream timeline(ReadAll(d / "timeline.csv", &ok));
  if (!ok || !std::getline(timeline, line) || line.rfind("minute,stage,", 0) != 0) {
    *error = fmt::format("{}: no timeline.csv of a finished report", dir);
    return false;
  }
  while (std::getline(timeline, line)) {
    const auto f = SplitCsv(line);
    if (f.size() < 2) continue;
    // The column holds whole minutes, so times come back rounded to the minute.
    const double t = std::atof(f[0].c_str()) * 60;
    out->stage.emplace_back(t, std::atoi(f[1].c_str()));
    out->end = std::max(out->end, t);
  }
  return true;
}

std::string SweepSummary(const std::vector<SeedOutcome>& seeds, const std::vector<std::string>& header) {
  std::string out = fmt::format("ClockOut balance sweep: {} seeds, each its own report in seed-N/\n", seeds.size());
  for (const std::string& h : header) out += h + "\n";
  out += "\nLongest waits over the seeds (median, 10-90 % of the seeds, worst and its seed):\n";
  // In the order the reports give them.
  std::vector<std::pair<std::string, std::string>> keys;
  // The map sorts by name, which would lose the order of the reports, so keys remembers each pair
  // when it first appears.
  std::map<std::pair<std::string, std::string>, std::vector<std::pair<double, uint64_t>>> all;
  for (const SeedOutcome& s : seeds)
    for (const auto& [window, goal, secs] : s.waits) {
      auto k = std::make_pair(window, goal);
      // Must be tested before the next line, where indexing the map creates the entry.
      if (!all.count(k)) keys.push_back(k);
      all[k].push_back({secs, s.seed});
    }
  std::string lastWindow;
  for (const auto& k : keys) {
    const auto& v = all[k];
    std::vector<double> secs;
    for (const auto& [x, seed] : v) secs.push_back(x);
    // Pairs compare by seconds and then by seed, so of two seeds with the same worst wait the
    // higher number is named.
    const auto worst = *std::max_element(v.begin(), v.end());
    // The heading appears when the window changes, which works because a report lists the goals of
    // one window together.
    if (k.first != lastWindow) out += fmt::format("{}:\n", k.first);
    lastWindow = k.first;
    // The count is per line: seeds with shorter runs have no entry for the longer windows, so it
    // can be below the number of seeds in the title.
    out += fmt::format("  {:<14} median {:>10}, 10-90 % {} to {}, worst {} (seed {}); {} seeds\n", k.second,
                       Duration(Percentile(secs, 0.5)), Duration(Percentile(secs, 0.1)), Duration(Percentile(secs, 0.9)),
                       Duration(worst.first), worst.second, v.size());
  }
  out += "\nPer seed, the longest wait for a boss clear:\n  seed";
  for (const Window& w : kWindows) out += fmt::format("  {:>16}", w.name);
  out += "\n";
  for (const SeedOutcome& s : seeds) {
    out += fmt::format("  {:>4}", s.seed);
    for (const Window& w : kWindows) {
      // Stays "-" where the seed's waits.csv has no row for that window.
      std::string cell = "-";
      for (const auto& [window, goal, secs] : s.waits)
        if (window == w.name && goal == "boss clear") cell = Duration(secs);
      out += fmt::format("  {:>16}", cell);
    }
    out += fmt::format("  (stage {} at the end)\n", s.stage.empty() ? 0 : s.stage.back().second);
  }
  return out;
}

// Writes the summary first and draws the chart only if that worked. The folder is not created
// here, so it must exist already.
bool WriteSweepReport(const std::string& dir, const std::vector<SeedOutcome>& seeds,
                      const std::vector<std::string>& header, bool korean, std::string* error) {
  const std::filesystem::path d(dir);
  if (!WriteText(d / "summary.txt", SweepSummary(seeds, header), error)) return false;
  double end = 60;
  for (const SeedOutcome& s : seeds) end = std::max(end, s.end);
  // The median stage and the band of the middle 80 % of the seeds, on at most ~1500 moments.
  const double step = std::max(60.0, std::ceil(end / 1500 / 60) * 60);
  std::vector<std::pair<double, double>> median;
  std::vector<std::array<double, 3>> band;
  for (double t = 0; t <= end + 1e-6; t += step) {
    std::vector<double> at;
    for (const SeedOutcome& s : seeds) at.push_back(StageAt(s, t));
    median.push_back({t, Percentile(at, 0.5)});
    // Time, low, high: the order in which Panel reads the band.
    band.push_back({t, Percentile(at, 0.1), Percentile(at, 0.9)});
  }
  const Texts& tx = korean ? kKo : kEn;
  const int W = 760, H = 420;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = NewPage(surface);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.14);
  cairo_set_font_size(cr, 20);
  cairo_move_to(cr, 20, 34);
  cairo_show_text(cr, fmt::format(fmt::runtime(korean ? "ClockOut 밸런스: 시드 {}개" : "ClockOut balance sweep: {} seeds"), seeds.size()).c_str());
  cairo_set_font_size(cr, 12);
  cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
  double y = 40;
  for (const std::string& h : header) {
    y += 15;
    cairo_move_to(cr, 20, y);
    cairo_show_text(cr, h.c_str());
  }
  TimeAxis ax;
  ax.end = end;
  ax.log = end > 3 * 3600;
  const std::string title = fmt::format(fmt::runtime(korean ? "{} (중앙값, 시드 10-90 % 구간)" : "{} (median, 10-90 % of the seeds)"), tx.stage);
  // The height makes up for the header's, so the plot ends 40 above the page's bottom, where its
  // time labels go. One header line puts the top at 95 and leaves a height of 285.
  Panel(cr, 70, y + 40, W - 100, H - y - 80, title.c_str(), ax, median, false, 0.85, 0.33, 0.2, tx, &band);
  cairo_destroy(cr);
  const std::string png = (d / "report.png").string();
  const cairo_status_t st = cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    *error = fmt::format("cannot write {}: {}", png, cairo_status_to_string(st));
    return false;
  }
  return true;
}

}  // namespace clockout
