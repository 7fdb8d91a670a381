/*
 * Checks the way from raw input to a throttle, brake and steer command. Tests fill a
 * MobileDriveInput by hand or let MapDesktopKeys fill it from keys, then ReadDriveCommand turns it
 * into a command, with the control mode deciding which fields count. Steer runs from -1 for left
 * to 1 for right. The headless engine appears only where settings or the combined input are looked
 * up through it.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/controls.h"
#include "testkit/engine/headless_engine.h"

using eng::DriveCommand;
using eng::MobileControllerMode;
using eng::MobileDriveInput;

namespace {

struct ModeCase {
    const char* name;
    MobileControllerMode mode;
    MobileDriveInput input;
    // Filled in the order throttle, brake, steer; the loop below compares these three and leaves
    // the fourth number alone.
    DriveCommand expected;
};

// Leaves tilt, wheel angle and stick at their defaults, so a row built from this alone is decided
// by the four buttons.
MobileDriveInput Buttons(bool gas, bool brake, bool left, bool right) {
    MobileDriveInput in;
    in.gas = gas;
    in.brake = brake;
    in.left = left;
    in.right = right;
    return in;
}

}  // namespace

TEST(DriveCommands, EachModeReadsOnlyItsOwnInput) {
    MobileDriveInput tiltRight;
    tiltRight.tilt = 0.5f;
    tiltRight.gas = true;
    MobileDriveInput wheelLeft;
    // Half of a 180 degree lock, so steer becomes -90 / 180 = -0.5.
    wheelLeft.wheelAngle = -90;
    wheelLeft.brake = true;
    MobileDriveInput stick;
    stick.joystick = {0.25f, -0.75f};
    // The sources contradict each other on purpose: the arrow says right, while tilt, wheel and
    // stick say full left. A mode that read a foreign field would flip the sign of its steer. The
    // stick is also pulled back, so joystick mode must brake although the gas button is held.
    MobileDriveInput everything = Buttons(true, false, false, true);
    everything.tilt = -1;
    everything.wheelAngle = -180;
    everything.joystick = {-1, -1};

    const ModeCase cases[] = {
        {"buttons gas and right", MobileControllerMode::TouchScreen, Buttons(true, false, false, true), {1, 0, 1, 0}},
        {"buttons both arrows cancel", MobileControllerMode::TouchScreen, Buttons(false, true, true, true), {0, 1, 0, 0}},
        {"buttons ignore tilt, wheel, stick", MobileControllerMode::TouchScreen, everything, {1, 0, 1, 0}},
        {"tilt steers by the tilt", MobileControllerMode::Gyro, tiltRight, {1, 0, 0.5f, 0}},
        {"tilt ignores the arrows", MobileControllerMode::Gyro, everything, {1, 0, -1, 0}},
        {"wheel half a lock left", MobileControllerMode::SteeringWheel, wheelLeft, {0, 1, -0.5f, 0}},
        {"wheel ignores arrows and tilt", MobileControllerMode::SteeringWheel, everything, {1, 0, -1, 0}},
        {"stick back is the brake", MobileControllerMode::Joystick, stick, {0, 0.75f, 0.25f, 0}},
        {"stick ignores the pedals", MobileControllerMode::Joystick, everything, {0, 1, -1, 0}},
    };
    eng::VehicleSettings settings;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        DriveCommand got = eng::ReadDriveCommand(c.mode, c.input, settings);
        EXPECT_FLOAT_EQ(got.throttle, c.expected.throttle);
        EXPECT_FLOAT_EQ(got.brake, c.expected.brake);
        EXPECT_FLOAT_EQ(got.steer, c.expected.steer);
    }
}

TEST(DriveCommands, OutOfRangeAndBrokenReadingsAreClampedOrDropped) {
    eng::VehicleSettings settings;
    MobileDriveInput in;
    // The same input object is reused below without a reset; that works because each mode ignores
    // the readings left over from the others.
    in.tilt = 7;
    EXPECT_FLOAT_EQ(eng::ReadDriveCommand(MobileControllerMode::Gyro, in, settings).steer, 1);
    in.wheelAngle = -1000;
    EXPECT_FLOAT_EQ(eng::ReadDriveCommand(MobileControllerMode::SteeringWheel, in, settings).steer, -1);
    // NaN fails every comparison, so an ordinary range check can let it through. The broken x must
    // become 0 while the y of 3 is still clamped to 1, so one bad axis does not discard the other.
    in.joystick = {NAN, 3};
    DriveCommand c = eng::ReadDriveCommand(MobileControllerMode::Joystick, in, settings);
    EXPECT_FLOAT_EQ(c.steer, 0);
    EXPECT_FLOAT_EQ(c.throttle, 1);
}

TEST(DriveCommands, ScreenButtonsAndKeysTogetherTakeTheStrongerOfEach) {
    testkit::HeadlessEngine game;
    auto& input = eng::DriveInput::Of(game.engine());
    auto& settings = eng::VehicleSettings::Of(game.engine());
    // Gas comes from the screen and left from the keyboard, and the one command must carry both.
    // They are held in separate inputs, so clearing the keys cannot release a finger on the
    // screen.
    input.touch.gas = true;
    input.keys.left = true;
    DriveCommand c = input.Command(settings);
    EXPECT_FLOAT_EQ(c.throttle, 1);
    EXPECT_FLOAT_EQ(c.steer, -1);
    input.keys = {};  // letting go of the keys keeps the held screen button
    EXPECT_FLOAT_EQ(input.Command(settings).throttle, 1);
}

TEST(VehicleSettingsTest, ModeLastsForTheRunAndRejectsUnknownNumbers) {
    testkit::HeadlessEngine game;
    auto& settings = eng::VehicleSettings::Current();
    EXPECT_EQ(settings.mobileController, MobileControllerMode::TouchScreen);
    EXPECT_TRUE(settings.SetMobileControllerMode(1));
    // Both lookups must give the same object, otherwise a mode chosen through one would go
    // unnoticed by code using the other.
    EXPECT_EQ(&eng::VehicleSettings::Of(game.engine()), &settings);
    EXPECT_EQ(eng::VehicleSettings::Current().mobileController, MobileControllerMode::Gyro);
    // 4 and -1 lie just outside the two ends of the accepted numbers. A refused number returns
    // false, leaves Gyro selected and is logged.
    EXPECT_FALSE(settings.SetMobileControllerMode(4));
    EXPECT_FALSE(settings.SetMobileControllerMode(-1));
    EXPECT_EQ(settings.mobileController, MobileControllerMode::Gyro);
    EXPECT_TRUE(game->log().Contains("unknown mobile control mode 4"));
}

TEST(DesktopKeys, ArrowsAndPadBecomeTheSelectedModesInput) {
    eng::VehicleSettings settings;
    const float dt = 1.0f / 60;
    struct Case {
        MobileControllerMode mode;
        eng::DesktopDriveKeys keys;
        // The order here is steer, throttle, brake, unlike the throttle, brake, steer order of
        // ModeCase.
        float steer, throttle, brake;
    };
    eng::DesktopDriveKeys upRight;
    upRight.up = upRight.right = true;
    eng::DesktopDriveKeys padLeftBrake;
    // A partial deflection shows the difference between modes: the arrow buttons are on or off, so
    // touch mode turns -0.6 into -1, while tilt and joystick keep -0.6.
    padLeftBrake.padSteer = -0.6f;
    padLeftBrake.padBrake = 1;
    eng::DesktopDriveKeys mouse;  // the right button held, the mouse a fifth right of centre
    mouse.mouseTilting = true;
    mouse.mouseTilt = 0.4f;
    eng::DesktopDriveKeys mouseAndLeft = mouse;
    mouseAndLeft.left = true;
    // The tilt value stays at 0.4 and only the flag is cleared, so a steer of 0 proves that the
    // flag decides.
    eng::DesktopDriveKeys mouseLetGo = mouse;
    mouseLetGo.mouseTilting = false;
    // Arrow and pad rows for the steering wheel are left out because that wheel turns over time
    // and one sixtieth of a second would not bring it to the lock; the next test covers it.
    const Case cases[] = {
        {MobileControllerMode::Gyro, mouse, 0.4f, 0, 0},
        {MobileControllerMode::Gyro, mouseAndLeft, -1, 0, 0},  // a key wins over the mouse
        {MobileControllerMode::Gyro, mouseLetGo, 0, 0, 0},
        {MobileControllerMode::TouchScreen, mouse, 0, 0, 0},  // the mouse tilts only in the tilt scheme
        {MobileControllerMode::SteeringWheel, mouse, 0, 0, 0},
        {MobileControllerMode::TouchScreen, upRight, 1, 1, 0},
        {MobileControllerMode::TouchScreen, padLeftBrake, -1, 0, 1},
        {MobileControllerMode::Gyro, upRight, 1, 1, 0},
        {MobileControllerMode::Gyro, padLeftBrake, -0.6f, 0, 1},
        {MobileControllerMode::Joystick, upRight, 1, 1, 0},
        {MobileControllerMode::Joystick, padLeftBrake, -0.6f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::ToString(c.mode));
        // Fresh for each row, so nothing set by an earlier row can leak into the next command.
        MobileDriveInput in;
        eng::MapDesktopKeys(c.keys, c.mode, dt, in, settings);
        DriveCommand cmd = eng::ReadDriveCommand(c.mode, in, settings);
        EXPECT_NEAR(cmd.steer, c.steer, 1e-5);
        EXPECT_NEAR(cmd.throttle, c.throttle, 1e-5);
        EXPECT_NEAR(cmd.brake, c.brake, 1e-5);
    }
}

TEST(DesktopKeys, SteeringWheelTurnsWhileHeldAndSpringsBack) {
    eng::VehicleSettings settings;
    MobileDriveInput in;
    eng::DesktopDriveKeys right;
    right.right = true;
    // The last argument is the turning speed in degrees a second: 540 * 0.1 = 54 degrees for this
    // step.
    eng::MapDesktopKeys(right, MobileControllerMode::SteeringWheel, 0.1f, in, settings, 540);
    EXPECT_NEAR(in.wheelAngle, 54, 1e-3);
    // Eleven steps of 54 would make 594 degrees, so the angle has to stop at the lock.
    for (int i = 0; i < 10; ++i) eng::MapDesktopKeys(right, MobileControllerMode::SteeringWheel, 0.1f, in, settings, 540);
    EXPECT_NEAR(in.wheelAngle, settings.steeringWheelMaxAngle, 1e-3);
    eng::DesktopDriveKeys none;
    // With no key held the wheel must come back and stop at 0, not swing through to the other
    // side.
    for (int i = 0; i < 10; ++i) eng::MapDesktopKeys(none, MobileControllerMode::SteeringWheel, 0.1f, in, settings, 540);
    EXPECT_NEAR(in.wheelAngle, 0, 1e-3);
}
