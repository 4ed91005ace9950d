/*
 * Sorts its own copy of the records, leaving the caller's order alone, and joins their lines
 * without a trailing newline.
 */
#include "core/test_inspector.h"

#include <fmt/format.h>

#include <algorithm>

namespace clockout {

std::string InspectorLines(std::vector<Test_Inspector> records) {
  // Stable, so records of equal percent keep their incoming order.
  std::stable_sort(records.begin(), records.end(),
                   [](const Test_Inspector& a, const Test_Inspector& b) { return a.CompareTo(b) < 0; });
  std::string out;
  for (const Test_Inspector& r : records) {
    if (!out.empty()) out += '\n';
    out += fmt::format("A {}  B {}  -> {}", r.TEST_A, r.TEST_B, r.Percent());
  }
  return out;
}

}  // namespace clockout
