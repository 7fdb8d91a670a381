// Frame cost of the engine core: dispatching Update to 10,000 components, resuming 10,000
// waiting routines that each wait 0.1 s of game time, and replacing a 5,000-object scene.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

class Ticker : public eng::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Sleeper : public eng::Behaviour {
public:
    int wakes = 0;
    eng::Routine Nap() {
        for (;;) {
            co_await eng::Wait(0.1);
            ++wakes;
        }
    }
};

void BM_FrameWith10000Updates(benchmark::State& state) {
    eng::Engine engine;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 10000; ++i) tickers.push_back(&engine.CreateObject("t").AddComponent<Ticker>());
    engine.Frame(1.0f / 60);  // Start
    for (auto _ : state) engine.Frame(1.0f / 60);
    benchmark::DoNotOptimize(tickers.front()->ticks);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000Updates)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    eng::Engine engine;
    // 100 components with 100 routines each, started a frame apart so wakes spread out.
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < 100; ++i) sleepers.push_back(&engine.CreateObject("s").AddComponent<Sleeper>());
    engine.Frame(1.0f / 60);
    for (int r = 0; r < 100; ++r) {
        for (auto* s : sleepers) s->StartRoutine(s->Nap());
        if (r % 17 == 0) engine.Frame(1.0f / 60);
    }
    for (auto _ : state) engine.Frame(1.0f / 60);
    benchmark::DoNotOptimize(sleepers.front()->wakes);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

// Leaving a big field for another scene: every object and component goes in one flush.
void BM_ReplaceScene5000Objects(benchmark::State& state) {
    eng::Engine engine;
    engine.RegisterScene("Field", [](eng::Engine& e, const std::string&) {
        for (int i = 0; i < 5000; ++i) {
            auto& tile = e.CreateObject("tile");
            tile.AddComponent<Ticker>();
            tile.AddComponent<Sleeper>();
        }
        return true;
    });
    engine.RegisterScene("Empty", [](eng::Engine&, const std::string&) { return true; });
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadSceneImmediate("Field");
        state.ResumeTiming();
        engine.LoadSceneImmediate("Empty");
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ReplaceScene5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
