// The driving camera: one ChaseCamera per driving scene follows the player's vehicle from
// behind and above. ChaseCameraConfig is what a vehicle may carry to size that view; the
// game implements it (the tractor's camera configuration), the camera only reads it.
#pragma once

#include "platform/core/object.h"

namespace eng {

// A vehicle's wish for the chase view; looked up on the target object when it is set.
class ChaseCameraConfig {
public:
    virtual ~ChaseCameraConfig() = default;
    virtual float ChaseDistance() const = 0;  // metres behind the vehicle
    virtual float ChaseHeight() const = 0;    // metres above it
};

class ChaseCamera : public Behaviour {
public:
    // The scene's chase camera, set when its object is created; never cleared.
    static inline Ref<ChaseCamera> instance;

    Ref<GameObject> target;            // the followed vehicle; nothing moves while unset
    float thirdPersonDistance = 6.0f;  // metres behind the target, along its heading
    float thirdPersonHeight = 2.0f;    // metres above the target
    float lookHeight = 1.0f;           // metres above the target's origin the camera looks at
    float followSpeed = 8.0f;          // per second; how fast the position closes on its goal
    float rotationSpeed = 4.0f;        // per second; how fast the view swings round behind

    // Follows `vehicle` from now on; when it carries a ChaseCameraConfig, takes its distance
    // and height (re-targeting the same vehicle applies changed values). A vehicle with a
    // CarController becomes the player's active vehicle.
    void SetTarget(GameObject& vehicle);
    void RemoveTarget();

    // Where the camera heads for behind the current target (its position when settled).
    Vector3 GoalPosition() const;

    void Awake() override;
    // A target set in the scene is taken up as if given by SetTarget.
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    float yaw_ = 0;       // degrees; the heading the view is swung round to
    bool snap_ = true;    // jump straight to the goal (new target, or shown again)
    bool targetGiven_ = false;  // SetTarget has been called
};

class TypeRegistry;
// ChaseCamera with their designer fields (platform/vehicle/register.cpp).
void RegisterChaseCameraTypes(TypeRegistry& registry);

}  // namespace eng
