// What the Bullet adapter's files share: the records the world keeps for each collider,
// body and joint, the world itself (WorldImpl, behind PhysicsWorld) and the small pose and
// shape helpers. Only platform/physics/*.cpp include it; no game code sees Bullet.
//
// Bullet simulates the solid (non-trigger) shapes only: one rigid body per Rigidbody
// (bodies.cpp), one sleeping collision object per static solid collider (static_grid.cpp).
// Trigger pairs are found by us after each step (step.cpp), from the moving bodies only:
// their colliders stand in a tree of bounds of their own (Bullet's dynamic bounds tree, as
// its broadphase keeps), so each moving collider meets only those near it.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics.h"

namespace eng {
namespace physics_detail {

inline btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion BQ(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion VQ(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A rigid placement: rotate, then move.
struct Pose {
    Vector3 p;
    Quaternion q;
};
inline Pose operator*(const Pose& a, const Pose& b) { return {a.p + a.q * b.p, a.q * b.q}; }
inline Pose Inverse(const Pose& a) {
    Quaternion qi = Quaternion::Inverse(a.q);
    return {qi * -a.p, qi};
}
// A move without a turn.
inline Pose Shift(Vector3 p) { return {p, Quaternion::identity()}; }
inline btTransform BT(const Pose& p) { return btTransform(BQ(p.q), B(p.p)); }
inline Pose FromBT(const btTransform& t) { return {V(t.getOrigin()), VQ(t.getRotation())}; }
inline Pose WorldPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Sum of the local-pose versions from `t` up to (not including) `stop`: it changes whenever
// code moves, turns, scales or re-parents anything on that chain.
inline std::uint64_t ChainStamp(const Transform* t, const Transform* stop) {
    std::uint64_t s = 0;
    for (; t && t != stop; t = t->parent()) s += t->version() + 1;
    return s;
}

// Bullet objects' user index: what their user pointer points to.
constexpr int kTagBody = 1;    // a BodyRec
constexpr int kTagStatic = 2;  // a ColliderRec

// The collider's designer fields as last read, to notice changes.
struct Dims {
    bool trigger = false;
    Vector3 center;
    float a = 0, b = 0, c = 0;
    int dir = 0;
    float friction = 0;
    bool operator==(const Dims&) const = default;
};

// Shape in a frame (the body's object frame, or the world for static colliders).
struct LocalShape {
    Collider::Kind kind = Collider::Kind::Box;
    Pose pose;
    Vector3 half;       // boxes and ground
    float radius = 0;   // spheres and capsules
    float halfSeg = 0;  // capsules: half the length of the core segment
    int axis = 1;
};

// Shape placed in the world, for overlap tests.
struct WorldShape {
    bool box = true;  // box (and ground) or capsule (sphere = capsule of no length)
    Vector3 c;
    Vector3 ax[3];
    Vector3 half;
    Vector3 p0, p1;
    float r = 0;
    Vector3 min, max;
};

struct BodyRec;

// Room for records of one type in blocks, one next to the other: each step walks every
// moving body and its colliders several times (and Bullet its rigid bodies), and records
// scattered among the rest of the heap cost a cache miss each once there are thousands.
// A place given back is used again; the blocks go with the store.
template <class T>
class Store {
public:
    struct Give {
        Store* store = nullptr;
        void operator()(T* p) const {
            p->~T();
            store->free_.push_back(reinterpret_cast<Place*>(p));
        }
    };
    using Ptr = std::unique_ptr<T, Give>;

    template <class... Args>
    Ptr Make(Args&&... args) {
        if (free_.empty()) {
            blocks_.push_back(std::make_unique<Place[]>(kBlock));
            // Room for every place to come back, so that giving one back never allocates.
            free_.reserve(blocks_.size() * kBlock);
            Place* block = blocks_.back().get();
            for (std::size_t i = kBlock; i-- > 0;) free_.push_back(block + i);
        }
        Place* place = free_.back();
        free_.pop_back();
        return Ptr(new (place->bytes) T(std::forward<Args>(args)...), Give{this});
    }

private:
    static constexpr std::size_t kBlock = 256;
    struct alignas(alignof(T) > 16 ? alignof(T) : 16) Place {
        unsigned char bytes[sizeof(T)];
    };
    std::vector<std::unique_ptr<Place[]>> blocks_;
    std::vector<Place*> free_;
};

struct ColliderRec {
    Collider* c = nullptr;
    Transform* t = nullptr;  // the collider's object's
    std::uint64_t order = 0;
    std::size_t index = 0;  // in WorldImpl::colliders
    bool live = true;
    BodyRec* body = nullptr;
    Dims dims;
    LocalShape local;
    WorldShape world;
    std::uint64_t stamp = 0;
    std::unique_ptr<btCollisionShape> shape;    // solids
    std::unique_ptr<btCollisionObject> object;  // static solids
    // static bookkeeping
    int staticIndex = -1;
    int gx0 = 0, gz0 = 0, gx1 = -1, gz1 = -1;
    bool big = false;
    bool watched = false;
    int quiet = 0;  // steps a watched collider has kept still
    std::uint32_t queryMark = 0;
    std::uint32_t checkMark = 0;  // the overlap search that last re-read it
    bool resting = false;  // its body has not moved since the last search
    btDbvtNode* leaf = nullptr;   // in WorldImpl::moverTree while it moves with a body
    std::size_t moverIndex = 0;   // in WorldImpl::movers during a search
    // Its Rigidbody is switched on later in the same creation pass: neither static nor on
    // a body until then, so the body is built once with it.
    bool waiting = false;

    bool trigger() const { return dims.trigger; }
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Transform* t = nullptr;  // the body's object's
    int index = -1;
    Store<btRigidBody>::Ptr body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> colliders;  // every collider moving with this body
    std::vector<ColliderRec*> children;   // compound child i -> collider
    ColliderRec* single = nullptr;        // the one solid, when the body uses its shape directly
    bool shapeDirty = true;
    // Values last given to Bullet.
    float mass = -1, drag = -1, angularDrag = -1, dt = 0;
    bool useGravity = true, kinematic = false, autoCom = true;
    int constraints = -1;
    Vector3 com;
    btVector3 inertia{0, 0, 0};  // per the body's mass, about the centre of mass
    Vector3 scale = Vector3::one();
    std::uint64_t stamp = 0;
    bool moveTarget = false;
    bool moved = true;  // since the last overlap search
    // Velocities set after the body was released but before physics saw the release.
    bool releaseVelocity = false, releaseAngular = false;
    Vector3 velocity, angular;
    Pose target;
    Pose frame;  // the body's object pose this step
};

struct JointRec {
    BallJoint* j = nullptr;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    Vector3 comA, comB;
    bool configured = false;
    std::unique_ptr<btPoint2PointConstraint> constraint;
};

struct Pair {
    ColliderRec* a;
    ColliderRec* b;
    bool operator<(const Pair& o) const {
        return a->order != o.a->order ? a->order < o.a->order : b->order < o.b->order;
    }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btEmptyShape emptyShape;
    // Before the records they hold: those give their room back to them.
    Store<btRigidBody> rigidStore;
    Store<BodyRec> bodyStore;
    Store<ColliderRec> colliderStore;

    Vector3 gravity{0, -9.81f, 0};
    float dt = 0.02f;
    bool aabbsStale = false;

    std::vector<Store<BodyRec>::Ptr> bodies;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::vector<Store<ColliderRec>::Ptr> colliders;  // owned, unordered
    std::vector<Store<ColliderRec>::Ptr> graveyard;  // removed, freed between steps
    std::vector<ColliderRec*> statics;
    std::vector<ColliderRec*> watched;
    std::size_t cursor = 0;       // the round of re-reads after a watched move
    std::size_t lapLeft = 0;      // statics that round has still to re-read
    std::uint64_t seenPoseChanges = ~std::uint64_t{0};
    std::size_t fieldCursor = 0;  // the round of designer fields
    std::unordered_map<std::int64_t, std::vector<ColliderRec*>> cells;
    std::vector<ColliderRec*> bigStatics;
    std::uint32_t queryMark = 0;
    std::uint32_t checkMark = 0;

    std::vector<Pair> pairs, next;
    std::vector<ColliderRec*> movers, scratch;
    std::vector<BodyRec*> riders;  // bodies below a parent, in order, during a step
    // The bounds of every collider on a body, a little larger than they are, so that a
    // small move does not re-file them; one tree for solids and triggers, so that a
    // trigger's look is one descent (a solid's keeps only the triggers). The search reads
    // them through `nearby`.
    btDbvt moverTree;
    int filedSinceBuilt = 0;  // leaves put in the tree since it was last built whole
    btNodeStack treeStack;
    std::vector<ColliderRec*> nearby;
    struct Event {
        ColliderRec* a;
        ColliderRec* b;
        bool enter;
    };
    std::vector<Event> events, enters, delivering;
    std::vector<Component*> receivers, calling;
    bool staticsChanged = true;  // a static collider came, went or moved since the last search
    std::vector<ColliderRec*> waiting;  // colliders whose body is still to come (may hold stale entries)

    // Colliders coming and going, joining and leaving bodies (colliders.cpp).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    BodyRec* NearestBody(const Collider& c) const;
    bool BodyComing(const Collider& c) const;
    void PlaceWaiting();
    void Attach(ColliderRec& r, BodyRec* body);
    void Detach(ColliderRec& r);
    void PurgePairs(const ColliderRec& r);
    void DropLeaf(ColliderRec& r);
    // Static colliders and their grid (static_grid.cpp).
    void AddStatic(ColliderRec& r);
    void RemoveStatic(ColliderRec& r);
    void PlaceStatic(ColliderRec& r);
    void DropStaticObject(ColliderRec& r);
    bool CheckStatic(ColliderRec& r);
    void RecheckStatics();
    void Grid(ColliderRec& r, bool insert);
    // Puts in `scratch` the static colliders whose bounds touch `w` and that could make a
    // trigger pair with a collider that is (or is not) a trigger itself.
    void FindStaticsNear(const WorldShape& w, bool trigger);
    // Bodies, their mass and their joints (bodies.cpp).
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void SyncBody(BodyRec& b);
    void ApplyProps(BodyRec& b, bool force);
    void GiveMass(BodyRec& b);
    void RebuildShape(BodyRec& b);
    void MoveCenterOfMass(BodyRec& b, Vector3 com);
    void Teleport(BodyRec& b, const Pose& objectPose, bool keepVelocity);
    void WriteBack(BodyRec& b);
    void SyncAll();
    void SyncJoint(JointRec& j);
    void DropConstraint(JointRec& j);
    // The step, its trigger pairs and their calls (step.cpp).
    void Step(float step);
    void FindOverlaps();
    // Puts in `nearby` the colliders on bodies whose bounds touch `w`'s and that could make
    // a trigger pair with a collider that is (or is not) a trigger itself.
    void NearbyMovers(const WorldShape& w, bool trigger);
    void FileLeaf(ColliderRec& r);
    void Deliver();
    // Casts (casts.cpp).
    bool Ray(Vector3 origin, Vector3 dir, float maxDistance, std::uint32_t mask, RaycastHit* hit,
             const Rigidbody* ignore = nullptr);
};

// --- shapes (colliders.cpp) ----------------------------------------------------------------

Dims ReadDims(const Collider& c);
// The collider's shape in a frame in which its object sits at `objectPose` with `scale`.
LocalShape MakeLocal(Collider::Kind kind, const Dims& d, const Pose& objectPose, Vector3 scale);
WorldShape Place(const LocalShape& l, const Pose& frame);
inline bool AabbOverlap(const WorldShape& a, const WorldShape& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}
// Exact test of two placed shapes (touching counts).
bool Overlap(const WorldShape& a, const WorldShape& b);
// Whether `p` lies strictly inside the shape.
bool Contains(const WorldShape& w, Vector3 p);
std::unique_ptr<btCollisionShape> MakeBulletShape(const LocalShape& l);

}  // namespace physics_detail

// The current engine's world (null when it has none).
inline PhysicsWorld* CurrentWorld() {
    Engine* e = Engine::Current();
    return e ? PhysicsWorld::Of(*e) : nullptr;
}

}  // namespace eng
