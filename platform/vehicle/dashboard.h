// The driving dashboard: the engine start/stop button, which the game extends with its own
// steps on each press, and the on-screen driving controls that write the player's touch
// input (held arrow buttons and pedals, the on-screen steering wheel, the driving stick),
// each shown only in the control scheme that uses it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/data/binding.h"
#include "platform/ui/drag_target.h"
#include "platform/ui/widgets.h"

namespace eng {

class Image;
class Joystick;
class PointerEvents;
class SteeringWheel;
class Text;

// Bound to the dashboard's start/stop button. A press does nothing while there is no active
// player vehicle; otherwise it toggles that vehicle's engine and then runs the game's
// steps: the `onPress` bindings (scene data), then the steps added in code, each guarded on
// its own. A game component may also derive from it and override the two hooks.
class EngineStartButton : public Behaviour {
public:
    std::vector<Binding> onPress;

    // Returns whether the press reached a vehicle.
    bool Press();
    // The bindable form of Press.
    void KillOrStartEngine() { Press(); }

    // A step run after the toggle on each press; when `owner` is given it ends with it.
    void AddPressStep(std::function<void()> step, const Component* owner = nullptr);
    int pressCount() const { return pressCount_; }

protected:
    virtual void BeforeToggle() {}
    virtual void AfterToggle() {}

private:
    struct Step {
        std::function<void()> call;
        Ref<Component> owner;
        bool owned;
    };
    std::vector<Step> steps_;
    int pressCount_ = 0;
};

// The on-screen driving controls. Held widgets named in the fields are read every frame
// (a hidden widget lets go, so nothing stays held); the operations serve scenes that bind
// press and release events instead. Switching the controls off releases everything.
// The control scheme decides what is on screen, every frame: the arrow buttons with the
// touch-screen buttons, the wheel with the steering wheel, the stick with the joystick (which
// also takes the pedals' place); tilting shows the pedals alone. Controls the scene does not
// name are left as they are.
class MobileDriveControls final : public Behaviour {
public:
    Ref<PointerEvents> gasButton;
    Ref<PointerEvents> brakeButton;
    Ref<PointerEvents> leftButton;
    Ref<PointerEvents> rightButton;
    Ref<PointerEvents> handbrakeButton;
    Ref<SteeringWheel> steeringWheel;  // the steering-wheel scheme's wheel
    Ref<Joystick> joystick;            // the joystick scheme's stick: x steers, y gas or brake

    void GasDown();
    void GasUp();
    void BrakeDown();
    void BrakeUp();
    void LeftDown();
    void LeftUp();
    void RightDown();
    void RightUp();
    void HandbrakeDown();
    void HandbrakeUp();
    // The on-screen steering wheel's turn in degrees, + to the right.
    void SetWheelAngle(int degrees);
    void ReleaseAll();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowScheme();
};

// An on-screen steering wheel: a pointer held on it turns it as the pointer goes round the
// wheel's centre, up to `maxAngle` each way; let go, it springs back to centre. Its turn is
// the touch input's wheel angle, which the steering-wheel scheme steers by. Pointer places
// are offsets from the centre in radii of the wheel, y up; near the hub the direction is
// too unsteady to read, so there a drag keeps the turn it had. A pointer takes hold of it on
// its round face (SteeringWheelRect), through the pointer router.
class SteeringWheel final : public DragTarget {
public:
    float maxAngle = 180.0f;     // degrees each way
    float returnSpeed = 360.0f;  // degrees per second back to centre once let go
    static constexpr float kHubRadius = 0.15f;

    void Grab(Vector2 fromCentre);
    void Drag(Vector2 fromCentre);
    void Release() { held_ = false; }
    float angle() const { return angle_; }  // degrees, + to the right (clockwise)
    bool held() const { return held_; }

    void Update() override;
    void OnDisable() override;

    // A press on the round face grabs the wheel there; the pointer's moves drag it.
    bool TakeHold(float x, float y, float screenWidth, float screenHeight) override;
    void Follow(float x, float y, float screenWidth, float screenHeight) override;
    void LetGo() override { Release(); }

private:
    float angle_ = 0;
    float pointerAngle_ = 0;
    bool held_ = false;
    bool aimed_ = false;  // pointerAngle_ was read off the rim, not the hub
};

// The steering wheel's round face: the square centred in its layout rectangle (empty
// without a layout).
ScreenRect SteeringWheelRect(const GameObject& wheel, float screenWidth, float screenHeight);
// A pointer at (x, y) as an offset from the centre of the wheel's face in radii, y up: what
// SteeringWheel turns by.
Vector2 WheelOffsetAt(const ScreenRect& face, float x, float y);

// The dashboard's speed readout: the player's vehicle's speed in whole km/h, written into
// its label every frame ("0 km/h" while there is no vehicle).
class Speedometer final : public Behaviour {
public:
    Ref<Text> label;

    void LateUpdate() override;
};

// The engine button's face: its label (and, when given, its picture's colour) shows what a
// press will do — start a stopped engine, stop a running or starting one — read from the
// player's vehicle every frame.
class EngineStateLabel final : public Behaviour {
public:
    Ref<Text> label;
    Ref<Image> image;                              // optional
    std::string startText = "START";
    std::string stopText = "STOP";
    Color startColor{0.75f, 0.05f, 0.05f, 1.0f};   // a stopped engine: press to start
    Color stopColor{0.85f, 0.45f, 0.05f, 1.0f};    // running or starting: press to stop

    void LateUpdate() override;
};

class TypeRegistry;
// Speedometer and EngineStateLabel with their designer fields (platform/vehicle/register.cpp).
void RegisterDashboardLabelTypes(TypeRegistry& registry);

class TypeRegistry;
// EngineStartButton, MobileDriveControls and SteeringWheel with their designer fields (platform/vehicle/register.cpp).
void RegisterDashboardControlTypes(TypeRegistry& registry);

}  // namespace eng
