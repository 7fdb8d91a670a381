// The component side of physics: what Collider, Rigidbody and BallJoint do when switched
// on and off, and their queries and forces, read from and written to the world's records
// (or kept on the component while it is not in a world); and the Physics settings.
#include <algorithm>

#include "platform/data/registry.h"
#include "platform/physics/internal.h"

namespace eng {

using physics_detail::B;
using physics_detail::V;
using physics_detail::WorldImpl;

// --- Collider ----------------------------------------------------------------------------

Collider::~Collider() {
    // Covers a component destroyed while still registered, which would leave the world pointing at
    // a dead object. After OnDisable rec_ is already null and nothing happens.
    if (rec_ && world_) world_->impl_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once the collider is placed, its record decides. While it waits, or has no record, the
    // hierarchy is asked instead, and the answer may be a body that is not in the world yet.
    // Ground reports none, in line with AddCollider.
    if (rec_ && !rec_->waiting) return rec_->body ? rec_->body->rb : nullptr;
    if (kind_ == Kind::Ground) return nullptr;
    return gameObject().GetComponentInParent<Rigidbody>();
}

// Works from the current fields and transform and not from the record, so it needs no world and
// shows edits that have not been synced. The pose is already in world space, hence the empty frame
// given to Place.
void Collider::GetBounds(Vector3& min, Vector3& max) const {
    const Transform& t = transform();
    auto local = physics_detail::MakeLocal(kind_, physics_detail::ReadDims(*this), physics_detail::WorldPose(t),
                                           t.lossyScale());
    auto w = physics_detail::Place(local, {});
    min = w.min;
    max = w.max;
}

// Call after changing the fields. On a body, the stamp is set to a value that forces a fresh read
// at the next sync; a static collider is placed again at once. A waiting one is left alone because
// it has no place yet.
void Collider::Refresh() {
    if (!rec_ || !world_ || rec_->waiting) return;
    if (rec_->body) rec_->stamp = ~std::uint64_t{0};
    else world_->impl_->PlaceStatic(*rec_);
}

void Collider::Awake() {}

void Collider::OnEnable() {
    world_ = PhysicsWorld::Of(gameObject().engine());
    // The check on rec_ keeps repeated calls from registering twice. OnDisable is equally
    // repeatable, since RemoveCollider clears rec_, so OnDestroy can simply call it again.
    if (world_ && !rec_) world_->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_ && rec_) world_->impl_->RemoveCollider(*this);
}

void Collider::OnDestroy() { OnDisable(); }

// --- Rigidbody ---------------------------------------------------------------------------

Rigidbody::~Rigidbody() {
    if (rec_ && world_) world_->impl_->RemoveBody(*this);
}

void Rigidbody::Awake() {}

void Rigidbody::OnEnable() {
    world_ = PhysicsWorld::Of(gameObject().engine());
    if (world_ && !rec_) world_->impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_ && rec_) world_->impl_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

