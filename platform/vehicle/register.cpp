#include "platform/vehicle/register.h"

#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/demo.h"
#include "platform/vehicle/hitch.h"
#include "platform/vehicle/walk_input.h"
#include "platform/media/audio.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

namespace eng {

void RegisterVehicleTypes(TypeRegistry& registry) {
    registry.Register<Speedometer>("Speedometer").Field("label", &Speedometer::label);
    registry.Register<EngineStateLabel>("EngineStateLabel")
        .Field("label", &EngineStateLabel::label)
        .Field("image", &EngineStateLabel::image)
        .Field("startText", &EngineStateLabel::startText)
        .Field("stopText", &EngineStateLabel::stopText)
        .Field("startColor", &EngineStateLabel::startColor)
        .Field("stopColor", &EngineStateLabel::stopColor);
    registry.Register<CarController>("CarController")
        .Field("canControl", &CarController::canControl)
        .Field("runEngineAtAwake", &CarController::runEngineAtAwake)
        .Field("engineStartDelay", &CarController::engineStartDelay)
        .Field("engineForce", &CarController::engineForce)
        .Field("brakeForce", &CarController::brakeForce)
        .Field("maxspeed", &CarController::maxspeed)
        .Field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .Field("steerAngle", &CarController::steerAngle)
        .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
        .Field("steerSpeed", &CarController::steerSpeed)
        .Field("steerReturnSpeed", &CarController::steerReturnSpeed)
        .Field("tyreGrip", &CarController::tyreGrip)
        .Field("wheelDrive", &CarController::wheelDrive, 3)
        .Field("wheelBase", &CarController::wheelBase)
        .Field("wheelTrack", &CarController::wheelTrack)
        .Field("rideHeight", &CarController::rideHeight)
        .Field("wheelRadius", &CarController::wheelRadius)
        .Field("suspensionDistance", &CarController::suspensionDistance)
        .Field("suspensionFrequency", &CarController::suspensionFrequency)
        .Field("suspensionDamping", &CarController::suspensionDamping)
        .Field("groundLayers", &CarController::groundLayers)
        .Field("engineSound", &CarController::engineSound)
        .Field("idlePitch", &CarController::idlePitch)
        .Field("topPitch", &CarController::topPitch)
        .Operation("StartEngine", &CarController::StartEngine)
        .Operation("KillEngine", &CarController::KillEngine)
        .Operation("KillOrStartEngine", &CarController::KillOrStartEngine);

    registry.Register<CarWheel>("CarWheel")
        .Field("radius", &CarWheel::radius)
        .Field("steer", &CarWheel::steer)
        .Field("power", &CarWheel::power)
        .Field("handbrake", &CarWheel::handbrake);

    registry.Register<ChaseCamera>("ChaseCamera")
        .Field("target", &ChaseCamera::target)
        .Field("thirdPersonDistance", &ChaseCamera::thirdPersonDistance)
        .Field("thirdPersonHeight", &ChaseCamera::thirdPersonHeight)
        .Field("lookHeight", &ChaseCamera::lookHeight)
        .Field("followSpeed", &ChaseCamera::followSpeed)
        .Field("rotationSpeed", &ChaseCamera::rotationSpeed)
        .Operation("RemoveTarget", &ChaseCamera::RemoveTarget);

    registry.Register<EngineStartButton>("EngineStartButton")
        .Field("onPress", &EngineStartButton::onPress)
        .Operation("KillOrStartEngine", &EngineStartButton::KillOrStartEngine);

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

    registry.Register<SteeringWheel>("SteeringWheel")
        .Field("maxAngle", &SteeringWheel::maxAngle)
        .Field("returnSpeed", &SteeringWheel::returnSpeed);

    registry.Register<TrailerHitch>("TrailerHitch")
        .Field("towingVehicle", &TrailerHitch::towingVehicle)
        .Field("hitchPoint", &TrailerHitch::hitchPoint)
        .Field("towPoint", &TrailerHitch::towPoint)
        .Field("attached", &TrailerHitch::attached)
        .Operation("Attach", &TrailerHitch::Attach)
        .Operation("Detach", &TrailerHitch::Detach);

    registry.Register<DemoDriver>("DemoDriver")
        .Field("startButton", &DemoDriver::startButton)
        .Field("gasButton", &DemoDriver::gasButton)
        .Field("startAfter", &DemoDriver::startAfter)
        .Field("gasAfter", &DemoDriver::gasAfter)
        .Field("holdSeconds", &DemoDriver::holdSeconds);
    registry.Register<TriggerLogger>("TriggerLogger");
    registry.Register<JoystickWalkInput>("JoystickWalkInput").Field("joystick", &JoystickWalkInput::joystick);
}

}  // namespace eng
