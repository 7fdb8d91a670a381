/*
 * Trails a target vehicle in LateUpdate: a stored yaw eases towards the target's heading, the goal
 * point is worked out from that yaw, and the transform eases to the goal while looking at a point
 * above the target. Enabling the camera or setting a target raises a snap flag, which makes the
 * next followed frame jump there instead.
 */
#include "platform/vehicle/chase_camera.h"

#include <cmath>

#include "platform/data/registry.h"
#include "platform/core/time.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/registry.h"

namespace eng {

namespace {
// Heading of a transform in degrees, read from its forward projected on the ground.
float HeadingOf(const Transform& t) {
    Vector3 f = t.forward();
    f.y = 0;
    // Pointing almost straight up or down leaves no usable ground direction, so the Euler yaw
    // stands in. Otherwise a forward of (1, 0, 0) gives 90 degrees.
    if (f.sqrMagnitude() < 1e-8f) return t.eulerAngles().y;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
}  // namespace

void ChaseCamera::Awake() {
    instance = this;
    VehicleRegistry::SetActivePlayerCamera(this);
}

void ChaseCamera::Start() {
    if (GameObject* t = target.get(); t && !targetGiven_) SetTarget(*t);
}

void ChaseCamera::OnEnable() { snap_ = true; }

void ChaseCamera::SetTarget(GameObject& vehicle) {
    target = &vehicle;
    targetGiven_ = true;
    if (auto* config = vehicle.GetComponent<ChaseCameraConfig>()) {
        thirdPersonDistance = config->ChaseDistance();
        thirdPersonHeight = config->ChaseHeight();
    }
    if (auto* car = vehicle.GetComponent<CarController>()) VehicleRegistry::SetActivePlayerVehicle(car);
    VehicleRegistry::SetActivePlayerCamera(this);
    snap_ = true;
}

void ChaseCamera::RemoveTarget() { target.Reset(); }

Vector3 ChaseCamera::GoalPosition() const {
    if (!target) return transform().position();
    Vector3 pivot = target->transform().position();
    // Uses the eased yaw, so the goal lags in a turn. At yaw 0, distance 6 and height 2 it lies at
    // (0, 2, -6) from the target.
    Vector3 behind = Quaternion::Euler(0, yaw_, 0) * Vector3::back();
    return pivot + behind * thirdPersonDistance + Vector3::up() * thirdPersonHeight;
}

void ChaseCamera::LateUpdate() {
    if (!target) return;
    const Transform& t = target->transform();
    float heading = HeadingOf(t);
    float dt = Time::deltaTime();
    if (snap_) {
        yaw_ = heading;
    } else {
        yaw_ = Mathf::LerpAngle(yaw_, heading, rotationSpeed * dt);
    }
    // Must follow the yaw update, because GoalPosition reads yaw_.
    Vector3 goal = GoalPosition();
    Vector3 pos = snap_ ? goal : Vector3::Lerp(transform().position(), goal, followSpeed * dt);
    Vector3 look = t.position() + Vector3::up() * lookHeight - pos;
    transform().SetPositionAndRotation(pos, Quaternion::LookRotation(look));
    // Cleared only after a followed frame; without a target the early return keeps the jump
    // pending.
    snap_ = false;
}

void RegisterChaseCameraTypes(TypeRegistry& registry) {
    registry.Register<ChaseCamera>("ChaseCamera")
        .Field("target", &ChaseCamera::target)
        .Field("thirdPersonDistance", &ChaseCamera::thirdPersonDistance)
        .Field("thirdPersonHeight", &ChaseCamera::thirdPersonHeight)
        .Field("lookHeight", &ChaseCamera::lookHeight)
        .Field("followSpeed", &ChaseCamera::followSpeed)
        .Field("rotationSpeed", &ChaseCamera::rotationSpeed)
        .Operation("RemoveTarget", &ChaseCamera::RemoveTarget);
}

}  // namespace eng
