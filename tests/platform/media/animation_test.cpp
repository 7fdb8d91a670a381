// Animation: the IK pass and its goals, boolean parameters, timelines that move their object
// and make named calls at their times; particle emission and renderer bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/data/registry.h"
#include "platform/media/animation.h"
#include "platform/media/renderers.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::Animator;
using eng::AvatarIKGoal;
using eng::Vector3;

// Pins the right hand while asked to, as the driver figure's pose does.
class HandPin final : public eng::Behaviour {
public:
    // Cleared by a test to let the hook run without setting any goal.
    bool pin = true;
    // Raised before the early return below, so it counts the calls of the hook whether or not the
    // hand is pinned.
    int passes = 0;
    Vector3 target{1, 2, 3};
    void OnAnimatorIK(int) override {
        ++passes;
        // The Animator must be on the same object as this component, since the result is used
        // without a null check.
        auto& a = *gameObject().GetComponent<Animator>();
        if (!pin) return;
        // Set again in every pass while pinned, because a weight does not last into a pass that
        // leaves it unset.
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
        a.SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
        a.SetIKPosition(AvatarIKGoal::RightHand, target);
    }
};

// Each test gets its own engine, so objects, registered types and log lines of one test are not
// seen by another.
class AnimationTest : public ::testing::Test {
protected:
    testkit::HeadlessEngine game;
};

TEST_F(AnimationTest, IKWeightsFallBackToZeroInAPassThatDoesNotSetThem) {
    eng::GameObject& figure = game->CreateObject("Driver");
    auto& animator = figure.AddComponent<Animator>();
    auto& pin = figure.AddComponent<HandPin>();
    game.Frames(1);
    EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightHand), (Vector3{1, 2, 3}));
    // A goal the hook never touches stays at zero weight.
    EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0);

    // The hook is still called in the next frame but sets nothing. The weights of 1 from the first
    // pass must not linger, so every goal is checked, the right hand included.
    pin.pin = false;
    game.Frames(1);
    for (int g = 0; g < eng::kAvatarIKGoalCount; ++g) {
        EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(static_cast<AvatarIKGoal>(g)), 0);
        EXPECT_FLOAT_EQ(animator.GetIKRotationWeight(static_cast<AvatarIKGoal>(g)), 0);
    }
    // One pass for each of the two frames; the second counts although it pinned nothing.
    EXPECT_EQ(pin.passes, 2);
}

TEST_F(AnimationTest, IKPassSkipsDisabledAnimatorsAndGuardsEachHook) {
    eng::GameObject& figure = game->CreateObject("Driver");
    auto& animator = figure.AddComponent<Animator>();
    // Throws from its hook and is added before the HandPin, so the pin's pass count shows whether
    // the failure was contained. The text it throws is looked for in the log.
    struct Broken final : eng::Behaviour {
        void OnAnimatorIK(int) override { throw eng::MissingReference("ikpointsanim.player"); }
    };
    figure.AddComponent<Broken>();
    auto& pin = figure.AddComponent<HandPin>();
    game.Frames(1);
    EXPECT_EQ(pin.passes, 1) << "a failing hook does not stop the others";
    EXPECT_TRUE(game->log().Contains("ikpointsanim.player"));

    // Two ways to get no call: first the animator is off and the pin on, then the animator on and
    // the pin off. The count stays at 1 through all four frames.
    animator.SetEnabled(false);
    game.Frames(3);
    EXPECT_EQ(pin.passes, 1);
    pin.SetEnabled(false);
    animator.SetEnabled(true);
    game.Frames(1);
    EXPECT_EQ(pin.passes, 1) << "disabled components get no IK call";
}

// A parameter nobody has set reads as false instead of failing.
TEST_F(AnimationTest, BooleanParametersStartFalseAndKeepWhatIsSet) {
    auto& animator = game->CreateObject("Hint").AddComponent<Animator>();
    EXPECT_FALSE(animator.GetBool("GoLeft"));
    animator.SetBool("GoLeft", true);
    EXPECT_TRUE(animator.GetBool("GoLeft"));
    animator.SetBool("GoLeft", false);
    EXPECT_FALSE(animator.GetBool("GoLeft"));
}

