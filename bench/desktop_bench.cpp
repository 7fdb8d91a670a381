// Frames of the desktop player in a real 1280x720 window: run it under Xvfb with Mesa's
// software OpenGL, e.g.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' build/bench/bench_desktop_bench
// Each iteration is one whole frame at 1/60 s of game time (events, controls, the engine's
// frame, drawing, the swap, without vsync). Counters: frames per second, the milliseconds
// per frame spent in the game (the engine's frame without drawing) and in drawing (3D
// view, widgets, ImGui, the swap), and the CPU milliseconds of all threads per frame (the
// software GL's too: a busy machine stretches the wall time but hardly this). The
// argument is the quality level; the
// smoke scene and the first level run at every level, the others at the highest. Scenes: the smoke test's field, a large
// field of 7000 meshes, the game's first level; FARMSIM_BENCH_SCENE adds a scene file.
// DesktopPasses waits for the GL after each pass of the 3D view and reports the wall
// milliseconds of each (shadow, models, shapes, ground, effects, resolve) and of the rest
// of the drawing (widgets, ImGui, the swap); its frames are slower for the waiting. Both
// report the widgets' milliseconds over the 3D view (wall, until the GL has drawn them
// when the passes are timed) and the main thread's CPU milliseconds for them.
// DesktopAgainstRawGl: main-thread CPU per frame of the first level (as it is, and with a
// field of 32,000 tiles) against a raw GL loop drawing the same boxes in the same window.
// DesktopWorkedAgainstUnworked: the 32,000-tile field with every tile worked against none
// (FARMSIM_BENCH_SHOTS=DIR writes a picture of each).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/player.h"
#include "platform/services/application.h"
#include "bench/cpu_time.h"
#include "bench/tiled_content.h"
#include "platform/media/renderers.h"

namespace {

// CPU milliseconds of the whole process so far, every thread.
double ProcessCpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

// Opens the player on a scene in a 1280x720 window without vsync or sound and runs 30
// frames so the particles and caches fill; false (the benchmark skipped) when it cannot.
bool OpenPlayer(benchmark::State& state, app::desktop::DesktopPlayer& player, const std::string& scene,
                const std::filesystem::path& content = FARMSIM_CONTENT_DIR,
                int quality = eng::ApplicationService::kMaxQualityLevel) {
    app::desktop::PlayerOptions options;
    options.sceneFile = scene;
    options.game.contentDir = content;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.vsync = false;
    options.audio = false;
    std::string error;
    if (!player.Open(options, error)) {
        state.SkipWithError(("no window (" + error + "): run under xvfb-run").c_str());
        return false;
    }
    player.engine().log().SetSink(nullptr);
    if (!player.LoadStartScene()) {
        state.SkipWithError(("scene " + scene + " was not loaded").c_str());
        return false;
    }
    // The benchmark's argument is the quality level (shadows, their softness, multisampling).
    player.engine().Get<eng::ApplicationService>().SetQualityLevel(quality);
    for (int i = 0; i < 30; ++i) player.Frame(1.0f / 60.0f);  // let the particles and caches fill
    return true;
}

void RunFrames(benchmark::State& state, const std::string& scene, bool passTiming) {
    app::desktop::DesktopPlayer player;
    if (!OpenPlayer(state, player, scene, FARMSIM_CONTENT_DIR, static_cast<int>(state.range(0)))) return;
    player.sceneRenderer().SetPassTiming(passTiming);
    using Renderer = app::render::SceneRenderer;
    double game = 0, draw = 0, widgets = 0, widgetsCpu = 0, passes[Renderer::kPassCount] = {};
    double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        player.Frame(1.0f / 60.0f);
        game += player.gameMs();
        draw += player.drawMs();
        widgets += player.widgetMs();
        widgetsCpu += player.widgetCpuMs();
        for (int p = 0; p < Renderer::kPassCount; ++p) passes[p] += player.drawStats().passMs[p];
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuStart) / n;
    if (passTiming) {
        double scene3d = 0;
        for (int p = 0; p < Renderer::kPassCount; ++p) {
            state.counters[std::string(Renderer::PassName(p)) + "_ms"] = passes[p] / n;
            scene3d += passes[p];
        }
        state.counters["ui_swap_ms"] = (draw - scene3d) / n;
    }
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["game_ms"] = game / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["widgets_ms"] = widgets / n;
    state.counters["widgets_cpu_ms"] = widgetsCpu / n;
    state.counters["meshes"] = player.drawStats().meshes;
    state.counters["draw_calls"] = player.drawStats().drawCalls;
}

void BM_DesktopFrame(benchmark::State& state, std::string scene) { RunFrames(state, scene, false); }
void BM_DesktopPasses(benchmark::State& state, std::string scene) { RunFrames(state, scene, true); }

// --- the desktop frame against a raw GL loop ---------------------------------------------

