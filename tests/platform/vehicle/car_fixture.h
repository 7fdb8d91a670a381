// A flat ground and one car standing on it, with the player's drive input at hand.
#pragma once

#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/controls.h"
#include "testkit/engine/headless_engine.h"

class CarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine& e = game.engine();
        e.BeginCreation();
        auto& ground = e.CreateObject("Ground");
        ground.AddComponent<eng::GroundCollider>();
        carObject = &e.CreateObject("Car");
        carObject->tag = "PlayerCollider";
        carObject->transform().SetPosition({0, 0.3f, 0});
        body = &carObject->AddComponent<eng::Rigidbody>();
        body->mass = 1200;
        auto& box = carObject->AddComponent<eng::BoxCollider>();
        box.center = {0, 0.6f, 0};
        box.size = {1.8f, 0.8f, 4.0f};
        car = &carObject->AddComponent<eng::CarController>();
        car->engineStartDelay = 0.5f;
        e.EndCreation();
    }

    eng::MobileDriveInput& touch() { return eng::DriveInput::Of(game.engine()).touch; }
    eng::VehicleSettings& settings() { return eng::VehicleSettings::Of(game.engine()); }
    eng::Vector3 position() const { return carObject->transform().position(); }
    // Lets the car come to rest on its springs, then starts its engine.
    void SettleAndStart() {
        game.Step(1.0);
        car->StartEngineInstantly();
    }

    testkit::HeadlessEngine game;
    eng::GameObject* carObject = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::CarController* car = nullptr;
};
