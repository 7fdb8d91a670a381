// Hover physics: the lift curve, the ray's tilt, the movement engine's acceleration rule
// (autobrake, top speed, braking, drag compensation, climb limit), the turn and levelling
// torques, and a whole craft that settles, flies forward and turns under the inputs.
#include <cmath>

#include "drone_fixture.h"
#include "platform/data/content.h"

namespace {

using drone_test::DroneFixture;
using eng::Quaternion;
using eng::Vector3;
using game::HoverOrientation;
using game::MovementEngine;

class HoverTest : public DroneFixture {};

// A lone lift point on a still, weightless 1000 kg body h metres over the ground.
TEST_F(HoverTest, LiftFollowsTheCurveOfHeightBeforeDamping) {
    struct Case {
        float height, power, force;
    };
    // The figures fit power = (1 - height / 2)² and force = 4000 N * power. At 1.5 m that is 0.25²
    // = 0.0625, so 250 N. From 2 m up the power is zero, which is why 2.5 m also expects no
    // ground.
    const Case cases[] = {
        {1.0f, 0.25f, 1000},     // half height
        {0.5f, 0.5625f, 2250},
        {1.5f, 0.0625f, 250},
        {2.5f, 0, 0},            // beyond the ray
    };
    Ground();
    for (const Case& c : cases) {
        eng::GameObject& o = engine().CreateObject("body");
        o.transform().SetPosition({0, c.height, 0});
        auto& rb = o.AddComponent<eng::Rigidbody>();
        rb.mass = 1000;
        // Without gravity, the velocity gained in the single step comes from the lift alone.
        rb.useGravity = false;
        auto& lift = o.AddComponent<game::HoverEngine>();
        lift.Body = &rb;
        Steps(1);
        float dt = engine().time().fixedDeltaTime;
        EXPECT_NEAR(lift.Power(), c.power, 1e-4f) << "height " << c.height;
        EXPECT_EQ(lift.HasGround(), c.power > 0) << "height " << c.height;
        // The force is recovered from the motion as mass times change of speed over the step time.
        // The body starts at rest, so its velocity after one step is the whole change.
        EXPECT_NEAR(rb.velocity().y * rb.mass / dt, c.force, 1.0f) << "height " << c.height;
        // Each case puts its body at the same x and z, so the last one is destroyed and a step is
        // run before the next is made.
        engine().Destroy(o);
        Steps(1);
    }
}

// The lift point moving: the damping takes the square of its vertical speed off the lift
// when it rises and adds it when it falls, never the other way round.
TEST_F(HoverTest, DampingHoldsBackARisingLiftPointAndCatchesAFallingOne) {
    struct Case {
        float speed, force;  // upward point speed, m/s; the force then, N (Damping 2)
    };
    // The damping term is 2 * speed², with the sign of the speed kept apart from the square. At 5
    // m/s it takes 2 * 25 = 50 N off the 1000 N of lift, which leaves 950.
    const Case cases[] = {
        {0, 1000},
        {10, 800},    // 1000 - 2 * 10 * 10
        {-10, 1200},  // 1000 + 2 * 10 * 10
        {5, 950},
    };
    Ground();
    for (const Case& c : cases) {
        eng::GameObject& o = engine().CreateObject("body");
        o.transform().SetPosition({0, 1.0f, 0});  // half height: power 0.25
        auto& rb = o.AddComponent<eng::Rigidbody>();
        rb.mass = 1000;
        rb.useGravity = false;
        // Drag would also change the starting speed within the step and be counted below as lift
        // force.
        rb.drag = 0;
        auto& lift = o.AddComponent<game::HoverEngine>();
        lift.Body = &rb;
        rb.SetVelocity({0, c.speed, 0});
        Steps(1);
        float dt = engine().time().fixedDeltaTime;
        // The power must still be that of the starting height, so the ray has to be cast before
        // the body moves. Had it first risen 0.2 m, the power would be (1 - 1.2 / 2)² = 0.16.
        EXPECT_NEAR(lift.Power(), 0.25f, 1e-3f) << "speed " << c.speed;
        // The starting speed is taken off first, so that only the change made by the step counts
        // as force.
        EXPECT_NEAR((rb.velocity().y - c.speed) * rb.mass / dt, c.force, 2.0f) << "speed " << c.speed;
        engine().Destroy(o);
        Steps(1);
    }
}

TEST_F(HoverTest, TheRayTurnsTowardsTrueDownByAtMostTheDrift) {
    struct Case {
        float tilt, fromDown;
    };
    // The default drift is 10°, so a tilt of 25° leaves 15° and one of -40° leaves 30°. Tilts
    // within the drift end exactly at true down and do not overshoot. The measured angle has no
    // sign, so both directions of tilt expect a positive remainder.
    const Case cases[] = {{25, 15}, {10, 0}, {5, 0}, {0, 0}, {-40, 30}};
    for (const Case& c : cases) {
        eng::GameObject& o = engine().CreateObject("lift");
        o.transform().SetEulerAngles({0, 0, c.tilt});
        auto& lift = o.AddComponent<game::HoverEngine>();
        // LiftDirection points away from the ground, so it is negated to get the ray. No step is
        // run: the direction has to follow from the transform as it stands at the call.
        EXPECT_NEAR(Vector3::Angle(-lift.LiftDirection(), Vector3::down()), c.fromDown, 0.05f) << "tilt " << c.tilt;
    }
}

TEST_F(HoverTest, UpFollowsGravity) {
    eng::Physics::SetGravity({0, 0, 9.81f});
    eng::GameObject& o = engine().CreateObject("lift");
    auto& lift = o.AddComponent<game::HoverEngine>();
    // Down is now 90° away from the object's own down. A drift of 180° lets the ray turn all the
    // way there; with the default 10° it would stop far short.
    lift.MaxAngleDrift = 180;
    EXPECT_TRUE(eng::Approximately(-lift.LiftDirection(), Vector3::forward(), 1e-4f));
}

TEST(MovementEngineAcceleration, FollowsInputSpeedAndDrag) {
    struct Case {
        const char* what;
        float thrust, speed, forwardDrag, bodyDrag, autoBrake;
        bool added;
        float acceleration;
    };
    // The untouched settings of MovementEngine give 20 forward, 15 in reverse and 30 when braking.
    // Autobrake thrusts at 2/3, so it yields 2/3 * 15 = 10 backwards but 2/3 * 20 = 13.3 forwards.
    // The drag term is the sum of both drags times the speed: (0.5 + 0.1) * 10 = 6, added to the
    // thrust.
    const Case cases[] = {
        {"autobrake at rest pushes backwards (sign of 0 is 1)", 0, 0, 0, 0, 20, true, -10},
        {"autobrake moving forward: t -2/3, reverse acceleration", 0, 10, 0, 0, 20, true, -10},
        {"autobrake moving backward: t 2/3, forward acceleration", 0, -10, 0, 0, 20, true, 2.0f / 3 * 20},
        {"no autobrake: nothing but the drag term", 0, 10, 0.5f, 0, 0, true, 5},
        {"forward at top speed adds nothing", 1, 30, 0, 0, 20, false, 0},
        {"forward beyond top speed adds nothing", 1, 35, 0, 0, 20, false, 0},
        {"forward just below top speed", 1, 29.9f, 0, 0, 20, true, 20},
        {"braking works at any speed", -1, 40, 0, 0, 20, true, -30},
        {"reverse at top reverse speed adds nothing", -1, -30, 0, 0, 20, false, 0},
        {"drag compensation", 1, 10, 0.5f, 0.1f, 20, true, 6 + 20},
    };
    for (const Case& c : cases) {
        MovementEngine m;
        // A flat curve of 1 takes the speed curve out of the sums. Its keys span -2 to 2, which
        // covers the fastest case, 40 / 30 = 1.33.
        m.AccelerationBySpeed.keys = {{-2, 1}, {2, 1}};
        m.Thrust = c.thrust;
        m.AutoBrakingDeceleration = c.autoBrake;
        float a = 0;
        Vector3 f = Vector3::forward();
        bool added = m.Acceleration(f, f * c.speed, c.bodyDrag, c.forwardDrag, a);
        EXPECT_EQ(added, c.added) << c.what;
        // When nothing is added only the return value is part of the contract tested here, so the
        // output is left unread.
        if (added) {
            EXPECT_NEAR(a, c.acceleration, 1e-3f) << c.what;
        }
    }
}

TEST(MovementEngineAcceleration, TheCurveIsReadAtSignedSpeedOverTopSpeed) {
    MovementEngine m;
    // A tent with its peak at rest: 15 m/s is half of the top speed of 30, where the curve reads
    // 0.5, so forward thrust gives 10 and reverse 7.5 backwards.
    m.AccelerationBySpeed.keys = {{-1, 0}, {0, 1}, {1, 0}};
    m.Thrust = 1;
    float a = 0;
    ASSERT_TRUE(m.Acceleration(Vector3::forward(), {0, 0, 15}, 0, 0, a));
    EXPECT_NEAR(a, 0.5f * 20, 1e-3f);
    m.Thrust = -1;  // reversing while moving backward reads the curve at +0.5
    ASSERT_TRUE(m.Acceleration(Vector3::forward(), {0, 0, -15}, 0, 0, a));
    EXPECT_NEAR(a, -0.5f * 15, 1e-3f);
}

TEST(MovementEngineAcceleration, SteepClimbsDivideTheThrust) {
    struct Case {
        float pitchUp, thrust;
        bool added;
        float acceleration;
    };
    // Above 45° of climb the thrust is divided by a number that grows from 1 at the limit, so
    // there is no jump there. What counts is the direction of the push, not of the nose: with the
    // nose 30° down, a backwards push goes uphill.
    const Case cases[] = {
        {67.5f, 1, true, 20.0f / 6},  // (67.5 - 45) / 45 × 10 + 1 = 6
        {45, 1, true, 20},
        {30, 1, true, 20},
        {-67.5f, 1, true, 20},         // downhill: no reduction
        {-30, 0, false, 0},            // autobrake (backwards) would push uphill: nothing
        {30, 0, true, -10},            // autobrake pushing downhill is kept
    };
    for (const Case& c : cases) {
        MovementEngine m;
        // A single key makes the curve 1 at every speed, and the zero velocity passed below
        // removes the drag term, so only the slope affects the result.
        m.AccelerationBySpeed.keys = {{0, 1}};
        m.Thrust = c.thrust;
        float r = c.pitchUp * eng::Mathf::Deg2Rad;
        // A unit forward vector raised by r: the climb is in its y part, and a negative pitch
        // points it downhill.
        Vector3 f{0, std::sin(r), std::cos(r)};
        float a = 0;
        bool added = m.Acceleration(f, Vector3::zero(), 0, 0, a);
        EXPECT_EQ(added, c.added) << "pitch " << c.pitchUp << " thrust " << c.thrust;
        if (added) {
            EXPECT_NEAR(a, c.acceleration, 1e-3f) << "pitch " << c.pitchUp;
        }
    }
}

TEST_F(HoverTest, TurnTorqueBanksIntoTheTurnOnlyUpToTheBankAngle) {
    struct Case {
        float turn, roll, yawRate;
        Vector3 torque;
    };
    // Yaw torque is 2000 at full turn. The bank aims at 10° against the turn's sign with 20 per
    // degree of error: from +5° to -10° is 15°, hence -300. With no turn input, yaw braking gives
    // -1000 times the rate, so 0.5 rad/s gives -500, and roll is left alone.
    const Case cases[] = {
        {1, 0, 0, {0, 2000, -200}},   // bank error -10°
        {1, 5, 0, {0, 2000, -300}},   // from +5° to -10°
        {1, 15, 0, {0, 2000, 0}},     // banked beyond the limit: yaw only
        {1, -15, 0, {0, 2000, 0}},
        {-1, 0, 0, {0, -2000, 200}},
        {0, 0, 0.5f, {0, -500, 0}},   // no input: yaw braking
        {0, 20, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        eng::GameObject& o = engine().CreateObject("craft");
        o.transform().SetEulerAngles({0, 0, c.roll});
        HoverOrientation h;
        h.Turn = c.turn;
        Vector3 w = o.transform().up() * c.yawRate;
        Vector3 t = h.TurnTorque(o.transform(), w);
        EXPECT_TRUE(eng::Approximately(t, c.torque, 0.5f))
            << "turn " << c.turn << " roll " << c.roll << ": " << eng::ToString(t);
    }
}

// Ten units of torque per degree, each axis tested alone. Positive x pushes the nose down, so a
// raised nose expects +100. The second SetEulerAngles replaces the whole attitude, so no pitch
// remains to add to the roll torque.
TEST_F(HoverTest, LevellingTorquesPitchAndRollBack) {
    eng::GameObject& o = engine().CreateObject("craft");
    HoverOrientation h;
    o.transform().SetEulerAngles({-10, 0, 0});  // nose up 10°
    EXPECT_TRUE(eng::Approximately(h.LevellingTorque(o.transform()), {100, 0, 0}, 0.1f));
    o.transform().SetEulerAngles({0, 0, 10});   // right side up 10°
    EXPECT_TRUE(eng::Approximately(h.LevellingTorque(o.transform()), {0, 0, -100}, 0.1f));
}

TEST_F(HoverTest, CraftSettlesLevelAboveTheGround) {
    Ground();
    auto d = MakeDrone({0, 1.2f, 0});
    d.object->transform().SetEulerAngles({8, 30, -6});
    Seconds(6);
    Vector3 p = d.object->transform().position();
    // The height bounds lie within the 2 m reach of the lift, so the craft must neither sink to
    // the ground nor float out of range. An up.y of 0.995 allows about 5.7° of tilt.
    EXPECT_GT(p.y, 0.6f);
    EXPECT_LT(p.y, 1.9f);
    EXPECT_GT(d.object->transform().up().y, 0.995f);
    EXPECT_LT(d.body->velocity().magnitude(), 0.2f);
    for (auto* e : d.engines) EXPECT_TRUE(e->HasGround());
}

TEST_F(HoverTest, ThrustFliesAlongTheNoseAndTurnRightTurnsRight) {
    Ground();
    auto d = MakeDrone({0, 1.2f, 0});
    // Lets the hover calm down first, so the distance flown below comes from the thrust. The craft
    // starts with heading 0, so flying along the nose means growing z and almost no x.
    Seconds(2);
    d.movement->Thrust = 1;
    Seconds(3);
    Vector3 p = d.object->transform().position();
    EXPECT_GT(p.z, 15.0f);
    EXPECT_LT(std::fabs(p.x), 1.0f);
    float heading = d.object->transform().eulerAngles().y;
    d.orientation->Turn = 1;
    Seconds(1);
    // DeltaAngle takes the short way round: a heading that reads 359° before and 25° after counts
    // as +26°, not -334°. A positive difference is a turn to the right.
    float turned = eng::Mathf::DeltaAngle(heading, d.object->transform().eulerAngles().y);
    EXPECT_GT(turned, 20.0f);
    d.orientation->Turn = 0;
    d.movement->Thrust = 0;
    Seconds(4);
    EXPECT_LT(d.body->velocity().magnitude(), 1.0f);  // autobrake and drag stop it
    EXPECT_LT(d.body->angularVelocity().magnitude(), 0.1f);
    EXPECT_GT(d.object->transform().position().y, 0.5f);
}

TEST_F(HoverTest, WithoutGroundInReachThereIsNoLiftNoThrustAndNoLevelling) {
    Ground();
    auto d = MakeDrone({0, 50, 0});
    // At 50 m the ground is out of reach. With gravity off as well, any speed gained would have to
    // come from the engines, and the kept 20° roll shows that no levelling torque acts.
    d.body->useGravity = false;
    d.object->transform().SetEulerAngles({0, 0, 20});
    d.movement->Thrust = 1;
    Seconds(1);
    EXPECT_TRUE(eng::Approximately(d.body->velocity(), Vector3::zero(), 1e-3f));
    EXPECT_NEAR(d.object->transform().eulerAngles().z, 20, 0.1f);
}

TEST(AnimationCurveParse, ReadsKeysSortedAndNamesABadOne) {
    game::AnimationCurve c;
    std::string fault;
    // The keys are given out of order on purpose. Once sorted, 0.5 lies between (0, 1) and (1,
    // 0.5) and reads 0.75, while inputs outside the keys take the end values: 0.2 at -2 and 0.5 at
    // 3.
    ASSERT_TRUE(game::AnimationCurve::Parse({"1 0.5", "-1 0.2", "0 1"}, c, fault));
    EXPECT_FLOAT_EQ(c.Evaluate(-2), 0.2f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 0.5f);
    // A key must be exactly two numbers. Both a word and a third number make Parse return false,
    // and the fault is the text of the offending key.
    EXPECT_FALSE(game::AnimationCurve::Parse({"0 1", "fast"}, c, fault));
    EXPECT_EQ(fault, "fast");
    EXPECT_FALSE(game::AnimationCurve::Parse({"0 1 2"}, c, fault));
}

// A level file whose acceleration curve cannot be read is refused when it is read, naming
// the file and the field, instead of giving a drone that never moves.
TEST(AnimationCurveParse, ALevelFileWithABadCurveIsAFaultNamingTheFileAndTheField) {
    struct Case {
        const char* keys;  // the field's JSON value
        const char* fault;  // a part of the fault, or null for none
    };
    // Expected parts include the quotation marks, so the message must quote the bad key itself. An
    // empty list is refused too, because a curve needs a key to read from.
    const Case cases[] = {
        {R"(["-1 0.2", "0 1", "1 0.2"])", nullptr},
        {R"(["-1 0.2", "0 x", "1 0.2"])", "\"0 x\""},
        {R"(["0 1 2"])", "\"0 1 2\""},
        {R"([])", "at least one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new game for each case keeps a level read in one from affecting the next.
        testkit::HeadlessGame game;
        const std::string text = std::string(R"({"format": 1, "objects": [{"id": "drone", "components": [
            {"type": "Rigidbody"},
            {"type": "MovementEngine", "fields": {"AccelerationBySpeed": )") + c.keys + "}}]}]}";
        std::vector<std::string> faults;
        const bool read = game->Get<eng::ContentLibrary>().Parse(text, "levels/drone.json", faults) != nullptr;
        if (!c.fault) {
            EXPECT_TRUE(read);
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        EXPECT_FALSE(read);
        // ASSERT rather than EXPECT: the lines below index the first fault, which must exist.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("levels/drone.json"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find("AccelerationBySpeed"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

}  // namespace
