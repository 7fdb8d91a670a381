// Heap allocations in a steady headless frame of the first level, counted (not timed) by
// replacing the global operator new in this program only. The goal is none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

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

}  // namespace

BENCHMARK_MAIN();
