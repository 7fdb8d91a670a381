// Heap allocations of the desktop player's main thread in a steady driving frame of the
// first level (the game, its 3D view, widgets and ImGui drawing, the swap) at the default
// quality, counted (not timed) by replacing the global operator new in this program only.
// The built-in player drives, called between frames as the player's own option calls it,
// and what it allocates to read the screen is not counted. Run under Xvfb:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' build/bench/bench_desktop_alloc_bench
// The goal is none in the median frame; the mean and the share of frames that allocate at
// all (a gate passed, a sound first played) are shown beside it. FARMSIM_ALLOC_TRACE=1 also
// prints, to standard error, the call stacks of the counted allocations (module and offset,
// for addr2line -f -C -e MODULE OFFSET...), most frequent first.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/autopilot.h"
#include "app/desktop/player.h"
#include "bench/driving_allocations.h"

namespace {
// Counted only while `counting` is set, on the thread that set it (the software GL's own
// threads are not the game's).
std::atomic<bool> counting{false};
std::thread::id countedThread;
std::size_t allocations = 0;

// The traced stacks live in fixed room, each kept once with how often it was seen:
// recording one must not allocate.
constexpr int kTraceDepth = 14;
constexpr std::size_t kTraceRoom = 2048;
struct Stack {
    std::array<void*, kTraceDepth> frames{};
    int depth = 0;
    std::size_t seen = 0;
};
bool tracing = false;
bool inTrace = false;
std::array<Stack, kTraceRoom> traced;
std::size_t tracedKinds = 0, tracedCount = 0;

void Trace() {
    if (inTrace) return;
    inTrace = true;
    Stack s;
    s.depth = backtrace(s.frames.data(), kTraceDepth);
    auto* end = traced.begin() + tracedKinds;
    auto* same = std::find_if(traced.begin(), end, [&](const Stack& k) {
        return k.depth == s.depth && std::equal(s.frames.begin(), s.frames.begin() + s.depth, k.frames.begin());
    });
    if (same != end)
        ++same->seen;
    else if (tracedKinds < kTraceRoom)
        (traced[tracedKinds++] = s).seen = 1;
    ++tracedCount;
    inTrace = false;
}

void PrintTraces(std::size_t frames) {
    std::sort(traced.begin(), traced.begin() + tracedKinds, [](const Stack& a, const Stack& b) { return a.seen > b.seen; });
    std::fprintf(stderr, "%zu allocations traced over %zu frames\n", tracedCount, frames);
    for (std::size_t k = 0; k < tracedKinds; ++k) {
        const Stack& stack = traced[k];
        std::fprintf(stderr, "%zu times:\n", stack.seen);
        for (int f = 1; f < stack.depth; ++f) {  // past the tracing itself
            void* at = stack.frames[static_cast<std::size_t>(f)];
            Dl_info info{};
            if (dladdr(at, &info) && info.dli_fname)
                std::fprintf(stderr, "  %s 0x%zx\n", info.dli_fname,
                             static_cast<std::size_t>(static_cast<char*>(at) - static_cast<char*>(info.dli_fbase)) - 1);
        }
    }
}
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed) && std::this_thread::get_id() == countedThread) {
        ++allocations;
        if (tracing) Trace();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_DesktopAllocationsPerDrivingFrame(benchmark::State& state) {
    constexpr int kWarm = bench::kDrivingWarmFrames;
    constexpr std::size_t kFrames = bench::kDrivingCountedFrames;
    std::vector<std::size_t> counts;
    for (auto _ : state) {
        app::desktop::DesktopPlayer player;
        app::desktop::PlayerOptions options;
        options.sceneFile = (std::filesystem::path(FARMSIM_CONTENT_DIR) / "scenes" / "Gameplay.json").string();
        options.game.contentDir = FARMSIM_CONTENT_DIR;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.vsync = false;
        options.audio = false;
        std::string error;
        if (!player.Open(options, error)) {
            state.SkipWithError(("no window (" + error + "): run under xvfb-run").c_str());
            return;
        }
        player.engine().log().SetSink(nullptr);
        if (!player.LoadStartScene()) {
            state.SkipWithError("the first level was not loaded");
            return;
        }
        app::Autopilot pilot;
        pilot.verbose = false;
        countedThread = std::this_thread::get_id();
        tracing = std::getenv("FARMSIM_ALLOC_TRACE") != nullptr;
        if (tracing) {
            void* warm[1];
            backtrace(warm, 1);  // its first call loads what it needs, allocating
        }
        int driving = 0;
        for (int i = 0; i < 60 * 300 && counts.size() < kFrames && !pilot.levelComplete(); ++i) {
            pilot.Update(player.engine());
            driving = pilot.activity() == "driving along the arrow" ? driving + 1 : 0;
            const bool steady = driving > kWarm;
            std::size_t before = allocations;
            counting = steady;
            player.Frame(1.0f / 60.0f);
            counting = false;
            if (steady) counts.push_back(allocations - before);
        }
    }
    if (tracing) PrintTraces(counts.size());
    bench::ReportDrivingAllocations(state, std::move(counts));
}
BENCHMARK(BM_DesktopAllocationsPerDrivingFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
