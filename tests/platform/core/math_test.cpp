// The maths conventions the cameras, arrows and hover physics are written against:
// left-handed, y up, z forward, x right, degrees, euler applied roll, pitch, yaw.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace {

using eng::Mathf::Approximately;
using eng::Quaternion;
using eng::Vector3;

// One row of the rotation table: turning in by rotation must give out. The text in what is printed
// on a failure, as the row has no other name.
struct Turn {
    const char* what;
    Quaternion rotation;
    Vector3 in, out;
};

TEST(Maths, RotationsTurnVectorsByTheGameConventions) {
    // The two rows with two angles pin down the order. Euler takes pitch, yaw, roll, but roll acts
    // first. In Euler(0, 90, 90), roll 90 lifts right (1,0,0) to up (0,1,0), and yaw about y
    // leaves it there. With yaw first, right would go to (0,0,-1) and the roll about z could not
    // move it. Likewise Euler(90, 90, 0) ends pointing down only if pitch comes before yaw.
    const Turn cases[] = {
        {"yaw 90 turns forward to the right", Quaternion::Euler(0, 90, 0), Vector3::forward(), {1, 0, 0}},
        {"yaw -90 turns forward to the left", Quaternion::Euler(0, -90, 0), Vector3::forward(), {-1, 0, 0}},
        {"yaw 180 turns forward back", Quaternion::Euler(0, 180, 0), Vector3::forward(), {0, 0, -1}},
        {"pitch 90 turns forward down", Quaternion::Euler(90, 0, 0), Vector3::forward(), {0, -1, 0}},
        {"pitch -90 turns forward up", Quaternion::Euler(-90, 0, 0), Vector3::forward(), {0, 1, 0}},
        {"roll 90 turns up to the left", Quaternion::Euler(0, 0, 90), Vector3::up(), {-1, 0, 0}},
        {"roll then pitch then yaw", Quaternion::Euler(90, 90, 0), Vector3::forward(), {0, -1, 0}},
        {"roll first: right under roll 90 then yaw 90", Quaternion::Euler(0, 90, 90), Vector3::right(), {0, 1, 0}},
        {"angle-axis 90 about y", Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), {1, 0, 0}},
        {"look right", Quaternion::LookRotation({1, 0, 0}), Vector3::forward(), {1, 0, 0}},
        {"look right keeps up", Quaternion::LookRotation({1, 0, 0}), Vector3::up(), {0, 1, 0}},
        {"from-to", Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1}), Vector3::right(), {0, 0, 1}},
        {"inverse undoes", Quaternion::Inverse(Quaternion::Euler(0, 90, 0)), Vector3::right(), {0, 0, 1}},
        {"slerp half way", Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f),
         Vector3::forward(), {0.70710678f, 0, 0.70710678f}},
        {"slerp clamps its fraction", Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 2.0f),
         Vector3::forward(), {1, 0, 0}},
        {"zero look direction is the identity", Quaternion::LookRotation({0, 0, 0}), Vector3::forward(), {0, 0, 1}},
    };
    // Rotations are judged by where they send a vector, not by their four numbers, since q and -q
    // are the same rotation.
    for (const auto& c : cases) {
        Vector3 got = c.rotation * c.in;
        // The tolerance is needed because sines and cosines in float leave small remainders where
        // the table has a plain 0 or 1.
        EXPECT_TRUE(eng::Approximately(got, c.out, 1e-4f)) << c.what << ": got " << eng::ToString(got);
    }
}

TEST(Maths, LookRotationAtATargetAboveTiltsTheNoseUp) {
    // Equal parts up and forward make a slope of 45 degrees, so the pitch is -45, which reads back
    // as 360 - 45 = 315.
    Quaternion q = Quaternion::LookRotation(Vector3(0, 1, 1).normalized());
    Vector3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, 315, 1e-3) << "a nose-up pitch is negative, read back in 0..360";
    EXPECT_NEAR(e.y, 0, 1e-3);
    // Checks the direction itself, apart from how angles are read back: the y part should be about
    // 0.7071, just over the bound, and a nose-down turn would make it negative.
    EXPECT_GT((q * Vector3::forward()).y, 0.7f);
}

