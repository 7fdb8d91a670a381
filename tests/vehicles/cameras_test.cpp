// Cameras: the tractor's chase-camera configuration (sizing, saved pair, re-targeting), the
// follow rig's look-around and return swing, and the orbiting camera's drag, automatic
// turn, zoom and occlusion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/registry.h"
#include "testkit/gameplay_scene.h"
#include "testkit/headless.h"
#include "vehicles/cameras.h"

namespace {

using eng::Quaternion;
using eng::Vector3;
using game::CameraHandle;
using game::DragMouseOrbitAutomated;
using game::TractorCameraConfig;

// --- ClampAngle ---------------------------------------------------------------------------

TEST(ClampAngle, WrapsOnceWithStrictComparisonsThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // The 1..20 rows show the clamp acting on the wrapped angle. The -1000..1000 rows are too wide
    // to clamp anything, so their result is the wrap alone: -800 + 360 = -440, which a repeated
    // wrap would have taken on to -80.
    const Case cases[] = {
        {-400, 1, 20, 1},       // -400 -> -40 -> clamped up
        {400, 1, 20, 20},       // 400 -> 40 -> clamped down
        {15, 1, 20, 15},
        {-360, -1000, 1000, -360},  // exactly -360: nothing added
        {360, -1000, 1000, 360},    // exactly 360: nothing taken
        {-361, -1000, 1000, -1},
        {361, -1000, 1000, 1},
        {-800, -1000, 1000, -440},  // wrapped once only
        {800, -1000, 1000, 440},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DragMouseOrbitAutomated::ClampAngle(c.angle, c.min, c.max), c.expected)
            << "ClampAngle(" << c.angle << ", " << c.min << ", " << c.max << ")";
}

// --- TractorCameraConfig ------------------------------------------------------------------------

class TractorCameraTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;

    // A tractor whose body is a box of the given half-extent; the configuration is enabled
    // (and sized) when the tractor is switched on with everything in place.
    eng::GameObject& Tractor(float halfExtent, Quaternion rotation = Quaternion::identity()) {
        eng::GameObject& tractor = game->CreateObject("Tractor");
        // Switched off before the components go on, so a test can still change the box size or the
        // automatic flag before the configuration is enabled and measures.
        tractor.SetActive(false);
        tractor.transform().SetRotation(rotation);
        auto& body = tractor.AddComponent<eng::MeshRenderer>();
        // The size is a full edge length: half-extent 2 gives a 4 x 2 x 2 box, whose half-extents
        // are 2, 1 and 1.
        body.size = Vector3(2, 1, 1) * halfExtent;  // largest half-extent along x
        tractor.AddComponent<TractorCameraConfig>();
        return tractor;
    }
    static TractorCameraConfig& Config(eng::GameObject& tractor) { return *tractor.GetComponent<TractorCameraConfig>(); }
};

TEST_F(TractorCameraTest, SizesDistanceAndHeightFromTheLargestHalfExtent) {
    struct Case {
        float halfExtent, distance, height;
    };
    // The distances are 2.75 times the half-extent (2 gives 5.5, 10 gives 27.5). The heights are
    // 0.6 times it (2 gives 1.2, 10 gives 6.0) but not below 1.0, which is why half-extent 1 gives
    // 1.0 and not 0.6.
    const Case cases[] = {{2, 5.5f, 1.2f}, {1, 2.75f, 1.0f}, {10, 27.5f, 6.0f}};
    for (const Case& c : cases) {
        eng::GameObject& tractor = Tractor(c.halfExtent);
        tractor.SetActive(true);
        EXPECT_FLOAT_EQ(TractorCameraConfig::MaxBoundsExtent(tractor), c.halfExtent);
        EXPECT_FLOAT_EQ(Config(tractor).distance, c.distance) << "half-extent " << c.halfExtent;
        EXPECT_FLOAT_EQ(Config(tractor).height, c.height) << "half-extent " << c.halfExtent;
        // The tractors of earlier rows are still in the scene and switched on, so the shared
        // instance has to move to the one enabled last.
        EXPECT_EQ(TractorCameraConfig::instance.get(), &Config(tractor));
    }
}

