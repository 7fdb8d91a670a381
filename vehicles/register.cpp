#include "vehicles/register.h"

#include "vehicles/cameras.h"
#include "vehicles/drone.h"
#include "vehicles/hover.h"
#include "vehicles/stability.h"

namespace game {

namespace {

void RegisterCameras(eng::TypeRegistry& registry) {
    registry.Register<TractorCameraConfig>("TractorCameraConfig")
        .Field("automatic", &TractorCameraConfig::automatic)
        .Field("distance", &TractorCameraConfig::distance)
        .Field("height", &TractorCameraConfig::height)
        .Operation("ApplyTractorCamSettings", &TractorCameraConfig::ApplyTractorCamSettings)
        .Operation("SetCameraSettings", &TractorCameraConfig::SetCameraSettings);
    registry.Register<CameraHandle>("CameraHandle")
        .Field("Tracked", &CameraHandle::Tracked)
        .Field("Smoothing", &CameraHandle::Smoothing)
        .Field("RotSensitivity", &CameraHandle::RotSensitivity)
        .Field("CameraRotation", &CameraHandle::CameraRotation)
        .Field("ReturnRotationDelay", &CameraHandle::ReturnRotationDelay)
        .Field("ReturnRotationTime", &CameraHandle::ReturnRotationTime)
        .Field("FollowHeading", &CameraHandle::FollowHeading);
    registry.Register<DragMouseOrbitAutomated>("DragMouseOrbitAutomated")
        .Field("target", &DragMouseOrbitAutomated::target)
        .Field("distance", &DragMouseOrbitAutomated::distance)
        .Field("dragSpeed", &DragMouseOrbitAutomated::dragSpeed)
        .Field("AudtoRotateSpeed", &DragMouseOrbitAutomated::AudtoRotateSpeed)
        .Field("yMinLimit", &DragMouseOrbitAutomated::yMinLimit)
        .Field("yMaxLimit", &DragMouseOrbitAutomated::yMaxLimit)
        .Field("distanceMin", &DragMouseOrbitAutomated::distanceMin)
        .Field("distanceMax", &DragMouseOrbitAutomated::distanceMax)
        .Field("smoothTime", &DragMouseOrbitAutomated::smoothTime)
        .Field("Layermask", &DragMouseOrbitAutomated::Layermask)
        .Field("isAuomated", &DragMouseOrbitAutomated::isAuomated);
}

void RegisterHover(eng::TypeRegistry& registry) {
    registry.Register<HoverEngine>("HoverEngine")
        .Field("RaycastMask", &HoverEngine::RaycastMask)
        .Field("MaxHeight", &HoverEngine::MaxHeight)
        .Field("GroundForce", &HoverEngine::GroundForce)
        .Field("Damping", &HoverEngine::Damping)
        .Field("Exponent", &HoverEngine::Exponent)
        .Field("MaxAngleDrift", &HoverEngine::MaxAngleDrift)
        .Field("Body", &HoverEngine::Body);
    registry.Register<HoverOrientation>("HoverOrientation")
        .Field("Turn", &HoverOrientation::Turn)
        .Field("MaxTorque", &HoverOrientation::MaxTorque)
        .Field("BrakingTorque", &HoverOrientation::BrakingTorque)
        .Field("RollOnTurns", &HoverOrientation::RollOnTurns)
        .Field("RollOnTurnsTorque", &HoverOrientation::RollOnTurnsTorque)
        .Field("RollCompensationTorque", &HoverOrientation::RollCompensationTorque)
        .Field("PitchCompensationTorque", &HoverOrientation::PitchCompensationTorque)
        .Field("HoverEngines", &HoverOrientation::HoverEngines);
    registry.Register<MovementEngine>("MovementEngine")
        .Field("Thrust", &MovementEngine::Thrust)
        .Field("MaxForwardAcceleration", &MovementEngine::MaxForwardAcceleration)
        .Field("MaxReverseAcceleration", &MovementEngine::MaxReverseAcceleration)
        .Field("MaxBrakingDeceleration", &MovementEngine::MaxBrakingDeceleration)
        .Field("AutoBrakingDeceleration", &MovementEngine::AutoBrakingDeceleration)
        .Field("MaxSpeed", &MovementEngine::MaxSpeed)
        .Field("VerticalReduction", &MovementEngine::VerticalReduction)
        .Field("MaxPitchAngle", &MovementEngine::MaxPitchAngle)
        .Field("Body", &MovementEngine::Body)
        .Field("HoverEngines", &MovementEngine::HoverEngines);
    // Keys written as "x value" texts: ["-1 0.5", "0 1", "1 0.3"]. A file that gives a key
    // that is not two numbers, or none, is refused when it is read.
    eng::FieldInfo* curve = eng::AddCustomField<MovementEngine>(
        registry, "MovementEngine", "AccelerationBySpeed", eng::FieldKind::StringList,
        [](MovementEngine& m, eng::FieldValue&& v) {
            std::string fault;
            if (!AnimationCurve::Parse(std::get<std::vector<std::string>>(v), m.AccelerationBySpeed, fault))
                m.curveFault = fault;
        });
    curve->checkTexts = [](const std::vector<std::string>& texts, std::string& error) {
        AnimationCurve parsed;
        std::string fault;
        if (texts.empty()) {
            error = "needs at least one key \"<speed / MaxSpeed> <factor>\"";
            return false;
        }
        if (AnimationCurve::Parse(texts, parsed, fault)) return true;
        error = "key \"" + fault + "\" is not two numbers \"<speed / MaxSpeed> <factor>\"";
        return false;
    };
    registry.Register<SideDependentDrag>("SideDependentDrag").Field("DragCoeffs", &SideDependentDrag::DragCoeffs);
}

void RegisterDrone(eng::TypeRegistry& registry) {
    registry.Register<HoverControl>("HoverControl")
        .Field("Orientation", &HoverControl::Orientation)
        .Field("Movement", &HoverControl::Movement);
    registry.Register<DroneMobileControl>("DroneMobileControl")
        .Operation("LeftPressed", &DroneMobileControl::LeftPressed)
        .Operation("LeftReleased", &DroneMobileControl::LeftReleased)
        .Operation("RightPressed", &DroneMobileControl::RightPressed)
        .Operation("RightReleased", &DroneMobileControl::RightReleased)
        .Operation("RacePressed", &DroneMobileControl::RacePressed)
        .Operation("RaceReleased", &DroneMobileControl::RaceReleased)
        .Operation("BreakPressed", &DroneMobileControl::BreakPressed)
        .Operation("BreakReleased", &DroneMobileControl::BreakReleased);
    registry.Register<HoverSound>("HoverSound")
        .Field("SoundSource", &HoverSound::SoundSource)
        .Field("MovementEngineWeight", &HoverSound::MovementEngineWeight)
        .Field("MinVolume", &HoverSound::MinVolume)
        .Field("MaxVolume", &HoverSound::MaxVolume)
        .Field("MinPitch", &HoverSound::MinPitch)
        .Field("MaxPitch", &HoverSound::MaxPitch);
    registry.Register<DroneActivationTrigger>("DroneActivationTrigger");
    registry.Register<FlipHelper>("FlipHelper").Field("MaxFlippedTime", &FlipHelper::MaxFlippedTime);
    registry.Register<GravityRotator>("GravityRotator");
}

}  // namespace

void RegisterVehiclesTypes(eng::TypeRegistry& registry) {
    RegisterCameras(registry);
    RegisterHover(registry);
    RegisterDrone(registry);
}

}  // namespace game
