// How the player steers a vehicle: the run-long vehicle settings (the mobile control mode),
// the raw input of each mode (written by the on-screen dashboard, the desktop player's keys
// and gamepad, and tests) and its reduction to one drive command. Both live on the engine
// as services, made on first use; nothing here touches physics.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace eng {

// How the phone reads the player's steering. The values are the ones stored and bound.
enum class MobileControllerMode {
    TouchScreen = 0,    // arrow buttons for left/right, pedals for gas/brake
    Gyro = 1,           // tilting the device steers, pedals for gas/brake
    SteeringWheel = 2,  // an on-screen wheel steers, pedals for gas/brake
    Joystick = 3,       // one stick: x steers, y is gas (+) or brake (-)
};
inline constexpr int kMobileControllerModeCount = 4;
const char* ToString(MobileControllerMode mode);

// One settings object for the whole run; the mode lasts until it is set again.
class VehicleSettings {
public:
    MobileControllerMode mobileController = MobileControllerMode::TouchScreen;
    float tiltSensitivity = 1.0f;          // steer per unit of tilt; tilt 1 is a full lock at 1
    float steeringWheelMaxAngle = 180.0f;  // degrees of on-screen wheel for a full lock

    // Sets the mode from its stored number; an unknown number is logged and changes nothing.
    bool SetMobileControllerMode(int mode);

    // The settings of an engine, added to it when first asked for.
    static VehicleSettings& Of(Engine& engine);
    // The current engine's settings.
    static VehicleSettings& Current();
};

// Raw state of one input source, in the terms of every mode; a mode reads only its part.
struct MobileDriveInput {
    // Held buttons: the arrows of mode 0 and the pedals shown with modes 0, 1 and 2.
    bool gas = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    bool handbrake = false;
    float tilt = 0;        // mode 1: sideways tilt, -1 (left) .. 1 (right)
    float wheelAngle = 0;  // mode 2: degrees the on-screen wheel is turned, + to the right
    Vector2 joystick;      // mode 3: x steers (-1..1), y is gas (+) or brake (-)
};

// What the car acts on: each value 0..1, steer -1 (full left) .. 1 (full right).
struct DriveCommand {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
};

DriveCommand ReadDriveCommand(MobileControllerMode mode, const MobileDriveInput& input,
                              const VehicleSettings& settings);
// Per value, the stronger of two commands (on-screen controls and keys together).
DriveCommand Combine(const DriveCommand& a, const DriveCommand& b);

// Keys and gamepad as the desktop player reads them.
struct DesktopDriveKeys {
    bool up = false, down = false, left = false, right = false, handbrake = false;
    float padSteer = 0;     // left stick x, -1..1
    float padThrottle = 0;  // right trigger, 0..1
    float padBrake = 0;     // left trigger, 0..1
    // Tilt by the mouse: while `mouseTilting`, its place across the window, -1 (left edge)
    // .. 1 (right edge), is the tilt (a held steering key or the stick wins over it).
    bool mouseTilting = false;
    float mouseTilt = 0;
};

// Writes keys, gamepad and mouse onto the selected mode's input: arrows become the arrow
// buttons (mode 0), a tilt (1, also the mouse's), a wheel turned at `wheelTurnSpeed` and let back to centre (2), or a
// stick (3); up/down are the pedals. `dt` is the frame time.
void MapDesktopKeys(const DesktopDriveKeys& keys, MobileControllerMode mode, float dt,
                    MobileDriveInput& out, const VehicleSettings& settings,
                    float wheelTurnSpeed = 540.0f);

// The player's driving input this frame: the on-screen controls and the keys/gamepad, kept
// apart so that letting go of a key does not release a held screen button.
class DriveInput {
public:
    MobileDriveInput touch;  // dashboard widgets (and tests)
    MobileDriveInput keys;   // the desktop player's keyboard and gamepad mapping

    DriveCommand Command(const VehicleSettings& settings) const;
    void ReleaseAll() { touch = {}, keys = {}; }

    static DriveInput& Of(Engine& engine);
    static DriveInput& Current();
};

}  // namespace eng
