/*
 * Drives a simulated car through the headless engine and checks grounding, motion, steering,
 * braking and engine sound from the outside. A scenario sets touch input, advances game time with
 * Step, then compares position, speed or heading with loose bounds, because the values come out of
 * a physics simulation. Input stays in force until a test clears it, so the order of presses and
 * steps is the scenario itself. The control mode table and the slope test build their own engine
 * and car; the others drive the fixture's.
 */
#include <cmath>

#include "car_fixture.h"
#include "platform/media/audio.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/registry.h"

using eng::MobileControllerMode;
using eng::MobileDriveInput;
using eng::Vector3;

using Driving = CarFixture;

TEST_F(Driving, StandsOnItsWheels) {
    game.Step(1.0);
    EXPECT_EQ(car->groundedWheels(), 4);
    EXPECT_NEAR(position().y, 0, 0.02f);  // the origin rests on the ground
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
}

TEST_F(Driving, EngineOffIgnoresThrottle) {
    game.Step(1.0);
    // Taken after the settling second, so the car's drop onto its wheels does not count as travel.
    Vector3 start = position();
    touch().gas = true;
    game.Step(3.0);
    EXPECT_FALSE(car->engineRunning());
    EXPECT_FLOAT_EQ(car->command().throttle, 1);  // the pedal is read, the engine gives nothing
    EXPECT_LT(Vector3::Distance(position(), start), 0.05f);
    EXPECT_LT(car->speed(), 0.5f);
}

TEST_F(Driving, ThrottleDrivesForwardOnceTheDelayedStartIsOver) {
    game.Step(1.0);
    touch().gas = true;
    car->KillOrStartEngine();
    // The pedal is already down here and stays down, so the speed bound shows that the throttle
    // has no effect before the start delay ends.
    game.Step(0.4);  // still starting
    EXPECT_LT(car->speed(), 0.5f);
    game.Step(2.0);
    EXPECT_TRUE(car->engineRunning());
    EXPECT_GT(car->speed(), 10.0f);
    EXPECT_GT(position().z, 2.0f);
    EXPECT_NEAR(position().x, 0, 0.2f);
}

