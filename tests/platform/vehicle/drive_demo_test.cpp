#include <gtest/gtest.h>

#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/registry.h"
#include "testkit/engine/headless_engine.h"

// The demo scene plays through its own dashboard: start button, then the gas pedal; the
// car drives through the gate with its chase camera behind it.
TEST(DriveDemoScene, TheCarStartsDrivesThroughTheGateAndIsFollowed) {
    testkit::HeadlessEngine game;
    ASSERT_TRUE(game->LoadSceneImmediate("DriveDemo"));
    auto cars = game->FindObjectsOfType<eng::CarController>();
    ASSERT_EQ(cars.size(), 1u);
    eng::CarController* car = cars[0];
    game.Frames(1);
    EXPECT_EQ(eng::VehicleRegistry::ActivePlayerVehicle(), car);
    EXPECT_FALSE(car->engineRunning());

    game.Step(8.0);
    EXPECT_TRUE(car->engineRunning());
    EXPECT_TRUE(game->log().Contains("\"Car\" (tag PlayerCollider) entered \"Gate\""));
    EXPECT_TRUE(game->log().Contains("\"Car\" (tag PlayerCollider) left \"Gate\""));
    eng::Vector3 p = car->transform().position();
    EXPECT_GT(p.z, 40.0f);
    eng::ChaseCamera* cam = eng::ChaseCamera::instance.get();
    ASSERT_NE(cam, nullptr);
    eng::Vector3 behind = p - cam->transform().position();
    EXPECT_GT(behind.z, 3.0f);
    EXPECT_LT(cam->transform().position().y - p.y, 4.0f);
    EXPECT_GT(cam->transform().position().y, p.y);
}
