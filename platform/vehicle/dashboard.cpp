/*
 * Turns the on-screen driving controls into the engine's shared touch input and shows the state of
 * the player's car in labels. MobileDriveControls polls the buttons and the stick each Update,
 * while SteeringWheel turns pointer movement into an angle and writes that itself; both clear
 * their input when disabled. The start button and the labels look up the active vehicle at each
 * use, so they follow a change of car. A wheel has to be grabbed before dragging has any effect.
 */
#include "platform/vehicle/dashboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/data/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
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
    // BeforeToggle still sees the engine's old state; AfterToggle, the bindings and the added
    // steps run once the toggle has been made.
    engine.SafeCall(this, "BeforeToggle", [&] { BeforeToggle(); });
    car->KillOrStartEngine();
    engine.SafeCall(this, "AfterToggle", [&] { AfterToggle(); });
    for (const Binding& b : onPress) InvokeBinding(b, *this);
    std::erase_if(steps_, [](const Step& s) { return s.owned && !s.owner; });
    // Runs over a copy, so a step that adds another cannot invalidate the loop; the new one first
    // runs at the next press. The owner is checked again inside the loop because an earlier step
    // may have ended it.
    auto steps = steps_;
    for (auto& s : steps)
        if (!s.owned || s.owner) engine.SafeCall(this, "press step", [&] { s.call(); });
    return true;
}

void EngineStartButton::AddPressStep(std::function<void()> step, const Component* owner) {
    // The last value records whether an owner was given at all. An empty reference alone could not
    // tell a step without an owner from one whose owner is gone.
    steps_.push_back({std::move(step), Ref<Component>(const_cast<Component*>(owner)), owner != nullptr});
}

namespace {
MobileDriveInput& Touch(const Component& c) { return DriveInput::Of(c.gameObject().engine()).touch; }
}  // namespace

// These writers hold a flag only while the matching button reference is unset; with a widget
// assigned, the next Update overwrites the flag with the widget's own state.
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
// Resets the whole touch input, including tilt, stick and wheel angle, but leaves the keys' input
// alone.
void MobileDriveControls::ReleaseAll() { Touch(*this) = MobileDriveInput{}; }

namespace {
void Show(GameObject& go, bool on) {
    // ShowScheme runs every frame, so SetActive is called only on a real change.
    if (go.activeSelf() != on) go.SetActive(on);
}
template <typename T>
void Show(const Ref<T>& control, bool on) {
    if (T* c = control.get()) Show(c->gameObject(), on);
}
}  // namespace

void MobileDriveControls::OnEnable() { ShowScheme(); }

void MobileDriveControls::ShowScheme() {
    const MobileControllerMode mode = VehicleSettings::Of(gameObject().engine()).mobileController;
    Show(leftButton, mode == MobileControllerMode::TouchScreen);
    Show(rightButton, mode == MobileControllerMode::TouchScreen);
    // Without a stick on screen the pedals stay, so the joystick scheme can still be driven.
    const bool stickDrives = mode == MobileControllerMode::Joystick && joystick;
    Show(gasButton, !stickDrives);
    Show(brakeButton, !stickDrives);
    Show(steeringWheel, mode == MobileControllerMode::SteeringWheel);
    Show(joystick, mode == MobileControllerMode::Joystick);
}

