// The screen widgets of the first level while driving, headless: what turning them into
// shapes costs a frame (layout, labels, the minimap's dots), with the level's field as it
// is and grown to 8,000 and 32,000 tiles. The built-in player plays until it drives with
// the minimap up; then the shapes of that frame are collected over and over.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/autopilot.h"
#include "app/render/widget_view.h"
#include "bench/tiled_content.h"
#include "frontend/loading.h"
#include "platform/ui/minimap.h"
#include "testkit/headless.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool MinimapUp() {
    eng::Minimap* map = eng::Minimap::instance.get();
    return map && map->isActiveAndEnabled();
}

void BM_DrivingWidgets(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    app::GameOptions options;
    options.contentDir = tiles > 0 ? bench::ContentWithTiles(tiles) : std::filesystem::path(FARMSIM_CONTENT_DIR);
    testkit::HeadlessGame game(options);
    game->log().SetSink(nullptr);
    game->LoadSceneImmediate(game::scenes::Gameplay);
    app::Autopilot pilot;
    pilot.verbose = false;
    for (int i = 0; i < 60 * 300 && !(MinimapUp() && pilot.activity() == "driving"); ++i) {
        pilot.Update(game.engine());
        game->Frame(kFrame);
    }
    if (!MinimapUp()) {
        state.SkipWithError("the built-in player did not get to drive");
        return;
    }
    std::size_t shapes = 0;
    for (auto _ : state) {
        auto list = app::render::CollectWidgets(game.engine(), 1280, 720);
        shapes = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_DrivingWidgets)->Arg(0)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
