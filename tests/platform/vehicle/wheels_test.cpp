/*
 * Builds a car with four separate wheel objects and checks that the controller moves them as it
 * drives. At rest the wheels must stay where they were placed and carry the car; under gas and
 * right steer the front ones turn and a driven rear one spins. The order in which the wheels are
 * created matters, because the tests pick them by index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/controls.h"
#include "testkit/engine/headless_engine.h"

using eng::Vector3;

// A car on four wheel objects placed where its wheels sit at rest.
class WheelObjects : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine& e = game.engine();
        e.BeginCreation();
        e.CreateObject("Ground").AddComponent<eng::GroundCollider>();
        car = &e.CreateObject("Car");
        car->transform().SetPosition({0, 0.3f, 0});
        car->AddComponent<eng::Rigidbody>().mass = 1000;
        auto& box = car->AddComponent<eng::BoxCollider>();
        box.center = {0, 0.9f, 0};
        box.size = {1.6f, 0.8f, 3.6f};
        controller = &car->AddComponent<eng::CarController>();
        controller->runEngineAtAwake = true;
        // Front axle first, and left before right on each axle: wheels 0 and 1 are the front pair,
        // 2 and 3 the rear pair.
        for (float z : {1.3f, -1.3f})
            for (float x : {-0.8f, 0.8f}) {
                auto& w = e.CreateObject("Wheel", &car->transform());
                // The height equals the radius, so the bottom of each wheel is level with the
                // car's origin. That is why the car is expected to rest at a height of 0.
                w.transform().SetLocalPosition({x, 0.45f, z});
                auto& cw = w.AddComponent<eng::CarWheel>();
                cw.radius = 0.45f;
                // The sign of z splits the roles: the pair at 1.3 steers, the pair at -1.3 drives
                // and takes the handbrake.
                cw.steer = z > 0;
                cw.power = z < 0;
                cw.handbrake = z < 0;
                wheels.push_back(&w);
            }
        e.EndCreation();
    }
    testkit::HeadlessEngine game;
    eng::GameObject* car = nullptr;
    eng::CarController* controller = nullptr;
    std::vector<eng::GameObject*> wheels;
};

TEST_F(WheelObjects, AtRestTheWheelsSitWherePlacedAndTheCarStandsOnThem) {
    game.Step(1.5);
    EXPECT_EQ(controller->wheelCount(), 4);
    EXPECT_EQ(controller->groundedWheels(), 4);
    EXPECT_NEAR(car->transform().position().y, 0, 0.02f);
    for (eng::GameObject* w : wheels)
        EXPECT_NEAR(w->transform().localPosition().y, 0.45f, 0.02f) << eng::ToString(w->transform().localPosition());
}

TEST_F(WheelObjects, FrontWheelsSteerAndDrivenWheelsSpin) {
    game.Step(1.0);
    auto& input = eng::DriveInput::Of(game.engine()).touch;
    input.gas = true;
    input.right = true;
    game.Step(0.5);
    // The axle (the wheel's x axis) shows the steer, whatever the spin.
    auto yawOf = [&](eng::GameObject* w) {
        // Measured against the car's own right and up axes, so the car's turning does not count as
        // steering. A positive angle is a turn to the right.
        return Vector3::SignedAngle(car->transform().right(), w->transform().right(), car->transform().up());
    };
    EXPECT_GT(yawOf(wheels[0]), 10.0f);  // front wheels turned right
    EXPECT_GT(yawOf(wheels[1]), 10.0f);
    EXPECT_NEAR(yawOf(wheels[2]), 0, 1.0f);  // rear wheels straight
    Vector3 before = wheels[3]->transform().localEulerAngles();
    game.Step(0.1);
    // A rear wheel does not steer, so a change in its local angles within a tenth of a second
    // comes from its spin.
    EXPECT_FALSE(eng::Approximately(wheels[3]->transform().localEulerAngles(), before, 1e-3f));
    EXPECT_GT(controller->forwardSpeed(), 0.5f);
}