// The least a GL program can do to draw the same boxes: one program, one cube, one draw call
// per instance with its place and size in a uniform, the same window and swap.
class RawBoxes {
public:
    explicit RawBoxes(std::vector<std::array<float, 6>> boxes) : boxes_(std::move(boxes)) {
        const char* vs = "#version 330 core\nlayout(location=0) in vec3 p;uniform vec3 at;uniform vec3 size;"
                         "void main(){vec3 w=at+p*size;gl_Position=vec4(w.x/200.0,w.z/200.0,w.y/200.0+0.5,1.0);}";
        const char* fs = "#version 330 core\nout vec4 c;void main(){c=vec4(0.4,0.3,0.2,1.0);}";
        program_ = glCreateProgram();
        for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            unsigned s = glCreateShader(type);
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            glAttachShader(program_, s);
            glDeleteShader(s);
        }
        glLinkProgram(program_);
        at_ = glGetUniformLocation(program_, "at");
        size_ = glGetUniformLocation(program_, "size");
        std::vector<float> cube;
        const int faces[6][4][3] = {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
                                    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},
                                    {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}};
        for (auto& f : faces)
            for (int i : {0, 1, 2, 0, 2, 3})
                for (int k = 0; k < 3; ++k) cube.push_back(0.5f * static_cast<float>(f[i][k]));
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(float)), cube.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
    }
    ~RawBoxes() {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }
    void Draw(int width, int height) {
        glViewport(0, 0, width, height);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.5f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        for (const auto& b : boxes_) {
            glUniform3f(at_, b[0], b[1], b[2]);
            glUniform3f(size_, b[3], b[4], b[5]);
            glDrawArrays(GL_TRIANGLES, 0, 36);
        }
        glBindVertexArray(0);
        glUseProgram(0);
    }

private:
    std::vector<std::array<float, 6>> boxes_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int at_ = -1, size_ = -1;
};

// One run: main-thread CPU per frame of the desktop player on a level, and of the raw loop
// drawing the level's visible boxes in the same window, 120 frames each.
void BM_DesktopAgainstRawGl(benchmark::State& state, int tiles) {
    std::filesystem::path content = tiles > 0 ? bench::ContentWithTiles(tiles) : std::filesystem::path(FARMSIM_CONTENT_DIR);
    app::desktop::DesktopPlayer player;
    if (!OpenPlayer(state, player, (content / "scenes" / "Gameplay.json").string(), content)) return;
    constexpr int kFrames = 120;
    double desktop = 0, raw = 0, widgets = 0;
    for (auto _ : state) {
        double t0 = bench::CpuSeconds();
        widgets = 0;
        for (int i = 0; i < kFrames; ++i) {
            player.Frame(1.0f / 60.0f);
            widgets += player.widgetCpuMs();
        }
        desktop = (bench::CpuSeconds() - t0) / kFrames;
        std::vector<std::array<float, 6>> boxes;
        player.engine().ForEachObjectOfType<eng::MeshRenderer>([&](eng::MeshRenderer& m) {
            if (!m.enabled()) return;
            eng::Vector3 p = m.transform().TransformPoint(m.center);
            eng::Vector3 s = eng::Vector3::Scale(m.transform().lossyScale(), m.size);
            boxes.push_back({p.x, p.y, p.z, s.x, s.y, s.z});
        });
        RawBoxes loop(std::move(boxes));
        double t1 = bench::CpuSeconds();
        for (int i = 0; i < kFrames; ++i) {
            loop.Draw(1280, 720);
            player.window().Swap();
        }
        raw = (bench::CpuSeconds() - t1) / kFrames;
    }
    state.counters["cpu_ms"] = desktop * 1e3;
    state.counters["raw_cpu_ms"] = raw * 1e3;
    state.counters["widgets_cpu_ms"] = widgets / kFrames;
    state.counters["ratio"] = raw > 0 ? desktop / raw : 0;
    state.counters["meshes"] = player.drawStats().meshes;
    state.counters["draw_calls"] = player.drawStats().drawCalls;
}

// One run: wall milliseconds per frame of the first level at the default quality (or
// FARMSIM_BENCH_QUALITY's) against the
// same frames drawing only the ground and the models, without shadows, in the same window:
// blocks of 60 frames taken in turn, five of each, and the median block of each kept.
void BM_DesktopAgainstGroundAndModels(benchmark::State& state) {
    app::desktop::DesktopPlayer player;
    const std::string scene = std::string(FARMSIM_CONTENT_DIR) + "/scenes/Gameplay.json";
    // FARMSIM_BENCH_QUALITY measures another quality level against the same floor.
    const char* asked = std::getenv("FARMSIM_BENCH_QUALITY");
    const int quality = asked ? std::atoi(asked) : eng::ApplicationService::kDefaultQualityLevel;
    if (!OpenPlayer(state, player, scene, FARMSIM_CONTENT_DIR, quality)) return;
    constexpr int kFrames = 60, kBlocks = 5;
    auto block = [&](bool floorOnly) {
        player.sceneRenderer().SetGroundAndModelsOnly(floorOnly);
        player.Frame(1.0f / 60.0f);  // the switch's own frame is not counted
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) player.Frame(1.0f / 60.0f);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    };
    std::vector<double> full, floor;
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b) {
            full.push_back(block(false));
            floor.push_back(block(true));
        }
    player.sceneRenderer().SetGroundAndModelsOnly(false);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["frame_ms"] = median(full);
    state.counters["ground_and_models_ms"] = median(floor);
    state.counters["ratio"] = median(full) / median(floor);
}

