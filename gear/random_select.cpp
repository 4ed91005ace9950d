/*
 * Draws a gear item in two steps: a weighted roll picks a grade card, then an even roll picks one
 * of that grade's items. The weights depend on the gacha level and both kinds share one deck, so
 * the right kind's table must be loaded before drawing. StartRandomCall hands the outcome to
 * PickCollectionCtrl, while DrawItem makes the same choice without awarding it.
 */
#include "gear/random_select.h"

#include <charconv>
#include <cmath>

#include "gear/gear_types.h"
#include "gear/pick_collection_ctrl.h"
#include "gear/pick_level_ctrl.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "tables/gacha_table_load.h"

namespace clockout {
namespace {

// Markers in grade order; a name's last marker names its grade ("S1" holds no other marker).
const char* const kMarkers[kGrades] = {"D", "C", "B", "A", "S1", "S2", "S3"};

// Rounding matters because a float can fall just short: 0.29 is stored slightly low, and
// truncation would give 28, not 29.
long long Hundredths(float weight) { return std::llround(static_cast<double>(weight) * 100.0); }

}  // namespace

void RandomSelect::Awake() { instance = this; }
void RandomSelect::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RandomSelect::LoadWeights(int level) {
  if (!gachaTableLoad) return;
  const std::vector<std::string>* list = gachaTableLoad->Level(level);
  if (!list) return;  // a level outside 1-10 leaves the weights as they are
  for (size_t i = 0; i < list->size() && i < deck.size(); ++i) {
    const std::string& text = (*list)[i];
    float w = 0;
    // from_chars accepts no leading spaces. On a failed parse w stays 0, so that card gets no
    // share of the roll.
    const char* b = text.data();
    while (b < text.data() + text.size() && *b == ' ') ++b;
    std::from_chars(b, text.data() + text.size(), w);
    deck[i].weight = w;
  }
}

void RandomSelect::GachaTableInput_WP() {
  auto* pick = PickCollectionCtrl::instance;
  if (pick && pick->pickLevelCtrl_WP) LoadWeights(pick->pickLevelCtrl_WP->level);
}

void RandomSelect::GachaTableInput_SH() {
  auto* pick = PickCollectionCtrl::instance;
  if (pick && pick->pickLevelCtrl_SH) LoadWeights(pick->pickLevelCtrl_SH->level);
}

size_t RandomSelect::CardIndexForRoll(const std::vector<Card>& deck, int roll) {
  long long sum = 0;
  // Weights 60, 30 and 10 give sums 6000, 9000 and 10000: a roll of 5999 lands on the first card,
  // 6000 on the second.
  for (size_t i = 0; i < deck.size(); ++i) {
    sum += Hundredths(deck[i].weight);
    if (sum > roll) return i;
  }
  return 0;
}

int RandomSelect::GradeOfCard(const std::string& name) {
  int g = -1;
  // No early stop: "CardA" matches both "C" and "A", and the later grade, 3, wins.
  for (int i = 0; i < kGrades; ++i)
    if (name.find(kMarkers[i]) != std::string::npos) g = i;
  return g;
}

int RandomSelect::DrawItem(const std::vector<Card>& deck, pf::Random& random) {
  if (deck.empty()) return -1;
  const Card& card = deck[CardIndexForRoll(deck, random.Range(0, kRollSteps))];
  const int g = GradeOfCard(card.name);
  if (g < 0) return -1;
  return random.Range(g * kItemsPerGrade, (g + 1) * kItemsPerGrade);
}

Card RandomSelect::RandomCard() {
  // A roll in [0, 100) in whole hundredths; the shown odds are the real ones.
  const int roll = pf::Engine::Get().random().Range(0, kRollSteps);
  // The deck must hold a card here, because CardIndexForRoll returns 0 for an empty one too.
  return Card(deck[CardIndexForRoll(deck, roll)]);
}

int RandomSelect::StartRandomCall(const std::string& type) {
  if (Runbool) return -1;
  if (deck.empty()) {
    pf::log::Warn("배열이 비어 있는 경우: the draw deck has no cards");
    return -1;
  }
  Runbool = true;
  result.clear();
  total = 100;
  return ResultSelect(type);
}

int RandomSelect::ResultSelect(const std::string& type) {
  result.push_back(RandomCard());
  Runbool = false;
  const std::string& name = result[0].name;
  if (name.empty()) {
    pf::log::Warn("result[0] 값이 null인 경우: a deck card has no name");
    return -1;
  }
  const int g = GradeOfCard(name);
  if (g < 0) return -1;
  // Grade 4 gives indexes 20 to 24; the upper bound is excluded.
  const int index = pf::Engine::Get().random().Range(g * kItemsPerGrade, (g + 1) * kItemsPerGrade);
  if (PickCollectionCtrl::instance) PickCollectionCtrl::instance->BoxRandomResult(type, index);
  return index;
}

}  // namespace clockout
