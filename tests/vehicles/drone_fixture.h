// A drone built in code for the hover tests and the benchmark: one 400 kg box body with four lift points at
// its corners, orientation, movement engine and axis drag, over flat ground.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/physics.h"
#include "testkit/headless.h"
#include "vehicles/hover.h"

namespace drone_test {

using eng::Vector3;

struct Drone {
    eng::GameObject* object = nullptr;
    eng::Rigidbody* body = nullptr;
    game::HoverEngine* engines[4] = {};
    game::HoverOrientation* orientation = nullptr;
    game::MovementEngine* movement = nullptr;
    game::SideDependentDrag* drag = nullptr;
};

// The craft stands at `at`; its lift points sit at the corners of a 2 m square.
inline Drone BuildDrone(eng::Engine& engine, Vector3 at, float mass = 400) {
    Drone d;
    engine.BeginCreation();
    eng::GameObject& o = engine.CreateObject("FlyingDrone");
    o.layer = 8;
    o.transform().SetPosition(at);
    d.object = &o;
    d.body = &o.AddComponent<eng::Rigidbody>();
    d.body->mass = mass;
    d.body->drag = 0.1f;
    d.body->angularDrag = 2;
    o.AddComponent<eng::BoxCollider>().size = {2, 0.5f, 2};
    const Vector3 corners[4] = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
    d.orientation = &o.AddComponent<game::HoverOrientation>();
    d.movement = &o.AddComponent<game::MovementEngine>();
    d.movement->AccelerationBySpeed.keys = {{-1, 0.3f}, {0, 1}, {1, 0.3f}};
    d.drag = &o.AddComponent<game::SideDependentDrag>();
    d.drag->DragCoeffs = {2, 1, 0.2f};
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& p = engine.CreateObject("lift" + std::to_string(i), &o.transform());
        p.transform().SetLocalPosition(corners[i]);
        auto& e = p.AddComponent<game::HoverEngine>();
        e.Body = d.body;
        e.RaycastMask = ~static_cast<int>(eng::LayerBit(8));
        d.engines[i] = &e;
        d.orientation->HoverEngines.push_back(&e);
        d.movement->HoverEngines.push_back(&e);
    }
    engine.EndCreation();
    return d;
}

class DroneFixture : public ::testing::Test {
protected:
    testkit::HeadlessGame game;

    eng::Engine& engine() { return game.engine(); }

    eng::GameObject& Ground(float y = 0) {
        eng::GameObject& g = engine().CreateObject("ground");
        g.transform().SetPosition({0, y, 0});
        g.AddComponent<eng::GroundCollider>();
        return g;
    }

    Drone MakeDrone(Vector3 at, float mass = 400) { return BuildDrone(engine(), at, mass); }

    void Steps(int n) {
        game.frameTime = engine().time().fixedDeltaTime;
        game.Frames(n);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / engine().time().fixedDeltaTime + 0.5f)); }
};

}  // namespace drone_test
