// Frame cost of the engine core: dispatching Update to 10,000 components, resuming 10,000
// waiting routines that each wait 0.1 s of game time, replacing a 5,000-object scene, and
// destroying many of a parent's 32,000 children one Destroy call at a time in one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/cpu_time.h"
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

// A harvester clearing N of a field's 32,000 tiles in one frame, each with its own Destroy
// call, spread along the row. "us_per_destroy" is what each destroy adds to the frame: the
// frame that destroys N against one that destroys a single tile of a field the same size
// (every frame that destroys anything closes up the engine's lists once), over N - 1; it
// should not grow with N. Each the median of 11, CPU time.
void BM_DestroySiblingsOneByOne(benchmark::State& state) {
    using bench::CpuSeconds;
    const int total = 32000;
    const auto n = static_cast<int>(state.range(0));
    // A frame on a fresh field that destroys `count` tiles spread along it, in CPU seconds.
    auto clear = [&](int count) {
        auto engine = std::make_unique<eng::Engine>();
        auto& field = engine->CreateObject("field");
        std::vector<eng::GameObject*> tiles;
        tiles.reserve(total);
        for (int i = 0; i < total; ++i) tiles.push_back(&engine->CreateObject("tile", &field.transform()));
        engine->Frame(1.0f / 60);
        double t0 = CpuSeconds();
        for (int i = 0; i < count; ++i) engine->Destroy(*tiles[static_cast<std::size_t>(i) * total / count]);
        engine->Frame(1.0f / 60);
        double t1 = CpuSeconds();
        if (field.transform().childCount() != total - count) state.SkipWithError("wrong number of tiles left");
        return t1 - t0;
    };
    std::vector<double> frame, perDestroy;
    for (auto _ : state) {
        for (int i = 0; i < 11; ++i) {
            double one = clear(1);
            double many = clear(n);
            frame.push_back(many);
            perDestroy.push_back((many - one) / (n - 1));
        }
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["frame_ms"] = median(frame) * 1e3;
    state.counters["us_per_destroy"] = median(perDestroy) * 1e6;
}
BENCHMARK(BM_DestroySiblingsOneByOne)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(32000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
