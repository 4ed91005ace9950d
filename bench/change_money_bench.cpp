// The short text form at the sizes the game meets: a start-of-game figure, a mid-game one and the
// largest number a suffix covers.
#include <benchmark/benchmark.h>

#include <string>

#include "core/big_integer_ctrl_global.h"
#include "platform/headless/world.h"

namespace {

void BM_ChangeMoney(benchmark::State& state) {
  pf::headless::World w;
  w.engine().RegisterScene("Empty", [](pf::Scene&) {});
  w.engine().LoadSceneNow("Empty");
  auto* f = w.scene().CreateObject("BigIntegerCtrl_global")->AddComponent<clockout::BigIntegerCtrl_global>();
  const auto digits = static_cast<size_t>(state.range(0));
  std::string number = "1234567890";
  while (number.size() < digits) number += number;
  number.resize(digits);
  for (auto _ : state) benchmark::DoNotOptimize(f->ChangeMoney(number));
  state.SetLabel(f->ChangeMoney(number).substr(0, 16));
}
BENCHMARK(BM_ChangeMoney)->Arg(4)->Arg(100)->Arg(1329);

}  // namespace
