#include "vehicles/register.h"

#include "vehicles/cameras.h"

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
        .Field("ReturnRotationTime", &CameraHandle::ReturnRotationTime);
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

}  // namespace

void RegisterVehiclesTypes(eng::TypeRegistry& registry) {
    RegisterCameras(registry);
}

}  // namespace game