// One run: wall milliseconds per frame of the first level with a field of 32,000 tiles, every
// tile worked (its worked-soil renderer shown) against none, at the default quality, seen as
// from a tractor at the field's corner: blocks of 60 frames taken in turn, five of each, the median block
// of each kept (the frame after each switch, which uploads the field again, is not counted).
void BM_DesktopWorkedAgainstUnworked(benchmark::State& state) {
    std::filesystem::path content = bench::ContentWithTiles(32000);
    app::desktop::DesktopPlayer player;
    if (!OpenPlayer(state, player, (content / "scenes" / "Gameplay.json").string(), content,
                    eng::ApplicationService::kDefaultQualityLevel))
        return;
    // A camera as the driver's over the field's near corner, looking along it: most of the
    // field in view, its near tiles within a few metres.
    if (eng::Camera* driving = eng::Camera::main()) {
        auto& view = player.engine().CreateObject("bench view");
        auto& camera = view.AddComponent<eng::Camera>();
        camera.fieldOfView = driving->fieldOfView;
        camera.nearClipPlane = driving->nearClipPlane;
        camera.farClipPlane = driving->farClipPlane;
        camera.backgroundColor = driving->backgroundColor;
        camera.depth = driving->depth + 100;
        view.transform().SetPosition({-2, 3.5f, 90});
        view.transform().SetRotation(eng::Quaternion::LookRotation(eng::Vector3{0.5f, -0.25f, 1}.normalized()));
    }
    std::vector<eng::MeshRenderer*> soil;
    player.engine().ForEachObjectOfType<eng::MeshRenderer>([&](eng::MeshRenderer& m) {
        if (m.model == "crop_worked") soil.push_back(&m);
    });
    constexpr int kFrames = 60, kBlocks = 5;
    int meshes[2] = {0, 0};
    auto block = [&](bool worked) {
        for (eng::MeshRenderer* m : soil) m->SetEnabled(worked);
        player.Frame(1.0f / 60.0f);
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) player.Frame(1.0f / 60.0f);
        meshes[worked] = player.drawStats().meshes;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    };
    std::vector<double> worked, bare;
    for (auto _ : state)
        for (int b = 0; b < kBlocks; ++b) {
            worked.push_back(block(true));
            bare.push_back(block(false));
        }
    // FARMSIM_BENCH_SHOTS=DIR writes both views there, to look at.
    if (const char* shots = std::getenv("FARMSIM_BENCH_SHOTS"))
        for (bool on : {true, false}) {
            for (eng::MeshRenderer* m : soil) m->SetEnabled(on);
            player.Frame(1.0f / 60.0f);
            player.RequestScreenshot(std::filesystem::path(shots) / (on ? "worked.png" : "unworked.png"));
            player.Frame(1.0f / 60.0f);
        }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["worked_ms"] = median(worked);
    state.counters["unworked_ms"] = median(bare);
    state.counters["ratio"] = median(worked) / median(bare);
    state.counters["tiles_worked"] = static_cast<double>(soil.size());
    state.counters["meshes_worked"] = meshes[1];
    state.counters["meshes_unworked"] = meshes[0];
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
    if (std::filesystem::exists(source + "/content/scenes/Gameplay.json")) {
        benchmark::RegisterBenchmark("DesktopFrame/first_level", BM_DesktopFrame, source + "/content/scenes/Gameplay.json")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->DenseRange(0, eng::ApplicationService::kMaxQualityLevel);
        benchmark::RegisterBenchmark("DesktopPasses/first_level", BM_DesktopPasses, source + "/content/scenes/Gameplay.json")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->DenseRange(0, eng::ApplicationService::kMaxQualityLevel);
    }
    benchmark::RegisterBenchmark("DesktopAgainstGroundAndModels/first_level", BM_DesktopAgainstGroundAndModels)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DesktopWorkedAgainstUnworked/first_level_32000_tiles", BM_DesktopWorkedAgainstUnworked)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DesktopAgainstRawGl/first_level", BM_DesktopAgainstRawGl, 0)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DesktopAgainstRawGl/first_level_32000_tiles", BM_DesktopAgainstRawGl, 32000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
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
