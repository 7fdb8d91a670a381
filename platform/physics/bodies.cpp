// Bodies: one Bullet rigid body per Rigidbody, its shape made of its solid colliders, its
// mass shared among them by volume (centre of mass and inertia), its designer fields and
// pose kept in step with the component and its transform; and the ball joints between them.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal.h"

namespace eng {
namespace physics_detail {

namespace {

// Bullet's damping factor for a per-second drag, so that a step of dt keeps 1/(1+drag·dt)
// of the velocity.
float Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// How the solid colliders share a body's mass: by volume, at uniform density.
struct MassShape {
    Vector3 center;
    float volume = 0;
    std::vector<float> volumes;
};

float Volume(const LocalShape& l) {
    switch (l.kind) {
        case Collider::Kind::Box:
        case Collider::Kind::Ground: return 8 * l.half.x * l.half.y * l.half.z;
        case Collider::Kind::Sphere: return 4.0f / 3.0f * Mathf::PI * l.radius * l.radius * l.radius;
        case Collider::Kind::Capsule:
            return Mathf::PI * l.radius * l.radius * (2 * l.halfSeg + 4.0f / 3.0f * l.radius);
    }
    return 0;
}

MassShape MeasureMass(const std::vector<ColliderRec*>& solids) {
    MassShape m;
    Vector3 sum;
    for (ColliderRec* r : solids) {
        float v = std::max(Volume(r->local), 1e-9f);
        m.volumes.push_back(v);
        m.volume += v;
        sum += r->local.pose.p * v;
    }
    if (m.volume > 0) m.center = sum / m.volume;
    return m;
}

// Inertia per unit of the body's mass about `com`, on the body's axes (principal parts
// only; Bullet takes a diagonal tensor).
btVector3 InertiaAbout(const std::vector<ColliderRec*>& solids, const MassShape& m, Vector3 com) {
    if (solids.empty()) return btVector3(0.1f, 0.1f, 0.1f);  // a half-metre ball's
    Vector3 total;
    for (std::size_t i = 0; i < solids.size(); ++i) {
        const LocalShape& l = solids[i]->local;
        float share = m.volumes[i] / m.volume;
        Vector3 own;  // about the shape's centre, on its own axes, per unit mass
        switch (l.kind) {
            case Collider::Kind::Box:
            case Collider::Kind::Ground: {
                Vector3 h2 = Vector3::Scale(l.half, l.half);
                own = {(h2.y + h2.z) / 3, (h2.x + h2.z) / 3, (h2.x + h2.y) / 3};
                break;
            }
            case Collider::Kind::Sphere: {
                float i2 = 0.4f * l.radius * l.radius;
                own = {i2, i2, i2};
                break;
            }
            case Collider::Kind::Capsule: {
                float r2 = l.radius * l.radius, len = 2 * (l.halfSeg + l.radius);
                float across = (3 * r2 + len * len) / 12;
                own = {across, across, across};
                own[l.axis] = r2 / 2;
                break;
            }
        }
        // Turned onto the body's axes (diagonal of R·I·Rᵀ), then moved to the centre of mass.
        Vector3 ax[3] = {l.pose.q * Vector3::right(), l.pose.q * Vector3::up(), l.pose.q * Vector3::forward()};
        Vector3 d = l.pose.p - com;
        for (int a = 0; a < 3; ++a) {
            float turned = 0;
            for (int j = 0; j < 3; ++j) turned += ax[j][a] * ax[j][a] * own[j];
            float offset = d.sqrMagnitude() - d[a] * d[a];
            total[a] += share * (turned + offset);
        }
    }
    return B(total);
}

}  // namespace

void WorldImpl::AddBody(Rigidbody& rb) {
    auto rec = bodyStore.Make();
    BodyRec& b = *rec;
    b.rb = &rb;
    b.t = &rb.transform();
    b.index = static_cast<int>(bodies.size());
    rb.rec_ = &b;
    bodies.push_back(std::move(rec));
    b.body = rigidStore.Make(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &emptyShape));
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kTagBody);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Colliders already switched on below this body now move with it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderRec* r = c->rec_;
        if (!r || r->body == &b || c->kind() == Collider::Kind::Ground || NearestBody(*c) != &b) continue;
        if (r->waiting) {
            r->waiting = false;  // its entry in `waiting` is passed over
        } else {
            PurgePairs(*r);
            Detach(*r);
        }
        Attach(*r, &b);
    }
    const Transform& t = rb.transform();
    b.stamp = ChainStamp(&t, nullptr);
    b.scale = t.lossyScale();
    b.frame = WorldPose(t);
    b.kinematic = rb.isKinematic;
    // A centre of mass given before the body joins (a designer value) is kept.
    if (rb.automaticCenterOfMass && rb.centerOfMass != Vector3::zero()) rb.automaticCenterOfMass = false;
    b.com = rb.centerOfMass;
    b.autoCom = rb.automaticCenterOfMass;
    ApplyProps(b, true);
    SyncBody(b);
    Teleport(b, b.frame, false);
    if (!b.kinematic) {
        b.body->setLinearVelocity(B(rb.pendingVelocity_));
        b.body->setAngularVelocity(B(rb.pendingAngularVelocity_));
    }
    // The body joins Bullet's world at the next sync (before any step or query), once the
    // colliders listed after it in the same creation pass are part of its shape: joining
    // and then being rebuilt would cost a pass over every pair a pile of bodies makes.
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    rb.pendingVelocity_ = {};
    rb.pendingAngularVelocity_ = {};
    if (b->body->isInWorld()) world->removeRigidBody(b->body.get());
    rb.rec_ = nullptr;
    for (auto& j : joints)
        if (j->a == b || j->b == b) DropConstraint(*j);
    // Its colliders go to the next body up, or become static; their pairs end silently.
    std::vector<ColliderRec*> orphans = b->colliders;
    b->colliders.clear();
    for (ColliderRec* r : orphans) {
        PurgePairs(*r);
        DropLeaf(*r);
        r->body = nullptr;
        BodyRec* up = NearestBody(*r->c);
        if (up) Attach(*r, up);
        else AddStatic(*r);
    }
    std::size_t i = static_cast<std::size_t>(b->index);
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = static_cast<int>(i);
    bodies.pop_back();
}