TEST_F(TractorCameraTest, MeasuresAxisAlignedAndGivesTheRotationBack) {
    // Turned by 45 degrees, the 4 m cube's world bounds reach 2 x 1.414 = 2.83 along x and z.
    // Sizing from those would give a distance of about 7.78 where 5.5 is expected.
    Quaternion turned = Quaternion::Euler(0, 45, 0);
    eng::GameObject& tractor = Tractor(1, turned);
    // Replaces the helper's box while the tractor is still off, so the only measurement made is
    // that of the cube.
    tractor.GetComponent<eng::MeshRenderer>()->size = Vector3(4, 4, 4);  // half-extent 2
    tractor.SetActive(true);
    EXPECT_FLOAT_EQ(Config(tractor).distance, 5.5f);  // not the turned box's wider bounds
    EXPECT_FLOAT_EQ(Config(tractor).height, 1.2f);
    // Measuring without the turn must leave no trace: a tractor placed at an angle in a level has
    // to keep its heading.
    EXPECT_TRUE(eng::Approximately(tractor.transform().rotation(), turned));
}

TEST_F(TractorCameraTest, TrailsParticlesAndInactivePartsDoNotCount) {
    eng::GameObject& tractor = game->CreateObject("Tractor");
    tractor.SetActive(false);
    tractor.AddComponent<eng::TrailRenderer>();
    eng::GameObject& dust = game->CreateObject("Dust", &tractor.transform());
    dust.AddComponent<eng::ParticleSystem>();
    dust.AddComponent<eng::ParticleSystemRenderer>();
    eng::GameObject& hidden = game->CreateObject("Hidden", &tractor.transform());
    // If this 50 m cube counted, the half-extent would be 25 and the distance 68.75, so a leak
    // shows at once.
    hidden.AddComponent<eng::MeshRenderer>().size = Vector3(50, 50, 50);
    // The part is switched off itself, so it stays inactive when its parent is switched on below.
    hidden.SetActive(false);
    auto& config = tractor.AddComponent<TractorCameraConfig>();
    tractor.SetActive(true);
    EXPECT_FLOAT_EQ(TractorCameraConfig::MaxBoundsExtent(tractor), 0.0f);
    // With nothing to measure the distance falls to zero, as it has no lower limit, while the
    // height stops at its minimum of 1.0.
    EXPECT_FLOAT_EQ(config.distance, 0.0f);
    EXPECT_FLOAT_EQ(config.height, 1.0f);
}

// MaxBoundsExtent is static and needs no configuration on the object. Either cube alone would give
// 0.5, so 2.0 can only come from one box drawn around both.
TEST_F(TractorCameraTest, BoundsOfSeveralPartsAreCombined) {
    eng::GameObject& tractor = game->CreateObject("Tractor");
    tractor.AddComponent<eng::MeshRenderer>();  // 1 m cube at the origin: -0.5..0.5
    eng::GameObject& front = game->CreateObject("Front", &tractor.transform());
    front.transform().SetLocalPosition({0, 0, 3});
    front.AddComponent<eng::MeshRenderer>();  // 2.5..3.5 along z
    // Combined z: -0.5..3.5, half-extent 2.
    EXPECT_FLOAT_EQ(TractorCameraConfig::MaxBoundsExtent(tractor), 2.0f);
}

TEST_F(TractorCameraTest, AutomaticOffKeepsTheDesignerValues) {
    eng::GameObject& tractor = Tractor(2);
    // The flag has to be cleared before SetActive, because sizing happens on enabling. A
    // half-extent of 2 would otherwise turn the values into 5.5 and 1.2.
    Config(tractor).automatic = false;
    tractor.SetActive(true);
    EXPECT_FLOAT_EQ(Config(tractor).distance, 10.0f);
    EXPECT_FLOAT_EQ(Config(tractor).height, 5.0f);
}

