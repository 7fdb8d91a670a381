// Physics step costs: the demo-like scene stepped through the adapter against plain Bullet
// stepping the same bodies in the same run, and one box driven across fields of static
// trigger tiles of growing size (the cost must not grow with the tiles).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "bench/cpu_time.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

using namespace eng;

constexpr float kStep = 0.02f;

// What the demo scene holds: ground, a car with its trolley, a few crates, a trigger volume.
struct BodySpec {
    Vector3 position;
    Vector3 size;
    float mass;
};
const BodySpec kDemoBodies[] = {
    {{0, 0.41f, 0}, {1.8f, 0.8f, 4.0f}, 1200},   // car
    {{0, 0.31f, -5}, {1.6f, 0.6f, 2.4f}, 500},   // trolley
    {{6, 0.5f, 3}, {1, 1, 1}, 50},               // crates
    {{6, 1.51f, 3}, {1, 1, 1}, 50},
    {{-6, 0.5f, 8}, {1, 1, 1}, 50},
    {{-8, 0.5f, -4}, {1.2f, 1.2f, 1.2f}, 80},
};

// The push the car gets each step, turning slowly so the scene never comes to rest.
Vector3 Push(int step) {
    float a = static_cast<float>(step) * 0.01f;
    return Vector3{std::sin(a), 0, std::cos(a)} * 9000.0f;
}

struct AdapterDemo {
    Engine engine;
    PhysicsWorld* world;
    Rigidbody* car = nullptr;
    int step = 0;

    AdapterDemo() {
        world = &engine.Add(std::make_unique<PhysicsWorld>());
        engine.BeginCreation();
        engine.CreateObject("ground").AddComponent<GroundCollider>();
        for (const BodySpec& b : kDemoBodies) {
            GameObject& go = engine.CreateObject("body");
            go.transform().SetPosition(b.position);
            auto& rb = go.AddComponent<Rigidbody>();
            rb.mass = b.mass;
            go.AddComponent<BoxCollider>().size = b.size;
            if (!car) car = &rb;
        }
        GameObject& gate = engine.CreateObject("gate");
        gate.transform().SetPosition({0, 1, 20});
        auto& box = gate.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {6, 2, 1};
        engine.EndCreation();
    }
    void Step() {
        car->AddForce(Push(step++));
        world->OnFixedStep(kStep);
    }
};

// The same bodies in a Bullet world of their own, stepped the same way.
struct RawDemo {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCollisionObject> ground;
    int step = 0;

    RawDemo() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(500, 0.5f, 500)));
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(shapes.back().get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground->setFriction(0.6f);
        world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        ground->setActivationState(ISLAND_SLEEPING);
        for (const BodySpec& b : kDemoBodies) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(b.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
            // As the adapter sets them up: collider friction 0.6, angular drag 0.05 per second.
            info.m_friction = 0.6f;
            info.m_angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~RawDemo() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(ground.get());
    }
    void Step() {
        Vector3 f = Push(step++);
        bodies[0]->applyCentralForce(btVector3(f.x, f.y, f.z));
        bodies[0]->activate(true);
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_DemoStepAdapter(benchmark::State& state) {
    AdapterDemo demo;
    for (int i = 0; i < 100; ++i) demo.Step();
    for (auto _ : state) demo.Step();
}
BENCHMARK(BM_DemoStepAdapter);

void BM_DemoStepRawBullet(benchmark::State& state) {
    RawDemo demo;
    for (int i = 0; i < 100; ++i) demo.Step();
    for (auto _ : state) demo.Step();
}
BENCHMARK(BM_DemoStepRawBullet);

// Both worlds stepped in turn, in blocks, so that both see the same machine state; the
// counters give the CPU cost per step of each and their ratio (goal: at most 1.2).
void BM_DemoStepRatio(benchmark::State& state) {
    AdapterDemo adapter;
    RawDemo raw;
    for (int i = 0; i < 100; ++i) {
        adapter.Step();
        raw.Step();
    }
    using bench::CpuSeconds;
    double adapterTime = 0, rawTime = 0;
    long steps = 0;
    for (auto _ : state) {
        constexpr int kBlock = 50;
        double t0 = CpuSeconds();
        for (int i = 0; i < kBlock; ++i) adapter.Step();
        double t1 = CpuSeconds();
        for (int i = 0; i < kBlock; ++i) raw.Step();
        double t2 = CpuSeconds();
        adapterTime += t1 - t0;
        rawTime += t2 - t1;
        steps += kBlock;
    }
    state.counters["adapter_us"] = adapterTime / static_cast<double>(steps) * 1e6;
    state.counters["raw_us"] = rawTime / static_cast<double>(steps) * 1e6;
    state.counters["ratio"] = rawTime > 0 ? adapterTime / rawTime : 0;
}
BENCHMARK(BM_DemoStepRatio);

// A square of `tiles` static trigger boxes, 1 m apart edge to edge, centred at height y.
template <class Extra = void>
int AddTriggerTiles(Engine& engine, int tiles, float y, Vector3 size) {
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(tiles)))));
    for (int i = 0; i < tiles; ++i) {
        GameObject& t = engine.CreateObject("tile");
        t.transform().SetPosition({static_cast<float>(i % side) + 0.5f, y, static_cast<float>(i / side) + 0.5f});
        auto& box = t.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        if constexpr (!std::is_void_v<Extra>) t.AddComponent<Extra>();
    }
    return side;
}