void WorldImpl::ApplyProps(BodyRec& b, bool force) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    bool kinematicChange = rb.isKinematic != b.kinematic;
    bool massChange = rb.mass != b.mass || rb.centerOfMass != b.com || rb.automaticCenterOfMass != b.autoCom;
    if (!force && !kinematicChange && !massChange && rb.drag == b.drag && rb.angularDrag == b.angularDrag &&
        rb.useGravity == b.useGravity && rb.constraints == b.constraints && dt == b.dt)
        return;
    bool inWorld = body.isInWorld();
    if (kinematicChange && inWorld) world->removeRigidBody(&body);
    if (rb.centerOfMass != b.com) {
        // Code chose its own centre of mass (as a designer value does).
        rb.automaticCenterOfMass = false;
        MoveCenterOfMass(b, rb.centerOfMass);
        b.shapeDirty = true;
    }
    if (rb.automaticCenterOfMass != b.autoCom) {
        b.autoCom = rb.automaticCenterOfMass;
        b.shapeDirty = true;
    }
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    b.constraints = rb.constraints;
    b.dt = dt;
    b.kinematic = rb.isKinematic;
    body.setDamping(Damping(b.drag, dt), Damping(b.angularDrag, dt));
    int k = b.constraints;
    body.setAngularFactor(btVector3((k & FreezeRotationX) ? 0.0f : 1.0f, (k & FreezeRotationY) ? 0.0f : 1.0f,
                                    (k & FreezeRotationZ) ? 0.0f : 1.0f));
    body.setLinearFactor(btVector3((k & FreezePositionX) ? 0.0f : 1.0f, (k & FreezePositionY) ? 0.0f : 1.0f,
                                   (k & FreezePositionZ) ? 0.0f : 1.0f));
    if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setGravity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        // Held exactly where it is now.
        body.setInterpolationWorldTransform(body.getWorldTransform());
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        GiveMass(b);
        if (kinematicChange) {
            // Released from rest, unless code gave it a velocity since the release.
            body.setLinearVelocity(b.releaseVelocity ? B(b.velocity) : btVector3(0, 0, 0));
            body.setAngularVelocity(b.releaseAngular ? B(b.angular) : btVector3(0, 0, 0));
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
        b.releaseVelocity = b.releaseAngular = false;
        body.activate(true);
    }
    if (kinematicChange && inWorld) world->addRigidBody(&body);
}

