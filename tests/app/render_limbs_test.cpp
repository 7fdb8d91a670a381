// The seated farmer's limbs: a two-bone reach brings the hand or foot onto its goal with the
// bones' lengths kept and the elbow or knee on the side it bends to, stretches towards a goal
// out of reach; and the shipped driver model, drawn by a turned and scaled renderer, puts its
// hands and feet on the animator's goals in the world, and leaves a limb without a goal alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/render/limb_pose.h"
#include "app/render/model_meshes.h"
#include "app/render/scene_renderer.h"
#include "platform/media/model.h"
#include "testkit/headless.h"

namespace {

using eng::Vector3;

float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

TEST(DesktopLimbs, TwoBonesReachTheGoalKeepingTheirLengthsAndBendSide) {
    // An arm hanging from the shoulder with the elbow bent forward (+z).
    const Vector3 root{0, 0, 0}, joint{0, -0.3f, 0.1f}, end{0, -0.55f, 0.3f};
    const float l1 = Distance(root, joint), l2 = Distance(joint, end);
    struct Case {
        const char* what;
        Vector3 goal;
        float reached;  // how far from the root the end should be
    };
    const Case cases[] = {
        {"ahead", {0, -0.1f, 0.45f}, Distance(root, {0, -0.1f, 0.45f})},
        {"up and to the side", {0.3f, 0.2f, 0.2f}, Distance(root, {0.3f, 0.2f, 0.2f})},
        {"where it already is", end, Distance(root, end)},
        {"straight below", {0, -0.5f, 0}, 0.5f},
        {"out of reach", {0, 0, 3}, l1 + l2},
        {"at the shoulder", {0, -0.001f, 0.001f}, std::fabs(l1 - l2)},
    };
    for (const Case& c : cases) {
        app::render::LimbTurn t = app::render::ReachFor(root, joint, end, c.goal);
        Vector3 newJoint = root + t.upper * (joint - root);
        Vector3 newEnd = newJoint + t.lower * (t.upper * (end - joint));
        EXPECT_NEAR(Distance(root, newJoint), l1, 1e-4f) << c.what;
        EXPECT_NEAR(Distance(newJoint, newEnd), l2, 1e-4f) << c.what;
        EXPECT_NEAR(Distance(root, newEnd), c.reached, 2e-3f) << c.what;
        // The end lies on the line from the root to the goal.
        Vector3 aim = (c.goal - root).normalized(), got = (newEnd - root).normalized();
        EXPECT_GT(Vector3::Dot(aim, got), 0.999f) << c.what;
        // The elbow stays on the side of the line from shoulder to goal that it was on.
        auto side = [&](Vector3 p) { return (p - root) - aim * Vector3::Dot(p - root, aim); };
        if (c.reached < l1 + l2 - 1e-3f) {
            EXPECT_GE(Vector3::Dot(side(joint), side(newJoint)), 0) << c.what;
        }
    }
}

TEST(DesktopLimbs, ShippedDriverPutsHandsAndFeetOnTheAnimatorsGoals) {
    eng::ModelLibrary library(std::filesystem::path(FARMSIM_CONTENT_DIR) / "models");
    std::string error;
    auto model = library.Load("driver", error);
    ASSERT_TRUE(model) << error;
    testkit::HeadlessGame game;
    eng::GameObject& cab = game->CreateObject("Cab");
    cab.transform().SetPosition({4, 1, -2});
    cab.transform().SetEulerAngles({0, 120, 0});
    eng::GameObject& seat = game->CreateObject("Driver", &cab.transform());
    seat.transform().SetLocalPosition({0, 1.6f, -0.4f});
    auto& renderer = seat.AddComponent<eng::MeshRenderer>();
    renderer.model = "driver";
    renderer.size = {0.75f, 0.75f, 0.75f};
    renderer.center = {0, -0.25f, -0.3f};
    auto& animator = seat.AddComponent<eng::Animator>();

    std::vector<app::render::Mat4> rest, posed;
    app::render::ModelMeshes::Pose(*model, renderer, rest);
    const app::render::Mat4 place = app::render::RendererMatrix(renderer);
    auto where = [&](const std::vector<app::render::Mat4>& nodes, const char* name) {
        int i = model->FindNode(name);
        EXPECT_GE(i, 0) << name;
        return place.TransformPoint(nodes[static_cast<std::size_t>(std::max(0, i))].Origin());
    };
    // Goals a few centimetres from where the hand and foot rest: on a turned wheel, a pedal
    // pressed down.
    const Vector3 hand = where(rest, "hand_right") + Vector3{0.05f, 0.06f, -0.04f};
    const Vector3 foot = where(rest, "foot_left") + Vector3{0.02f, -0.05f, 0.07f};
    animator.SetIKPosition(eng::AvatarIKGoal::RightHand, hand);
    animator.SetIKPositionWeight(eng::AvatarIKGoal::RightHand, 1);
    animator.SetIKPosition(eng::AvatarIKGoal::LeftFoot, foot);
    animator.SetIKPositionWeight(eng::AvatarIKGoal::LeftFoot, 1);
    // A goal at weight 0 is not followed.
    animator.SetIKPosition(eng::AvatarIKGoal::LeftHand, {100, 100, 100});
    app::render::ModelMeshes::Pose(*model, renderer, posed);
    EXPECT_LT(Distance(where(posed, "hand_right"), hand), 0.01f);
    EXPECT_LT(Distance(where(posed, "foot_left"), foot), 0.01f);
    EXPECT_LT(Distance(where(posed, "hand_left"), where(rest, "hand_left")), 1e-4f);
    EXPECT_LT(Distance(where(posed, "foot_right"), where(rest, "foot_right")), 1e-4f);
    // The shoulder and hip stay where they are; the head is not moved.
    EXPECT_LT(Distance(where(posed, "upper_arm_right"), where(rest, "upper_arm_right")), 1e-4f);
    EXPECT_LT(Distance(where(posed, "head"), where(rest, "head")), 1e-4f);
}

}  // namespace
