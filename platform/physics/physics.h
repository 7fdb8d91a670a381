// Rigid bodies, colliders, trigger volumes, ray and line casts and gravity, on Bullet.
// Components are added to objects like any other; the PhysicsWorld system (one per engine,
// attached by platform/assembly) owns every Bullet object and steps them once per fixed step.
// No Bullet type appears here: game code sees only these components and Physics. The
// adapter behind them is this folder's .cpp files, one concept each, sharing internal.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct ColliderRec;
struct BodyRec;
struct JointRec;
struct WorldImpl;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // newtons, applied over the next step; depends on mass
    Acceleration,    // metres per second squared over the next step; mass ignored
    Impulse,         // newton seconds, at once; depends on mass
    VelocityChange,  // metres per second, at once; mass ignored
};

// World axes about which physics may not turn, or along which it may not move, a body.
// Scene files write `constraints` as the sum of these values (7: no turning at all).
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezeRotationX = 1 << 0,
    FreezeRotationY = 1 << 1,
    FreezeRotationZ = 1 << 2,
    FreezePositionX = 1 << 3,
    FreezePositionY = 1 << 4,
    FreezePositionZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Base of every collider. A collider without a Rigidbody in its object or above it is
// static. Non-trigger colliders form the shape of the nearest body above them; triggers
// report OnTriggerEnter/OnTriggerExit, after the physics step, to every component of both
// colliders' objects (and of the body's object when a collider sits below its body).
// `enabled` is the component switch (SetEnabled); a collider switched off, or whose object
// is deactivated, leaves its pairs without exit calls.
class Collider : public Component {
public:
    ~Collider() override;

    // Designer fields, read when the collider is switched on and checked again each step
    // for colliders of moving bodies (static ones: see PhysicsWorld).
    bool isTrigger = false;
    Vector3 center;         // metres, in the object's own axes
    float friction = 0.6f;  // 0 = ice; a body takes the friction of its first solid collider

    // The body this collider moves with; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider.
    void GetBounds(Vector3& min, Vector3& max) const;

    // Tells physics at once that the collider's fields or pose changed (static colliders
    // are otherwise re-read over the following steps, a few hundred per step).
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    enum class Kind { Box, Sphere, Capsule, Ground };
    Kind kind() const { return kind_; }

protected:
    explicit Collider(Kind kind) : kind_(kind) {}

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    Kind kind_;
    physics_detail::ColliderRec* rec_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 size = Vector3::one();  // metres, full edge lengths in the object's axes
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;  // metres
};

// A capsule standing along one of the object's axes (direction 0 = x, 1 = y, 2 = z).
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    float radius = 0.5f;  // metres
    float height = 2.0f;  // metres, end to end including both caps
    int direction = 1;
};

// Flat ground: its top surface lies at the object's height plus center.y, spanning size.x
// by size.z metres around the centre, with a slab of size.y metres underneath that keeps
// fast bodies out. Always static.
class GroundCollider final : public Collider {
public:
    GroundCollider() : Collider(Kind::Ground) {}
    Vector3 size = {1000.0f, 1.0f, 1000.0f};  // metres
};

