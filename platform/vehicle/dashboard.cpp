#include "platform/vehicle/dashboard.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/registry.h"

namespace eng {

bool EngineStartButton::Press() {
    CarController* car = VehicleRegistry::ActivePlayerVehicle();
    if (!car) return false;
    ++pressCount_;
    Engine& engine = gameObject().engine();
    engine.SafeCall(this, "BeforeToggle", [&] { BeforeToggle(); });
    car->KillOrStartEngine();
    engine.SafeCall(this, "AfterToggle", [&] { AfterToggle(); });
    for (const Binding& b : onPress) InvokeBinding(b, *this);
    std::erase_if(steps_, [](const Step& s) { return s.owned && !s.owner; });
    auto steps = steps_;
    for (auto& s : steps)
        if (!s.owned || s.owner) engine.SafeCall(this, "press step", [&] { s.call(); });
    return true;
}

void EngineStartButton::AddPressStep(std::function<void()> step, const Component* owner) {
    steps_.push_back({std::move(step), Ref<Component>(const_cast<Component*>(owner)), owner != nullptr});
}

namespace {
MobileDriveInput& Touch(const Component& c) { return DriveInput::Of(c.gameObject().engine()).touch; }
}  // namespace

void MobileDriveControls::GasDown() { Touch(*this).gas = true; }
void MobileDriveControls::GasUp() { Touch(*this).gas = false; }
void MobileDriveControls::BrakeDown() { Touch(*this).brake = true; }
void MobileDriveControls::BrakeUp() { Touch(*this).brake = false; }
void MobileDriveControls::LeftDown() { Touch(*this).left = true; }
void MobileDriveControls::LeftUp() { Touch(*this).left = false; }
void MobileDriveControls::RightDown() { Touch(*this).right = true; }
void MobileDriveControls::RightUp() { Touch(*this).right = false; }
void MobileDriveControls::HandbrakeDown() { Touch(*this).handbrake = true; }
void MobileDriveControls::HandbrakeUp() { Touch(*this).handbrake = false; }
void MobileDriveControls::SetWheelAngle(int degrees) { Touch(*this).wheelAngle = static_cast<float>(degrees); }
void MobileDriveControls::ReleaseAll() { Touch(*this) = MobileDriveInput{}; }

void MobileDriveControls::Update() {
    MobileDriveInput& in = Touch(*this);
    auto read = [](const Ref<PointerEvents>& widget, bool& held) {
        if (PointerEvents* p = widget.get())
            held = p->isHeld() && p->isActiveAndEnabled();
        else if (widget.handle().engine != 0)
            held = false;  // the widget is gone: nothing can hold it any more
    };
    read(gasButton, in.gas);
    read(brakeButton, in.brake);
    read(leftButton, in.left);
    read(rightButton, in.right);
    read(handbrakeButton, in.handbrake);
}

void MobileDriveControls::OnDisable() { ReleaseAll(); }

void Speedometer::LateUpdate() {
    CarController* car = VehicleRegistry::ActivePlayerVehicle();
    int kmh = car ? static_cast<int>(std::lround(car->speed())) : 0;
    label->text = std::to_string(kmh) + " km/h";
}

void EngineStateLabel::LateUpdate() {
    CarController* car = VehicleRegistry::ActivePlayerVehicle();
    bool running = car && (car->engineRunning() || car->engineStarting());
    label->text = running ? stopText : startText;
    if (Image* picture = image.get()) picture->color = running ? stopColor : startColor;
}

}  // namespace eng
