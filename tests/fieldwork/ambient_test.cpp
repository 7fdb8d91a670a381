// Ambient motion: the turbine's speed from either engine's output, the per-frame decorative
// spin, and the driver's IK goals with their weights, order and unset points.
#include <gtest/gtest.h>

#include "fieldwork/ambient.h"
#include "vehicles/driver_limbs.h"
#include "vehicles/turbine.h"
#include "platform/media/animation.h"
#include "testkit/headless.h"
#include "vehicles/hover.h"

namespace {

using eng::AvatarIKGoal;
using eng::Vector3;

// Each case builds a new craft that carries both engines and wires up just the ones it names. The
// expected speed is MinRPM plus the output times the 1000 RPM range: thrust -0.5 counts as 0.5 and
// gives 100 + 500 = 600, and lift 0.5625 gives 662.5.
TEST(TurbineRotation, SpeedFollowsTheLargerOutputClamped) {
    testkit::HeadlessGame game;
    struct Case {
        const char* what;
        bool hover, move;
        float power, thrust, rpm;
    };
    // MinRPM 100, MaxRPM 1100. The hover engine's power is its height over ground.
    const Case cases[] = {
        {"no engine turns at MinRPM", false, false, 0, 0, 100},
        {"negative thrust counts by size", false, true, 0, -0.5f, 600},
        {"positive thrust", false, true, 0, 0.25f, 350},
        {"thrust above 1 gives MaxRPM", false, true, 0, 1.5f, 1100},
        {"lift power alone", true, false, 0.25f, 0, 350},
        {"the larger of the two", true, true, 0.25f, -0.5f, 600},
        {"lift larger than thrust", true, true, 0.5625f, 0.1f, 662.5f},
    };
    eng::GameObject& ground = game->CreateObject("ground");
    ground.AddComponent<eng::GroundCollider>();
    for (const Case& c : cases) {
        eng::GameObject& craft = game->CreateObject("craft");
        // The table's power is not handed to the engine; it only picks the height the engine
        // measures. Height 1 yields power 0.25 and height 0.5 yields 0.5625. Cases with power 0
        // also stand at 0.5, but leave the hover engine unwired.
        craft.transform().SetPosition({0, c.power == 0.25f ? 1.0f : 0.5f, 0});
        auto& rb = craft.AddComponent<eng::Rigidbody>();
        rb.isKinematic = true;
        auto& lift = craft.AddComponent<game::HoverEngine>();
        lift.Body = &rb;
        auto& move = craft.AddComponent<game::MovementEngine>();
        move.Thrust = c.thrust;
        eng::GameObject& turbine = game->CreateObject("turbine", &craft.transform());
        auto& t = turbine.AddComponent<game::TurbineRotation>();
        t.MinRPM = 100;
        t.MaxRPM = 1100;
        // Both engines exist in every case, so an unset reference has to mean "no output". If the
        // turbine looked for the lift by itself, the 0.25 thrust case would read 662.5 instead of
        // 350.
        if (c.hover) t.HoverEngine = &lift;
        if (c.move) t.MoveEngine = &move;
        // No frame has run for this craft yet, so its lift power has to be worked out by hand
        // before the speed is read.
        lift.FixedUpdate();
        EXPECT_NEAR(t.CurrentRPM(), c.rpm, 0.5f) << c.what;
        // Every craft stands at the same x and z, so the old one goes, its turbine child with it,
        // before the next is built.
        game->Destroy(craft);
        game.Frames(1);
    }
}

// One turn a minute is 360 degrees in 60 s, or 6 degrees a second. With no engine wired the speed
// is MinRPM, so 5 RPM over ten frames of 0.1 s makes 30 degrees.
TEST(TurbineRotation, TurnsSixDegreesASecondPerRpmAndStopsWhenPaused) {
    testkit::HeadlessGame game;
    eng::GameObject& turbine = game->CreateObject("turbine");
    auto& t = turbine.AddComponent<game::TurbineRotation>();
    t.MinRPM = 5;  // 30 degrees a second
    game.frameTime = 0.1f;
    game.Frames(1);
    float before = turbine.transform().localEulerAngles().y;
    game.Frames(10);
    float turned = turbine.transform().localEulerAngles().y;
    // DeltaAngle takes the short way round, so the check holds even if the angle wraps past 360 in
    // between.
    EXPECT_NEAR(eng::Mathf::DeltaAngle(before, turned), 30, 0.01f);
    eng::Time::SetTimeScale(0);
    game.Frames(10);
    EXPECT_NEAR(turbine.transform().localEulerAngles().y, turned, 1e-3f);
}

// Ten degrees in five frames is 2 degrees a frame. A spin scaled by game time would give 0 here,
// because the time scale is 0.
TEST(Rotate_, TurnsItsAmountEveryFrameWhateverTheFrameTime) {
    testkit::HeadlessGame game;
    eng::GameObject& deco = game->CreateObject("windmill");
    deco.AddComponent<game::Rotate_>();
    game.frameTime = 0.5f;
    eng::Time::SetTimeScale(0);  // keeps turning while paused
    float before = deco.transform().localEulerAngles().y;
    game.Frames(5);
    EXPECT_NEAR(eng::Mathf::DeltaAngle(before, deco.transform().localEulerAngles().y), 10, 1e-3f);
}

// Puts the animator and the IK component on one figure with four points in place, but runs no
// frame. Each test can therefore change the switches or points first and then read the result back
// from the animator.
class DriverPose : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    eng::GameObject* figure = nullptr;
    eng::Animator* animator = nullptr;
    game::ikpointsanim* ik = nullptr;
    eng::GameObject* points[4] = {};  // right hand, left hand, right foot, left foot

