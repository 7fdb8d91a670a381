/*
 * Tells the type registry which physics components exist and which of their members can be set
 * from data. Each type goes in under a string name, and each field pairs a string with a member
 * pointer, so renaming a string changes what data has to say even when the member stays the same.
 * The collider kinds pass through one shared helper that adds their common fields first. No
 * component is created here.
 */
#include "platform/physics/register.h"

#include "platform/physics/character.h"
#include "platform/physics/physics.h"

namespace eng {

namespace {
// Fields every collider has.
template <class T>
TypeBuilder<T> ColliderType(TypeRegistry& registry, const char* name) {
    auto type = registry.Register<T>(name);
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction);
    // Handed back so that the caller can chain the fields of its own shape after the three shared
    // ones.
    return type;
}
}  // namespace

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // Named by reference fields that take any collider; files add the concrete kinds.
    registry.Register<Collider>("Collider");
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass);
    // A box ends up with four fields: isTrigger, center and friction from the helper, then size.
    ColliderType<BoxCollider>(registry, "BoxCollider").Field("size", &BoxCollider::size);
    ColliderType<SphereCollider>(registry, "SphereCollider").Field("radius", &SphereCollider::radius);
    ColliderType<CapsuleCollider>(registry, "CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    ColliderType<GroundCollider>(registry, "GroundCollider").Field("size", &GroundCollider::size);
    registry.Register<BallJoint>("BallJoint")
        .Field("connectedBody", &BallJoint::connectedBody)
        .Field("anchor", &BallJoint::anchor)
        .Field("connectedAnchor", &BallJoint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &BallJoint::autoConfigureConnectedAnchor)
        .Field("enableCollision", &BallJoint::enableCollision);
    registry.Register<WalkingCharacter>("WalkingCharacter")
        .Field("walkSpeed", &WalkingCharacter::walkSpeed)
        .Field("turnSpeed", &WalkingCharacter::turnSpeed)
        .Field("view", &WalkingCharacter::view);
}

}  // namespace eng