// Three distances compete in this test: 5.5 from the first sizing, 15 written by hand and 11 from
// a second sizing. They all differ, so the value after the apply call tells which one was kept.
TEST_F(TractorCameraTest, ApplyRestoresThePairSavedBeforeTheFirstFrameAndRetargets) {
    eng::GameObject& tractor = Tractor(1);
    tractor.GetComponent<eng::MeshRenderer>()->size = Vector3(4, 4, 4);  // 5.5 and 1.2
    tractor.SetActive(true);
    testkit::ScreenOptions screens;
    screens.managerRuns = false;
    screens.tractorTemplates = 0;
    auto& gm = testkit::GameplaySceneBuilder(game.engine()).Manager(screens);
    gm.CurrentTractor = &tractor;
    auto& chase = game->CreateObject("Drive_Camera").AddComponent<eng::ChaseCamera>();
    // This frame must come after the first sizing and before the fields are overwritten, since the
    // pair held at this point is the one restored later.
    game.Frames(1);  // the pair is saved

    TractorCameraConfig& config = Config(tractor);
    config.distance = 15;  // the level code's values
    config.height = 3;
    // Re-enabling resizes, but does not change what is restored.
    tractor.GetComponent<eng::MeshRenderer>()->size = Vector3(8, 8, 8);
    // Sizing runs on enabling, so the tractor has to go off and on again before the new box size
    // is taken into account.
    tractor.SetActive(false);
    tractor.SetActive(true);
    // An 8 m cube has half-extent 4, and 4 x 2.75 = 11. This proves that the second sizing did run
    // and replaced the 15, so the 5.5 below is truly restored and not left over.
    EXPECT_FLOAT_EQ(config.distance, 11.0f);

    config.ApplyTractorCamSettings();
    EXPECT_FLOAT_EQ(config.distance, 5.5f);
    EXPECT_FLOAT_EQ(config.height, 1.2f);
    // Applying does more than restore the two fields: it also points the chase camera at the
    // tractor and copies the restored pair into it.
    EXPECT_EQ(chase.target.get(), &tractor);
    EXPECT_FLOAT_EQ(chase.thirdPersonDistance, 5.5f);
    EXPECT_FLOAT_EQ(chase.thirdPersonHeight, 1.2f);
}

TEST_F(TractorCameraTest, SetCameraSettingsWritesTheActiveChaseCameraOnly) {
    eng::GameObject& tractor = Tractor(2);
    tractor.SetActive(true);
    TractorCameraConfig& config = Config(tractor);
    // Values unlike the sized 5.5 and 1.2, so the camera can be seen to receive the current fields
    // and not the sized pair.
    config.distance = 12;
    config.height = 4;
    config.SetCameraSettings();  // no chase camera: nothing happens
    // The search text leaves out the first letter so that it matches both "Error" and "error" in
    // the log.
    EXPECT_EQ(game->log().Count("rror"), 0);

    auto& chase = game->CreateObject("Drive_Camera").AddComponent<eng::ChaseCamera>();
    // Stops the test if the registry does not hand out this camera, because the two value checks
    // below would then say nothing about SetCameraSettings.
    ASSERT_EQ(eng::VehicleRegistry::ActivePlayerCamera(), &chase);
    config.SetCameraSettings();
    EXPECT_FLOAT_EQ(chase.thirdPersonDistance, 12.0f);
    EXPECT_FLOAT_EQ(chase.thirdPersonHeight, 4.0f);
}

// --- CameraHandle ---------------------------------------------------------------------------

class CameraHandleTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    eng::GameObject* tracked = nullptr;
    CameraHandle* rig = nullptr;
    eng::Transform* pivot = nullptr;

    void SetUp() override {
        game.frameTime = 0.25f;  // exact in binary, so times add up exactly
        tracked = &game->CreateObject("Tractor");
        eng::GameObject& rigObject = game->CreateObject("Rig");
        // The pivot is a child of the rig, so its local rotation holds the look-around alone,
        // apart from the heading that the rig takes from the tracked object.
        pivot = &game->CreateObject("Pivot", &rigObject.transform()).transform();
        rig = &rigObject.AddComponent<CameraHandle>();
        rig->Tracked = &tracked->transform();
        rig->CameraRotation = pivot;
    }
    // Feeds one frame of pointer movement. The axes keep their values until they are set again, so
    // they are zeroed afterwards; otherwise every later frame would count as new look input and
    // the return swing would never begin.
    void Look(float x, float y) {
        game->input().SetAxis("Mouse X", x);
        game->input().SetAxis("Mouse Y", y);
        game.Frames(1);
        game->input().SetAxis("Mouse X", 0);
        game->input().SetAxis("Mouse Y", 0);
    }
};

TEST_F(CameraHandleTest, RigLandsOnTheTrackedPositionAndHeadingOnly) {
    // Pitch 20 and roll 10 are there to be dropped: only the yaw of 50 may reach the rig, so the
    // view stays level when the tractor tilts.
    tracked->transform().SetPositionAndRotation({5, 1, -2}, Quaternion::Euler(20, 50, 10));
    game.Frames(1);
    EXPECT_TRUE(eng::Approximately(rig->transform().position(), Vector3(5, 1, -2)));
    EXPECT_TRUE(eng::Approximately(rig->transform().rotation(), Quaternion::Euler(0, 50, 0)))
        << eng::ToString(rig->transform().eulerAngles());
}

