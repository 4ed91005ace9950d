#pragma once
// Brick kinds and the text markers they travel as. Extra dice travel as "dice", index 6.
#include <array>
#include <string>

namespace clockout {

enum class BrickType : int { Brick_A = 0, Brick_B = 1, Brick_C = 2, Brick_D = 3, Brick_E = 4, Brick_F = 5 };

inline constexpr int kBrickKinds = 6;
inline constexpr int kDiceIndex = 6;
// Tested in this order wherever a kind is found in a text.
inline const std::array<std::string, 7> kRewardMarkers = {"A", "B", "C", "D", "E", "F", "dice"};

// A deck entry: what it gives (its name holds one marker), counts 1 … max − 1, its share of 100.
struct Brick {
  std::string name;
  int max = 2;
  float weight = 0;
};

}  // namespace clockout
