// Cost of one drone physics step through the engine's adapter (four lift rays with their
// damped forces, the turn and levelling torques, thrust and axis drag, then the world's
// step) against the same forces applied by hand on a raw Bullet body, as a ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/physics/physics.h"
#include "testkit/headless.h"
#include "vehicles/drone_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The drone of the tests, stepped by calling its components and the world directly.
struct AdapterDrone {
    testkit::HeadlessGame game;
    drone_test::Drone d;
    eng::PhysicsWorld* world = nullptr;

    AdapterDrone() {
        eng::GameObject& g = game->CreateObject("ground");
        g.AddComponent<eng::GroundCollider>();
        d = drone_test::BuildDrone(game.engine(), {0, 1.2f, 0});
        d.movement->Thrust = 1;
        d.orientation->Turn = 1;
        // With frames as long as the fixed step, the warm-up covers 120 physics steps' worth of
        // game time, matching the 120 steps RawDrone takes.
        game.frameTime = game->time().fixedDeltaTime;
        game.Frames(120);  // settled and flying
        world = eng::PhysicsWorld::Of(game.engine());
    }
    // Bypasses the engine's frame loop, so the timing holds just these components and the world.
    // The components go first because their forces must be in place when the world steps.
    void Step() {
        for (auto* e : d.engines) e->FixedUpdate();
        d.orientation->FixedUpdate();
        d.movement->FixedUpdate();
        d.drag->FixedUpdate();
        world->OnFixedStep(0.02f);
    }
};

// The same craft in Bullet alone: the forces written out by hand.
struct RawDrone {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents: this slab is 1 m thick, and its origin at y = -0.5 puts the top
    // at y = 0.
    btBoxShape groundShape{btVector3(300, 0.5f, 300)};
    btBoxShape droneShape{btVector3(1, 0.25f, 1)};
    std::unique_ptr<btRigidBody> ground, drone;

    RawDrone() {
        world.setGravity(btVector3(0, -9.81f, 0));
        btTransform g;
        g.setIdentity();
        g.setOrigin(btVector3(0, -0.5f, 0));
        ground = std::make_unique<btRigidBody>(0, nullptr, &groundShape);
        ground->setWorldTransform(g);
        world.addRigidBody(ground.get());
        btVector3 inertia;
        droneShape.calculateLocalInertia(400, inertia);
        drone = std::make_unique<btRigidBody>(400, nullptr, &droneShape, inertia);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(0, 1.2f, 0));
        drone->setWorldTransform(t);
        // Applying a force does not wake a sleeping Bullet body, so the drone must never be put to
        // sleep.
        drone->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(drone.get());
        for (int i = 0; i < 120; ++i) Step();
    }
    void Step() {
        const btTransform& t = drone->getWorldTransform();
        const btMatrix3x3& r = t.getBasis();
        btVector3 up = r.getColumn(1), fwd = r.getColumn(2);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& c : corners) {
            btVector3 from = t * btVector3(c[0], 0, c[1]);
            btVector3 to = from - up * 2;
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world.rayTest(from, to, hit);
            // A corner gives no lift when nothing lies within the 2 m ray or the drone's own box
            // is the nearest hit.
            if (!hit.hasHit() || hit.m_collisionObject == drone.get()) continue;
            // Lift grows with the square of closeness: level at 1.2 m the fraction is 0.6, so p =
            // 0.16 and a corner pushes 640 N. Four corners carry the 3924 N weight at about 1.01
            // m.
            float p = std::pow(1 - hit.m_closestHitFraction, 2.0f);
            btVector3 rel = from - drone->getCenterOfMassPosition();
            float s = drone->getVelocityInLocalPoint(rel).dot(up);
            // s * |s| keeps the sign of the speed, so damping cuts lift while rising and adds to
            // it while sinking.
            drone->applyForce(up * (p * 4000 - 2 * s * std::fabs(s)), rel);
        }
        // Full right turn with its bank, and the levelling of pitch and roll.
        float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, fwd.y()))) * 57.29578f;
        float roll = std::asin(std::fmax(-1.0f, std::fmin(1.0f, r.getColumn(0).y()))) * 57.29578f;
        // Banking pulls towards -10 degrees while levelling pulls to 0; the two torques cancel at
        // a roll of about -6.7. Beyond 10 degrees either way only levelling acts.
        float bank = std::fabs(roll) > 10 ? 0.0f : -10 - roll;
        drone->applyTorque(r * btVector3(pitch * 10, 2000, bank * 20 - roll * 10));
        float speed = drone->getLinearVelocity().dot(fwd);
        drone->applyCentralForce(fwd * (0.2f * speed + 20) * 400);
        // Vector times matrix applies the transpose, turning world velocity into body axes for the
        // per-axis drag. At 10 m/s forward, drag takes 800 N of the 8800 N thrust.
        btVector3 local = drone->getLinearVelocity() * r;
        drone->applyCentralForce(r * (-local * btVector3(2, 1, 0.2f)) * 400);
        // Zero substeps makes Bullet advance exactly one step of 0.02 s, then clear the forces, so
        // each call must apply them anew.
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

void BM_DroneStepAgainstRawBullet(benchmark::State& state) {
    AdapterDrone adapter;
    RawDrone raw;
    double adapterSeconds = 0, rawSeconds = 0;
    // The two drones step alternately, so a slow spell of the machine falls on both.
    for (auto _ : state) {
        auto a = Clock::now();
        adapter.Step();
        auto b = Clock::now();
        raw.Step();
        auto c = Clock::now();
        adapterSeconds += std::chrono::duration<double>(b - a).count();
        rawSeconds += std::chrono::duration<double>(c - b).count();
        // Only the adapter's share is reported as iteration time; the raw step shows up in the
        // counters alone.
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
    }
    state.counters["raw_us"] = benchmark::Counter(rawSeconds * 1e6 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(rawSeconds > 0 ? adapterSeconds / rawSeconds : 0);
}
BENCHMARK(BM_DroneStepAgainstRawBullet)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
