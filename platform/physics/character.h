// The walking character (the farmer): a capsule body moved by a direction input at walking
// speed. It keeps to the ground under gravity, turns to face where it walks and enters
// trigger volumes like any body. It adds the Rigidbody and CapsuleCollider it needs on its
// own object when they are missing. Its input is a plain move vector set by whoever reads
// the player's controls (the keys, or JoystickWalkInput for the on-screen joystick).
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {

class Rigidbody;

class WalkingCharacter final : public Behaviour {
public:
    float walkSpeed = 3.0f;    // metres per second at full input
    float turnSpeed = 720.0f;  // degrees per second towards the walking direction
    // When set, the input is taken relative to this transform's yaw (a following camera);
    // otherwise x is world x and y is world z.
    Ref<Transform> view;

    // x sideways, y forward, each -1..1 (longer inputs are cut to length 1).
    void SetMoveInput(Vector2 input);
    Vector2 moveInput() const { return input_; }
    // The walking velocity the character asked for in the last step (metres per second).
    Vector3 desiredVelocity() const { return desired_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    Ref<Rigidbody> body_;
    Vector2 input_;
    Vector3 desired_;
};

// WalkingCharacter with its designer fields (platform/physics/register.cpp).
class TypeRegistry;
void RegisterCharacterTypes(TypeRegistry& registry);

}  // namespace eng
