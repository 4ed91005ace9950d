#pragma once
// The gacha level of one gear kind: draws counted so far, the count of the next level, the bar.
#include <string>

#include "platform/object.h"
#include "platform/widgets.h"

namespace clockout {

class PickLevelCtrl : public pf::Component {
 public:
  static constexpr int kMaxLevel = 10;

  pf::Slider* slider = nullptr;
  int level = 1;
  int current = 0;  // every draw counted so far; the quests read it
  int max = 1000;
  int startMax = 1000;
  std::string myname;
  pf::Text* levelText = nullptr;
  pf::Text* expText = nullptr;
  int costPow = 3;
  int Bigvalue = 0;
  std::string Bigvaluestring;

  // Counts `count` draws of "wp" or "sh" before they are made; one call rises at most one level.
  void PurchaseExp(int count, const std::string& type);
  void UpdateUI();
  void UpdateUpgrade() { max *= 3; }
  // Reads the stored state once; a draw made before the first frame still counts on it.
  void EnsureLoaded();

  void Start() override;

 private:
  bool loaded_ = false;
};

}  // namespace clockout
