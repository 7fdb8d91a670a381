// Frames of the desktop player in a real 1280x720 window: run it under Xvfb with Mesa's
// software OpenGL, e.g.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' build/bench/bench_desktop_bench
// Each iteration is one whole frame at 1/60 s of game time (events, controls, the engine's
// frame, drawing, the swap, without vsync). Counters: frames per second, and the CPU
// milliseconds per frame spent in the game (the engine's frame without drawing) and in
// drawing (3D view, widgets, ImGui, the swap). The argument is the quality level; the
// smoke scene and the first level run at every level, the others at the highest. Scenes: the smoke test's field, a large
// field of 7000 meshes, the game's first level; FARMSIM_BENCH_SCENE adds a scene file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/desktop/player.h"
#include "platform/services/application.h"

namespace {

void BM_DesktopFrame(benchmark::State& state, std::string scene) {
    app::desktop::PlayerOptions options;
    options.sceneFile = scene;
    options.game.contentDir = FARMSIM_CONTENT_DIR;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.vsync = false;
    options.audio = false;
    app::desktop::DesktopPlayer player;
    std::string error;
    if (!player.Open(options, error)) {
        state.SkipWithError(("no window (" + error + "): run under xvfb-run").c_str());
        return;
    }
    player.engine().log().SetSink(nullptr);
    if (!player.LoadStartScene()) {
        state.SkipWithError(("scene " + scene + " was not loaded").c_str());
        return;
    }
    // The benchmark's argument is the quality level (shadows, their softness, multisampling).
    player.engine().Get<eng::ApplicationService>().SetQualityLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) player.Frame(1.0f / 60.0f);  // let the particles and caches fill
    double game = 0, draw = 0;
    for (auto _ : state) {
        player.Frame(1.0f / 60.0f);
        game += player.gameMs();
        draw += player.drawMs();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["game_ms"] = game / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["meshes"] = player.drawStats().meshes;
    state.counters["draw_calls"] = player.drawStats().drawCalls;
}

void Register() {
    std::string source = std::string(FARMSIM_CONTENT_DIR) + "/..";
    benchmark::RegisterBenchmark("DesktopFrame/smoke_scene", BM_DesktopFrame,
                                 source + "/tests/app/scenes/desktop_smoke.json")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->DenseRange(0, eng::ApplicationService::kMaxQualityLevel);
    benchmark::RegisterBenchmark("DesktopFrame/large_field_7000_meshes", BM_DesktopFrame,
                                 source + "/bench/scenes/large_field.json")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Arg(eng::ApplicationService::kMaxQualityLevel);
    if (std::filesystem::exists(source + "/content/scenes/Gameplay.json"))
        benchmark::RegisterBenchmark("DesktopFrame/first_level", BM_DesktopFrame, source + "/content/scenes/Gameplay.json")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->DenseRange(0, eng::ApplicationService::kMaxQualityLevel);
    if (const char* extra = std::getenv("FARMSIM_BENCH_SCENE"))
        benchmark::RegisterBenchmark("DesktopFrame/chosen_scene", BM_DesktopFrame, std::string(extra))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Arg(eng::ApplicationService::kMaxQualityLevel);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
