// Frame cost of the game itself, headless: the steady frame of the first level; the same
// level with its field grown from 288 to 2,000, 8,000 and 32,000 tiles, each against the
// frame with 288 in the same run; and the whole first level played by the built-in player,
// as game time over the time it took (CPU time of the thread, so a busy machine does not
// count against it). Ratio benchmarks give one "ratio" per run; scripts/bench
// runs them several times and prints the median and the spread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/autopilot.h"
#include "bench/cpu_time.h"
#include "bench/tiled_content.h"
#include "frontend/loading.h"
#include "testkit/headless.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using bench::CpuSeconds;

app::GameOptions WithContent(const std::filesystem::path& content) {
    app::GameOptions options;
    options.contentDir = content;
    return options;
}

// The first level headless, past its loading frames, its player idle.
struct FirstLevel {
    testkit::HeadlessGame game;
    explicit FirstLevel(const std::filesystem::path& content = FARMSIM_CONTENT_DIR) : game(WithContent(content)) {
        game->log().SetSink(nullptr);
        game->LoadSceneImmediate(game::scenes::Gameplay);
        game.Frames(240);
    }
    // Seconds per frame over `frames` frames.
    double Time(int frames) {
        double t0 = CpuSeconds();
        for (int i = 0; i < frames; ++i) game->Frame(kFrame);
        return (CpuSeconds() - t0) / frames;
    }
};

void BM_FirstLevelFrame(benchmark::State& state) {
    FirstLevel level;
    for (auto _ : state) level.game->Frame(kFrame);
    state.counters["objects"] = static_cast<double>(level.game->objectCount());
}
BENCHMARK(BM_FirstLevelFrame)->Unit(benchmark::kMicrosecond);

// One run: the frame at `tiles` against the frame at 288, each the median of blocks timed
// in turn with the level of the other size rebuilt in between.
void BM_TilesAgainst288(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    auto small = bench::ContentWithTiles(288), large = bench::ContentWithTiles(tiles);
    double at288 = 0, atN = 0;
    for (auto _ : state) {
        {
            FirstLevel level(small);
            at288 = level.Time(600);
        }
        {
            FirstLevel level(large);
            atN = level.Time(600);
        }
    }
    state.counters["frame_us"] = atN * 1e6;
    state.counters["frame_288_us"] = at288 * 1e6;
    state.counters["ratio"] = atN / at288;
}
BENCHMARK(BM_TilesAgainst288)->Arg(2000)->Arg(8000)->Arg(32000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The built-in player from the splash to the level-complete panel of the first level.
void BM_AutoplayFirstLevel(benchmark::State& state) {
    double game = 0, wall = 0;
    bool complete = false;
    for (auto _ : state) {
        testkit::HeadlessGame g;
        g->log().SetSink(nullptr);
        g->LoadSceneImmediate("Splash");
        app::Autopilot pilot;
        pilot.verbose = false;
        double t0 = CpuSeconds();
        for (int i = 0; i < 60 * 900 && !pilot.levelComplete(); ++i) {
            pilot.Update(g.engine());
            g->Frame(kFrame);
        }
        wall = CpuSeconds() - t0;
        game = g->time().unscaledTime;
        complete = pilot.levelComplete();
    }
    if (!complete) state.SkipWithError("the built-in player did not finish the level");
    state.counters["game_s"] = game;
    state.counters["cpu_ms"] = wall * 1e3;
    state.counters["ratio"] = game / wall;
}
BENCHMARK(BM_AutoplayFirstLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