// The component an introduction animation calls when it is over.
class IntroEnd final : public eng::Behaviour {
public:
    int calls = 0;
    // Stays at -1 until the call is made, a time the game clock does not show.
    double at = -1;
    void StartIntro() {
        ++calls;
        at = eng::Time::time();
        // Switches off the very object whose timeline is making this call, so the timeline has to
        // cope with being stopped in the middle of its own events.
        gameObject().SetActive(false);
    }
};

TEST_F(AnimationTest, TimelineCallsItsNamedOperationAtItsTime) {
    // The name given here is the first half of "IntroEnd.StartIntro" in the event entry below, and
    // the operation's name is the second half.
    game->Get<eng::TypeRegistry>().Register<IntroEnd>("IntroEnd").Operation("StartIntro", &IntroEnd::StartIntro);
    eng::GameObject& go = game->CreateObject("FieldIntro");
    // Switched off while it is being set up, so that the entries are in place before the timeline
    // first becomes active and reads them.
    go.SetActive(false);
    auto& timeline = go.AddComponent<eng::TimelineAnimation>();
    timeline.length = 3;
    // A keyframe entry is a time followed by a position: (0, 10, 0) at 0 s and (20, 10, 0) at 2 s.
    // That is 10 units a second along x, so x is about 10 after one second.
    timeline.keyframeSpecs = {"0 0 10 0", "2 20 10 0"};
    timeline.eventSpecs = {"2.5 IntroEnd.StartIntro"};
    auto& end = go.AddComponent<IntroEnd>();
    game.Step(1);
    EXPECT_EQ(end.calls, 0) << "nothing plays while the object is off";

    double started = game->time().time;
    go.SetActive(true);
    game.Step(1.0);
    EXPECT_NEAR(go.transform().position().x, 10, 0.5) << "half way along the keyframes";
    // Brings the timeline to about 2.4 s, just short of the call at 2.5; the next step of 0.2
    // passes it.
    game.Step(1.4);
    EXPECT_EQ(end.calls, 0);
    game.Step(0.2);
    EXPECT_EQ(end.calls, 1);
    // The call is made in the frame that reaches its time, so it may come up to one frame, 1/60 s,
    // late.
    EXPECT_NEAR(end.at - started, 2.5, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(go.activeSelf()) << "the call switched the animation off";
    EXPECT_FALSE(timeline.isPlaying());

    go.SetActive(true);  // shown again: plays again from the start
    game.Step(3);
    EXPECT_EQ(end.calls, 2);
}

TEST_F(AnimationTest, TimelineReachesItsEndAndLoopsWhenAsked) {
    eng::GameObject& go = game->CreateObject("Spinner");
    auto& timeline = go.AddComponent<eng::TimelineAnimation>();
    timeline.length = 1;
    int atEnd = 0, early = 0;
    // These events carry a function of their own in place of a component and operation name, so
    // nothing has to be registered.
    timeline.events.push_back({0.2f, "", "", false, 0, [&] { ++early; }});
    timeline.events.push_back({1.0f, "", "", false, 0, [&] { ++atEnd; }});
    timeline.Play();
    // Twice the length, without looping: each call is made once and the timeline stops at its end.
    game.Step(2);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(atEnd, 1) << "a call at the very end is still made";
    EXPECT_FALSE(timeline.isPlaying());

    timeline.loop = true;
    timeline.Play();
    // The early call falls at 0.2, 1.2, 2.2 and 3.2 s, four more on top of 1. The one at the end
    // falls at 1, 2 and 3 s, three more on top of 1. No call may be lost when one step spans
    // several laps, and 0.5 s of the fourth lap remains.
    timeline.Advance(3.5f);  // one long step covers three laps and a half
    EXPECT_EQ(early, 5);
    EXPECT_EQ(atEnd, 4);
    EXPECT_TRUE(timeline.isPlaying());
    EXPECT_NEAR(timeline.time(), 0.5f, 1e-4);
}

TEST_F(AnimationTest, TimelineLogsEntriesItCannotRead) {
    eng::GameObject& go = game->CreateObject("Broken");
    go.SetActive(false);
    auto& timeline = go.AddComponent<eng::TimelineAnimation>();
    // The first entry has a time and only two numbers of a position, so it is dropped. The second
    // has three further numbers after the position and is kept.
    timeline.keyframeSpecs = {"0 1 2", "1 0 0 0 90 0 0"};
    // "soon" is not a time, so that entry is dropped at once. The other is well formed and is kept
    // as an event; that its target does not exist comes out only when the call is due.
    timeline.eventSpecs = {"soon StartIntro", "0.5 Missing.Operation"};
    go.SetActive(true);
    EXPECT_EQ(timeline.keyframes.size(), 1u);
    EXPECT_EQ(timeline.events.size(), 1u);
    EXPECT_TRUE(game->log().Contains("\"0 1 2\""));
    EXPECT_TRUE(game->log().Contains("\"soon StartIntro\""));
    game.Step(1);  // an unknown operation is reported, not thrown
    EXPECT_TRUE(game->log().Contains("Missing"));
}

TEST_F(AnimationTest, DustEmitterEmitsAtItsRateAndNothingAtZero) {
    auto& dust = game->CreateObject("Dust").AddComponent<eng::ParticleSystem>();
    // 250 a second for one second. The tolerance of 6 allows for about one frame's share, 250 / 60
    // or roughly 4.
    dust.rateOverTime = 250;
    // Longer than the two seconds simulated, so no particle has died when the live ones are
    // counted at the end.
    dust.startLifetime = 5;
    game.Step(1);
    EXPECT_NEAR(static_cast<double>(dust.emittedCount()), 250, 6);
    dust.rateOverTime = 0;
    // The emitted count is a running total, so it has to stand still, not drop to zero, once the
    // rate is zero.
    long long before = dust.emittedCount();
    game.Step(1);
    EXPECT_EQ(dust.emittedCount(), before);
    EXPECT_GT(dust.particleCount(), 0) << "dust already in the air lives on";
    dust.Stop();
    EXPECT_FALSE(dust.isPlaying());
}

TEST_F(AnimationTest, ScatteredParticlesStartInTheirBoxAndConeFallAndRepeatFromTheSeed) {
    eng::GameObject& go = game->CreateObject("Soil");
    go.transform().SetPosition({5, 1, 0});
    go.transform().SetEulerAngles({0, 90, 0});  // forward is +x, right is -z
    auto& soil = go.AddComponent<eng::ParticleSystem>();
    // At 100 a second, a step of 0.01 s emits exactly one particle. The lifetime of 10 s outlasts
    // the 2 s of the 200 steps, so the oldest stays at the front of the list.
    soil.rateOverTime = 100;
    soil.startLifetime = 10;
    soil.startSpeed = 2;
    soil.startSpread = 30;
    soil.emitterSize = {2, 0, 1};  // 2 m across the machine, 1 m along it
    soil.gravityModifier = 1;
    auto emit = [&](int n) {
        std::vector<eng::ParticleSystem::Particle> born;
        for (int i = 0; i < n; ++i) {
            soil.Simulate(0.01f);  // one particle a call, the newest last
            born.push_back(soil.particles().back());
        }
        return born;
    };
    const auto first = emit(200);
    float widest = 0, furthestOff = 0;
    for (const auto& p : first) {
        EXPECT_NEAR(p.position.y, 1, 1e-4f);
        EXPECT_LE(std::fabs(p.position.z), 1.0f + 1e-4f) << "across: the box's x, turned";
        EXPECT_LE(std::fabs(p.position.x - 5), 0.5f + 1e-4f) << "along: the box's z, turned";
        EXPECT_NEAR(p.velocity.magnitude(), 2, 1e-3f);
        // Forward is +x and the speed is 2, so velocity.x / 2 is the cosine of the angle to the
        // forward direction. The clamp keeps rounding from handing acos a value just above 1.
        const float off = std::acos(std::clamp(p.velocity.x / 2, -1.0f, 1.0f)) * eng::Mathf::Rad2Deg;
        EXPECT_LE(off, 30.0f + 0.01f);
        furthestOff = std::max(furthestOff, off);
        widest = std::max(widest, std::fabs(p.position.z));
    }
    EXPECT_GT(furthestOff, 20.0f) << "the cone is used";
    EXPECT_GT(widest, 0.8f) << "the box is used";
    // Gravity: the oldest particle has fallen for 199 steps since it left.
    EXPECT_NEAR(soil.particles().front().velocity.y, first.front().velocity.y - 9.81f * 0.01f * 199, 1e-2f);

    // Stop, Clear and Play together start the system afresh, and the random sequence with it. The
    // first five particles must then equal the earlier ones exactly, not just nearly.
    soil.Stop();
    soil.Clear();
    soil.Play();
    const auto again = emit(5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(again[static_cast<std::size_t>(i)].position, first[static_cast<std::size_t>(i)].position);
        EXPECT_EQ(again[static_cast<std::size_t>(i)].velocity, first[static_cast<std::size_t>(i)].velocity);
    }
}

TEST_F(AnimationTest, RendererBoundsFollowTheTransform) {
    eng::GameObject& go = game->CreateObject("Tractor");
    go.transform().SetPosition({10, 0, 5});
    go.transform().SetLocalScale({2, 1, 1});
    auto& body = go.AddComponent<eng::MeshRenderer>();
    body.shape = eng::PrimitiveShape::Box;
    eng::Bounds b = body.bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4);
    EXPECT_NEAR(b.center.z, 5, 1e-4);
    // A box is one unit wide at scale 1, so its half size along x is 0.5 × 2 = 1, and along y it
    // stays 0.5.
    EXPECT_NEAR(b.extents.x, 1, 1e-4);
    EXPECT_NEAR(b.extents.y, 0.5, 1e-4);

    go.transform().SetLocalScale({1, 1, 1});
    go.transform().SetEulerAngles({0, 45, 0});
    b = body.bounds();
    // Turned by 45 degrees, the half size along x is 0.5 × cos 45° + 0.5 × sin 45°, about 0.707,
    // the square root of 0.5.
    EXPECT_NEAR(b.extents.x, std::sqrt(0.5), 1e-3) << "a turned box has wider axis-aligned bounds";
    // The middle alone, off the object's own place, turned and scaled with it.
    body.center = {1, 0.5f, 0};
    go.transform().SetLocalScale({2, 1, 1});
    b = body.bounds();
    // boundsCentre must agree with the centre of the full bounds. The offset's x of 1 is scaled to
    // 2 and then turned by 45 degrees, which moves z by about 1.41 and so passes the check for
    // more than 1.
    eng::Vector3 mid = body.boundsCentre();
    EXPECT_NEAR(mid.x, b.center.x, 1e-4);
    EXPECT_NEAR(mid.y, b.center.y, 1e-4);
    EXPECT_NEAR(mid.z, b.center.z, 1e-4);
    EXPECT_GT(std::fabs(mid.z - 5), 1) << "the offset turns with the object";
    // Puts the box back to its plain turned form, which the last check on this object relies on.
    body.center = {};
    go.transform().SetLocalScale({1, 1, 1});

    auto& wheel = game->CreateObject("Wheel").AddComponent<eng::MeshRenderer>();
    wheel.shape = eng::PrimitiveShape::Cylinder;
    b = wheel.bounds();
    EXPECT_NEAR(b.extents.y, 1, 1e-4);
    // Widens the wheel's bounds, which lie around the origin, until they also hold the tractor's.
    // The far edge in x is then the tractor's: 10 plus the half width of 0.707.
    b.Encapsulate(body.bounds());
    EXPECT_NEAR(b.max().x, 10 + std::sqrt(0.5), 1e-3);
}