struct EulerCase {
    Vector3 in;
    Vector3 out;  // what eulerAngles reads back, each angle in 0..360
};

TEST(Maths, EulerAnglesReadBackInZeroTo360) {
    // The pitches stay well away from 90 and -90, where yaw and roll turn about the same axis and
    // could not be told apart on reading back. Yaw 450 returns as 90 because a quaternion does not
    // remember whole turns.
    const EulerCase cases[] = {
        {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}}, {{30, 0, 0}, {30, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},   {{0, 0, 45}, {0, 0, 45}},   {{10, 20, 30}, {10, 20, 30}},
        {{0, 450, 0}, {0, 90, 0}},    {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 got = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(eng::Approximately(got, c.out, 1e-2f)) << eng::ToString(c.in) << " -> " << eng::ToString(got);
    }
}

// One row of the scalar table. The value in got is already computed when the table is built, so a
// failure can name the call only through what.
struct Scalar {
    const char* what;
    float got, want;
};

TEST(Maths, ScalarHelpers) {
    // DeltaAngle wraps the difference: 10 - 350 = -340, plus 360 gives 20. A half turn from 0 to
    // 180 comes out as +180, not -180. LerpAngle adds half of that 20 to 350 and gives 360, so its
    // result is not wrapped back to 0.
    const Scalar cases[] = {
        {"DeltaAngle(350, 10)", eng::Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(10, 350)", eng::Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(0, 180)", eng::Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle(720, 90)", eng::Mathf::DeltaAngle(720, 90), 90},
        {"Clamp above", eng::Mathf::Clamp(5.0f, 0.0f, 3.0f), 3},
        {"Clamp below", eng::Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0},
        {"Clamp01", eng::Mathf::Clamp01(1.5f), 1},
        {"Lerp clamps its fraction", eng::Mathf::Lerp(0, 10, 1.5f), 10},
        {"Lerp below 0", eng::Mathf::Lerp(0, 10, -1), 0},
        {"LerpUnclamped", eng::Mathf::LerpUnclamped(0, 10, 1.5f), 15},
        {"InverseLerp", eng::Mathf::InverseLerp(10, 20, 15), 0.5f},
        {"LerpAngle the short way", eng::Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"Repeat", eng::Mathf::Repeat(370, 360), 10},
        {"MoveTowards stops at the target", eng::Mathf::MoveTowards(0, 1, 5), 1},
        {"Vector Lerp clamps", Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2).x, 10},
        {"Angle", Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90},
        {"SignedAngle right of forward about up", Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90},
        {"Quaternion angle", Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 30, 0)), 30},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-3) << c.what;
    // The sum rounds to the next float above 1, so this asks for more than plain equality.
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    // Near 10000 neighbouring floats are about 0.00098 apart, so a fixed tolerance suited to
    // values near 1 would reject even one step here.
    EXPECT_TRUE(Approximately(10000.0f, 10000.0f + 1e-3f)) << "tolerance grows with the operands";
}

TEST(Maths, TransformsHaveForwardRightUpAndParentSpaces) {
    eng::Engine engine;
    auto& parent = engine.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    auto& child = engine.CreateObject("child", &parent.transform());
    // The local offset is turned by the parent's yaw and then moved: (0,0,2) becomes (2,0,0), plus
    // (10,0,0) gives (12,0,0). The child has no rotation of its own, so its axes are the parent's.
    child.transform().SetLocalPosition({0, 0, 2});
    EXPECT_TRUE(eng::Approximately(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(eng::Approximately(child.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(eng::Approximately(child.transform().right(), {0, 0, -1}));
    EXPECT_TRUE(eng::Approximately(child.transform().up(), {0, 1, 0}));
    // With true the world pose is kept, so without a parent the local position becomes (12,0,0)
    // too. The last check relies on that number.
    child.transform().SetParent(nullptr, true);
    EXPECT_TRUE(eng::Approximately(child.transform().position(), {12, 0, 0})) << "world pose stays";
    // With false the local numbers are kept and read in the parent's space, so the child moves in
    // the world, to (10,0,-12).
    child.transform().SetParent(&parent.transform(), false);
    EXPECT_TRUE(eng::Approximately(child.transform().localPosition(), {12, 0, 0})) << "local pose stays";
}

}  // namespace
