// The autopilot's hands and eyes: finding the on-screen controls a finger could reach,
// tapping and holding them, and reading what a player sees (the dashboard, the level
// playing). Free functions over the engine; they own nothing.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace eng {
class CarController;
class Joystick;
class SteeringWheel;
}  // namespace eng

namespace game {
class GameplayManager;
}  // namespace game

namespace app::autopilot {

constexpr float kRadToDeg = 57.29578f;

inline bool Visible(const eng::Ref<eng::GameObject>& object) { return object && object->activeInHierarchy(); }

// The on-screen button marked with `action`, within `scope` when given; the latest made
// wins, as the one drawn on top.
eng::GameObject* FindControl(eng::Engine& engine, const std::string& action, const eng::GameObject* scope = nullptr);
// A tap on a button, as a click or touch gives it.
bool Tap(eng::GameObject& control);

// Pushes an on-screen joystick to `value` ({0, 0} lets go).
void Push(eng::Joystick& stick, eng::Vector2 value);

// The driving buttons a player holds down.
struct DrivingButtons {
    bool gas = false, brake = false, left = false, right = false;
};
// Presses the buttons wanted and lets go of the others (a let-go button clicks, as a touch does).
void Hold(eng::Engine& engine, const DrivingButtons& want);
void ReleaseJoysticks(eng::Engine& engine);

// The steering-wheel scheme's drawn wheel, when a hand can reach it now; else null.
eng::SteeringWheel* ReachableWheel(eng::Engine& engine);
// Turns the wheel towards `degrees` (+ right), by at most `step` degrees this frame, as a
// hand on its rim does: the pointer comes down on the rim where the wheel's top is now,
// goes round the centre and stays down, holding the turn, until let go.
void TurnWheel(eng::SteeringWheel& wheel, float degrees, float step);
// Lifts the pointer off every wheel held; the wheels spring back.
void LetGoOfWheels(eng::Engine& engine);
// Tilts the way the desktop's mouse tilt does, -1 (full left) .. 1 (full right), for the
// tilt scheme; 0 holds the device level.
void Tilt(eng::Engine& engine, float amount);

// Lets go of the joystick, the wheel, the tilt and every held driving button.
void ReleaseAll(eng::Engine& engine);

// The gameplay level running in this engine, or null (none, or another engine's).
game::GameplayManager* PlayedLevel(eng::Engine& engine);
// The vehicle the level gives the player, or null.
eng::CarController* CurrentCar(const game::GameplayManager& level);
// The speed as the dashboard shows it (whole km/h); the car's own reading only in a scene
// without a speedometer.
float DashboardSpeed(eng::Engine& engine, const eng::CarController& car);

inline eng::Vector3 Flat(eng::Vector3 v) { return {v.x, 0, v.z}; }
// Degrees from the transform's heading to the point, + to the right.
float BearingTo(const eng::Transform& from, eng::Vector3 point);

}  // namespace app::autopilot