// A moving body. Its pose follows physics after each step; code that moves its transform
// teleports it. The shape is made of the non-trigger colliders of its object and of the
// objects below it (down to the next Rigidbody).
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    // Designer fields; changes take effect at the next physics step.
    float mass = 1.0f;          // kilograms
    float drag = 0.0f;          // per second: linear velocity loses about drag × v each second
    float angularDrag = 0.05f;  // per second, for angular velocity
    bool useGravity = true;
    // Held where it is: no longer moved by physics, forces or driving; it still pushes
    // dynamic bodies when code moves it. Switching back releases it from rest.
    bool isKinematic = false;
    int constraints = FreezeNone;  // RigidbodyConstraints bits
    // Metres, in the object's own axes. While automaticCenterOfMass is on, physics puts the
    // centre of the solid colliders' volume here; writing another value turns it off.
    Vector3 centerOfMass;
    bool automaticCenterOfMass = true;

    bool freezeRotation() const { return (constraints & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool freeze) {
        constraints = freeze ? (constraints | FreezeRotation) : (constraints & ~FreezeRotation);
    }

    // Metres (radians) per second in world axes; zero while kinematic.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    // Velocity of the body at a world point (linear plus the turn's contribution).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 worldCenterOfMass() const;

    // Forces act in the next step; all are ignored while kinematic or before the body is
    // in the world (a velocity change then adds to the starting velocity).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Newton metres in world (relative: body) axes; modes as for forces.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    // For kinematic bodies: the pose to reach in the next step, pushing what is in the way.
    // On a dynamic body they teleport it.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    Vector3 position() const;
    Quaternion rotation() const;

    bool IsSleeping() const;
    void WakeUp();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    physics_detail::BodyRec* rec_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    // Kept while the body is not in a world (before Awake, while inactive).
    Vector3 pendingVelocity_;
    Vector3 pendingAngularVelocity_;
};

// Holds a point of its object's body to a point of another body (or of the world) while
// both stay free to turn about it: a towing hitch. Needs a Rigidbody on its own object.
// Solved by physics together with the bodies, so it stays stiff whatever they weigh.
class BallJoint final : public Component {
public:
    ~BallJoint() override;

    Ref<Rigidbody> connectedBody;  // none: held to a fixed point of the world
    Vector3 anchor;                // metres, in this object's axes
    // Metres, in the connected body's object axes (world coordinates without a body).
    Vector3 connectedAnchor;
    // Takes connectedAnchor from where the bodies stand when the joint first holds them.
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;  // whether the two joined bodies still collide

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct physics_detail::WorldImpl;
    physics_detail::JointRec* rec_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // metres from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; null for static colliders
};

// Every layer (the default mask of the casts).
inline constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

// Queries and settings of the current engine's physics world. Casts see non-trigger
// colliders whose object's layer is in `layerMask` (bit n = layer n); a cast that starts
// inside a collider does not see that one (wheel and lift rays start inside their vehicle).
class Physics {
public:
    // Nearest hit along the ray within maxDistance metres; false when nothing is hit. The
    // colliders of `ignore` and of the bodies below it in the tree (a vehicle casting its
    // wheel rays, and the trolley it carries) are left out before any shape is tested.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = INFINITY, std::uint32_t layerMask = AllLayers,
                        const Rigidbody* ignore = nullptr);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
                        std::uint32_t layerMask = AllLayers);
    // Nearest hit on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::uint32_t layerMask = AllLayers);
    static bool Linecast(Vector3 start, Vector3 end, std::uint32_t layerMask = AllLayers);
    // Metres per second squared; setting it changes the pull on every body at once.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Brings physics up to date with every transform moved by code (normally done lazily).
    static void SyncTransforms();
};

// The physics system: owns the Bullet world, steps it once per fixed step and then delivers
// the trigger enter/exit calls of that step. Static trigger volumes sit in a grid index of
// their own that only moving bodies query, so a field of thousands costs almost nothing.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of an engine (null when it has none).
    static PhysicsWorld* Of(const Engine& engine) { return engine.Find<PhysicsWorld>(); }

    void OnFixedStep(float dt) override;
    void OnSceneUnload() override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit* hit, const Rigidbody* ignore = nullptr);
    void SyncTransforms();

    // Counts for tests and benchmarks.
    std::size_t bodyCount() const;
    std::size_t staticColliderCount() const;
    std::size_t overlapCount() const;  // trigger pairs touching after the last step

private:
    friend class Collider;
    friend class Rigidbody;
    friend class BallJoint;
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

// Colliders, Rigidbody and BallJoint with their designer fields (platform/physics/register.cpp).
class TypeRegistry;
void RegisterPhysicsComponentTypes(TypeRegistry& registry);

}  // namespace eng