TEST_F(AnimationTest, MainCameraIsTheEnabledOneOfHighestDepth) {
    // With no camera in the scene the answer is null.
    EXPECT_EQ(eng::Camera::main(), nullptr);
    auto& farmer = game->CreateObject("FarmerCamera").AddComponent<eng::Camera>();
    auto& drive = game->CreateObject("DriveCamera").AddComponent<eng::Camera>();
    drive.depth = 1;
    EXPECT_EQ(eng::Camera::main(), &drive);
    // The deeper camera drops out when its object is switched off, though the component itself was
    // not disabled, and the choice falls back to the other one.
    drive.gameObject().SetActive(false);
    EXPECT_EQ(eng::Camera::main(), &farmer);
}

TEST_F(AnimationTest, MediaTypesAreRegisteredForSceneFiles) {
    // The test registers nothing itself: the engine must have these types ready, under exactly
    // these names, once it has been set up.
    auto& types = game->Get<eng::TypeRegistry>();
    for (const char* name : {"AudioClip", "AudioSource", "AudioMixer", "Animator", "TimelineAnimation",
                             "ParticleSystem", "MeshRenderer", "TrailRenderer", "ParticleSystemRenderer", "Camera"})
        EXPECT_NE(types.Find(name), nullptr) << name;
    EXPECT_NE(types.Find("AudioSource")->FindOperation("Play"), nullptr);
    EXPECT_NE(types.Find("AudioClip")->FindField("frequency"), nullptr);
}

}  // namespace
