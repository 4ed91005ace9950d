// A batch of 35 draws (pay, count, roll, store every item in one group, show 35 cards one a
// frame, close) on a save store in a temporary folder; the table reader on the shipped tables.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/data_controller.h"
#include "gear/pick_collection_ctrl.h"
#include "platform/headless/world.h"
#include "platform/resources.h"
#include "platform/save_store.h"
#include "scenes/scenes.h"
#include "tables/csv_reader.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "co_gear_bench_XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The game on a save in a temporary folder, past the story and the gear panels' start-up.
struct GameOnDisk {
  TempDir dir;
  std::string error;
  std::unique_ptr<pf::SaveStore> store = pf::SaveStore::Open(dir.path, &error);
  std::unique_ptr<pf::headless::World> world;
  GameOnDisk() {
    if (!store) return;
    store->SetInt("prologueClear_ClockOut", 1);
    pf::headless::WorldOptions o;
    o.store = store.get();
    world = std::make_unique<pf::headless::World>(o);
    clockout::RegisterScenes(world->engine(), {});
    world->engine().LoadSceneNow("Play_01");
    world->StepSeconds(2.2f);
  }
};

void BM_DrawBatchOf35(benchmark::State& state) {
  GameOnDisk game;
  if (!game.store) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  pf::headless::World& world = *game.world;
  auto& pick = *clockout::PickCollectionCtrl::instance;
  for (auto _ : state) {
    clockout::DataController::Instance()->Dia(1'000'000);
    pick.OnClickPick_35count_Type("WP");
    while (pick.running()) world.Step();
    pick.OnClickPickOkBtn();
    world.Step();
  }
  state.counters["draws_per_second"] = benchmark::Counter(double(state.iterations()) * 35, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBatchOf35)->Unit(benchmark::kMillisecond);

// The same batch's store work alone: roll and award 35 items in one group, no frames.
void BM_DrawBatchOf35StoreOnly(benchmark::State& state) {
  GameOnDisk game;
  if (!game.store) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  auto& pick = *clockout::PickCollectionCtrl::instance;
  for (auto _ : state) {
    pf::SaveGroup g(*game.store);
    for (int i = 0; i < 35; ++i) pick.BoxRandomResult("pick_sh", i);
  }
}
BENCHMARK(BM_DrawBatchOf35StoreOnly)->Unit(benchmark::kMicrosecond);

void BM_ReadShippedTables(benchmark::State& state) {
  pf::Resources resources(CO_RESOURCE_DIRS);
  const char* files[] = {"DataTable/WeaponTableLoad", "DataTable/GachaTableLoad", "DataTable/BuildTableLoad",
                         "DataTable/QuestTableLoad"};
  std::string texts[4];
  size_t bytes = 0;
  for (int i = 0; i < 4; ++i) {
    texts[i] = resources.LoadText(files[i]);
    bytes += texts[i].size();
  }
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(clockout::CSVReader::Parse(t));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadShippedTables)->Unit(benchmark::kMicrosecond);

}  // namespace