// A field of `tiles` static trigger tiles (1 m x 0.2 m x 1 m, edge to edge, in a square)
// with one 2 m box driven across them at 3 m/s, row after row.
void BM_TileFieldStep(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    struct Tile final : Behaviour {
        int contacts = 0;
        void OnTriggerEnter(Collider&) override { ++contacts; }
    };
    Engine engine;
    PhysicsWorld& world = engine.Add(std::make_unique<PhysicsWorld>());
    engine.BeginCreation();
    engine.CreateObject("ground").AddComponent<GroundCollider>();
    const int side = AddTriggerTiles<Tile>(engine, tiles, 0.1f, {1, 0.2f, 1});
    GameObject& machine = engine.CreateObject("machine");
    machine.tag = "Machine";
    auto& body = machine.AddComponent<Rigidbody>();
    body.useGravity = false;
    machine.AddComponent<BoxCollider>().size = {2, 2, 2};
    engine.EndCreation();

    const int rows = std::max(1, (tiles + side - 1) / side);
    int row = 0;
    auto startRow = [&] {
        float z = static_cast<float>(row % rows) + 0.5f;
        machine.transform().SetPositionAndRotation({-1.5f, 1.05f, z}, Quaternion::identity());
        body.SetVelocity({3, 0, 0});
        body.SetAngularVelocity({});
        ++row;
    };
    startRow();
    long steps = 0;
    for (auto _ : state) {
        world.OnFixedStep(kStep);
        if (machine.transform().position().x > static_cast<float>(side) + 1.5f) startRow();
        ++steps;
    }
    state.counters["tiles"] = tiles;
    state.counters["overlaps"] = static_cast<double>(world.overlapCount());
    state.counters["rows_crossed"] = row - 1;
}
BENCHMARK(BM_TileFieldStep)->Arg(0)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// Seconds per downward wheel-length ray (from 0.5 m above ground, as a wheel casts) over a
// field of `tiles` static trigger tiles, the rays spread over the field.
double WheelRaySeconds(int tiles) {
    Engine engine;
    PhysicsWorld& world = engine.Add(std::make_unique<PhysicsWorld>());
    engine.BeginCreation();
    engine.CreateObject("ground").AddComponent<GroundCollider>();
    AddTriggerTiles(engine, tiles, 0.5f, Vector3::one());
    const int side = 179;  // the rays spread over the area of a 32,000-tile field either way
    engine.EndCreation();
    world.OnFixedStep(kStep);
    constexpr int kRays = 20000;
    RaycastHit hit;
    int hits = 0;
    double t0 = bench::CpuSeconds();
    for (int i = 0; i < kRays; ++i) {
        float x = static_cast<float>(i * 7 % (side * 10)) * 0.1f, z = static_cast<float>(i * 13 % (side * 10)) * 0.1f;
        hits += world.Raycast({x, 0.5f, z}, {0, -1, 0}, 0.8f, ~0u, &hit) ? 1 : 0;
    }
    double s = (bench::CpuSeconds() - t0) / kRays;
    benchmark::DoNotOptimize(hits);
    return s;
}

// One run: a wheel ray over a field of 32,000 trigger tiles against the same ray over the
// bare ground; the tiles are not in the ray's broad phase, so the ratio should be about 1.
void BM_WheelRayOverTilesAgainstBare(benchmark::State& state) {
    double bare = 0, tiled = 0;
    for (auto _ : state) {
        bare = WheelRaySeconds(0);
        tiled = WheelRaySeconds(32000);
    }
    state.counters["bare_us"] = bare * 1e6;
    state.counters["tiles_us"] = tiled * 1e6;
    state.counters["ratio"] = tiled / bare;
}
BENCHMARK(BM_WheelRayOverTilesAgainstBare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