// A dynamic body's mass, inertia and pull of gravity from the values last given.
void WorldImpl::GiveMass(BodyRec& b) {
    btRigidBody& body = *b.body;
    float mass = std::max(b.mass, 1e-4f);
    body.setMassProps(mass, b.inertia * mass);
    body.updateInertiaTensor();
    body.setGravity(b.useGravity ? B(gravity) : btVector3(0, 0, 0));
}

void WorldImpl::RebuildShape(BodyRec& b) {
    b.shapeDirty = false;
    b.children.clear();
    b.single = nullptr;
    std::vector<ColliderRec*> solids;
    for (ColliderRec* r : b.colliders)
        if (!r->trigger()) solids.push_back(r);
    std::sort(solids.begin(), solids.end(), [](auto* x, auto* y) { return x->order < y->order; });
    btRigidBody& body = *b.body;
    bool inWorld = body.isInWorld();
    if (inWorld) world->removeRigidBody(&body);
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    MassShape ms = MeasureMass(solids);
    if (b.autoCom) {
        MoveCenterOfMass(b, ms.center);
        b.rb->centerOfMass = b.com;
    }
    b.inertia = InertiaAbout(solids, ms, b.com);
    Pose toCom = Shift(-b.com);
    for (ColliderRec* r : solids) r->shape = MakeBulletShape(r->local);
    if (solids.empty()) {
        body.setCollisionShape(&emptyShape);
    } else if (solids.size() == 1 && Approximately(solids[0]->local.pose.p, b.com, 1e-6f) &&
               Approximately(solids[0]->local.pose.q, Quaternion::identity(), 1e-6f)) {
        b.single = solids[0];
        body.setCollisionShape(solids[0]->shape.get());
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (ColliderRec* r : solids) {
            b.compound->addChildShape(BT(toCom * r->local.pose), r->shape.get());
            b.children.push_back(r);
        }
        body.setCollisionShape(b.compound.get());
    }
    if (!b.kinematic) {
        GiveMass(b);
    }
    float friction = solids.empty() ? 0.5f : solids[0]->dims.friction;
    body.setFriction(friction);
    if (inWorld) {
        world->addRigidBody(&body);
        body.activate(true);
    }
    old.reset();
}

// Keeps the object where it is while the body's centre moves within it.
void WorldImpl::MoveCenterOfMass(BodyRec& b, Vector3 com) {
    if (com == b.com) return;
    btRigidBody& body = *b.body;
    Pose frame = FromBT(body.getWorldTransform()) * Shift(-b.com);
    b.com = com;
    btTransform t = BT(frame * Shift(b.com));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
}

