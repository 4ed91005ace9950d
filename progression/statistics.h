#pragma once
// The player's lifetime figures, shown in the options: each one is written by the event that
// changes it, inside that event's change of the store, so a kill at any moment leaves the
// figures in step with the progress. Figures the progress already holds (the stage, the draws,
// the best grade, the quests) are read from it, not kept twice.
#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "core/save_key.h"
#include "platform/big_number.h"
#include "platform/clock.h"
#include "platform/object.h"

namespace clockout {

// Counted figures, by their stored names ("Stats" + name + save prefix).
enum class Stat { Kills, BossesWon, BossesLost, DiceLaps, RouletteSpins, AdsWatched };
inline constexpr int kStatCount = 6;

// Where gems came from.
enum class GemSource { Quests, LevelUps, LevelPass, Roulette, DiceBoard, Other };
inline constexpr int kGemSources = 6;

class Statistics : public pf::Component {
 public:
  static inline Statistics* instance = nullptr;

  std::string key;             // the save prefix
  float saveEverySeconds = 10;  // how often the time played (and the last moment seen) is stored;
                                // a kill loses at most this much of either

  // Each writes its figure at once; call them inside the event's group.
  static void Count(Stat s, long n = 1);
  static void GoldEarned(const pf::BigNumber& amount);
  static void GemsEarned(GemSource source, long n);

  long count(Stat s) const { return counts_[static_cast<size_t>(s)]; }
  long gems(GemSource g) const { return gems_[static_cast<size_t>(g)]; }
  const pf::BigNumber& goldEarned() const { return gold_; }
  double secondsPlayed() const { return played_ + unsaved_; }
  double longestAbsence() const { return longestAway_; }
  // The absence that ended with this start (from the last moment the game was seen running),
  // nullopt when no moment was stored (a new save) or the clock went back.
  std::optional<double> lastAbsence() const { return lastAway_; }

  static const char* Name(Stat s);
  static const char* Name(GemSource g);
  const pf::StoreKey& CountKey(Stat s) const { return countKeys_[static_cast<size_t>(s)].Of(key); }
  const pf::StoreKey& GemKey(GemSource g) const { return gemKeys_[static_cast<size_t>(g)].Of(key); }
  const pf::StoreKey& GoldKey() const { return goldKey_.Of(key); }
  std::string PlayedKey() const { return "StatsSecondsPlayed" + key; }
  std::string LastSeenKey() const { return "StatsLastSeen" + key; }
  std::string LongestAwayKey() const { return "StatsLongestAbsence" + key; }

  Statistics();
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  // Written with the events they count (every kill): made once.
  std::array<SaveKey, kStatCount> countKeys_;
  std::array<SaveKey, kGemSources> gemKeys_;
  SaveKey goldKey_{"StatsGoldEarned"};
  void SavePlayed();
  void NoteAbsence();
  std::array<long, kStatCount> counts_{};
  std::array<long, kGemSources> gems_{};
  pf::BigNumber gold_{0};
  double played_ = 0;   // stored
  double unsaved_ = 0;  // played since the last store
  double longestAway_ = 0;
  std::optional<double> lastAway_;
};

// "3 h 12 min", "45 s", "2 d 3 h": the two largest units, each number followed by its word
// as given (with its own blank where the language wants one: "3시간 12분").
struct DurationWords {
  std::string day = " d", hour = " h", minute = " min", second = " s";
};
std::string DurationText(double seconds, const DurationWords& words);

}  // namespace clockout
