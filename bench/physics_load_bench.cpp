// Loading many overlapping bodies: a block of boxes, each touching its neighbours, each an
// object with its collider listed before its Rigidbody (as scene files write them), made in
// one creation batch (enable_ms: the batch's OnEnable calls) and given its first physics
// step. The cost must grow about linearly with the bodies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

using namespace eng;

void BM_LoadOverlappingBodies(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    double createSeconds = 0, stepSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        PhysicsWorld& world = engine->Add(std::make_unique<PhysicsWorld>());
        state.ResumeTiming();
        engine->BeginCreation();
        for (int i = 0; i < bodies; ++i) {
            GameObject& box = engine->CreateObject("box");
            // 1 m boxes 0.9 m apart in a block 20 wide and deep: each overlaps its neighbours.
            box.transform().SetPosition({static_cast<float>(i % 20) * 0.9f, 0.5f + static_cast<float>(i / 400) * 0.9f,
                                         static_cast<float>((i / 20) % 20) * 0.9f});
            box.AddComponent<BoxCollider>();
            box.AddComponent<Rigidbody>().mass = 10;
        }
        auto made = std::chrono::steady_clock::now();
        engine->EndCreation();
        auto start = std::chrono::steady_clock::now();
        createSeconds += std::chrono::duration<double>(start - made).count();
        world.OnFixedStep(0.02f);
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["bodies"] = bodies;
    state.counters["enable_ms"] = benchmark::Counter(createSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["first_step_ms"] = benchmark::Counter(stepSeconds * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadOverlappingBodies)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