// The isKinematic field is the wish and rec_->kinematic is the state the record holds, and the two
// can differ for a while. When the field is already off but the record is still kinematic, the
// answer is the velocity stored for the release, or zero if none was set.
Vector3 Rigidbody::velocity() const {
    if (isKinematic) return {};
    if (!rec_) return pendingVelocity_;
    if (rec_->kinematic) return rec_->releaseVelocity ? rec_->velocity : Vector3{};
    return V(rec_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (isKinematic) return;
    if (!rec_) {
        // Without a record the value is kept on the component, where velocity() reads it back.
        pendingVelocity_ = v;
        return;
    }
    if (rec_->kinematic) {
        rec_->releaseVelocity = true;
        rec_->velocity = v;
        return;
    }
    rec_->body->setLinearVelocity(B(v));
    // Setting a velocity does not wake a sleeping Bullet body, and a sleeping body is not moved,
    // so it has to be activated as well.
    rec_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (isKinematic) return {};
    if (!rec_) return pendingAngularVelocity_;
    if (rec_->kinematic) return rec_->releaseAngular ? rec_->angular : Vector3{};
    return V(rec_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (isKinematic) return;
    if (!rec_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (rec_->kinematic) {
        // Linear and angular release values have separate flags, so setting one does not make the
        // other count as set.
        rec_->releaseAngular = true;
        rec_->angular = w;
        return;
    }
    rec_->body->setAngularVelocity(B(w));
    rec_->body->activate(true);
}

// The result is the linear velocity plus the spin crossed with the offset from the centre of mass.
// A spin of 2 rad/s about y, at a point 3 m along x, adds (0, 0, -6).
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (isKinematic) return {};
    if (!rec_) return pendingVelocity_ + Vector3::Cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& b = *rec_->body;
    // Despite its name, the Bullet call takes an offset in world axes, measured from the centre of
    // mass.
    return V(b.getVelocityInLocalPoint(B(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!rec_) return transform().position() + transform().rotation() * centerOfMass;
    return V(rec_->body->getCenterOfMassPosition());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!rec_ || isKinematic) {
        // Of the pushes given before the body has a record, only velocity changes are kept, as
        // they simply add to the pending velocity. Other modes are dropped.
        if (!rec_ && !isKinematic && mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        return;
    }
    btRigidBody& b = *rec_->body;
    // The two mass-free modes multiply by the mass so that Bullet's division cancels it: a change
    // of 2 m/s on 70 kg goes in as an impulse of 140. Forces add up until the next step, while
    // impulses alter the velocity immediately.
    float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(B(force)); break;
        case ForceMode::Acceleration: b.applyCentralForce(B(force * m)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(B(force)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(B(force * m)); break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    // Unlike AddForce, this keeps nothing for later when there is no record, not even a velocity
    // change.
    if (!rec_ || isKinematic) return;
    btRigidBody& b = *rec_->body;
    // Bullet expects the point as a world-axis offset from the centre of mass; the farther the
    // push passes from that centre, the more it also spins the body.
    btVector3 rel = B(worldPoint) - b.getCenterOfMassPosition();
    float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: b.applyForce(B(force), rel); break;
        case ForceMode::Acceleration: b.applyForce(B(force * m), rel); break;
        case ForceMode::Impulse: b.applyImpulse(B(force), rel); break;
        case ForceMode::VelocityChange: b.applyImpulse(B(force * m), rel); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!rec_ || isKinematic) return;
    btRigidBody& b = *rec_->body;
    // The record's own step length is preferred; the global fixed step stands in while it is still
    // zero.
    float step = rec_->dt > 0 ? rec_->dt : Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force: b.applyTorque(B(torque)); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(B(torque)); break;
        // Mass-free: the angular velocity changes by the given amount (per second for
        // acceleration), whatever the body's inertia.
        case ForceMode::Acceleration:
            // Writing the velocity directly bypasses Bullet's angular factor, so it is applied by
            // hand; without it a frozen axis would start to turn. An acceleration of 10 over a
            // step of 0.02 s adds 0.2 rad/s.
            b.setAngularVelocity(b.getAngularVelocity() + B(torque * step) * b.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + B(torque) * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

// Only a kinematic body with a record gets a target to move to. Otherwise the transform is set at
// once, as a jump.
void Rigidbody::MovePosition(Vector3 p) {
    if (!rec_) {
        transform().SetPosition(p);
        return;
    }
    if (!isKinematic) {
        Quaternion q = rotation();
        transform().SetPositionAndRotation(p, q);
        return;
    }
    // The first move call starts the target from the current frame, so the half it does not set
    // stays as it is. A later MoveRotation finds moveTarget raised and changes only the rotation,
    // so both calls combine into one move.
    if (!rec_->moveTarget) rec_->target = rec_->frame;
    rec_->moveTarget = true;
    rec_->target.p = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!rec_) {
        transform().SetRotation(q);
        return;
    }
    if (!isKinematic) {
        Vector3 p = position();
        transform().SetPositionAndRotation(p, q);
        return;
    }
    if (!rec_->moveTarget) rec_->target = rec_->frame;
    rec_->moveTarget = true;
    // The target has to be a pure rotation, so a quaternion that has drifted from unit length is
    // corrected here.
    rec_->target.q = q.normalized();
}

Vector3 Rigidbody::position() const {
    if (!rec_) return transform().position();
    // A pending target is reported before the transform gets there, so reading the position right
    // after MovePosition(p) on a kinematic body returns p.
    if (rec_->moveTarget) return rec_->target.p;
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (!rec_) return transform().rotation();
    if (rec_->moveTarget) return rec_->target.q;
    return transform().rotation();
}

// A body that is kinematic or has no record never counts as sleeping.
bool Rigidbody::IsSleeping() const { return rec_ && !isKinematic && !rec_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (rec_) rec_->body->activate(true);
}

// --- BallJoint ---------------------------------------------------------------------------

BallJoint::~BallJoint() { OnDisable(); }

void BallJoint::OnEnable() {
    world_ = PhysicsWorld::Of(gameObject().engine());
    if (!world_ || rec_) return;
    // Only the record is made here, without a Bullet constraint, so the joined bodies need not be
    // in the world yet.
    auto rec = std::make_unique<physics_detail::JointRec>();
    rec->j = this;
    rec_ = rec.get();
    world_->impl_->joints.push_back(std::move(rec));
}

void BallJoint::OnDisable() {
    if (!world_ || !rec_) return;
    auto& joints = world_->impl_->joints;
    for (auto& j : joints)
        if (j.get() == rec_) {
            // The Bullet constraint must go before the record that owns it is destroyed by
            // pop_back. The last joint fills the gap, so order is not kept, and the loop must stop
            // there because the list has changed under it.
            world_->impl_->DropConstraint(*j);
            std::swap(j, joints.back());
            joints.pop_back();
            break;
        }
    rec_ = nullptr;
}

void BallJoint::OnDestroy() { OnDisable(); }

// --- Physics -----------------------------------------------------------------------------

Vector3 Physics::gravity() {
    PhysicsWorld* w = CurrentWorld();
    // Without a current world, ordinary earth gravity is reported, and SetGravity has no effect.
    return w ? w->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* w = CurrentWorld()) w->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = CurrentWorld()) w->SyncTransforms();
}

// --- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float dt) {
    impl_->Step(dt);
    impl_->Deliver();
}

void PhysicsWorld::OnSceneUnload() {}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(B(g));
    // Bullet gives a body the world's gravity only when it joins; existing bodies are told.
    for (auto& b : impl_->bodies) {
        // Bodies that opted out of gravity must not receive it here. The others are woken too,
        // since a sleeping body would stay at rest despite the new pull.
        if (b->kinematic || !b->useGravity) continue;
        b->body->setGravity(B(g));
        b->body->activate(true);
    }
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll();
    // Looping by index and reading the size each time stays valid even if the list changes during
    // a check.
    for (std::size_t i = 0; i < impl_->statics.size(); ++i) impl_->CheckStatic(*impl_->statics[i]);
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::staticColliderCount() const { return impl_->statics.size(); }
std::size_t PhysicsWorld::overlapCount() const { return impl_->pairs.size(); }

namespace {
// Fields every collider has.
template <class T>
TypeBuilder<T> ColliderType(TypeRegistry& registry, const char* name) {
    // The builder is returned so that each caller can append the fields of its own shape to the
    // shared ones.
    auto type = registry.Register<T>(name);
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction);
    return type;
}
}  // namespace

void RegisterPhysicsComponentTypes(TypeRegistry& registry) {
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
}

}  // namespace eng
