// Heap allocations in a steady headless frame of the first level, idle and while the
// built-in player drives the tractor along the arrow, counted (not timed) by replacing the
// global operator new in this program only; only the engine's frame is counted, not the
// built-in player's reading of the screen between frames. The goal is none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "app/autopilot.h"
#include "bench/driving_allocations.h"
#include "frontend/loading.h"
#include "testkit/headless.h"

namespace {
// Counts every allocation the program makes; read around the frames measured.
std::size_t allocations = 0;
}  // namespace

// GCC takes malloc inside a replaced operator new and free inside the matching delete for
// a mismatch; here they are the pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    testkit::HeadlessGame game;
    game->log().SetSink(nullptr);
    game->LoadSceneImmediate(game::scenes::Gameplay);
    game.Frames(600);
    constexpr int kFrames = 600;
    std::size_t counted = 0;
    for (auto _ : state) {
        std::size_t before = allocations;
        game.Frames(kFrames);
        counted = allocations - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / kFrames;
}
BENCHMARK(BM_AllocationsPerSteadyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frames of the first level from the start, the built-in player at the controls: once it
// has driven along the arrow for two seconds, the next 300 frames it drives are counted.
// A steady frame is the median one: frames where something happens (a gate passed, a sound
// first played) may make room for it, and are shown apart as the mean and the share of
// frames that allocate at all.
void BM_AllocationsPerDrivingFrame(benchmark::State& state) {
    constexpr int kWarm = bench::kDrivingWarmFrames;
    constexpr std::size_t kFrames = bench::kDrivingCountedFrames;
    std::vector<std::size_t> counts;
    for (auto _ : state) {
        testkit::HeadlessGame game;
        game->log().SetSink(nullptr);
        game->LoadSceneImmediate(game::scenes::Gameplay);
        app::Autopilot pilot;
        pilot.verbose = false;
        int driving = 0;
        for (int i = 0; i < 60 * 300 && counts.size() < kFrames && !pilot.levelComplete(); ++i) {
            pilot.Update(game.engine());
            driving = pilot.activity() == "driving along the arrow" ? driving + 1 : 0;
            const bool steady = driving > kWarm;
            std::size_t before = allocations;
            game->Frame(1.0f / 60.0f);
            if (steady) counts.push_back(allocations - before);
        }
    }
    bench::ReportDrivingAllocations(state, std::move(counts));
}
BENCHMARK(BM_AllocationsPerDrivingFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