void WorldImpl::Teleport(BodyRec& b, const Pose& objectPose, bool keepVelocity) {
    btRigidBody& body = *b.body;
    btTransform t = BT(objectPose * Shift(b.com));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    if (!keepVelocity) {
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    b.frame = objectPose;
    b.moved = true;
    if (body.isInWorld()) {
        world->updateSingleAabb(&body);
        body.activate(true);
    }
}

// Brings one body up to date with its component and transforms before a step or a query.
void WorldImpl::SyncBody(BodyRec& b) {
    ApplyProps(b, false);
    const Transform& bt = *b.t;
    std::uint64_t stamp = ChainStamp(&bt, nullptr);
    bool teleported = stamp != b.stamp;
    if (teleported) {
        b.stamp = stamp;
        Vector3 scale = bt.lossyScale();
        if (!(scale == b.scale)) {
            b.scale = scale;
            for (ColliderRec* r : b.colliders) r->stamp = ~std::uint64_t{0};
        }
    }
    for (ColliderRec* r : b.colliders) {
        const Transform& ct = *r->t;
        std::uint64_t cstamp = ChainStamp(&ct, &bt);
        Dims d = ReadDims(*r->c);
        if (cstamp == r->stamp && d == r->dims) continue;
        bool wasSolid = !r->trigger();
        bool changedShape = !(d == r->dims) || cstamp != r->stamp;
        r->stamp = cstamp;
        r->dims = d;
        Pose rel{};
        if (&ct != &bt) rel = Inverse(Pose{bt.position(), bt.rotation()}) * WorldPose(ct);
        r->local = MakeLocal(r->c->kind(), d, rel, ct.lossyScale());
        b.moved = true;
        if (changedShape && (wasSolid || !r->trigger())) b.shapeDirty = true;
    }
    if (teleported) Teleport(b, WorldPose(bt), true);
    if (b.shapeDirty) RebuildShape(b);
    if (!b.body->isInWorld()) world->addRigidBody(b.body.get());
    if (b.moveTarget && b.kinematic) {
        // Reached during the step, pushing what is in the way (Bullet takes the velocity
        // from the change of pose).
        b.body->setWorldTransform(BT(b.target * Shift(b.com)));
    }
}

void WorldImpl::WriteBack(BodyRec& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        if (!b.moveTarget) return;
        b.moveTarget = false;
        b.frame = b.target;
    } else {
        if (!body.isActive()) return;
        b.frame = FromBT(body.getWorldTransform()) * Shift(-b.com);
    }
    b.moved = true;
    Transform& t = *b.t;
    t.SetPositionAndRotation(b.frame.p, b.frame.q);
    b.stamp = ChainStamp(&t, nullptr);
}

void WorldImpl::SyncAll() {
    if (!waiting.empty()) PlaceWaiting();
    for (std::size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
    for (auto& j : joints) SyncJoint(*j);
}

void WorldImpl::DropConstraint(JointRec& j) {
    if (j.constraint) world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

// (Re)makes a joint's constraint when its bodies or their centres of mass changed.
void WorldImpl::SyncJoint(JointRec& j) {
    BallJoint& joint = *j.j;
    Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
    BodyRec* a = own ? own->rec_ : nullptr;
    Rigidbody* other = joint.connectedBody.get();
    BodyRec* b = other ? other->rec_ : nullptr;
    if (j.constraint && a == j.a && b == j.b && a->com == j.comA && (!b || b->com == j.comB)) return;
    DropConstraint(j);
    if (!a || a == b || (other && !b)) return;
    const Transform& ta = own->transform();
    Vector3 worldAnchor = ta.TransformPoint(joint.anchor);
    if (joint.autoConfigureConnectedAnchor && !j.configured)
        joint.connectedAnchor = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    j.configured = true;
    btVector3 pivotA = B(Vector3::Scale(joint.anchor, ta.lossyScale()) - a->com);
    if (b) {
        const Transform& tb = other->transform();
        btVector3 pivotB = B(Vector3::Scale(joint.connectedAnchor, tb.lossyScale()) - b->com);
        j.constraint = std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, pivotA, pivotB);
    } else {
        j.constraint = std::make_unique<btPoint2PointConstraint>(*a->body, pivotA);
        j.constraint->setPivotB(B(joint.connectedAnchor));
    }
    j.a = a;
    j.b = b;
    j.comA = a->com;
    j.comB = b ? b->com : Vector3{};
    world->addConstraint(j.constraint.get(), !joint.enableCollision);
    a->body->activate(true);
    if (b) b->body->activate(true);
}

}  // namespace physics_detail
}  // namespace eng