TEST_F(Driving, EachControlModesInputDrivesIt) {
    struct Case {
        const char* name;
        MobileControllerMode mode;
        MobileDriveInput input;
        float turn;  // expected sign of the sideways drift: + right, - left
    };
    MobileDriveInput buttons;
    buttons.gas = buttons.right = true;
    MobileDriveInput tilt;
    tilt.gas = true;
    // Negative tilt is expected to steer left, while the positive wheelAngle below is expected to
    // steer right; the turn column of the table holds these signs.
    tilt.tilt = -1;
    MobileDriveInput wheel;
    wheel.gas = true;
    wheel.wheelAngle = 180;
    MobileDriveInput stick;
    // The stick carries both commands: x = -1 steers left and y = 1 is the throttle, so no gas
    // flag is set.
    stick.joystick = {-1, 1};
    // Input of another mode: must leave the car where it is.
    MobileDriveInput foreign;
    // Only the joystick is filled in. Under TouchScreen it must have no effect, which the table
    // marks with turn 0.
    foreign.joystick = {1, 1};
    const Case cases[] = {
        {"arrow buttons, right", MobileControllerMode::TouchScreen, buttons, +1},
        {"tilt, left", MobileControllerMode::Gyro, tilt, -1},
        {"steering wheel, right", MobileControllerMode::SteeringWheel, wheel, +1},
        {"joystick, left", MobileControllerMode::Joystick, stick, -1},
        {"stick input under arrow buttons", MobileControllerMode::TouchScreen, foreign, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::HeadlessEngine fresh;  // one run per case; the fixture's car is not used
        eng::Engine& e = fresh.engine();
        e.BeginCreation();
        e.CreateObject("Ground").AddComponent<eng::GroundCollider>();
        auto& obj = e.CreateObject("Car");
        obj.transform().SetPosition({0, 0.3f, 0});
        auto& rb = obj.AddComponent<eng::Rigidbody>();
        rb.mass = 1200;
        auto& box = obj.AddComponent<eng::BoxCollider>();
        box.center = {0, 0.6f, 0};
        box.size = {1.8f, 0.8f, 4.0f};
        auto& driven = obj.AddComponent<eng::CarController>();
        // No case calls KillOrStartEngine, so this flag is what gives the car a running engine.
        driven.runEngineAtAwake = true;
        e.EndCreation();
        eng::VehicleSettings::Of(e).mobileController = c.mode;
        // The car settles with no input; the case's input is set only afterwards, so the 1.5
        // seconds measure driving alone.
        fresh.Step(1.0);
        eng::DriveInput::Of(e).touch = c.input;
        fresh.Step(1.5);
        Vector3 p = obj.transform().position();
        // Turns the heading into a signed angle around 0: 350 degrees counts as -10, a turn to the
        // left.
        float yaw = eng::Mathf::DeltaAngle(0, obj.transform().eulerAngles().y);
        if (c.turn == 0) {
            // The car's own height is used on both sides, so only horizontal drift counts.
            EXPECT_LT(Vector3::Distance(p, {0, p.y, 0}), 0.1f);
            EXPECT_NEAR(yaw, 0, 1.0f);
        } else {
            EXPECT_GT(p.z, 1.0f) << eng::ToString(p);
            // Multiplying by the expected sign lets one check serve both directions: a yaw of -25
            // with turn -1 gives 25, which passes, while a yaw of 25 would give -25 and fail.
            EXPECT_GT(yaw * c.turn, 10.0f) << "heading " << yaw;
            EXPECT_GT(p.x * c.turn, 0.1f) << eng::ToString(p);
        }
    }
}

TEST_F(Driving, BrakeStopsItAndThenReverses) {
    SettleAndStart();
    touch().gas = true;
    game.Step(3.0);
    float fast = car->speed();
    touch().gas = false;
    touch().brake = true;
    game.Step(1.0);
    EXPECT_LT(car->speed(), fast * 0.5f);
    // The brake is still held: once the car has stopped, the same pedal must drive it backwards,
    // hence the negative forward speed below.
    game.Step(4.0);
    EXPECT_EQ(car->direction(), -1);
    EXPECT_LT(car->forwardSpeed(), -1.0f);
    EXPECT_LE(car->speed(), car->maxReverseSpeed + 1.0f);
}

TEST_F(Driving, TopSpeedIsHeld) {
    SettleAndStart();
    // A low cap leaves the 15 seconds ample for reaching it. The lower bound shows that the car
    // gets near the cap, the upper one that it overshoots by less than 1.
    car->maxspeed = 30;
    touch().gas = true;
    game.Step(15.0);
    EXPECT_GT(car->speed(), 25.0f);
    EXPECT_LT(car->speed(), 31.0f);
}

TEST_F(Driving, AKinematicCarHoldsStillUnderThrottle) {
    SettleAndStart();
    body->isKinematic = true;
    Vector3 held = position();
    touch().gas = true;
    touch().right = true;
    game.Step(3.0);
    EXPECT_TRUE(eng::Approximately(position(), held, 1e-4f)) << eng::ToString(position());
    EXPECT_FLOAT_EQ(car->speed(), 0);

    // Gas and right are still pressed, so the release alone must set the car moving. Distance is
    // measured instead of z because the car also turns.
    body->isKinematic = false;  // released, it drives off
    game.Step(2.0);
    EXPECT_GT(Vector3::Distance(position(), held), 1.0f);
}

TEST_F(Driving, OnlyThePlayersCarReadsTheInput) {
    SettleAndStart();
    auto& other = game->CreateObject("Other");
    other.AddComponent<eng::Rigidbody>();
    auto& otherCar = other.AddComponent<eng::CarController>();
    auto& cam = game->CreateObject("Drive_Camera").AddComponent<eng::ChaseCamera>();
    cam.SetTarget(other);
    // Stops the test unless the second car has become the player's; otherwise the zero throttle
    // below would prove nothing.
    ASSERT_EQ(eng::VehicleRegistry::ActivePlayerVehicle(), &otherCar);
    touch().gas = true;
    game.Step(2.0);
    EXPECT_FLOAT_EQ(car->command().throttle, 0);
    EXPECT_LT(car->speed(), 0.5f);
}

// A car on a 10 degree ramp: the brake holds it, let go it rolls down.
TEST(DrivingOnASlope, TheBrakeHoldsItAndReleasedItRollsDown) {
    testkit::HeadlessEngine game;
    eng::Engine& e = game.engine();
    e.BeginCreation();
    auto& ramp = e.CreateObject("Ramp");
    ramp.transform().SetEulerAngles({-10, 0, 0});  // rising towards +z
    auto& slab = ramp.AddComponent<eng::BoxCollider>();
    // With a height of 1, a centre at -0.5 puts the top face through the ramp's origin (-0.5 + 0.5
    // = 0), so the surface tilts about that point.
    slab.center = {0, -0.5f, 0};
    slab.size = {40, 1, 40};
    auto& obj = e.CreateObject("Car");
    obj.transform().SetPosition({0, 0.5f, 0});
    // The same pitch as the ramp, so all four wheels meet the surface together.
    obj.transform().SetEulerAngles({-10, 0, 0});
    auto& rb = obj.AddComponent<eng::Rigidbody>();
    rb.mass = 1200;
    auto& box = obj.AddComponent<eng::BoxCollider>();
    box.center = {0, 0.6f, 0};
    box.size = {1.8f, 0.8f, 4.0f};
    auto& car = obj.AddComponent<eng::CarController>();
    e.EndCreation();
    auto& touch = eng::DriveInput::Of(e).touch;
    // Pressed before the first step, so the car cannot start rolling while it settles. The resting
    // place is recorded a second later.
    touch.brake = true;
    game.Step(1.0);
    Vector3 held = obj.transform().position();
    game.Step(3.0);
    EXPECT_LT(Vector3::Distance(obj.transform().position(), held), 0.05f);
    EXPECT_EQ(car.groundedWheels(), 4);

    touch.brake = false;
    game.Step(3.0);
    EXPECT_LT(obj.transform().position().z, held.z - 1.0f);  // rolled back down the ramp
}

TEST_F(Driving, TheEngineSoundRisesWithTheSpeed) {
    auto& sound = carObject->AddComponent<eng::AudioSource>();
    car->engineSound = &sound;
    SettleAndStart();
    game.Frames(1);
    // Standing with the engine running gives the baseline; the checks after the drive demand a
    // clear rise above it that stays within topPitch.
    EXPECT_NEAR(sound.pitch, car->idlePitch, 0.02f);
    touch().gas = true;
    game.Step(3.0);
    EXPECT_GT(sound.pitch, car->idlePitch + 0.2f);
    EXPECT_LE(sound.pitch, car->topPitch);
}

// The keys and the arrow buttons steer so that a person can hold a line: a held key turns
// the wheel in over about half a second (a tap is a small correction), letting go brings it
// straight again at once, and at speed the wheel locks less far than at walking pace.
TEST_F(Driving, SteeringBuildsUpGraduallyAndStraightensOnRelease) {
    settings().mobileController = eng::MobileControllerMode::TouchScreen;
    SettleAndStart();
    touch().right = true;
    // If the wheel takes about half a second to turn in, 0.1 seconds gives roughly 0.1 / 0.5 =
    // 0.2, inside the bounds of 0.1 and 0.4.
    game.Step(0.1);
    EXPECT_GT(car->steerInput(), 0.1f);
    EXPECT_LT(car->steerInput(), 0.4f) << "a tap would be a full lock";
    game.Step(0.5);
    EXPECT_FLOAT_EQ(car->steerInput(), 1.0f);
    touch().right = false;
    game.Step(0.2);
    EXPECT_FLOAT_EQ(car->steerInput(), 0.0f) << "the wheel stays turned after the key is let go";
    // From full left, a right key passes the centre at the return pace.
    touch().left = true;
    game.Step(1);
    touch().left = false;
    touch().right = true;
    game.Step(0.2);
    // At the turn-in pace 0.2 seconds would only bring the wheel from -1 to about -0.6, so this
    // bound fails unless the faster return pace is used up to the centre.
    EXPECT_GT(car->steerInput(), -0.05f);
    touch().right = false;
}

TEST_F(Driving, TheWheelLocksLessAtSpeed) {
    settings().mobileController = eng::MobileControllerMode::TouchScreen;
    car->steerAngle = 32, car->highSpeedSteerAngle = 12, car->maxspeed = 30;
    SettleAndStart();
    touch().right = true;
    game.Step(1);
    const float atRest = car->steerDegrees();
    touch().gas = true;
    // The wheel is released for the run-up, so the car gains its speed in a straight line.
    touch().right = false;
    game.Step(15);
    touch().right = true;
    // As long as the 0.1 + 0.5 seconds after which the gradual steering test finds full input, so
    // the angle read next is the lock at this speed and not a wheel still turning in.
    game.Step(0.6);
    const float atSpeed = car->steerDegrees();
    EXPECT_NEAR(atRest, 32, 0.5f);
    EXPECT_LT(atSpeed, 17) << "at " << car->speed() << " km/h";
    EXPECT_GT(atSpeed, 11);
}
