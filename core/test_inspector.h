#pragma once
// A small record of two floats, ordered by its percent (TEST_A / 100); the developer panel lists
// the records of the scene values in that order.
#include <cmath>
#include <string>
#include <vector>

namespace clockout {

struct Test_Inspector {
  float TEST_A = 0;
  float TEST_B = 0;

  float Percent() const { return TEST_A / 100; }

  // Negative, 0 or positive as this Percent is below, equal to or above the other's. A NaN sorts
  // below every number and equal to another NaN, so a list of records always has one order.
  int CompareTo(const Test_Inspector& obj) const {
    const float a = Percent(), b = obj.Percent();
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
  }
};

// One line per record, lowest Percent first: "A 12.5  B 3  -> 0.125".
std::string InspectorLines(std::vector<Test_Inspector> records);

}  // namespace clockout
