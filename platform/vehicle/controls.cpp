/*
 * Turns raw player input into a DriveCommand. MapDesktopKeys rewrites keys, pad and mouse as the
 * selected mode's raw input, ReadDriveCommand reduces such input to a command, and
 * DriveInput::Command does that for the touch and key sources separately before merging them.
 * Settings and input are engine services created on first request, so callers using the same
 * engine share one instance of each.
 */
#include "platform/vehicle/controls.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

const char* ToString(MobileControllerMode mode) {
    switch (mode) {
        case MobileControllerMode::TouchScreen: return "touch-screen buttons";
        case MobileControllerMode::Gyro: return "tilt";
        case MobileControllerMode::SteeringWheel: return "steering wheel";
        case MobileControllerMode::Joystick: return "joystick";
    }
    return "unknown";
}

namespace {
// Throws when no engine is running, so both Current() functions can return a reference.
Engine& CurrentEngine() {
    Engine* e = Engine::Current();
    if (!e) throw MissingReference("engine (no engine is running)");
    return *e;
}
}  // namespace

bool VehicleSettings::SetMobileControllerMode(int mode) {
    // Checked before the cast: 0 to 3 pass, while -1 or 4 leaves the current mode in place.
    if (mode < 0 || mode >= kMobileControllerModeCount) {
        Log::Warning("Vehicle settings: unknown mobile control mode " + std::to_string(mode) +
                     "; keeping " + ToString(mobileController));
        return false;
    }
    mobileController = static_cast<MobileControllerMode>(mode);
    return true;
}

VehicleSettings& VehicleSettings::Of(Engine& engine) {
    if (auto* s = engine.Find<VehicleSettings>()) return *s;
    return engine.Add(std::make_unique<VehicleSettings>());
}

VehicleSettings& VehicleSettings::Current() { return Of(CurrentEngine()); }

DriveInput& DriveInput::Of(Engine& engine) {
    if (auto* s = engine.Find<DriveInput>()) return *s;
    return engine.Add(std::make_unique<DriveInput>());
}

DriveInput& DriveInput::Current() { return Of(CurrentEngine()); }

// Only the fields belonging to the mode are read, except the handbrake, which counts in every
// mode.
DriveCommand ReadDriveCommand(MobileControllerMode mode, const MobileDriveInput& in,
                              const VehicleSettings& settings) {
    DriveCommand c;
    c.handbrake = in.handbrake ? 1.0f : 0.0f;
    switch (mode) {
        case MobileControllerMode::TouchScreen:
            c.throttle = in.gas ? 1.0f : 0.0f;
            c.brake = in.brake ? 1.0f : 0.0f;
            // Holding both arrows gives 1 - 1 = 0, so they cancel out.
            c.steer = (in.right ? 1.0f : 0.0f) - (in.left ? 1.0f : 0.0f);
            break;
        case MobileControllerMode::Gyro:
            c.throttle = in.gas ? 1.0f : 0.0f;
            c.brake = in.brake ? 1.0f : 0.0f;
            // With a sensitivity of 2, a tilt of 0.5 already reaches full lock.
            c.steer = Mathf::Clamp(in.tilt * settings.tiltSensitivity, -1.0f, 1.0f);
            break;
        case MobileControllerMode::SteeringWheel:
            c.throttle = in.gas ? 1.0f : 0.0f;
            c.brake = in.brake ? 1.0f : 0.0f;
            // A maximum angle of zero or less steers straight ahead instead of dividing by it;
            // otherwise 90 of 180 degrees gives 0.5.
            c.steer = settings.steeringWheelMaxAngle > 0
                          ? Mathf::Clamp(in.wheelAngle / settings.steeringWheelMaxAngle, -1.0f, 1.0f)
                          : 0.0f;
            break;
        case MobileControllerMode::Joystick:
            c.steer = Mathf::Clamp(in.joystick.x, -1.0f, 1.0f);
            // One axis feeds both pedals: y = -0.4 clamps to throttle 0 and brake 0.4, so the two
            // are never applied together.
            c.throttle = Mathf::Clamp(in.joystick.y, 0.0f, 1.0f);
            c.brake = Mathf::Clamp(-in.joystick.y, 0.0f, 1.0f);
            break;
    }
    // Non-finite input (a broken sensor reading) must never reach the physics.
    for (float* v : {&c.throttle, &c.brake, &c.steer})
        if (!std::isfinite(*v)) *v = 0;
    return c;
}

