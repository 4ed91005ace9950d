// Headless frames of the Play_01 fight per wall second, on a save store in a temporary folder as
// `clockout --headless` uses it, and of the bot-played report run. One hour of play is 216,000
// frames at 1/60 s.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/world.h"
#include "platform/save_store.h"
#include "scenes/balance_recorder.h"
#include "scenes/scenes.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHourOfFrames = 60 * 60 * 60;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "co_fight_bench_XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

struct Game {
  TempDir dir;
  std::unique_ptr<pf::SaveStore> store;
  std::unique_ptr<pf::headless::World> world;

  explicit Game(benchmark::State& state, bool bot = false) {
    std::string error;
    store = pf::SaveStore::Open(dir.path, &error);
    if (!store) {
      state.SkipWithError(error.c_str());
      return;
    }
    pf::headless::WorldOptions o;
    o.store = store.get();
    world = std::make_unique<pf::headless::World>(o);
    clockout::GameOptions options;
    options.bot = bot;
    clockout::RegisterScenes(world->engine(), options);
    world->engine().LoadSceneNow("Play_01");
  }
};

// Frames one at a time, after `settle` frames of play.
void Frames(benchmark::State& state, bool bot, int settle) {
  Game g(state, bot);
  if (!g.world) return;
  g.world->Step(settle);
  for (auto _ : state) g.world->Step();
  state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// An hour of play from the scene's load, the load itself not counted.
void Hours(benchmark::State& state, bool bot) {
  for (auto _ : state) {
    state.PauseTiming();
    Game g(state, bot);
    if (!g.world) return;
    state.ResumeTiming();
    g.world->Step(kHourOfFrames);
    state.PauseTiming();
    g.world.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(double(state.iterations()) * kHourOfFrames, benchmark::Counter::kIsRate);
}

// Steady fighting: the scene has settled and enemies come and go.
void BM_FightFrame(benchmark::State& state) { Frames(state, false, 60 * 10); }
BENCHMARK(BM_FightFrame);

// One hour of play from the scene's load: the figure the goal is stated in (under 1 s).
void BM_FightHour(benchmark::State& state) { Hours(state, false); }
BENCHMARK(BM_FightHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame of the report run (`--headless --bot --report`): the bot playing on a save in memory,
// the balance recorder looking on, after the first ten minutes, when the warrior, the bot's looks
// and the timers all run. A week is 36,288,000 of them.
void BM_BotReportFrame(benchmark::State& state) {
  pf::headless::World world(pf::headless::WorldOptions{});
  clockout::GameOptions options;
  options.bot = true;
  options.report = std::make_shared<clockout::BalanceLog>();
  clockout::RegisterScenes(world.engine(), options);
  world.engine().LoadSceneNow(clockout::StartScene(world.engine()));
  world.Step(60 * 60 * 10);
  for (auto _ : state) world.Step();
  state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotReportFrame);

// The bot's first hour from the scene's load.
void BM_BotHour(benchmark::State& state) { Hours(state, true); }
BENCHMARK(BM_BotHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
