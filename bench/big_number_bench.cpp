#include <benchmark/benchmark.h>

#include <string>

#include "platform/big_number.h"

namespace {

// An n-digit number with no special structure (not a power of ten, no long runs).
pf::BigNumber Digits(int n, int salt = 0) {
  std::string s;
  s.reserve(n);
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('1' + (i * 7 + salt) % 9));
  return *pf::BigNumber::Parse(s);
}

void DigitArgs(benchmark::internal::Benchmark* b) { b->Arg(10)->Arg(100)->Arg(1329); }

void BM_BigNumberAdd(benchmark::State& state) {
  const auto a = Digits(state.range(0)), b = Digits(state.range(0), 3);
  for (auto _ : state) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_BigNumberAdd)->Apply(DigitArgs);

void BM_BigNumberMultiply(benchmark::State& state) {
  const auto a = Digits(state.range(0)), b = Digits(state.range(0), 3);
  for (auto _ : state) benchmark::DoNotOptimize(a * b);
}
BENCHMARK(BM_BigNumberMultiply)->Apply(DigitArgs);

// Percentages: divide by a small constant.
void BM_BigNumberDivideSmall(benchmark::State& state) {
  const auto a = Digits(state.range(0));
  const pf::BigNumber d = 100;
  for (auto _ : state) benchmark::DoNotOptimize(a / d);
}
BENCHMARK(BM_BigNumberDivideSmall)->Apply(DigitArgs);

// Divisor of half the dividend's length.
void BM_BigNumberDivideBig(benchmark::State& state) {
  const auto a = Digits(state.range(0)), d = Digits(state.range(0) / 2, 5);
  for (auto _ : state) benchmark::DoNotOptimize(a / d);
}
BENCHMARK(BM_BigNumberDivideBig)->Apply(DigitArgs);

void BM_BigNumberToString(benchmark::State& state) {
  const auto a = Digits(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(a.ToString());
}
BENCHMARK(BM_BigNumberToString)->Apply(DigitArgs);

// Every saved amount is read back through Parse.
void BM_BigNumberParse(benchmark::State& state) {
  const std::string text = Digits(state.range(0)).ToString();
  for (auto _ : state) benchmark::DoNotOptimize(pf::BigNumber::Parse(text));
}
BENCHMARK(BM_BigNumberParse)->Apply(DigitArgs);

}  // namespace