    void SetUp() override {
        game->BeginCreation();
        figure = &game->CreateObject("driver");
        animator = &figure->AddComponent<eng::Animator>();
        ik = &figure->AddComponent<game::ikpointsanim>();
        ik->player = &figure->transform();
        const Vector3 at[4] = {{0.3f, 1, 0.5f}, {-0.3f, 1, 0.5f}, {0.2f, 0, 0.6f}, {-0.2f, 0, 0.6f}};
        for (int i = 0; i < 4; ++i) {
            points[i] = &game->CreateObject("point" + std::to_string(i));
            points[i]->transform().SetPosition(at[i]);
        }
        // The order here decides which limb a point serves: later checks count on points[1] being
        // the left hand and points[3] the left foot.
        ik->IKPoints = {&points[0]->transform(), &points[1]->transform(), &points[2]->transform(),
                        &points[3]->transform()};
        game->EndCreation();
    }
    float Weight(AvatarIKGoal g) const { return animator->GetIKPositionWeight(g); }
};

TEST_F(DriverPose, InactiveIkPinsNothing) {
    game.Frames(2);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(Weight(static_cast<AvatarIKGoal>(g)), 0) << g;
}

TEST_F(DriverPose, ActiveIkPinsHandsAndFeetOnTheirPoints) {
    ik->ikActive = true;
    // Moved after setup, so the goal must come from the point's present place and not from the
    // (0.3, 1, 0.5) it was created at.
    points[0]->transform().SetPosition({0.5f, 1.2f, 0.4f});  // the wheel turned
    game.Frames(2);
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(Weight(static_cast<AvatarIKGoal>(g)), 1) << g;
        EXPECT_EQ(animator->GetIKRotationWeight(static_cast<AvatarIKGoal>(g)), 1) << g;
    }
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), (Vector3{0.5f, 1.2f, 0.4f}));
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftFoot), points[3]->transform().position());
}

TEST_F(DriverPose, WithoutHandsOnlyTheFeetArePinned) {
    ik->ikActive = true;
    ik->useHands = false;
    game.Frames(2);
    EXPECT_EQ(Weight(AvatarIKGoal::RightHand), 0);
    EXPECT_EQ(Weight(AvatarIKGoal::LeftHand), 0);
    EXPECT_EQ(Weight(AvatarIKGoal::RightFoot), 1);
    EXPECT_EQ(Weight(AvatarIKGoal::LeftFoot), 1);
    // The hand goals are still written, at weight 0.
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), points[1]->transform().position());
}

// The weight follows the switches and not the presence of a point, so a limb without a point still
// reads weight 1 while its goal position stays at zero.
TEST_F(DriverPose, AnUnsetPointKeepsWeightButWritesNoGoal) {
    ik->ikActive = true;
    ik->IKPoints.leftFoot = nullptr;
    game.Frames(2);
    EXPECT_EQ(Weight(AvatarIKGoal::LeftFoot), 1);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftFoot), Vector3::zero());
}

TEST_F(DriverPose, ADisabledAnimatorGetsNothing) {
    ik->ikActive = true;
    // Switched off before the first frame, so no earlier pass can have left a weight behind.
    animator->SetEnabled(false);
    game.Frames(2);
    EXPECT_EQ(Weight(AvatarIKGoal::RightFoot), 0);
}

}  // namespace
