// Cost of one engine frame over an idle scene, and of building its draw list.
#include <benchmark/benchmark.h>

#include "platform/headless/world.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace {

// Counting ticks gives Update a visible effect, so each object costs the frame one real virtual
// call.
struct Idle : pf::Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

// With 200 objects, the 50 whose index divides by 4 sit under the canvas with an Image and the
// other 150 are root sprites. The 10 colliders (0, 20 … 180) all fall on canvas children.
void BuildIdle(pf::Scene& s, int objects) {
  auto* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<pf::Canvas>();
  for (int i = 0; i < objects; ++i) {
    auto* o = s.CreateObject("Obj" + std::to_string(i), i % 4 == 0 ? canvas : nullptr);
    o->transform.localPosition = {static_cast<float>(i % 7) - 3, static_cast<float>(i / 7) * 0.3f - 6, 0};
    o->AddComponent<Idle>();
    if (i % 4 == 0) o->AddComponent<pf::Image>();
    else o->AddComponent<pf::SpriteRenderer>();
    if (i % 20 == 0) o->AddComponent<pf::BoxCollider>();
  }
}

void BM_EngineIdleFrame200(benchmark::State& state) {
  pf::headless::World w;
  w.engine().RegisterScene("Idle", [](pf::Scene& s) { BuildIdle(s, 200); });
  w.engine().LoadSceneNow("Idle");
  // Two frames run before timing, so first-frame work stays out of the measured loop.
  w.Step(2);
  for (auto _ : state) w.engine().Frame(1.0f / 60, 1.0f / 60);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineIdleFrame200);

void BM_DrawList200(benchmark::State& state) {
  pf::headless::World w;
  w.engine().RegisterScene("Idle", [](pf::Scene& s) { BuildIdle(s, 200); });
  w.engine().LoadSceneNow("Idle");
  w.Step(2);
  std::vector<pf::DrawCmd> cmds;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so later passes reuse the first one's memory.
    cmds.clear();
    pf::BuildDrawList(w.scene(), cmds);
    benchmark::DoNotOptimize(cmds.data());
  }
}
BENCHMARK(BM_DrawList200);

}  // namespace
