#include "platform/random.h"

#include <algorithm>
#include <limits>

namespace pf {

float SeededRandom::Range(float min, float max) {
  // 24 random bits over 2^24 - 1 gives a float in [0, 1] with both ends reachable.
  constexpr float kScale = 1.0f / static_cast<float>((1u << 24) - 1);
  const float u = static_cast<float>(gen_() >> 40) * kScale;
  const float v = min + u * (max - min);
  // Rounding in the lerp may step a hair past an end.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

int SeededRandom::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Reject the top sliver so every value is equally likely.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t r;
  do r = gen_();
  while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float FakeRandom::Range(float min, float max) {
  if (floats_.empty()) return fallback_.Range(min, max);
  const float v = floats_.front();
  floats_.pop_front();
  return v;
}

int FakeRandom::Range(int min, int maxExclusive) {
  if (ints_.empty()) return fallback_.Range(min, maxExclusive);
  const int v = ints_.front();
  ints_.pop_front();
  if (maxExclusive <= min) return min;
  return std::clamp(v, min, maxExclusive - 1);
}

}  // namespace pf