TEST_F(CameraHandleTest, LookInputTurnsThePivotWithPitchLimits) {
    // One axis unit turns the pivot by one degree, with no frame-time factor: 30 units give 30
    // degrees although the frame lasts 0.25 s.
    Look(30, 0);
    EXPECT_TRUE(eng::Approximately(pivot->localRotation(), Quaternion::Euler(0, 30, 0)));
    Look(0, -100);  // pointer down: pitch grows, up to 70
    EXPECT_TRUE(eng::Approximately(pivot->localRotation(), Quaternion::Euler(70, 30, 0)))
        << eng::ToString(pivot->localEulerAngles());
    Look(0, 200);  // pointer up: pitch falls, down to -10
    EXPECT_TRUE(eng::Approximately(pivot->localRotation(), Quaternion::Euler(-10, 30, 0)))
        << eng::ToString(pivot->localEulerAngles());
}

TEST_F(CameraHandleTest, PivotSwingsBackToRestAfterThePause) {
    game.Frames(1);
    Look(40, 0);
    // Taken after the look's own frame, so it is the time of the last input, from which the pause
    // is counted.
    const double lookedAt = game->time().time;
    const Quaternion from = Quaternion::Euler(0, 40, 0);
    auto at = [&](double sinceLook) {
        // Runs as many whole frames as are left until the wanted time: 12 frames of 0.25 s to
        // reach 3.0, then 2 more to reach 3.5. The times must therefore be multiples of 0.25 and
        // must not go backwards.
        game.Frames(static_cast<int>(std::lround((lookedAt + sinceLook - game->time().time) / game.frameTime)));
        EXPECT_DOUBLE_EQ(game->time().time - lookedAt, sinceLook);
        return pivot->localRotation();
    };
    EXPECT_TRUE(eng::Approximately(at(3.0), from)) << "not before the delay";
    EXPECT_TRUE(eng::Approximately(at(3.5), Quaternion::Slerp(from, Quaternion::identity(), 0.5f)))
        << "halfway at 3.5 s: " << eng::ToString(pivot->localEulerAngles());
    // Asking for 3.5 again runs no frames and reads the same pose. It states the halfway point in
    // plain degrees: half of 40 is 20.
    EXPECT_TRUE(eng::Approximately(at(3.5), Quaternion::Euler(0, 20, 0)));
    EXPECT_TRUE(eng::Approximately(at(4.0), Quaternion::identity()));
    EXPECT_TRUE(eng::Approximately(at(6.0), Quaternion::identity()));

    // New input starts over from the new look; the swing is timed from it.
    Look(10, 0);
    // The look adds to the pivot's present pose, which is back at rest. If the earlier 40 degrees
    // were still remembered, the result would be 50.
    EXPECT_TRUE(eng::Approximately(pivot->localRotation(), Quaternion::Euler(0, 10, 0)));
}

// --- DragMouseOrbitAutomated ------------------------------------------------------------------

class OrbitTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    DragMouseOrbitAutomated* orbit = nullptr;
    eng::GameObject* centre = nullptr;

    void SetUp() override {
        game.frameTime = 0.02f;  // one physics step per frame
        centre = &game->CreateObject("Showcase");
        eng::GameObject& camera = game->CreateObject("OrbitCamera");
        // Seven metres from the target, looking along z with yaw 0, which matches the distance of
        // 7 that the zoom and occlusion tests count from.
        camera.transform().SetPosition({0, 0, -7});
        orbit = &camera.AddComponent<DragMouseOrbitAutomated>();
        orbit->target = &centre->transform();
    }
    float Yaw() const { return orbit->transform().eulerAngles().y; }
    // Yaw turned over `frames` frames (signed, degrees).
    float TurnOver(int frames) {
        // Adds up the shortest signed difference of each frame. Comparing only the first and last
        // yaw would go wrong across the 0/360 seam or after more than half a turn.
        float total = 0;
        for (int i = 0; i < frames; ++i) {
            float before = Yaw();
            game.Frames(1);
            total += eng::Mathf::DeltaAngle(before, Yaw());
        }
        return total;
    }
    void Drag(float mouseX, int frames) {
        game->input().SetMouseButton(0, true);
        game.Frames(1);  // the press starts the drag
        // The movement is set only after the press has had a frame of its own, so all the given
        // frames of movement fall inside a drag that has already begun.
        game->input().SetAxis("Mouse X", mouseX);
        game.Frames(frames);
        game->input().SetAxis("Mouse X", 0);
        game->input().SetMouseButton(0, false);
        game.Frames(1);  // the release ends it
    }
};

