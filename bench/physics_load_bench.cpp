// Physics cost by the number of bodies: loading a block of boxes that each touch their
// neighbours against the same number spread apart, and the step of many spaced bodies on
// the move against a tenth as many. Each box is an object with a collider and a Rigidbody
// (half list the collider first, half the Rigidbody, as scene files may), made in one
// creation batch and brought into the world (enable_ms: the batch's OnEnable calls and the
// world brought up to date with them), then given its first physics step. The costs must
// grow about linearly with the bodies, and touching neighbours must not make loading much
// dearer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/cpu_time.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

using namespace eng;
using bench::CpuSeconds;

constexpr float kStep = 0.02f;

// 1 m boxes `spacing` apart in a block 20 wide and deep; at 0.9 m each overlaps its neighbours.
void AddBlock(Engine& engine, int bodies, float spacing) {
    for (int i = 0; i < bodies; ++i) {
        GameObject& box = engine.CreateObject("box");
        box.transform().SetPosition({static_cast<float>(i % 20) * spacing,
                                     0.5f + static_cast<float>(i / 400) * spacing,
                                     static_cast<float>((i / 20) % 20) * spacing});
        // Scene files list the two either way round.
        if (i % 2 == 0) box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>().mass = 10;
        if (i % 2 == 1) box.AddComponent<BoxCollider>();
    }
}

struct LoadTimes {
    double enable = 0, firstStep = 0;
    double total() const { return enable + firstStep; }
};

LoadTimes LoadBlock(int bodies, float spacing) {
    auto engine = std::make_unique<Engine>();
    PhysicsWorld& world = engine->Add(std::make_unique<PhysicsWorld>());
    engine->BeginCreation();
    AddBlock(*engine, bodies, spacing);
    LoadTimes t;
    double made = CpuSeconds();
    engine->EndCreation();
    world.SyncTransforms();
    double enabled = CpuSeconds();
    world.OnFixedStep(kStep);
    t.enable = enabled - made;
    t.firstStep = CpuSeconds() - enabled;
    return t;
}

void BM_LoadOverlappingBodies(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    double createSeconds = 0, stepSeconds = 0;
    for (auto _ : state) {
        LoadTimes t = LoadBlock(bodies, 0.9f);
        createSeconds += t.enable;
        stepSeconds += t.firstStep;
    }
    state.counters["bodies"] = bodies;
    state.counters["enable_ms"] = benchmark::Counter(createSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["first_step_ms"] = benchmark::Counter(stepSeconds * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadOverlappingBodies)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One run: `bodies` overlapping boxes entering the world (the creation batch) against as
// many 3 m apart, each the median of five loads taken in turn; the first step after it,
// where Bullet pushes the overlapping boxes apart, is shown beside it.
void BM_LoadOverlappingAgainstSpaced(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    std::vector<double> oEnable, sEnable, oStep, sStep;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            LoadTimes o = LoadBlock(bodies, 0.9f), s = LoadBlock(bodies, 3.0f);
            oEnable.push_back(o.enable);
            sEnable.push_back(s.enable);
            oStep.push_back(o.firstStep);
            sStep.push_back(s.firstStep);
        }
    }
    state.counters["overlapping_ms"] = Median(oEnable) * 1e3;
    state.counters["spaced_ms"] = Median(sEnable) * 1e3;
    state.counters["ratio"] = Median(oEnable) / Median(sEnable);
    state.counters["first_step_overlapping_ms"] = Median(oStep) * 1e3;
    state.counters["first_step_spaced_ms"] = Median(sStep) * 1e3;
}
BENCHMARK(BM_LoadOverlappingAgainstSpaced)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// `bodies` 1 m boxes 3 m apart on a square, weightless, all sliding the same way at 2 m/s
// so that none ever meets another; every tenth carries a 1 m trigger sphere above it (a
// machine's work zone), so the overlap search has triggers to pair.
struct SpacedBodies {
    Engine engine;
    PhysicsWorld* world;
    explicit SpacedBodies(int bodies) {
        world = &engine.Add(std::make_unique<PhysicsWorld>());
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bodies))));
        engine.BeginCreation();
        std::vector<Rigidbody*> rbs;
        for (int i = 0; i < bodies; ++i) {
            GameObject& box = engine.CreateObject("box");
            box.transform().SetPosition({static_cast<float>(i % side) * 3.0f, 0.5f, static_cast<float>(i / side) * 3.0f});
            box.AddComponent<BoxCollider>();
            auto& rb = box.AddComponent<Rigidbody>();
            rb.useGravity = false;
            rb.mass = 10;
            rbs.push_back(&rb);
            if (i % 10 == 0) {
                GameObject& zone = engine.CreateObject("zone");
                zone.transform().SetParent(&box.transform(), false);
                zone.transform().SetLocalPosition({0, 1.0f, 0});
                auto& sphere = zone.AddComponent<SphereCollider>();
                sphere.isTrigger = true;
                sphere.radius = 1.0f;
            }
        }
        engine.EndCreation();
        for (Rigidbody* rb : rbs) rb->SetVelocity({2, 0, 0.5f});
        world->OnFixedStep(kStep);
    }
    // CPU seconds per step over `steps` steps.
    double Time(int steps) {
        double t0 = CpuSeconds();
        for (int i = 0; i < steps; ++i) world->OnFixedStep(kStep);
        return (CpuSeconds() - t0) / steps;
    }
};

void BM_SpacedBodiesStep(benchmark::State& state) {
    SpacedBodies scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.world->OnFixedStep(kStep);
    state.counters["bodies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SpacedBodiesStep)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One run: the step of 20,000 spaced bodies against the step of 2,000 (linear would be 10).
void BM_SpacedBodies20000Against2000(benchmark::State& state) {
    double small = 0, large = 0;
    for (auto _ : state) {
        {
            SpacedBodies scene(2000);
            small = scene.Time(100);
        }
        {
            SpacedBodies scene(20000);
            large = scene.Time(10);
        }
    }
    state.counters["step_2000_ms"] = small * 1e3;
    state.counters["step_20000_ms"] = large * 1e3;
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_SpacedBodies20000Against2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
