/*
 * Checks where a chase camera places itself, how it takes on a target and what the vehicle
 * registry reports about it. The fixture tests start with one camera at distance 6 and height 2
 * and then create the vehicle to be followed. SetTarget links the two and may replace the camera's
 * numbers, while the position is read only after the engine has been advanced. The last test
 * builds its own engine, because it destroys the camera.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/registry.h"
#include "testkit/engine/headless_engine.h"

namespace {

// What a game vehicle carries to size the chase view.
class TestCameraConfig final : public eng::Behaviour, public eng::ChaseCameraConfig {
public:
    float distance = 15, height = 3;
    float ChaseDistance() const override { return distance; }
    float ChaseHeight() const override { return height; }
};

class ChaseCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& camObject = game->CreateObject("Drive_Camera");
        camera = &camObject.AddComponent<eng::ChaseCamera>();
        camera->thirdPersonDistance = 6;
        camera->thirdPersonHeight = 2;
    }
    testkit::HeadlessEngine game;
    // Borrowed from the engine's scene, so it must not be used after the camera object is
    // destroyed or the engine is gone.
    eng::ChaseCamera* camera = nullptr;
};

}  // namespace

TEST_F(ChaseCameraTest, IsTheScenesInstanceAndTheActivePlayerCameraOnceCreated) {
    EXPECT_EQ(eng::ChaseCamera::instance.get(), camera);
    EXPECT_EQ(eng::VehicleRegistry::ActivePlayerCamera(), camera);
}

TEST_F(ChaseCameraTest, SetTargetCopiesDistanceAndHeightOnlyFromATargetThatHasThem) {
    struct Case {
        const char* name;
        bool hasConfig;
        float distance, height;
    };
    // The first row expects the 15 and 3 that TestCameraConfig starts with; the second expects the
    // camera to keep its own 6 and 2.
    const Case cases[] = {{"with configuration", true, 15, 3}, {"without", false, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, since the camera is shared and the first row leaves 15 and 3 in it,
        // which the second would then wrongly read.
        camera->thirdPersonDistance = 6;
        camera->thirdPersonHeight = 2;
        auto& vehicle = game->CreateObject("Tractor");
        if (c.hasConfig) vehicle.AddComponent<TestCameraConfig>();
        camera->SetTarget(vehicle);
        EXPECT_EQ(camera->target.get(), &vehicle);
        EXPECT_FLOAT_EQ(camera->thirdPersonDistance, c.distance);
        EXPECT_FLOAT_EQ(camera->thirdPersonHeight, c.height);
    }
}

TEST_F(ChaseCameraTest, RetargetingTheSameVehicleAppliesChangedValues) {
    auto& vehicle = game->CreateObject("Tractor");
    auto& config = vehicle.AddComponent<TestCameraConfig>();
    camera->SetTarget(vehicle);
    config.distance = 10;
    config.height = 4;
    EXPECT_FLOAT_EQ(camera->thirdPersonDistance, 15);  // not until re-targeted
    // The target is the same object as before, so SetTarget must not return early on an unchanged
    // target, or 10 and 4 would not reach the camera.
    camera->SetTarget(vehicle);
    EXPECT_FLOAT_EQ(camera->thirdPersonDistance, 10);
    EXPECT_FLOAT_EQ(camera->thirdPersonHeight, 4);
}

TEST_F(ChaseCameraTest, FollowsBehindAndAboveTheTargetsHeading) {
    auto& vehicle = game->CreateObject("Tractor");
    vehicle.transform().SetPosition({10, 0, 5});
    vehicle.transform().SetEulerAngles({0, 90, 0});  // facing +x
    camera->SetTarget(vehicle);
    game.Frames(1);
    // Behind a vehicle facing +x means a smaller x: 10 - 6 = 4, with y 0 + 2 = 2 and z still 5.
    // One frame has to be enough, so the first placement after targeting is not smoothed.
    EXPECT_TRUE(eng::Approximately(camera->transform().position(), {4, 2, 5}, 1e-3f))
        << eng::ToString(camera->transform().position());
    // Looking at the vehicle: the camera's forward points along +x and down a little.
    EXPECT_GT(camera->transform().forward().x, 0.9f);
    EXPECT_LT(camera->transform().forward().y, 0.0f);

    // The vehicle turns round and drives on; the camera swings back behind it.
    vehicle.transform().SetPosition({20, 0, 5});
    vehicle.transform().SetEulerAngles({0, 0, 0});  // facing +z
    game.Step(0.05);
    // Facing +z, the place behind the vehicle is z 5 - 6 = -1. After 0.05 seconds the camera must
    // still be more than one unit short of it, and five seconds later within a hundredth.
    EXPECT_GT(eng::Vector3::Distance(camera->transform().position(), {20, 2, -1}), 1.0f);  // smoothed, not snapped
    game.Step(5.0);
    EXPECT_TRUE(eng::Approximately(camera->transform().position(), {20, 2, -1}, 1e-2f))
        << eng::ToString(camera->transform().position());
}

TEST_F(ChaseCameraTest, WritableDistanceAndHeightMoveTheView) {
    auto& vehicle = game->CreateObject("Tractor");
    camera->SetTarget(vehicle);
    auto* active = eng::VehicleRegistry::ActivePlayerCamera();
    ASSERT_NE(active, nullptr);
    // Written through the registry's pointer after targeting and checked on the fixture's camera,
    // so the values must be read live. The vehicle stands unturned at the origin, which puts the
    // camera at z -12 and height 5.
    active->thirdPersonDistance = 12;
    active->thirdPersonHeight = 5;
    game.Step(5.0);
    EXPECT_TRUE(eng::Approximately(camera->transform().position(), {0, 5, -12}, 1e-2f));
}

TEST_F(ChaseCameraTest, TargetingACarMakesItThePlayersVehicle) {
    auto& other = game->CreateObject("Car");
    other.AddComponent<eng::Rigidbody>();
    auto& car = other.AddComponent<eng::CarController>();
    // Adding the controller must not be enough by itself; the null here shows that the change
    // below comes from SetTarget.
    EXPECT_EQ(eng::VehicleRegistry::ActivePlayerVehicle(), nullptr);
    camera->SetTarget(other);
    EXPECT_EQ(eng::VehicleRegistry::ActivePlayerVehicle(), &car);
}

TEST(ChaseCameraRegistry, ReadsAbsentOnceTheSceneIsGone) {
    testkit::HeadlessEngine game;
    auto& camObject = game->CreateObject("Drive_Camera");
    camObject.AddComponent<eng::ChaseCamera>();
    eng::Destroy(camObject);
    game.Frames(1);
    // The instance handle must read as empty after the destruction, not keep pointing at the old
    // camera.
    EXPECT_FALSE(eng::ChaseCamera::instance);
    EXPECT_EQ(eng::VehicleRegistry::ActivePlayerCamera(), nullptr);
}
