/*
 * Drives three separate cameras. The first measures a tractor's renderers and gives the resulting
 * distance and height to the shared chase camera, which copies them when it gets its target. The
 * second eases a rig towards a tracked transform every frame and turns a child pivot with the
 * mouse. The third runs in physics steps: input feeds angular velocities, these feed yaw and
 * pitch, and the position is rebuilt from the angles and the distance. The registration at the end
 * makes their settings available by name.
 */
#include "vehicles/cameras.h"

#include <algorithm>
#include <optional>

#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/registry.h"

namespace game {

// --- TractorCameraConfig ------------------------------------------------------------------

float TractorCameraConfig::MaxBoundsExtent(eng::GameObject& obj) {
    // Empty until the first renderer is kept. Starting from a zero box instead would stretch the
    // result to the world origin.
    std::optional<eng::Bounds> combined;
    for (eng::Renderer* renderer : obj.GetComponentsInChildren<eng::Renderer>()) {
        // Trails and particles trail behind or spray around; they are not the tractor's body.
        if (dynamic_cast<eng::TrailRenderer*>(renderer) || dynamic_cast<eng::ParticleSystemRenderer*>(renderer))
            continue;
        eng::Bounds b = renderer->bounds();
        if (!combined) {
            combined = b;
        } else {
            combined->Encapsulate(b);
        }
    }
    if (!combined) return 0.0f;
    // Extents are half sizes: a body 4 by 3 by 8 metres gives 2, 1.5 and 4, so the result is 4.
    eng::Vector3 e = combined->extents;
    return std::max({e.x, e.y, e.z});
}

// Becomes the current instance even when automatic sizing is off. An extent of 4 gives distance 11
// and height 2.4; an extent of 1 would give height 0.6, which is raised to 1. The tractor's
// rotation is changed only while measuring and must be put back after the second measurement.
void TractorCameraConfig::OnEnable() {
    instance = this;
    if (!automatic) return;
    eng::Transform& t = transform();
    eng::Quaternion kept = t.rotation();
    // Measured axis-aligned, whatever way the tractor stands.
    t.SetRotation(eng::Quaternion::identity());
    distance = MaxBoundsExtent(gameObject()) * 2.75f;
    height = std::max(MaxBoundsExtent(gameObject()) * 0.6f, 1.0f);
    t.SetRotation(kept);
}

// Saves the pair after OnEnable has measured it. A later OnEnable measures again but leaves the
// saved pair alone.
void TractorCameraConfig::Start() {
    saveDistance = distance;
    saveHeight = height;
}

// The pair must be restored before SetTarget, since the chase camera copies it at that moment.
// Needs a chase camera, a gameplay manager and a current tractor to exist.
void TractorCameraConfig::ApplyTractorCamSettings() {
    distance = saveDistance;
    height = saveHeight;
    eng::ChaseCamera::instance->SetTarget(*GameplayManager::instance->CurrentTractor);
}

// Writes straight to the active camera and leaves its target as it is, unlike
// ApplyTractorCamSettings.
void TractorCameraConfig::SetCameraSettings() {
    eng::ChaseCamera* camera = eng::VehicleRegistry::ActivePlayerCamera();
    if (!camera) return;
    camera->thirdPersonDistance = distance;
    camera->thirdPersonHeight = height;
}

// --- CameraHandle ---------------------------------------------------------------------------

void CameraHandle::Update() {
    eng::Transform& rig = transform();
    const eng::Transform& tracked = *Tracked;
    // The share of the remaining gap closed this frame: Smoothing 5 and a 0.02 s frame close a
    // tenth of it. Tracked and CameraRotation must both be set, as they are used on every frame.
    float t = eng::Time::smoothDeltaTime() * Smoothing;
    rig.SetPosition(eng::Vector3::Lerp(rig.position(), tracked.position(), t));
    if (FollowHeading) {
        // Only the yaw is taken, so a tractor pitching or rolling on a slope does not tilt the
        // view.
        eng::Quaternion headingOnly = eng::Quaternion::Euler(0, tracked.eulerAngles().y, 0);
        rig.SetRotation(eng::Quaternion::Lerp(rig.rotation(), headingOnly, t));
    }

    float x = eng::Input::GetAxis("Mouse X");
    float y = eng::Input::GetAxis("Mouse Y");
    eng::Transform& pivot = *CameraRotation;
    float now = eng::Time::time();
    if (eng::Mathf::Approximately(x, 0.0f) && eng::Mathf::Approximately(y, 0.0f)) {
        if (FollowHeading && now - m_LastRotationTime > ReturnRotationDelay) {
            // Runs from 0 to 1 once the delay is over: with delay 3 and time 1, 3.5 seconds after
            // the last input gives 0.5. Blending from the stored look, not from the current one,
            // makes the swing even and ends it on time.
            float f = eng::Mathf::Clamp01((now - m_LastRotationTime - ReturnRotationDelay) / ReturnRotationTime);
            pivot.SetLocalRotation(eng::Quaternion::Slerp(m_ReturnFrom, eng::Quaternion::identity(), f));
        }
        return;
    }
    m_LastRotationTime = now;
    eng::Vector3 euler = pivot.localEulerAngles();
    // Euler angles read back as 0 to 360, so a pitch of -5° arrives as 355. Without this step the
    // clamp would throw it to 70.
    float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    float newPitch = eng::Mathf::Clamp(pitch - y * RotSensitivity, -10.0f, 70.0f);
    float newYaw = euler.y + x * RotSensitivity;
    eng::Quaternion look = eng::Quaternion::Euler(newPitch, newYaw, 0);
    pivot.SetLocalRotation(look);
    m_ReturnFrom = look;
}

// --- DragMouseOrbitAutomated ------------------------------------------------------------------

float DragMouseOrbitAutomated::ClampAngle(float angle, float min, float max) {
    // One turn is removed before clamping: with limits 1 to 20, 370 becomes 10 instead of stopping
    // at 20.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return eng::Mathf::Clamp(angle, min, max);
}

// Takes over the angles the camera already has, so the first step carries on from its present yaw.
// A rigidbody on the camera must not turn it, as the rotation is set here.
void DragMouseOrbitAutomated::Start() {
    eng::Vector3 angles = transform().eulerAngles();
    rotationYAxis = angles.y;
    rotationXAxis = angles.x;
    if (auto* body = gameObject().GetComponent<eng::Rigidbody>()) body->SetFreezeRotation(true);
}

void DragMouseOrbitAutomated::FixedUpdate() {
    if (!target) return;
    bool noSelection = eng::CurrentSelectedGameObject() == nullptr;
    // A press or release is taken from the frame's edge or, when the frame that had it ran
    // no physics step (a fast screen), from the button having changed since the last step.
    const bool held = eng::Input::GetMouseButton(0);
    const bool pressed = eng::Input::GetMouseButtonDown(0) || (held && !heldAtLastStep_);
    const bool released = eng::Input::GetMouseButtonUp(0) || (!held && heldAtLastStep_);
    // Must come after both edges are worked out, or they would compare the button with itself and
    // miss the change.
    heldAtLastStep_ = held;
    if (pressed && noSelection) {
        dragging = true;
    } else if (released && noSelection) {
        dragging = false;
    } else if (held && dragging && noSelection) {
        // Input adds to a velocity, not to the angle, so the orbit glides on after release. With
        // speed 5, distance 7 and an axis value of 1, it gains 0.7° per step.
        velocityX += dragSpeed * eng::Input::GetAxis("Mouse X") * distance * 0.02f;
        ClockwiseRotation = velocityX > 0;
        velocityY += dragSpeed * eng::Input::GetAxis("Mouse Y") * 0.02f;
    }

    if (isAuomated && !dragging) {
        // A small push each step, 20 * 0.005 * 7 * 0.02 = 0.014°, which the decay below balances.
        // With a 0.02 s step and smoothTime 10 the turn settles at 0.07° per step.
        float a = AudtoRotateSpeed * 0.005f * distance * 0.02f;
        velocityX += ClockwiseRotation ? a : -a;
    }

    rotationYAxis += velocityX;
    rotationXAxis = ClampAngle(rotationXAxis - velocityY, yMinLimit, yMaxLimit);
    eng::Quaternion rotation = eng::Quaternion::Euler(rotationXAxis, rotationYAxis, 0);

    distance = eng::Mathf::Clamp(distance - eng::Input::GetAxis("Mouse ScrollWheel") * 5.0f, distanceMin, distanceMax);

    eng::Vector3 centre = target->position();
    eng::RaycastHit hit;
    if (eng::Physics::Linecast(centre, transform().position(), hit, static_cast<std::uint32_t>(Layermask)))
        distance -= hit.distance;

    // Backs off from the target along the view direction, so the same rotation both places the
    // camera and makes it face the target.
    transform().SetPosition(centre + rotation * eng::Vector3(0, 0, -distance));
    transform().SetRotation(rotation);

    float dt = eng::Time::fixedDeltaTime();
    // Decays after the velocities have been used, so this step's input acts in full. At 0.02 s and
    // smoothTime 10 a fifth is lost per step: 0.7 becomes 0.56.
    velocityX = eng::Mathf::Lerp(velocityX, 0.0f, dt * smoothTime);
    velocityY = eng::Mathf::Lerp(velocityY, 0.0f, dt * smoothTime);
}

// The strings are the keys that scene files use, so they must keep the members' exact spelling,
// AudtoRotateSpeed and isAuomated included. Running state such as velocities and saved sizes is
// not offered.
void RegisterCameraTypes(eng::TypeRegistry& registry) {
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

}  // namespace game
