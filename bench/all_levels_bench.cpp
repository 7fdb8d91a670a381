// Every level of both series in one headless run, from the splash and a fresh store, as
// `farmsim --headless --autoplay --all` plays it. One iteration is the whole run; counters:
// game seconds, wall seconds, how many times faster than real time, wall milliseconds per
// hour of game time, frames and levels.
#include <benchmark/benchmark.h>

#include "app/all_levels.h"
#include "testkit/headless.h"

namespace {

void BM_AllLevels(benchmark::State& state) {
    double game = 0, wall = 0, frames = 0, levels = 0;
    for (auto _ : state) {
        testkit::HeadlessGame session;
        session->log().SetSink(nullptr);
        app::AllLevelsRun run = app::PlayAllLevels(session.engine(), nullptr, nullptr, false);
        if (!run.finished) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        game += run.seconds;
        wall += static_cast<double>(run.wallMs) / 1000.0;
        frames += static_cast<double>(run.frames);
        levels += static_cast<double>(run.rows.size());
    }
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["wall_s"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    // Comparable as levels are added: the whole run grows with them, this much less.
    state.counters["wall_ms_per_game_hour"] = game > 0 ? wall * 1e3 / (game / 3600) : 0;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["levels"] = benchmark::Counter(levels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AllLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
