// First cut: the API links; the Bullet world follows.
#include "platform/physics/physics.h"

namespace eng {
namespace physics_detail {
struct WorldImpl {
    Vector3 gravity{0, -9.81f, 0};
};
}  // namespace physics_detail

Collider::~Collider() = default;
Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }
void Collider::GetBounds(Vector3& min, Vector3& max) const { min = max = transform().position(); }
void Collider::Refresh() {}
void Collider::Awake() {}
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::OnDestroy() {}

Rigidbody::~Rigidbody() = default;
Vector3 Rigidbody::velocity() const { return pendingVelocity_; }
void Rigidbody::SetVelocity(Vector3 v) { pendingVelocity_ = v; }
Vector3 Rigidbody::angularVelocity() const { return pendingAngularVelocity_; }
void Rigidbody::SetAngularVelocity(Vector3 w) { pendingAngularVelocity_ = w; }
Vector3 Rigidbody::GetPointVelocity(Vector3) const { return pendingVelocity_; }
Vector3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass); }
void Rigidbody::AddForce(Vector3, ForceMode) {}
void Rigidbody::AddRelativeForce(Vector3, ForceMode) {}
void Rigidbody::AddForceAtPosition(Vector3, Vector3, ForceMode) {}
void Rigidbody::AddTorque(Vector3, ForceMode) {}
void Rigidbody::AddRelativeTorque(Vector3, ForceMode) {}
void Rigidbody::MovePosition(Vector3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform().SetRotation(q); }
Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
bool Rigidbody::IsSleeping() const { return false; }
void Rigidbody::WakeUp() {}
void Rigidbody::Awake() {}
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
void Rigidbody::OnDestroy() {}

bool Physics::Raycast(Vector3, Vector3, RaycastHit&, float, std::uint32_t) { return false; }
bool Physics::Raycast(Vector3, Vector3, float, std::uint32_t) { return false; }
bool Physics::Linecast(Vector3, Vector3, RaycastHit&, std::uint32_t) { return false; }
bool Physics::Linecast(Vector3, Vector3, std::uint32_t) { return false; }
Vector3 Physics::gravity() {
    auto* w = Engine::Current() ? PhysicsWorld::Of(*Engine::Current()) : nullptr;
    return w ? w->gravity() : Vector3{0, -9.81f, 0};
}
void Physics::SetGravity(Vector3 g) {
    if (auto* w = Engine::Current() ? PhysicsWorld::Of(*Engine::Current()) : nullptr) w->SetGravity(g);
}
void Physics::SyncTransforms() {}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::OnFixedStep(float) {}
void PhysicsWorld::OnSceneUnload() {}
Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vector3 g) { impl_->gravity = g; }
bool PhysicsWorld::Raycast(Vector3, Vector3, float, std::uint32_t, RaycastHit*) { return false; }
void PhysicsWorld::SyncTransforms() {}
std::size_t PhysicsWorld::bodyCount() const { return 0; }
std::size_t PhysicsWorld::staticColliderCount() const { return 0; }
std::size_t PhysicsWorld::overlapCount() const { return 0; }

}  // namespace eng
