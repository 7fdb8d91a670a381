// A headless game with physics and helpers that build bodies, volumes and a recorder of
// trigger calls, for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "testkit/engine/headless_engine.h"

namespace physics_test {

using namespace eng;

// Writes every trigger call its object receives as "enter <own name> <other's tag>".
struct TriggerLog final : Behaviour {
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& other) override {
        out->push_back("enter " + gameObject().name + " " + other.gameObject().tag);
    }
    void OnTriggerExit(Collider& other) override {
        out->push_back("exit " + gameObject().name + " " + other.gameObject().tag);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    testkit::HeadlessEngine game;
    std::vector<std::string> log;

    Engine& engine() { return game.engine(); }
    PhysicsWorld& world() { return *PhysicsWorld::Of(engine()); }

    GameObject& Ground(float y = 0) {
        GameObject& g = engine().CreateObject("ground");
        g.tag = "Ground";
        g.transform().SetPosition({0, y, 0});
        g.AddComponent<GroundCollider>();
        return g;
    }
    GameObject& Volume(const std::string& name, Vector3 at, Vector3 size, const std::string& tag = "Volume") {
        GameObject& v = engine().CreateObject(name);
        v.tag = tag;
        v.transform().SetPosition(at);
        auto& box = v.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        box.Refresh();
        v.AddComponent<TriggerLog>().out = &log;
        return v;
    }
    // A box body; free-flying (no gravity) unless asked.
    Rigidbody& Box(const std::string& name, Vector3 at, Vector3 size, const std::string& tag = "Body",
                   bool gravity = false) {
        GameObject& b = engine().CreateObject(name);
        b.tag = tag;
        b.transform().SetPosition(at);
        auto& rb = b.AddComponent<Rigidbody>();
        rb.useGravity = gravity;
        b.AddComponent<BoxCollider>().size = size;
        b.AddComponent<TriggerLog>().out = &log;
        return rb;
    }
    // Runs fixed steps one frame at a time (frames of exactly one step).
    void Steps(int n) {
        game.frameTime = engine().time().fixedDeltaTime;
        game.Frames(n);
    }
};

}  // namespace physics_test