TEST_F(OrbitTest, WithoutInputItTurnsTowardsIncreasingYaw) {
    game.Frames(1);
    EXPECT_GT(TurnOver(100), 0.5f);
}

TEST_F(OrbitTest, ReleasedDragKeepsTurningTheWayItWasDragged) {
    struct Case {
        const char* what;
        float mouseX;
        float sign;
    };
    const Case cases[] = {{"right", 1.0f, 1.0f}, {"left", -1.0f, -1.0f}};
    // Both rows use the same camera, so the left drag has to reverse the automatic turn that the
    // right drag left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.Frames(1);
        float before = Yaw();
        Drag(c.mouseX, 10);
        EXPECT_GT(c.sign * eng::Mathf::DeltaAngle(before, Yaw()), 5.0f) << "the drag orbits";
        // Losing a fifth each step leaves 0.8 to the power of 100, about 2e-10 of the drag's
        // speed, so the next measurement sees the automatic turn alone.
        game.Frames(100);  // the drag's speed dies away
        // The steady speed comes to 0.07 degrees a step, so 100 steps turn about 7 degrees. The
        // factor 5 is the sum of 1 + 0.8 + 0.64 and so on, the level at which the loss balances
        // what is added.
        float turned = TurnOver(100);
        EXPECT_GT(c.sign * turned, 0.5f) << "automatic turn goes on in the drag's direction";
        // The steady automatic speed is small: with the decay by a fifth each step it settles
        // at 5 x 20 x 0.005 x 7 x 0.02 degrees a step.
        EXPECT_NEAR(std::fabs(turned), 100 * 5 * 20 * 0.005f * 7 * 0.02f, 0.05f);
    }
}

TEST_F(OrbitTest, NoDragStartsOrEndsWhileAWidgetIsSelected) {
    // With the automatic turn off, any change of yaw could only come from the drag.
    orbit->isAuomated = false;
    auto& events = game->CreateObject("EventSystem").AddComponent<eng::EventSystem>();
    eng::GameObject& widget = game->CreateObject("Button");
    game.Frames(1);
    float start = Yaw();

    events.SetSelectedGameObject(&widget);
    Drag(1.0f, 10);
    EXPECT_NEAR(eng::Mathf::DeltaAngle(start, Yaw()), 0.0f, 1e-4f) << "a press on a widget does not orbit";

    // A drag begun with nothing selected survives a release over a widget.
    orbit->isAuomated = true;
    events.SetSelectedGameObject(nullptr);
    game->input().SetMouseButton(0, true);
    game.Frames(1);
    // The widget is selected while the button is down, so the press was accepted but the release
    // one line later is not. The drag then outlives the held button and keeps the automatic turn
    // stopped.
    events.SetSelectedGameObject(&widget);
    game->input().SetMouseButton(0, false);
    game.Frames(1);
    EXPECT_NEAR(TurnOver(50), 0.0f, 1e-4f) << "still dragging: no automatic turn";
    events.SetSelectedGameObject(nullptr);
    // The button is already up, so a new press is needed before there can be another release to
    // end the drag.
    game->input().SetMouseButton(0, true);
    game.Frames(1);
    game->input().SetMouseButton(0, false);
    game.Frames(1);  // a release with nothing selected ends it
    EXPECT_GT(TurnOver(50), 0.1f);
}

TEST_F(OrbitTest, APressInAFrameWithoutAPhysicsStepStillStartsTheDrag) {
    // A fast screen: most frames run no physics step, so the press's own frame may not.
    game.frameTime = 0.008f;
    orbit->isAuomated = false;
    game.Frames(1);
    float start = Yaw();
    // At 8 ms a frame and 20 ms a physics step, a step comes only every second or third frame. The
    // press has to be remembered until then, or it is lost.
    game->input().SetMouseButton(0, true);
    game.Frames(1);
    game->input().SetAxis("Mouse X", 1);
    // 30 frames are 0.24 s, or about 12 physics steps of drag.
    game.Frames(30);
    EXPECT_GT(eng::Mathf::DeltaAngle(start, Yaw()), 5.0f) << "the drag orbits";
    game->input().SetAxis("Mouse X", 0);
    game->input().SetMouseButton(0, false);
    game.Frames(1);
    orbit->isAuomated = true;
    // 200 frames are 1.6 s, about 80 physics steps, enough for the drag's speed to die away before
    // the automatic turn is measured.
    game.Frames(200);
    EXPECT_GT(TurnOver(50), 0.1f) << "the release ended the drag, so the view turns on its own";
}

