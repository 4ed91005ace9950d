#pragma once
// The weighted grade picker: a deck of seven grade cards whose weights come from the gacha table
// for the gacha level of the kind being drawn.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"

namespace clockout {

class GachaTableLoad;

struct Card {
  std::string name;  // holds its grade's marker: "D", "C", "B", "A", "S1", "S2" or "S3"
  float weight = 0;  // percent
  Card() = default;
  Card(std::string n, float w) : name(std::move(n)), weight(w) {}
  Card(const Card&) = default;
};

class RandomSelect : public pf::Component {
 public:
  static inline RandomSelect* instance = nullptr;

  // A roll is a whole number of hundredths of a percent in [0, 10000): every weight in whole
  // hundredths is reached with exactly its own chance.
  static constexpr int kRollSteps = 10000;

  std::vector<Card> deck;
  float total = 100;
  std::vector<Card> result;
  GachaTableLoad* gachaTableLoad = nullptr;

  void GachaTableInput_WP();
  void GachaTableInput_SH();
  // One draw for "pick_wp" or "pick_sh": picks a card, then one of its grade's five items, and
  // awards it. Returns the item index, or -1 when nothing was awarded.
  int StartRandomCall(const std::string& type);
  Card RandomCard();

  // The deck card a roll in hundredths lands on: the first whose running sum exceeds the roll;
  // the first card when the weights fall short of it.
  static size_t CardIndexForRoll(const std::vector<Card>& deck, int rollHundredths);
  // The grade (0-6) named by a card: the last marker its name contains; -1 when none.
  static int GradeOfCard(const std::string& name);
  // The item index a single draw gives, with its own random source (used by the statistics).
  static int DrawItem(const std::vector<Card>& deck, pf::Random& random);

  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadWeights(int level);
  int ResultSelect(const std::string& type);
  bool Runbool = false;
};

}  // namespace clockout
