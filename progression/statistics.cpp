/*
 * Loads the player's lifetime figures from the store and writes them back as they change. Awake
 * registers the instance and reads the stored values, then NoteAbsence measures the time since the
 * last stored moment. The static calls reach the figures through that instance and do nothing
 * without one. Play time gathers in memory and reaches the store through SavePlayed, from Update
 * or on a pause.
 */
#include "progression/statistics.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/time.h"

namespace clockout {

// The constructor builds store keys from these names, so renaming one orphans the figure saved
// under it; the order must follow the enum.
const char* Statistics::Name(Stat s) {
  static const char* const kNames[kStatCount] = {"Kills", "BossesWon", "BossesLost", "DiceLaps", "RouletteSpins",
                                                 "AdsWatched"};
  return kNames[static_cast<size_t>(s)];
}

const char* Statistics::Name(GemSource g) {
  static const char* const kNames[kGemSources] = {"Quests", "LevelUps", "LevelPass", "Roulette", "DiceBoard", "Other"};
  return kNames[static_cast<size_t>(g)];
}

namespace {
pf::SaveStore& Store() { return pf::Engine::Get().store(); }

// A stored count: absent or negative (edited by hand) reads 0.
long ReadCount(std::string_view key) {
  const int v = Store().GetInt(key, 0);
  if (v < 0) {
    pf::log::Warn("statistics: {:?} holds {}; read as 0", key, v);
    return 0;
  }
  return v;
}

// The store takes an int while the figure is a long: past INT32_MAX the stored value stays at that
// limit.
int Clamped(long v) { return static_cast<int>(std::min<long>(v, INT32_MAX)); }

// A counted figure grows by n, stored in the group of the event that moved it.
void Add(long& figure, long n, const pf::StoreKey& key) {
  figure += n;
  Store().SetInt(key, Clamped(figure));
}
}  // namespace

Statistics::Statistics() {
  for (int i = 0; i < kStatCount; ++i)
    countKeys_[static_cast<size_t>(i)] = SaveKey(std::string("Stats") + Name(static_cast<Stat>(i)));
  for (int i = 0; i < kGemSources; ++i)
    gemKeys_[static_cast<size_t>(i)] = SaveKey(std::string("StatsGems") + Name(static_cast<GemSource>(i)));
}

void Statistics::Awake() {
  instance = this;
  key = pf::Engine::Get().app().productName;
  for (int i = 0; i < kStatCount; ++i) counts_[static_cast<size_t>(i)] = ReadCount(CountKey(static_cast<Stat>(i)));
  for (int i = 0; i < kGemSources; ++i) gems_[static_cast<size_t>(i)] = ReadCount(GemKey(static_cast<GemSource>(i)));
  gold_ = Store().GetBigNumber(GoldKey(), pf::BigNumber(0), pf::BigNumber(0));
  played_ = static_cast<double>(ReadCount(PlayedKey()));
  longestAway_ = static_cast<double>(ReadCount(LongestAwayKey()));
  // Must come last: it compares with longestAway_ and ends in SavePlayed, which would overwrite
  // the stored play time if played_ were not yet loaded.
  NoteAbsence();
}

void Statistics::NoteAbsence() {
  const std::string seen = Store().GetString(LastSeenKey(), "");
  const pf::TimePoint now = pf::Engine::Get().clock().Now();
  if (auto t = pf::ParseDateTime(seen)) {
    const double away = std::chrono::duration<double>(now - *t).count();
    if (away >= 0) {
      lastAway_ = away;
      if (away > longestAway_) {
        longestAway_ = away;
        Store().SetInt(LongestAwayKey(), Clamped(std::lround(away)));
      }
    }
  }
  // Overwrites the last moment seen, so it has to follow the reading above.
  SavePlayed();  // the moment seen starts now
}

void Statistics::Update() {
  unsaved_ += pf::Time::deltaTime;
  if (unsaved_ >= saveEverySeconds) SavePlayed();
}

void Statistics::OnApplicationPause(bool paused) {
  if (paused) SavePlayed();  // the absence counts from here
}

void Statistics::SavePlayed() {
  // Whole seconds are stored; the part of a second stays for the next time.
  const double whole = std::floor(unsaved_);
  // With 10.4 s unsaved, 10 move to played_ and 0.4 stay, so secondsPlayed() gives the same sum
  // before and after.
  played_ += whole;
  unsaved_ -= whole;
  pf::SaveGroup g(Store());
  Store().SetInt(PlayedKey(), Clamped(static_cast<long>(played_)));
  const std::string now = pf::FormatDateTime(pf::Engine::Get().clock().Now());
  if (!now.empty()) Store().SetString(LastSeenKey(), now);
}

void Statistics::OnDestroy() {
  // Another instance may have registered since; its pointer is left alone.
  if (instance == this) instance = nullptr;
}

void Statistics::Count(Stat s, long n) {
  if (Statistics* st = instance; st && n > 0) Add(st->counts_[static_cast<size_t>(s)], n, st->CountKey(s));
}

void Statistics::GoldEarned(const pf::BigNumber& amount) {
  Statistics* st = instance;
  // Zero and negative amounts are ignored, so spending can never lower the lifetime figure.
  if (!st || amount.sign() <= 0) return;
  st->gold_ += amount;
  Store().SetBigNumber(st->GoldKey(), st->gold_);
}

void Statistics::GemsEarned(GemSource source, long n) {
  if (Statistics* st = instance; st && n > 0) Add(st->gems_[static_cast<size_t>(source)], n, st->GemKey(source));
}

std::string DurationText(double seconds, const DurationWords& w) {
  // Rounding comes before the split, so 59.6 s reads as one minute. A zero second unit is dropped
  // without looking further down: 86700 s is 1 day, 0 hours and 5 minutes, and gives the day
  // alone.
  const long s = std::lround(std::max(0.0, seconds));
  const long d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60, sec = s % 60;
  if (d > 0) return h > 0 ? fmt::format("{}{} {}{}", d, w.day, h, w.hour) : fmt::format("{}{}", d, w.day);
  if (h > 0) return m > 0 ? fmt::format("{}{} {}{}", h, w.hour, m, w.minute) : fmt::format("{}{}", h, w.hour);
  if (m > 0) return sec > 0 ? fmt::format("{}{} {}{}", m, w.minute, sec, w.second) : fmt::format("{}{}", m, w.minute);
  return fmt::format("{}{}", sec, w.second);
}

}  // namespace clockout
