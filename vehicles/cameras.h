// The game's own camera pieces: the per-tractor chase-camera configuration that the vehicle
// package's chase camera reads (TractorCameraConfig), a follow rig with a player-turned
// pivot (CameraHandle) and an orbiting showcase camera (DragMouseOrbitAutomated).
#pragma once

#include "platform/core/engine.h"
#include "platform/vehicle/chase_camera.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// Chase-camera distance and height for the tractor it sits on. Sized from the tractor's
// visual bounds each time it is enabled; the pair as it stood before the first frame is
// kept so the level code can change the values and bring them back.
class TractorCameraConfig : public eng::Behaviour, public eng::ChaseCameraConfig {
public:
    static inline eng::Ref<TractorCameraConfig> instance;  // the one most recently enabled

    bool automatic = true;  // size distance and height from the renderer bounds when enabled
    float distance = 10;    // metres behind the tractor
    float height = 5;       // metres above the tractor

    void OnEnable() override;
    void Start() override;

    // Brings back the pair saved before the first frame and re-targets the chase camera at
    // the current tractor so it takes them.
    void ApplyTractorCamSettings();
    // Writes the pair into the active player chase camera, when there is one.
    void SetCameraSettings();

    // Largest half-extent of the combined world bounds of the active renderers of `obj` and
    // its descendants, trails and particle systems left out; 0 when none is kept.
    static float MaxBoundsExtent(eng::GameObject& obj);

    // What the chase camera copies when it is given this tractor as its target.
    float ChaseDistance() const override { return distance; }
    float ChaseHeight() const override { return height; }

private:
    float saveDistance = 10;
    float saveHeight = 5;
};

// A follow rig: the rig object follows `Tracked`'s position and heading, and the child
// pivot `CameraRotation` turns with the pointer; after a pause in input the pivot swings
// back to rest.
class CameraHandle : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> Tracked;
    float Smoothing = 1000;         // follow rate; times the smoothed frame time = fraction
    float RotSensitivity = 1;       // degrees of look rotation per unit of pointer axis
    eng::Ref<eng::Transform> CameraRotation;
    float ReturnRotationDelay = 3;  // seconds without pointer movement before returning
    float ReturnRotationTime = 1;   // seconds the return swing takes
    // Turn with the tracked object's heading (a camera behind it). Off, the rig only follows
    // its position and keeps its heading, and a look turned by the pointer stays where it was
    // left: a farmer walking sideways then walks a straight line across the view instead of
    // turning the view, and his walk with it, in a circle.
    bool FollowHeading = true;

    void Update() override;

private:
    float m_LastRotationTime = 0;                          // game time of the last look input
    eng::Quaternion m_ReturnFrom = eng::Quaternion::identity();  // pivot at the last look input
};

// An orbiting camera around `target`: drag to orbit, scroll to zoom, obstacles on
// `Layermask` pull it in, and while nobody drags it keeps turning the way it was last
// dragged.
class DragMouseOrbitAutomated : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> target;
    float distance = 7;          // metres from the target
    float dragSpeed = 5;
    float AudtoRotateSpeed = 20;
    float yMinLimit = 1;         // degrees, lowest pitch
    float yMaxLimit = 20;        // degrees, highest pitch
    float distanceMin = 5;       // metres
    float distanceMax = 10;      // metres
    float smoothTime = 10;       // decay rate of the angular velocities, per second
    int Layermask = 0;           // layer bits that hide the target and pull the camera in; none by default
    bool isAuomated = true;

    void Start() override;
    void FixedUpdate() override;

    // Wraps once into -360..360 (strict comparisons) and clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

private:
    float rotationYAxis = 0;  // degrees, unbounded
    float rotationXAxis = 0;  // degrees
    float velocityX = 0;      // degrees per step
    float velocityY = 0;      // degrees per step
    bool ClockwiseRotation = true;  // true turns towards increasing yaw
    bool dragging = false;
    bool heldAtLastStep_ = false;  // pointer button 0 as the last physics step saw it
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterCameraTypes(eng::TypeRegistry& registry);

}  // namespace game