void MobileDriveControls::Update() {
    // Comes before the polling so that a control hidden by a mode change reads as released in the
    // same frame. Leaving TouchScreen with the left arrow held hides the arrow and clears in.left.
    ShowScheme();
    MobileDriveInput& in = Touch(*this);
    if (Joystick* stick = joystick.get())
        in.joystick = stick->isActiveAndEnabled() ? stick->value() : Vector2{};
    // Three cases: a live widget sets the flag from its held state, a widget that has gone clears
    // it, and a reference that was never set leaves it to LeftDown and its like.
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

// Nothing polls the widgets while this is disabled, so a pedal held at that moment would otherwise
// stay pressed.
void MobileDriveControls::OnDisable() { ReleaseAll(); }

namespace {
// Degrees clockwise from up of a pointer offset (y up).
float PointerAngle(Vector2 fromCentre) { return std::atan2(fromCentre.x, fromCentre.y) * Mathf::Rad2Deg; }
// Close to the centre a tiny movement swings the pointer's angle widely, so only offsets at or
// beyond the hub radius count for turning.
bool OnRim(Vector2 fromCentre) { return fromCentre.magnitude() >= SteeringWheel::kHubRadius; }
}  // namespace

void SteeringWheel::Grab(Vector2 fromCentre) {
    held_ = true;
    // pointerAngle_ is meaningful only while aimed_ is true. Grabbing the rim stores a starting
    // angle and does not move the wheel.
    aimed_ = OnRim(fromCentre);
    if (aimed_) pointerAngle_ = PointerAngle(fromCentre);
}

void SteeringWheel::Drag(Vector2 fromCentre) {
    if (!held_ || !OnRim(fromCentre)) return;
    // The wheel turns by the change since the last rim sample, not to the pointer's own angle, so
    // it can pass half a turn: going from 170 to -170 degrees adds 20.
    const float now = PointerAngle(fromCentre);
    // A grab on the hub starts turning once the pointer reaches the rim.
    if (aimed_) angle_ = Mathf::Clamp(angle_ + Mathf::DeltaAngle(pointerAngle_, now), -maxAngle, maxAngle);
    // Stored even when the clamp stopped the wheel, so turning back acts at once. With maxAngle
    // 180 and the pointer pushed 40 degrees too far, the first 10 degrees back give 170.
    pointerAngle_ = now;
    aimed_ = true;
}

bool SteeringWheel::TakeHold(float x, float y, float screenWidth, float screenHeight) {
    if (!gameObject().GetComponent<RectLayout>()) return false;
    const Vector2 at = WheelOffsetAt(SteeringWheelRect(gameObject(), screenWidth, screenHeight), x, y);
    // Offsets are in wheel radii, so this accepts the circle and refuses the corners of its
    // square: (0.8, 0.8) has length 1.13.
    if (at.magnitude() > 1) return false;
    Grab(at);
    return true;
}

void SteeringWheel::Follow(float x, float y, float screenWidth, float screenHeight) {
    // There is no outer limit here, so a held wheel keeps turning when the pointer slides off it.
    Drag(WheelOffsetAt(SteeringWheelRect(gameObject(), screenWidth, screenHeight), x, y));
}

ScreenRect SteeringWheelRect(const GameObject& wheel, float w, float h) {
    auto* layout = wheel.GetComponent<RectLayout>();
    if (!layout) return {};
    ScreenRect r = layout->ScreenRectangle(w, h);
    float side = std::min(r.width, r.height);
    // Centres the largest square that fits: a 300 by 200 rectangle at (0, 0) gives side 200 at
    // (50, 0).
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

Vector2 WheelOffsetAt(const ScreenRect& r, float x, float y) {
    // The floor of 1 prevents division by zero for an empty rectangle.
    float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
    // Flips y, since screen y grows downwards and PointerAngle expects up to be positive. In a 200
    // by 200 square at the origin, (150, 50) becomes (0.5, 0.5), which is 45 degrees.
    return {(x - (r.x + r.width * 0.5f)) / radius, ((r.y + r.height * 0.5f) - y) / radius};
}

void SteeringWheel::Update() {
    // Once let go, the wheel runs back to 0 at returnSpeed degrees per second without
    // overshooting: 90 degrees at 360 per second takes a quarter of a second.
    if (!held_) angle_ = Mathf::MoveTowards(angle_, 0, returnSpeed * Time::deltaTime());
    Touch(*this).wheelAngle = angle_;
}

void SteeringWheel::OnDisable() {
    // Dropping the hold means that a wheel shown again starts centred and ignores drags until it
    // is grabbed anew.
    held_ = false;
    angle_ = 0;
    Touch(*this).wheelAngle = 0;
}

void Speedometer::LateUpdate() {
    CarController* car = VehicleRegistry::ActivePlayerVehicle();
    // Rounds to the nearest whole number, so 49.6 shows as 50; without an active car it shows 0.
    int kmh = car ? static_cast<int>(std::lround(car->speed())) : 0;
    label->text = std::to_string(kmh) + " km/h";
}

void EngineStateLabel::LateUpdate() {
    CarController* car = VehicleRegistry::ActivePlayerVehicle();
    // A delayed start counts as running because a press during it stops the engine, so the label
    // names what the next press will do.
    bool running = car && (car->engineRunning() || car->engineStarting());
    label->text = running ? stopText : startText;
    if (Image* picture = image.get()) picture->color = running ? stopColor : startColor;
}

void RegisterDashboardLabelTypes(TypeRegistry& registry) {
    registry.Register<Speedometer>("Speedometer").Field("label", &Speedometer::label);
    registry.Register<EngineStateLabel>("EngineStateLabel")
        .Field("label", &EngineStateLabel::label)
        .Field("image", &EngineStateLabel::image)
        .Field("startText", &EngineStateLabel::startText)
        .Field("stopText", &EngineStateLabel::stopText)
        .Field("startColor", &EngineStateLabel::startColor)
        .Field("stopColor", &EngineStateLabel::stopColor);
}

void RegisterDashboardControlTypes(TypeRegistry& registry) {
    registry.Register<EngineStartButton>("EngineStartButton")
        .Field("onPress", &EngineStartButton::onPress)
        .Operation("KillOrStartEngine", &EngineStartButton::KillOrStartEngine);

    // The operations give bindings a way to drive the flags where no widget reference is set.
    registry.Register<MobileDriveControls>("MobileDriveControls")
        .Field("gasButton", &MobileDriveControls::gasButton)
        .Field("brakeButton", &MobileDriveControls::brakeButton)
        .Field("leftButton", &MobileDriveControls::leftButton)
        .Field("rightButton", &MobileDriveControls::rightButton)
        .Field("handbrakeButton", &MobileDriveControls::handbrakeButton)
        .Field("steeringWheel", &MobileDriveControls::steeringWheel)
        .Field("joystick", &MobileDriveControls::joystick)
        .Operation("GasDown", &MobileDriveControls::GasDown)
        .Operation("GasUp", &MobileDriveControls::GasUp)
        .Operation("BrakeDown", &MobileDriveControls::BrakeDown)
        .Operation("BrakeUp", &MobileDriveControls::BrakeUp)
        .Operation("LeftDown", &MobileDriveControls::LeftDown)
        .Operation("LeftUp", &MobileDriveControls::LeftUp)
        .Operation("RightDown", &MobileDriveControls::RightDown)
        .Operation("RightUp", &MobileDriveControls::RightUp)
        .Operation("HandbrakeDown", &MobileDriveControls::HandbrakeDown)
        .Operation("HandbrakeUp", &MobileDriveControls::HandbrakeUp)
        .Operation("SetWheelAngle", &MobileDriveControls::SetWheelAngle)
        .Operation("ReleaseAll", &MobileDriveControls::ReleaseAll);

    // Only the tuning values are registered; the angle and the hold are run-time state that
    // OnDisable resets.
    registry.Register<SteeringWheel>("SteeringWheel")
        .Field("maxAngle", &SteeringWheel::maxAngle)
        .Field("returnSpeed", &SteeringWheel::returnSpeed);
}

}  // namespace eng
