#pragma once
// Uniform random numbers behind an interface so runs can be seeded and tests scripted.
#include <cstdint>
#include <deque>
#include <random>

namespace pf {

class Random {
 public:
  virtual ~Random() = default;
  // Float in [min, max] inclusive.
  virtual float Range(float min, float max) = 0;
  // Integer in [min, maxExclusive); returns min when the range is empty.
  virtual int Range(int min, int maxExclusive) = 0;
  float Value() { return Range(0.0f, 1.0f); }
};

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint64_t seed) : gen_(seed) {}
  float Range(float min, float max) override;
  int Range(int min, int maxExclusive) override;

 private:
  std::mt19937_64 gen_;
};

// Returns queued values first (floats as given, ints clamped into range), then falls back to a
// seeded source.
class FakeRandom final : public Random {
 public:
  explicit FakeRandom(uint64_t seed = 12345) : fallback_(seed) {}
  void PushFloat(float v) { floats_.push_back(v); }
  void PushInt(int v) { ints_.push_back(v); }
  float Range(float min, float max) override;
  int Range(int min, int maxExclusive) override;

 private:
  std::deque<float> floats_;
  std::deque<int> ints_;
  SeededRandom fallback_{12345};
};

}  // namespace pf