TEST_F(OrbitTest, ScrollZoomsWithinItsRange) {
    orbit->isAuomated = false;
    game->input().SetAxis("Mouse ScrollWheel", 1);
    game.Frames(1);
    EXPECT_FLOAT_EQ(orbit->distance, 5.0f);  // 7 - 5, held at the nearest zoom
    game->input().SetAxis("Mouse ScrollWheel", -1);
    game.Frames(1);
    // Zooming out starts from the held 5, and 5 + 5 = 10. Had the unheld 7 - 5 = 2 been kept, the
    // result would be 7.
    EXPECT_FLOAT_EQ(orbit->distance, 10.0f);
    // The axis must be back at zero, or the extra frame that places the camera would zoom once
    // more.
    game->input().SetAxis("Mouse ScrollWheel", 0);
    game.Frames(1);
    EXPECT_NEAR(Vector3::Distance(orbit->transform().position(), centre->transform().position()), 10.0f, 1e-3f);
}

TEST(OrbitOcclusion, AnObstacleOnTheMaskPullsTheCameraInByTheHitDistance) {
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "obstacle layer in the mask" : "empty mask");
        // Each row gets a game of its own, so no wall or camera from the first row can affect the
        // second.
        testkit::HeadlessGame g;
        g.frameTime = 0.02f;
        eng::GameObject& target = g->CreateObject("Showcase");
        eng::GameObject& wall = g->CreateObject("Wall");
        wall.layer = 8;
        wall.transform().SetPosition({0, 0, -3});
        auto& box = wall.AddComponent<eng::BoxCollider>();
        // The wall is centred 3 m away and 0.2 m thick, so its face towards the target lies at 3 -
        // 0.1 = 2.9.
        box.size = {4, 4, 0.2f};  // near face 2.9 m from the target
        box.Refresh();
        eng::GameObject& camera = g->CreateObject("OrbitCamera");
        camera.transform().SetPosition({0, 0, -7});
        auto& cam = camera.AddComponent<DragMouseOrbitAutomated>();
        cam.target = &target.transform();
        cam.isAuomated = false;
        // The mask holds one bit per layer, so bit 8 selects the wall's layer 8. Without it the
        // ray passes the wall and the distance stays at 7.
        if (masked) cam.Layermask = static_cast<int>(eng::LayerBit(8));
        g.Frames(1);
        // The hit distance, counted from the target, is taken off the orbit distance: 7 - 2.9 =
        // 4.1.
        float expected = masked ? 7.0f - 2.9f : 7.0f;
        EXPECT_NEAR(cam.distance, expected, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(camera.transform().position(), target.transform().position()), expected, 1e-3f);
    }
}

TEST_F(OrbitTest, NothingMovesWithoutATarget) {
    orbit->target.Reset();
    game.Frames(10);
    // Compared exactly and without a tolerance: with no target the position must not be written at
    // all, not even with a nearly equal value.
    EXPECT_EQ(orbit->transform().position(), Vector3(0, 0, -7));
}

}  // namespace

namespace {

TEST(CameraRegistration, ScenesCanPlaceTheCamerasAndSetTheirFields) {
    testkit::HeadlessGame game;
    const auto& types = game->Get<eng::TypeRegistry>();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
        std::vector<const char*> operations;
    };
    // The strings must match the registered names letter for letter, odd spellings such as
    // AudtoRotateSpeed and isAuomated included. Renaming a field in the class registration means
    // changing it here as well.
    const Case cases[] = {
        {"TractorCameraConfig", {"automatic", "distance", "height"}, {"ApplyTractorCamSettings", "SetCameraSettings"}},
        {"CameraHandle",
         {"Tracked", "Smoothing", "RotSensitivity", "CameraRotation", "ReturnRotationDelay", "ReturnRotationTime"},
         {}},
        {"DragMouseOrbitAutomated",
         {"target", "distance", "dragSpeed", "AudtoRotateSpeed", "yMinLimit", "yMaxLimit", "distanceMin",
          "distanceMax", "smoothTime", "Layermask", "isAuomated"},
         {}},
    };
    for (const Case& c : cases) {
        const eng::ComponentType* type = types.Find(c.type);
        // Ends the test on an unknown type, because the checks below go through this pointer.
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_TRUE(type->create) << c.type;
        for (const char* f : c.fields) EXPECT_NE(type->FindField(f), nullptr) << c.type << "." << f;
        for (const char* op : c.operations) EXPECT_NE(type->FindOperation(op), nullptr) << c.type << "." << op;
    }
}

}  // namespace