DriveCommand Combine(const DriveCommand& a, const DriveCommand& b) {
    // Compares sizes but keeps the sign: -0.8 beats 0.3. On a tie the first command wins, which in
    // Command() is the touch input.
    auto stronger = [](float x, float y) { return std::fabs(x) >= std::fabs(y) ? x : y; };
    return {std::max(a.throttle, b.throttle), std::max(a.brake, b.brake), stronger(a.steer, b.steer),
            std::max(a.handbrake, b.handbrake)};
}

DriveCommand DriveInput::Command(const VehicleSettings& settings) const {
    return Combine(ReadDriveCommand(settings.mobileController, touch, settings),
                   ReadDriveCommand(settings.mobileController, keys, settings));
}

void MapDesktopKeys(const DesktopDriveKeys& k, MobileControllerMode mode, float dt, MobileDriveInput& out,
                    const VehicleSettings& settings, float wheelTurnSpeed) {
    constexpr float kDeadZone = 0.15f;
    float steer = (k.right ? 1.0f : 0.0f) - (k.left ? 1.0f : 0.0f);
    // Beyond the dead zone the stick replaces the arrow keys. Its value is not rescaled, so
    // steering begins at just over 0.15 rather than at 0.
    if (std::fabs(k.padSteer) > kDeadZone) steer = Mathf::Clamp(k.padSteer, -1.0f, 1.0f);
    float throttle = k.up ? 1.0f : Mathf::Clamp01(k.padThrottle > kDeadZone ? k.padThrottle : 0.0f);
    float brake = k.down ? 1.0f : Mathf::Clamp01(k.padBrake > kDeadZone ? k.padBrake : 0.0f);

    // The wheel angle is the one value carried over from the previous frame, because the wheel
    // turns gradually; everything else is rebuilt, so released keys do not linger.
    const float wheel = out.wheelAngle;
    out = MobileDriveInput{};
    out.wheelAngle = wheel;
    out.handbrake = k.handbrake;
    // Pedals in the button modes are on or off, so a trigger must pass half way; a 0.4 pull does
    // nothing there but still counts in joystick mode.
    out.gas = throttle > 0.5f;
    out.brake = brake > 0.5f;
    switch (mode) {
        case MobileControllerMode::TouchScreen:
            out.left = steer < -0.5f;
            out.right = steer > 0.5f;
            break;
        case MobileControllerMode::Gyro: {
            float tilt = steer;
            if (k.mouseTilting && steer == 0) tilt = Mathf::Clamp(k.mouseTilt, -1.0f, 1.0f);
            // Divides by the sensitivity that ReadDriveCommand multiplies by, so a held key means
            // full lock at any positive setting: 1 / 2 = 0.5, then 0.5 * 2 = 1.
            out.tilt = settings.tiltSensitivity > 0 ? tilt / settings.tiltSensitivity : tilt;
            break;
        }
        case MobileControllerMode::SteeringWheel: {
            // The wheel turns while a key is held and springs back to centre when let go.
            float goal = steer * settings.steeringWheelMaxAngle;
            // At 540 degrees per second a 0.02 s frame turns the wheel by up to 10.8 degrees, so a
            // 180 degree lock takes about a third of a second.
            out.wheelAngle = Mathf::MoveTowards(out.wheelAngle, goal, wheelTurnSpeed * dt);
            break;
        }
        case MobileControllerMode::Joystick:
            // Throttle and brake share the y axis, so pressing both equally gives 0.
            out.joystick = Vector2(steer, throttle - brake);
            out.gas = out.brake = false;
            break;
    }
    // Outside wheel mode the carried angle is dropped, so returning to that mode starts from
    // centre.
    if (mode != MobileControllerMode::SteeringWheel) out.wheelAngle = 0;
}

}  // namespace eng
