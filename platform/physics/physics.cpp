// The Bullet adapter. Bullet simulates the solid (non-trigger) shapes only: one rigid body
// per Rigidbody, one plain collision object per static solid collider. Trigger overlaps are
// found here, after each step, by the moving bodies: each collider of a moving body asks
// a grid index of static colliders (plain C++, never refreshed by Bullet) and the other
// moving colliders, and exact shape tests decide. Static pairs are never looked at, so a
// field of thousands of trigger tiles costs only the few cells a body stands in.
#include "platform/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace eng {
namespace physics_detail {

namespace {

btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion BQ(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion VQ(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A rigid placement: rotate, then move.
struct Pose {
    Vector3 p;
    Quaternion q;
};
// b is given in a's frame, so b is applied first and a after it. Much of the code below leans on
// this order: an object's pose times a shift by com gives the centre of mass, and a shift by -com
// on the right leads back.
Pose operator*(const Pose& a, const Pose& b) { return {a.p + a.q * b.p, a.q * b.q}; }
Pose Inverse(const Pose& a) {
    Quaternion qi = Quaternion::Inverse(a.q);
    // Undoing "rotate, then move" means moving back first, so the negated position has to be
    // turned by the inverse rotation as well.
    return {qi * -a.p, qi};
}
btTransform BT(const Pose& p) { return btTransform(BQ(p.q), B(p.p)); }
Pose FromBT(const btTransform& t) { return {V(t.getOrigin()), VQ(t.getRotation())}; }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Sum of the local-pose versions from `t` up to (not including) `stop`: it changes whenever
// code moves, turns, scales or re-parents anything on that chain.
std::uint64_t ChainStamp(const Transform* t, const Transform* stop) {
    std::uint64_t s = 0;
    // The + 1 makes each link count even at version 0, so putting a parent in between changes the
    // sum. Versions 3 and 5 on a chain of two give 4 + 6 = 10.
    for (; t && t != stop; t = t->parent()) s += t->version() + 1;
    return s;
}

constexpr float kCell = 2.0f;      // metres; static grid cell edge (x and z)
constexpr int kBigCells = 64;      // colliders spanning more cells per axis sit in a list
// At this rate a field of 1000 static colliders is gone through once in 8 steps, since 1000 / 128
// is 7.8.
constexpr int kStaticBudget = 128; // static colliders re-read per step
constexpr int kQuietSteps = 50;    // steps before a watched static collider is let go
constexpr float kFarRay = 1.0e5f;  // metres; "infinite" rays

}  // namespace

// The collider's designer fields as last read, to notice changes.
struct Dims {
    bool trigger = false;
    Vector3 center;
    // What these hold depends on the kind: the three sizes of a box or ground, the radius in a for
    // a sphere, radius and height in a and b for a capsule. Unused ones stay 0 and so do not
    // disturb the comparison.
    float a = 0, b = 0, c = 0;
    int dir = 0;
    float friction = 0;
    bool operator==(const Dims&) const = default;
};

// Shape in a frame (the body's object frame, or the world for static colliders).
struct LocalShape {
    Collider::Kind kind = Collider::Kind::Box;
    // The centre and turn of the shape itself, with the collider's centre offset and scale already
    // worked in, so users of it must not scale again.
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
    // Boxes use ax and half, capsules p0, p1 and r. Both fill c as well as min and max, which the
    // bounds test and the grid rely on.
    Vector3 ax[3];
    Vector3 half;
    Vector3 p0, p1;
    float r = 0;
    Vector3 min, max;
};

struct BodyRec;

struct ColliderRec {
    Collider* c = nullptr;
    Transform* t = nullptr;  // the collider's object's
    // Creation order, by which pairs are sorted and events delivered, so results do not depend on
    // where a record happens to sit in a vector.
    std::uint64_t order = 0;
    std::size_t index = 0;  // in WorldImpl::colliders
    bool live = true;
    BodyRec* body = nullptr;
    Dims dims;
    LocalShape local;
    WorldShape world;
    // ChainStamp at the last read: up to the body's object for a collider on a body, up to the
    // root for a static one. All ones forces a new read.
    std::uint64_t stamp = 0;
    std::unique_ptr<btCollisionShape> shape;    // solids
    std::unique_ptr<btCollisionObject> object;  // static solids
    // static bookkeeping
    int staticIndex = -1;
    // The cells the record was put in. A gx1 below gx0 means it is in none, which is also the
    // starting state.
    int gx0 = 0, gz0 = 0, gx1 = -1, gz1 = -1;
    bool big = false;
    bool watched = false;
    int quiet = 0;  // steps a watched collider has kept still
    // Equals WorldImpl::queryMark once the current search has seen this collider, so one that
    // spans several cells is taken only once.
    std::uint32_t queryMark = 0;
    bool resting = false;  // its body has not moved since the last search

    bool trigger() const { return dims.trigger; }
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Transform* t = nullptr;  // the body's object's
    int index = -1;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> colliders;  // every collider moving with this body
    // The order must match that of the compound's children, as a ray hit reports only the child's
    // number.
    std::vector<ColliderRec*> children;   // compound child i -> collider
    ColliderRec* single = nullptr;        // the one solid, when the body uses its shape directly
    bool shapeDirty = true;
    // Values last given to Bullet.
    float mass = -1, drag = -1, angularDrag = -1, dt = 0;
    bool useGravity = true, kinematic = false, autoCom = true;
    int constraints = -1;
    // Bullet places a body by its centre of mass while the engine places it by its object, so
    // poses going to Bullet are shifted by com and those coming back by -com.
    Vector3 com;
    btVector3 inertia{0, 0, 0};  // per the body's mass, about the centre of mass
    Vector3 scale = Vector3::one();
    // ChainStamp from the body's object to the root, as last read or written by physics; a
    // different value means that code moved something on that chain.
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
    // The centres of mass from which the pivots were worked out. When one of them moves, the
    // pivots no longer fit and SyncJoint makes a new constraint.
    Vector3 comA, comB;
    // Set once the connected anchor is settled, so a later rebuild of the constraint does not work
    // it out again from poses that have since moved.
    bool configured = false;
    std::unique_ptr<btPoint2PointConstraint> constraint;
};

struct Pair {
    ColliderRec* a;
    ColliderRec* b;
    // FindOverlaps puts the older collider in a, so the same two colliders give the same pair
    // whichever of them found the other.
    bool operator<(const Pair& o) const {
        return a->order != o.a->order ? a->order < o.a->order : b->order < o.b->order;
    }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    // Members are destroyed from the last to the first, so the world goes before the solver,
    // broadphase, dispatcher and config that it points to. Keep this order.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btEmptyShape emptyShape;

    Vector3 gravity{0, -9.81f, 0};
    float dt = 0.02f;
    bool aabbsStale = false;

    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::vector<std::unique_ptr<ColliderRec>> colliders;  // owned, unordered
    std::vector<std::unique_ptr<ColliderRec>> graveyard;  // removed, freed between steps
    std::vector<ColliderRec*> statics;
    std::vector<ColliderRec*> watched;
    std::size_t cursor = 0;
    std::unordered_map<std::int64_t, std::vector<ColliderRec*>> cells;
    std::vector<ColliderRec*> bigStatics;
    std::uint32_t queryMark = 0;

    // pairs is the sorted result of the last search; next is filled by the running one and swapped
    // in at its end, which also reuses the memory.
    std::vector<Pair> pairs, next;
    std::vector<ColliderRec*> movers, scratch;
    struct Event {
        ColliderRec* a;
        ColliderRec* b;
        bool enter;
    };
    std::vector<Event> events, enters;
    std::vector<Component*> receivers;
    bool staticsChanged = true;  // a static collider came, went or moved since the last search

    // colliders
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    BodyRec* NearestBody(const Collider& c) const;
    void Attach(ColliderRec& r, BodyRec* body);
    void Detach(ColliderRec& r);
    void AddStatic(ColliderRec& r);
    void RemoveStatic(ColliderRec& r);
    void PlaceStatic(ColliderRec& r);
    bool CheckStatic(ColliderRec& r);
    void Grid(ColliderRec& r, bool insert);
    void PurgePairs(const ColliderRec& r);
    // bodies
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void SyncBody(BodyRec& b);
    void ApplyProps(BodyRec& b, bool force);
    void RebuildShape(BodyRec& b);
    void MoveCenterOfMass(BodyRec& b, Vector3 com);
    void Teleport(BodyRec& b, const Pose& objectPose, bool keepVelocity);
    void WriteBack(BodyRec& b);
    void SyncAll();
    void SyncJoint(JointRec& j);
    void DropConstraint(JointRec& j);
    // steps
    void Step(float step);
    void FindOverlaps();
    void Deliver();
    bool Ray(Vector3 origin, Vector3 dir, float maxDistance, std::uint32_t mask, RaycastHit* hit);
};

namespace {

Dims ReadDims(const Collider& c) {
    Dims d;
    d.trigger = c.isTrigger;
    d.center = c.center;
    d.friction = c.friction;
    switch (c.kind()) {
        case Collider::Kind::Box: {
            Vector3 s = static_cast<const BoxCollider&>(c).size;
            d.a = s.x, d.b = s.y, d.c = s.z;
            break;
        }
        case Collider::Kind::Sphere: d.a = static_cast<const SphereCollider&>(c).radius; break;
        case Collider::Kind::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            // The direction is clamped to 0..2 because it later serves as an index into a vector.
            // Radius and height are kept as given and made positive in MakeLocal.
            d.a = k.radius, d.b = k.height, d.dir = std::clamp(k.direction, 0, 2);
            break;
        }
        case Collider::Kind::Ground: {
            Vector3 s = static_cast<const GroundCollider&>(c).size;
            d.a = s.x, d.b = s.y, d.c = s.z;
            break;
        }
    }
    return d;
}

// The collider's shape in a frame in which its object sits at `objectPose` with `scale`.
LocalShape MakeLocal(Collider::Kind kind, const Dims& d, const Pose& objectPose, Vector3 scale) {
    LocalShape s;
    s.kind = kind;
    // Sizes drop the sign of the scale but the offset keeps it: a scale of -1 moves the centre to
    // the other side and leaves the extent as it was.
    Vector3 as = Abs(scale);
    Vector3 offset = Vector3::Scale(d.center, scale);
    switch (kind) {
        case Collider::Kind::Box:
            s.half = Vector3::Scale(Abs({d.a, d.b, d.c}), as) * 0.5f;
            break;
        case Collider::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1,
            // 2, 3) becomes 1.5.
            s.radius = std::fabs(d.a) * MaxOf(as);
            break;
        case Collider::Kind::Capsule: {
            s.axis = d.dir;
            float other = 0;
            for (int i = 0; i < 3; ++i)
                if (i != s.axis) other = std::max(other, as[i]);
            s.radius = std::fabs(d.a) * other;
            // The height includes both round ends. Height 2 and radius 0.5 give a half length of 1
            // and a core of 0.5 to each side. Height 0.5 with the same radius is raised to a half
            // length of 0.5 and leaves a core of 0, a plain ball.
            float halfLen = std::max(std::fabs(d.b) * as[s.axis] * 0.5f, s.radius);
            s.halfSeg = halfLen - s.radius;
            break;
        }
        case Collider::Kind::Ground: {
            // The slab hangs below the collider's centre, so its top face runs through that
            // centre: a thickness of 1 lowers the box by 0.5. At least 0.01 is kept, so a size of
            // 0 still has some depth.
            float thick = std::max(std::fabs(d.b) * as.y, 0.01f);
            s.half = {std::fabs(d.a) * as.x * 0.5f, thick * 0.5f, std::fabs(d.c) * as.z * 0.5f};
            offset += Vector3{0, -thick * 0.5f, 0};
            break;
        }
    }
    s.pose = objectPose * Pose{offset, Quaternion::identity()};
    return s;
}

WorldShape Place(const LocalShape& l, const Pose& frame) {
    WorldShape w;
    Pose p = frame * l.pose;
    w.c = p.p;
    if (l.kind == Collider::Kind::Box || l.kind == Collider::Kind::Ground) {
        w.box = true;
        w.half = l.half;
        w.ax[0] = p.q * Vector3::right();
        w.ax[1] = p.q * Vector3::up();
        w.ax[2] = p.q * Vector3::forward();
        Vector3 e;
        // The half extent along a world axis is the sum of what the three box axes reach along it.
        // A box with half sizes of 1, turned 45 degrees about y, reaches 0.707 + 0.707 = 1.414
        // along x.
        for (int i = 0; i < 3; ++i)
            e[i] = std::fabs(w.ax[0][i]) * w.half.x + std::fabs(w.ax[1][i]) * w.half.y +
                   std::fabs(w.ax[2][i]) * w.half.z;
        w.min = w.c - e;
        w.max = w.c + e;
    } else {
        w.box = false;
        w.r = l.radius;
        Vector3 axis;
        axis[l.axis] = l.halfSeg;
        Vector3 d = p.q * axis;
        w.p0 = w.c - d;
        w.p1 = w.c + d;
        Vector3 r{w.r, w.r, w.r};
        w.min = Vector3::Min(w.p0, w.p1) - r;
        w.max = Vector3::Max(w.p0, w.p1) + r;
    }
    return w;
}

// Touching bounds count as overlapping, as touching shapes do in the exact tests, so pairs that
// only just meet are not lost here.
bool AabbOverlap(const WorldShape& a, const WorldShape& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// Measures along the box's own axes and sums only the parts beyond each face, so a point inside
// gives 0. With half sizes of 1, a point 3 out along one axis and 2 along another gives 2 * 2 + 1
// * 1 = 5.
float PointBoxDistSq(Vector3 p, const WorldShape& b) {
    Vector3 d = p - b.c;
    float s = 0;
    for (int i = 0; i < 3; ++i) {
        float e = std::fabs(Vector3::Dot(d, b.ax[i])) - b.half[i];
        if (e > 0) s += e * e;
    }
    return s;
}

// Squared distance between segments p1q1 and p2q2.
float SegmentDistSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s, t;
    const float eps = 1e-9f;
    // Segments of no length are points. Two spheres end here, with only the distance of their
    // centres to compare; the branches below also avoid dividing by a length of 0.
    if (a <= eps && e <= eps) return r.sqrMagnitude();
    if (a <= eps) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // denom is near 0 for parallel segments, where one start is as good as another, so s =
            // 0 is taken and t found from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // A t outside 0..1 means that the closest point is an end of the second segment. It is
            // pinned there, and s is worked out again for that end and clamped in turn.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

bool CapsuleBox(const WorldShape& c, const WorldShape& b) {
    float r2 = c.r * c.r;
    // The ends are tried first. They are the whole answer for a sphere, whose segment has no
    // length, and spare a long capsule the search when one end already touches.
    if (PointBoxDistSq(c.p0, b) <= r2 || PointBoxDistSq(c.p1, b) <= r2) return true;
    if ((c.p1 - c.p0).sqrMagnitude() < 1e-12f) return false;
    // The distance from the segment to the box is convex along the segment.
    float lo = 0, hi = 1;
    // Each round drops the third of the range that cannot hold the smallest distance, and the loop
    // stops once a point is near enough. After 30 rounds only about 0.000005 of the segment is
    // left, so no hit by then counts as no overlap.
    for (int i = 0; i < 30; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        float f1 = PointBoxDistSq(Vector3::LerpUnclamped(c.p0, c.p1, m1), b);
        if (f1 <= r2) return true;
        float f2 = PointBoxDistSq(Vector3::LerpUnclamped(c.p0, c.p1, m2), b);
        if (f2 <= r2) return true;
        if (f1 < f2) hi = m2; else lo = m1;
    }
    return false;
}

// Separating axis test of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float R[3][3], AbsR[3][3];
    const float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.ax[i], b.ax[j]);
            // The small addition matters when two edges are nearly parallel: their cross product
            // is then close to zero, and rounding alone could report a gap between boxes that
            // overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vector3 d = b.c - a.c;
    // The offset between the centres, on a's axes. There are 15 candidate axes, three of each box
    // and nine from pairs of edges, and a gap along a single one proves the boxes apart.
    float t[3] = {Vector3::Dot(d, a.ax[0]), Vector3::Dot(d, a.ax[1]), Vector3::Dot(d, a.ax[2])};
    for (int i = 0; i < 3; ++i) {
        float ra = a.half[i];
        float rb = b.half[0] * AbsR[i][0] + b.half[1] * AbsR[i][1] + b.half[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * AbsR[0][j] + a.half[1] * AbsR[1][j] + a.half[2] * AbsR[2][j];
        float rb = b.half[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // These axes are cross products of an edge of a with an edge of b. Without them two tilted
    // boxes that pass each other edge to edge would count as overlapping.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * AbsR[i2][j] + a.half[i2] * AbsR[i1][j];
            float rb = b.half[j1] * AbsR[i][j2] + b.half[j2] * AbsR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!AabbOverlap(a, b)) return false;
    if (a.box && b.box) return BoxBox(a, b);
    if (a.box) return CapsuleBox(b, a);
    if (b.box) return CapsuleBox(a, b);
    // Neither shape is a box here, so spheres and capsules meet when their core segments come
    // within the sum of the radii. Squares are compared to save a root.
    float r = a.r + b.r;
    return SegmentDistSq(a.p0, a.p1, b.p0, b.p1) <= r * r;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const LocalShape& l) {
    switch (l.kind) {
        case Collider::Kind::Box:
        case Collider::Kind::Ground: return std::make_unique<btBoxShape>(B(l.half));
        case Collider::Kind::Sphere: return std::make_unique<btSphereShape>(l.radius);
        case Collider::Kind::Capsule:
            // Bullet takes the length between the centres of the two round ends, not the full
            // height, hence twice halfSeg.
            if (l.axis == 0) return std::make_unique<btCapsuleShapeX>(l.radius, 2 * l.halfSeg);
            if (l.axis == 2) return std::make_unique<btCapsuleShapeZ>(l.radius, 2 * l.halfSeg);
            return std::make_unique<btCapsuleShape>(l.radius, 2 * l.halfSeg);
    }
    return nullptr;
}

Pose WorldPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Bullet's damping factor for a per-second drag, so that a step of dt keeps 1/(1+drag·dt)
// of the velocity.
float Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // Bullet multiplies the velocity by (1 - damping)^dt in a step, so the share to keep is raised
    // to 1/dt to cancel that power. Drag 1 at a step of 0.02: keep = 1 / 1.02 = 0.980, its 50th
    // power is 0.372, and the damping is 0.628.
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
            // A cylinder between the core's ends plus two half balls, which make up one whole
            // ball.
            return Mathf::PI * l.radius * l.radius * (2 * l.halfSeg + 4.0f / 3.0f * l.radius);
    }
    return 0;
}

MassShape MeasureMass(const std::vector<ColliderRec*>& solids) {
    MassShape m;
    Vector3 sum;
    for (ColliderRec* r : solids) {
        // The floor keeps shapes of zero size from making the total volume 0, by which the centre
        // and the shares are divided.
        float v = std::max(Volume(r->local), 1e-9f);
        m.volumes.push_back(v);
        m.volume += v;
        sum += r->local.pose.p * v;
    }
    // The mean of the shapes' centres, weighted by volume: volume 1 at x = 0 and volume 3 at x = 4
    // give 12 / 4 = 3.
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
                // For a cube with half sizes of 0.5 each entry is (0.25 + 0.25) / 3 = 1/6, the
                // known value for a solid unit cube.
                own = {(h2.y + h2.z) / 3, (h2.x + h2.z) / 3, (h2.x + h2.y) / 3};
                break;
            }
            case Collider::Kind::Sphere: {
                float i2 = 0.4f * l.radius * l.radius;
                own = {i2, i2, i2};
                break;
            }
            case Collider::Kind::Capsule: {
                // The capsule is taken as a cylinder of its full height, round ends included,
                // which gives a somewhat larger inertia than the exact shape.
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
            // Parallel axis rule: the part of the offset that runs along the axis adds nothing. An
            // offset of (2, 0, 0) adds 0 about x and 4 about y and z, each times the shape's
            // share.
            float offset = d.sqrMagnitude() - d[a] * d[a];
            total[a] += share * (turned + offset);
        }
    }
    return B(total);
}

// Bullet's user pointer has no type, so this index is what tells a ray hit whether to read it as a
// BodyRec or a ColliderRec.
constexpr int kTagBody = 1;
constexpr int kTagStatic = 2;

}  // namespace

// --- the world ---------------------------------------------------------------------------

WorldImpl::WorldImpl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->setGravity(B(gravity));
    // Static objects keep their bounds; only moving ones are refreshed each step.
    world->setForceUpdateAllAabbs(false);
}

// Bullet objects must leave the world before their records are freed: the record lists are
// declared after the world, so they are destroyed first and would leave it with dangling pointers.
// Joints go before the bodies they refer to. Clearing rec_ makes a component's later switch-off or
// destructor do nothing.
WorldImpl::~WorldImpl() {
    for (auto& j : joints) {
        DropConstraint(*j);
        j->j->rec_ = nullptr;
    }
    for (auto& b : bodies)
        if (b->body) world->removeRigidBody(b->body.get());
    for (auto& r : colliders)
        if (r->object) world->removeCollisionObject(r->object.get());
    for (auto& b : bodies) b->rb->rec_ = nullptr;
    for (auto& r : colliders) r->c->rec_ = nullptr;
}

BodyRec* WorldImpl::NearestBody(const Collider& c) const {
    // Starts at the collider's own object. A Rigidbody without a record, such as one that is
    // switched off, is passed over and the search goes on to its parents.
    for (const GameObject* go = &c.gameObject(); go; go = go->parentObject())
        if (Rigidbody* rb = go->GetComponent<Rigidbody>())
            if (rb->rec_) return rb->rec_;
    return nullptr;
}

void WorldImpl::AddCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    rec->c = &c;
    rec->t = &c.transform();
    rec->order = c.creationOrder();
    rec->dims = ReadDims(c);
    c.rec_ = rec.get();
    ColliderRec& r = *rec;
    r.index = colliders.size();
    colliders.push_back(std::move(rec));
    // Ground is static even when its object sits below a Rigidbody; AddBody makes the same
    // exception.
    BodyRec* body = c.kind() == Collider::Kind::Ground ? nullptr : NearestBody(c);
    if (body) Attach(r, body);
    else AddStatic(r);
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r) return;
    // Dropping the pairs first means that switching a collider off ends its overlaps without an
    // exit call.
    PurgePairs(*r);
    Detach(*r);
    r->live = false;
    r->c = nullptr;
    c.rec_ = nullptr;
    std::size_t i = r->index;
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
    // The record goes to the graveyard rather than being freed, because events now being delivered
    // may still point at it. They see live == false and skip it, and the next Step frees it.
    graveyard.push_back(std::move(colliders.back()));
    colliders.pop_back();
}

void WorldImpl::Attach(ColliderRec& r, BodyRec* body) {
    r.body = body;
    // Counts as a move, so the next search tests the new collider even if the body itself stands
    // still.
    body->moved = true;
    body->colliders.push_back(&r);
    r.stamp = ~std::uint64_t{0};  // read its pose relative to the body at the next sync
    if (!r.trigger()) body->shapeDirty = true;
}

void WorldImpl::Detach(ColliderRec& r) {
    if (BodyRec* b = r.body) {
        auto& list = b->colliders;
        list.erase(std::remove(list.begin(), list.end(), &r), list.end());
        // A trigger is no part of the Bullet shape, so its leaving needs no rebuild unless the
        // body's shape still refers to it.
        if (!r.trigger() || b->single == &r ||
            std::find(b->children.begin(), b->children.end(), &r) != b->children.end())
            b->shapeDirty = true;
        r.body = nullptr;
        // The body may still hold r's shape until it is rebuilt: rebuild now, before r goes.
        if (b->shapeDirty) RebuildShape(*b);
    } else {
        RemoveStatic(r);
    }
}

void WorldImpl::AddStatic(ColliderRec& r) {
    r.staticIndex = static_cast<int>(statics.size());
    statics.push_back(&r);
    PlaceStatic(r);
}

void WorldImpl::RemoveStatic(ColliderRec& r) {
    if (r.staticIndex < 0) return;
    Grid(r, false);
    if (r.object) {
        world->removeCollisionObject(r.object.get());
        r.object.reset();
    }
    r.shape.reset();
    // The last entry takes the freed slot, so its staticIndex has to change with it. The order of
    // statics carries no meaning.
    ColliderRec* last = statics.back();
    statics[static_cast<std::size_t>(r.staticIndex)] = last;
    last->staticIndex = r.staticIndex;
    statics.pop_back();
    r.staticIndex = -1;
    if (r.watched) {
        watched.erase(std::remove(watched.begin(), watched.end(), &r), watched.end());
        r.watched = false;
    }
}

// Reads a static collider's pose and fields and puts it in the grid and, when solid, in
// Bullet.
void WorldImpl::PlaceStatic(ColliderRec& r) {
    // Makes resting bodies search again in the next FindOverlaps, since this collider may have
    // come to them or left them.
    staticsChanged = true;
    // The old cells must be left before Grid(r, true) writes the new range over them, or they
    // would go on listing a collider that no longer knows about them.
    Grid(r, false);
    const Transform& t = *r.t;
    r.stamp = ChainStamp(&t, nullptr);
    r.dims = ReadDims(*r.c);
    r.local = MakeLocal(r.c->kind(), r.dims, WorldPose(t), t.lossyScale());
    r.world = Place(r.local, Pose{});
    Grid(r, true);
    // Triggers stay out of Bullet, so a collider that was solid until now gives up its object and
    // its shape here.
    if (r.trigger()) {
        if (r.object) {
            world->removeCollisionObject(r.object.get());
            r.object.reset();
        }
        r.shape.reset();
        return;
    }
    // Taken out and added again rather than just moved: Bullet does not refresh the bounds of a
    // sleeping object, and adding it works them out anew.
    if (r.object) world->removeCollisionObject(r.object.get());
    r.shape = MakeBulletShape(r.local);
    if (!r.object) r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(BT(r.local.pose));
    r.object->setFriction(r.dims.friction);
    r.object->setUserPointer(&r);
    r.object->setUserIndex(kTagStatic);
    r.object->setCollisionFlags(r.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    // The filter lets static objects meet everything except other static ones, so neighbouring
    // tiles make no pairs in Bullet.
    world->addCollisionObject(r.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Asleep: Bullet leaves its bounds alone from now on.
    r.object->setActivationState(ISLAND_SLEEPING);
}

bool WorldImpl::CheckStatic(ColliderRec& r) {
    const Transform& t = *r.t;
    std::uint64_t stamp = ChainStamp(&t, nullptr);
    bool moved = stamp != r.stamp;
    // Fields are compared only when the pose is unchanged, since PlaceStatic reads them again in
    // any case.
    if (!moved && ReadDims(*r.c) == r.dims) return false;
    PlaceStatic(r);
    // Only a move starts the watch. A change of fields alone is applied by the call above and
    // leaves the collider in the slow round.
    if (moved && !r.watched) {
        // Code moves this one: look at it every step while it keeps moving.
        r.watched = true;
        r.quiet = 0;
        watched.push_back(&r);
    }
    return true;
}

void WorldImpl::Grid(ColliderRec& r, bool insert) {
    if (insert) {
        // floor and not a plain cast, so that cells below zero come out right: -0.5 / 2 = -0.25
        // lies in cell -1, where a cast would give 0.
        r.gx0 = static_cast<int>(std::floor(r.world.min.x / kCell));
        r.gz0 = static_cast<int>(std::floor(r.world.min.z / kCell));
        r.gx1 = static_cast<int>(std::floor(r.world.max.x / kCell));
        r.gz1 = static_cast<int>(std::floor(r.world.max.z / kCell));
        // A difference of 64 means at least 65 cells along one axis, roughly 128 metres. Such a
        // collider goes to a list that each search reads, rather than into what could be thousands
        // of cells.
        r.big = r.gx1 - r.gx0 >= kBigCells || r.gz1 - r.gz0 >= kBigCells;
    }
    if (r.gx1 < r.gx0) return;
    if (r.big) {
        if (insert) bigStatics.push_back(&r);
        else bigStatics.erase(std::remove(bigStatics.begin(), bigStatics.end(), &r), bigStatics.end());
    } else {
        for (int x = r.gx0; x <= r.gx1; ++x)
            for (int z = r.gz0; z <= r.gz1; ++z) {
                // x fills the upper half of the key and z the lower. The unsigned cast keeps a
                // negative z from spreading its sign into x's half: cell (1, -1) becomes
                // 0x1FFFFFFFF.
                std::int64_t key = (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
                auto& cell = cells[key];
                if (insert) {
                    cell.push_back(&r);
                } else {
                    auto it = std::find(cell.begin(), cell.end(), &r);
                    if (it != cell.end()) {
                        *it = cell.back();
                        cell.pop_back();
                    }
                }
            }
    }
    // Leaves the range empty, so a second removal returns early above.
    if (!insert) r.gx1 = r.gx0 - 1;
}

// remove_if keeps the order of the remaining pairs, and FindOverlaps counts on that order when it
// compares the old list with the new one.
void WorldImpl::PurgePairs(const ColliderRec& r) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.a == &r || p.b == &r; }),
                pairs.end());
}

// --- bodies ------------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& rb) {
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    b.rb = &rb;
    b.t = &rb.transform();
    b.index = static_cast<int>(bodies.size());
    // Set before the children are gone through, because NearestBody recognises a body in the world
    // by its rec_.
    rb.rec_ = &b;
    bodies.push_back(std::move(rec));
    // Mass 1 and the empty shape serve only until ApplyProps and RebuildShape set the real ones,
    // before the body joins the world.
    b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &emptyShape));
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kTagBody);
    // Without this flag Bullet would give the body the world's gravity each time it is added, and
    // a useGravity that is off would be lost.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Colliders already switched on below this body now move with it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderRec* r = c->rec_;
        // A collider with a nearer body below this one stays there. One that was static or
        // belonged to a body further up moves over.
        if (!r || r->body == &b || c->kind() == Collider::Kind::Ground || NearestBody(*c) != &b) continue;
        PurgePairs(*r);
        Detach(*r);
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
    // The order counts from here: properties first, then shape and centre of mass through
    // SyncBody, then the pose, which depends on that centre, then the velocities. The body joins
    // the world last, so Bullet reads its finished bounds, flags and mass.
    ApplyProps(b, true);
    SyncBody(b);
    Teleport(b, b.frame, false);
    if (!b.kinematic) {
        b.body->setLinearVelocity(B(rb.pendingVelocity_));
        b.body->setAngularVelocity(B(rb.pendingAngularVelocity_));
    }
    world->addRigidBody(b.body.get());
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    // Velocities set before the body first joined must not come back when it is switched on again.
    rb.pendingVelocity_ = {};
    rb.pendingAngularVelocity_ = {};
    world->removeRigidBody(b->body.get());
    // Cleared before the colliders are handed on, so NearestBody no longer finds this body and
    // looks further up.
    rb.rec_ = nullptr;
    // Constraints hold references to the Bullet body, so they go before it is freed. The joint
    // records stay, and SyncJoint can connect them again later.
    for (auto& j : joints)
        if (j->a == b || j->b == b) DropConstraint(*j);
    // Its colliders go to the next body up, or become static; their pairs end silently.
    std::vector<ColliderRec*> orphans = b->colliders;
    b->colliders.clear();
    for (ColliderRec* r : orphans) {
        PurgePairs(*r);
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
    // The usual case ends here. dt is compared too, because the damping is worked out from the
    // step length.
    if (!force && !kinematicChange && !massChange && rb.drag == b.drag && rb.angularDrag == b.angularDrag &&
        rb.useGravity == b.useGravity && rb.constraints == b.constraints && dt == b.dt)
        return;
    bool inWorld = body.isInWorld();
    // Bullet chooses a body's collision group, and whether it is among the simulated ones, when it
    // is added. A change between held and free therefore needs it out of the world and back in.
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
        // The floor keeps a mass of 0 from turning the body static in Bullet. Inertia is stored
        // per unit of mass, so a new mass only rescales it and needs no new shape.
        float mass = std::max(b.mass, 1e-4f);
        body.setMassProps(mass, b.inertia * mass);
        body.updateInertiaTensor();
        body.setGravity(b.useGravity ? B(gravity) : btVector3(0, 0, 0));
        if (kinematicChange) {
            // Released from rest, unless code gave it a velocity since the release.
            body.setLinearVelocity(b.releaseVelocity ? B(b.velocity) : btVector3(0, 0, 0));
            body.setAngularVelocity(b.releaseAngular ? B(b.angular) : btVector3(0, 0, 0));
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
        // The velocities have been handed over; left set, the flags would bring them back at a
        // later release.
        b.releaseVelocity = b.releaseAngular = false;
        body.activate(true);
    }
    if (kinematicChange && inWorld) world->addRigidBody(&body);
}

void WorldImpl::RebuildShape(BodyRec& b) {
    b.shapeDirty = false;
    b.children.clear();
    b.single = nullptr;
    std::vector<ColliderRec*> solids;
    for (ColliderRec* r : b.colliders)
        if (!r->trigger()) solids.push_back(r);
    // Creation order makes the result independent of the order of attaching: it fixes the
    // compound's child numbers and which collider's friction the body takes.
    std::sort(solids.begin(), solids.end(), [](auto* x, auto* y) { return x->order < y->order; });
    btRigidBody& body = *b.body;
    bool inWorld = body.isInWorld();
    // The body is out of the world while its shape changes: leaving clears the contacts kept for
    // the old shape, and joining again gives it new bounds.
    if (inWorld) world->removeRigidBody(&body);
    // The old compound is held until the body points at its new shape and is freed at the very
    // end.
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    MassShape ms = MeasureMass(solids);
    if (b.autoCom) {
        MoveCenterOfMass(b, ms.center);
        // Written back so that ApplyProps finds both values equal. A difference would look like a
        // centre chosen by code and switch the automatic one off.
        b.rb->centerOfMass = b.com;
    }
    b.inertia = InertiaAbout(solids, ms, b.com);
    Pose toCom = Pose{-b.com, Quaternion::identity()};
    for (ColliderRec* r : solids) r->shape = MakeBulletShape(r->local);
    if (solids.empty()) {
        body.setCollisionShape(&emptyShape);
    } else if (solids.size() == 1 && Approximately(solids[0]->local.pose.p, b.com, 1e-6f) &&
               Approximately(solids[0]->local.pose.q, Quaternion::identity(), 1e-6f)) {
        // A lone solid that sits unturned on the centre of mass is used directly, which saves the
        // compound around it.
        b.single = solids[0];
        body.setCollisionShape(solids[0]->shape.get());
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (ColliderRec* r : solids) {
            // Children are placed from the centre of mass, not from the object: with the centre at
            // y = 0.5, a shape at y = 1 goes in at y = 0.5.
            b.compound->addChildShape(BT(toCom * r->local.pose), r->shape.get());
            b.children.push_back(r);
        }
        body.setCollisionShape(b.compound.get());
    }
    if (!b.kinematic) {
        float mass = std::max(b.mass, 1e-4f);
        body.setMassProps(mass, b.inertia * mass);
        body.updateInertiaTensor();
        body.setGravity(b.useGravity ? B(gravity) : btVector3(0, 0, 0));
    }
    // Bullet keeps one friction per body, so the oldest solid's applies to the whole of it.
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
    // Taking the old centre off the body's transform gives the object's frame, and the new centre
    // is then added to that. If an unturned object at y = 2 has its centre moved from 0 to 1,
    // Bullet's transform goes from 2 to 3 and the object stays at 2.
    Pose frame = FromBT(body.getWorldTransform()) * Pose{-b.com, Quaternion::identity()};
    b.com = com;
    btTransform t = BT(frame * Pose{b.com, Quaternion::identity()});
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
}

void WorldImpl::Teleport(BodyRec& b, const Pose& objectPose, bool keepVelocity) {
    btRigidBody& body = *b.body;
    btTransform t = BT(objectPose * Pose{b.com, Quaternion::identity()});
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    if (!keepVelocity) {
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    b.frame = objectPose;
    b.moved = true;
    // The bounds of a sleeping body are not refreshed by Bullet on its own, so they are brought up
    // to date here for rays cast before the next step.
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
    // WriteBack stores the stamp that its own writes produce, so a difference here comes from
    // somebody else moving the object or one of its parents.
    bool teleported = stamp != b.stamp;
    if (teleported) {
        b.stamp = stamp;
        Vector3 scale = bt.lossyScale();
        if (!(scale == b.scale)) {
            b.scale = scale;
            // A new scale changes the shapes on the body, yet the collider stamps cover only the
            // chain below the body's object and would not show it.
            for (ColliderRec* r : b.colliders) r->stamp = ~std::uint64_t{0};
        }
    }
    for (ColliderRec* r : b.colliders) {
        const Transform& ct = *r->t;
        // The chain stops at the body's object, so moving the body as a whole leaves these stamps
        // alone and costs no rebuild.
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
        // A rebuild is due if the collider was solid or is solid now, which covers a switch in
        // either direction. A trigger that stays one only needs its new pose.
        if (changedShape && (wasSolid || !r->trigger())) b.shapeDirty = true;
    }
    // Has to come before the rebuild: RebuildShape may shift the centre of mass, and it does so
    // starting from the pose that the body has by then.
    if (teleported) Teleport(b, WorldPose(bt), true);
    if (b.shapeDirty) RebuildShape(b);
    if (b.moveTarget && b.kinematic) {
        // Reached during the step, pushing what is in the way (Bullet takes the velocity
        // from the change of pose).
        b.body->setWorldTransform(BT(b.target * Pose{b.com, Quaternion::identity()}));
    }
}

void WorldImpl::WriteBack(BodyRec& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        if (!b.moveTarget) return;
        b.moveTarget = false;
        b.frame = b.target;
    } else {
        // A sleeping body has not moved. Leaving its transform alone also keeps its stamp, and its
        // pairs carry over in the next search.
        if (!body.isActive()) return;
        b.frame = FromBT(body.getWorldTransform()) * Pose{-b.com, Quaternion::identity()};
    }
    b.moved = true;
    Transform& t = *b.t;
    t.SetPositionAndRotation(b.frame.p, b.frame.q);
    // Taken after the write, so the next sync does not mistake this change for a move by code.
    b.stamp = ChainStamp(&t, nullptr);
}

void WorldImpl::SyncAll() {
    // Bodies come before joints, as a rebuilt shape can move the centre of mass from which a
    // joint's pivots are measured.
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
    // a needs no null test here: a constraint is made only with a body in j.a, and a has just been
    // found equal to it.
    if (j.constraint && a == j.a && b == j.b && a->com == j.comA && (!b || b->com == j.comB)) return;
    DropConstraint(j);
    // No constraint is made without a body on the joint's own object, from a body to itself, or to
    // a connected body that is not in the world. The next sync tries again.
    if (!a || a == b || (other && !b)) return;
    const Transform& ta = own->transform();
    Vector3 worldAnchor = ta.TransformPoint(joint.anchor);
    if (joint.autoConfigureConnectedAnchor && !j.configured)
        joint.connectedAnchor = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    j.configured = true;
    // Pivots are measured from the centre of mass in real lengths: anchor y = 1 under scale 2 with
    // the centre at y = 0.5 gives 2 - 0.5 = 1.5.
    btVector3 pivotA = B(Vector3::Scale(joint.anchor, ta.lossyScale()) - a->com);
    if (b) {
        const Transform& tb = other->transform();
        btVector3 pivotB = B(Vector3::Scale(joint.connectedAnchor, tb.lossyScale()) - b->com);
        j.constraint = std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, pivotA, pivotB);
    } else {
        j.constraint = std::make_unique<btPoint2PointConstraint>(*a->body, pivotA);
        // With no second body Bullet measures this pivot in the world, so the connected anchor
        // goes in unchanged.
        j.constraint->setPivotB(B(joint.connectedAnchor));
    }
    j.a = a;
    j.b = b;
    j.comA = a->com;
    j.comB = b ? b->com : Vector3{};
    // Bullet's second argument turns collision between the linked bodies off, hence the negation.
    world->addConstraint(j.constraint.get(), !joint.enableCollision);
    a->body->activate(true);
    if (b) b->body->activate(true);
}

void WorldImpl::Step(float step) {
    dt = step;
    // Deliver emptied the event list after the previous step, so no event points at these records
    // any more.
    graveyard.clear();
    SyncAll();
    // With 0 as the number of sub-steps Bullet advances once by exactly this step, without
    // splitting or saving up time of its own.
    world->stepSimulation(step, 0, step);
    aabbsStale = true;
    for (auto& b : bodies) WriteBack(*b);
    // Held bodies riding on a moving object (a machine mounted on a tractor) follow it now,
    // so their volumes are searched where they are after this step.
    // Free bodies below a moving one keep their own pose (physics moved them, not the parent).
    for (auto& b : bodies) {
        if (b->moveTarget) continue;
        Transform& t = *b->t;
        std::uint64_t stamp = ChainStamp(&t, nullptr);
        if (stamp == b->stamp) continue;
        if (b->kinematic) {
            b->stamp = stamp;
            Teleport(*b, WorldPose(t), false);
        } else {
            t.SetPositionAndRotation(b->frame.p, b->frame.q);
            b->stamp = ChainStamp(&t, nullptr);
        }
    }
    // Static colliders moved by code are found a few hundred per step (and at once when
    // a body comes near them); ones found moving are then watched every step.
    if (!statics.empty()) {
        std::size_t n = std::min<std::size_t>(kStaticBudget, statics.size());
        for (std::size_t k = 0; k < n && !statics.empty(); ++k) {
            // The cursor outlives the step and wraps here, also when the list has become shorter
            // since, so the round goes on where it stopped.
            if (cursor >= statics.size()) cursor = 0;
            CheckStatic(*statics[cursor++]);
        }
    }
    // Watched ones that keep still for a second go back to the slow round.
    for (std::size_t i = 0; i < watched.size();) {
        ColliderRec& r = *watched[i];
        if (CheckStatic(r)) r.quiet = 0;
        // A move leaves quiet at 1 in its own step, so 49 more still steps reach 50; at 0.02
        // seconds each that is about a second. When an entry is dropped the last one takes its
        // place, and i stays so that it is checked too.
        if (++r.quiet < kQuietSteps) {
            ++i;
            continue;
        }
        r.watched = false;
        watched[i] = watched.back();
        watched.pop_back();
    }
    FindOverlaps();
}

void WorldImpl::FindOverlaps() {
    // Bodies that did not move since the last step (asleep, or held and left alone) keep
    // their pairs with static colliders and with each other; only moving ones ask again.
    movers.clear();
    for (auto& b : bodies) {
        for (ColliderRec* r : b->colliders) {
            if (b->moved) r->world = Place(r->local, b->frame);
            // A single changed static collider sends all bodies back to searching for this step,
            // because nothing records which of them it came near.
            r->resting = !b->moved && !staticsChanged;
            movers.push_back(r);
        }
    }
    // Static changes found from here on count for the next search.
    staticsChanged = false;
    next.clear();
    auto still = [](const ColliderRec* r) { return !r->body || r->resting; };
    // Pairs between two parties at rest carry over as they are. A pair with a moving one has to be
    // found again below, or it counts as ended.
    for (const Pair& p : pairs)
        if (still(p.a) && still(p.b)) next.push_back(p);
    auto add = [&](ColliderRec* x, ColliderRec* y) {
        if (x->order > y->order) std::swap(x, y);
        next.push_back({x, y});
    };
    for (std::size_t i = 0; i < movers.size(); ++i) {
        ColliderRec* m = movers[i];
        if (m->resting) continue;
        const WorldShape& w = m->world;
        // Static colliders near this one.
        ++queryMark;
        scratch.clear();
        int x0 = static_cast<int>(std::floor(w.min.x / kCell)), x1 = static_cast<int>(std::floor(w.max.x / kCell));
        int z0 = static_cast<int>(std::floor(w.min.z / kCell)), z1 = static_cast<int>(std::floor(w.max.z / kCell));
        // Past 4096 cells, such as 64 by 64, all statics are run through instead. The product is
        // formed in 64 bits so that a large shape does not overflow an int.
        if (static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) <= 4096) {
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z) {
                    auto it = cells.find((static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z));
                    if (it == cells.end()) continue;
                    for (ColliderRec* s : it->second) {
                        if (s->queryMark == queryMark) continue;
                        s->queryMark = queryMark;
                        // Two solids are left to Bullet, so a pair needs a trigger on at least one
                        // side.
                        if ((m->trigger() || s->trigger()) && AabbOverlap(w, s->world)) scratch.push_back(s);
                    }
                }
        } else {
            // Big ones are left out here because the loop after this adds them in both cases.
            for (ColliderRec* s : statics)
                if (!s->big && (m->trigger() || s->trigger()) && AabbOverlap(w, s->world)) scratch.push_back(s);
        }
        for (ColliderRec* s : bigStatics)
            if ((m->trigger() || s->trigger()) && AabbOverlap(w, s->world)) scratch.push_back(s);
        // Done only once the collecting is over: CheckStatic may move a collider to other cells,
        // which would change the very lists that the loops above run through.
        for (ColliderRec* s : scratch) {
            CheckStatic(*s);
            if (Overlap(w, s->world)) add(m, s);
        }
        // Other moving colliders (a pair of two moving ones is tested from the first).
        for (std::size_t j = 0; j < movers.size(); ++j) {
            ColliderRec* o = movers[j];
            // A resting collider gets no turn of its own as m, so it is tested here even when it
            // comes earlier in the list. Two moving ones meet once, from the lower index.
            if (j == i || (j < i && !o->resting)) continue;
            if (o->body == m->body || (!m->trigger() && !o->trigger())) continue;
            if (Overlap(w, o->world)) add(m, o);
        }
    }
    for (auto& b : bodies) b->moved = false;
    // unique needs equal pairs side by side, and the merge below needs both lists in the same
    // order.
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    // Pairs that ended, then pairs that began, each in creation order.
    events.clear();
    enters.clear();
    std::size_t i = 0, j = 0;
    // Both sorted lists are walked together. By creation order, old pairs (1,5), (2,7) against new
    // pairs (2,7), (3,4) give an exit for (1,5), nothing for (2,7) and an enter for (3,4).
    while (i < pairs.size() || j < next.size()) {
        if (j == next.size() || (i < pairs.size() && pairs[i] < next[j])) {
            events.push_back({pairs[i].a, pairs[i].b, false});
            ++i;
        } else if (i == pairs.size() || next[j] < pairs[i]) {
            enters.push_back({next[j].a, next[j].b, true});
            ++j;
        } else {
            ++i, ++j;
        }
    }
    events.insert(events.end(), enters.begin(), enters.end());
    pairs.swap(next);
}

void WorldImpl::Deliver() {
    // Copied: calls may switch colliders off, which edits the live lists.
    std::vector<Event> todo = events;
    events.clear();
    for (const Event& e : todo) {
        const std::pair<ColliderRec*, ColliderRec*> sides[2] = {{e.a, e.b}, {e.b, e.a}};
        for (auto [self, other] : sides) {
            // If either side is gone, the call in the other direction is off as well, so this
            // leaves both sides and goes on to the next event.
            if (!self->live || !other->live) break;
            // An object on its way out (destroyed this frame) takes part in nothing more.
            if (self->c->gameObject().destroyQueued() || other->c->gameObject().destroyQueued()) break;
            receivers.clear();
            GameObject& go = self->c->gameObject();
            for (auto& c : go.components()) receivers.push_back(c.get());
            // The body's object hears of its child colliders too. The test keeps components from
            // being told twice when the collider sits on the body's own object.
            if (self->body && &self->body->rb->gameObject() != &go)
                for (auto& c : self->body->rb->gameObject().components()) receivers.push_back(c.get());
            std::vector<Component*> list = receivers;
            Engine& engine = go.engine();
            for (Component* c : list) {
                // Tested before each call, since the previous one may have switched either
                // collider off, which clears its c.
                if (!self->live || !other->live) break;
                Collider& o = *other->c;
                if (e.enter) engine.SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(o); });
                else engine.SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(o); });
            }
        }
    }
}

namespace {

bool Contains(const WorldShape& w, Vector3 p) {
    if (w.box) {
        Vector3 d = p - w.c;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(Vector3::Dot(d, w.ax[i])) >= w.half[i]) return false;
        return true;
    }
    return SegmentDistSq(p, p, w.p0, w.p1) < w.r * w.r;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t m)
        : ClosestRayResultCallback(from, to), mask(m), origin(V(from)) {}
    std::uint32_t mask;
    Vector3 origin;
    ColliderRec* rec = nullptr;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Returning the current fraction leaves the closest hit as it was, and Bullet looks on
        // within it. The rejections below answer in the same way, so what lies behind a rejected
        // collider can still be hit.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const btCollisionObject* o = r.m_collisionObject;
        ColliderRec* hitRec = nullptr;
        if (o->getUserIndex() == kTagStatic) {
            hitRec = static_cast<ColliderRec*>(o->getUserPointer());
        } else if (o->getUserIndex() == kTagBody) {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            // For a compound, Bullet reports the child's number as the triangle index, and
            // children turns it into a collider. A body on a single shape needs no such lookup.
            if (b->single) hitRec = b->single;
            else if (r.m_localShapeInfo && r.m_localShapeInfo->m_triangleIndex >= 0 &&
                     static_cast<std::size_t>(r.m_localShapeInfo->m_triangleIndex) < b->children.size())
                hitRec = b->children[static_cast<std::size_t>(r.m_localShapeInfo->m_triangleIndex)];
        }
        if (!hitRec || !hitRec->live) return m_closestHitFraction;
        int layer = hitRec->c->gameObject().layer & 31;
        if (!(mask & LayerBit(layer))) return m_closestHitFraction;
        // A ray that starts inside a collider does not see it (wheel and lift rays start
        // inside their own vehicle).
        WorldShape here = hitRec->body ? Place(hitRec->local, hitRec->body->frame) : hitRec->world;
        if (Contains(here, origin)) return m_closestHitFraction;
        rec = hitRec;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

bool WorldImpl::Ray(Vector3 origin, Vector3 dir, float maxDistance, std::uint32_t mask, RaycastHit* hit) {
    float len = dir.magnitude();
    // Written as !(x > 0), so a distance that is not a number is turned away along with zero and
    // negative ones.
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    Vector3 d = dir / len;
    float dist = std::isfinite(maxDistance) ? std::min(maxDistance, kFarRay) : kFarRay;
    // Moves made by code since the last step reach the bodies before the ray is cast. Static
    // colliders are not read again here; the step and SyncTransforms do that.
    SyncAll();
    // The step leaves bodies at new poses with bounds from before the move, and a ray looks at
    // bounds first. Refreshing them here, at the first ray after a step, saves the work when none
    // is cast.
    if (aabbsStale) {
        world->updateAabbs();
        aabbsStale = false;
    }
    btVector3 from = B(origin), to = B(origin + d * dist);
    RayCallback cb(from, to, mask);
    world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.rec) return false;
    if (hit) {
        hit->point = V(cb.m_hitPointWorld);
        hit->normal = V(cb.m_hitNormalWorld).normalized();
        // The fraction is a share of the cast length: 0.25 of 40 metres is 10.
        hit->distance = cb.m_closestHitFraction * dist;
        hit->collider = cb.rec->c;
        hit->rigidbody = cb.rec->body ? cb.rec->body->rb : nullptr;
    }
    return true;
}

}  // namespace physics_detail

using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::WorldImpl;

namespace {
btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

PhysicsWorld* CurrentWorld() {
    Engine* e = Engine::Current();
    return e ? PhysicsWorld::Of(*e) : nullptr;
}
}  // namespace

// --- Collider ----------------------------------------------------------------------------

Collider::~Collider() {
    // rec_ is null once the collider has been switched off or the world destroyed, so the world is
    // not asked to remove it a second time.
    if (rec_ && world_) world_->impl_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (rec_) return rec_->body ? rec_->body->rb : nullptr;
    if (kind_ == Kind::Ground) return nullptr;
    return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::GetBounds(Vector3& min, Vector3& max) const {
    const Transform& t = transform();
    auto local = physics_detail::MakeLocal(kind_, physics_detail::ReadDims(*this),
                                           {t.position(), t.rotation()}, t.lossyScale());
    auto w = physics_detail::Place(local, {});
    min = w.min;
    max = w.max;
}

void Collider::Refresh() {
    if (!rec_ || !world_) return;
    if (rec_->body) rec_->stamp = ~std::uint64_t{0};
    else world_->impl_->PlaceStatic(*rec_);
}

void Collider::Awake() {}

void Collider::OnEnable() {
    world_ = PhysicsWorld::Of(gameObject().engine());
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

Vector3 Rigidbody::velocity() const {
    if (isKinematic) return {};
    if (!rec_) return pendingVelocity_;
    // The record learns of the release only when ApplyProps runs, and that is where a velocity
    // held here is handed to Bullet.
    if (rec_->kinematic) return rec_->releaseVelocity ? rec_->velocity : Vector3{};
    return V(rec_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (isKinematic) return;
    if (!rec_) {
        pendingVelocity_ = v;
        return;
    }
    if (rec_->kinematic) {
        rec_->releaseVelocity = true;
        rec_->velocity = v;
        return;
    }
    rec_->body->setLinearVelocity(B(v));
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
        rec_->releaseAngular = true;
        rec_->angular = w;
        return;
    }
    rec_->body->setAngularVelocity(B(w));
    rec_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (isKinematic) return {};
    if (!rec_) return pendingVelocity_ + Vector3::Cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& b = *rec_->body;
    // Bullet wants the arm from the centre of mass in world axes here, despite the "local" in its
    // function's name.
    return V(b.getVelocityInLocalPoint(B(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!rec_) return transform().position() + transform().rotation() * centerOfMass;
    return V(rec_->body->getCenterOfMassPosition());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!rec_ || isKinematic) {
        if (!rec_ && !isKinematic && mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        return;
    }
    btRigidBody& b = *rec_->body;
    float m = std::max(mass, 1e-4f);
    switch (mode) {
        // Forces add up in Bullet until the next step uses and clears them, while impulses change
        // the velocity at once.
        case ForceMode::Force: b.applyCentralForce(B(force)); break;
        case ForceMode::Acceleration: b.applyCentralForce(B(force * m)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(B(force)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(B(force * m)); break;
    }
    // A sleeping body takes no part in the step, so without waking it the push would not show.
    b.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!rec_ || isKinematic) return;
    btRigidBody& b = *rec_->body;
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
    float step = rec_->dt > 0 ? rec_->dt : Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force: b.applyTorque(B(torque)); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(B(torque)); break;
        // Mass-free: the angular velocity changes by the given amount (per second for
        // acceleration), whatever the body's inertia.
        case ForceMode::Acceleration:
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
    if (!rec_->moveTarget) rec_->target = rec_->frame;
    rec_->moveTarget = true;
    // The transform is not touched yet: SyncBody gives the target to Bullet, and WriteBack copies
    // it to the transform after the step.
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
    rec_->target.q = q.normalized();
}

Vector3 Rigidbody::position() const {
    if (!rec_) return transform().position();
    if (rec_->moveTarget) return rec_->target.p;
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (!rec_) return transform().rotation();
    if (rec_->moveTarget) return rec_->target.q;
    return transform().rotation();
}

bool Rigidbody::IsSleeping() const { return rec_ && !isKinematic && !rec_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (rec_) rec_->body->activate(true);
}

// --- BallJoint ---------------------------------------------------------------------------

BallJoint::~BallJoint() { OnDisable(); }

void BallJoint::OnEnable() {
    world_ = PhysicsWorld::Of(gameObject().engine());
    if (!world_ || rec_) return;
    auto rec = std::make_unique<physics_detail::JointRec>();
    rec->j = this;
    rec_ = rec.get();
    // Only the record is made here. The constraint is left to SyncJoint, since the bodies it needs
    // may be switched on after the joint.
    world_->impl_->joints.push_back(std::move(rec));
}

void BallJoint::OnDisable() {
    if (!world_ || !rec_) return;
    auto& joints = world_->impl_->joints;
    for (auto& j : joints)
        if (j.get() == rec_) {
            world_->impl_->DropConstraint(*j);
            std::swap(j, joints.back());
            joints.pop_back();
            break;
        }
    // Makes a further call, from OnDestroy or the destructor, return at once.
    rec_ = nullptr;
}

void BallJoint::OnDestroy() { OnDisable(); }

// --- Physics -----------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::uint32_t layerMask) {
    PhysicsWorld* w = CurrentWorld();
    // The line's length is the cast's range, so nothing past its end is hit. A line from a point
    // to itself hits nothing, because Ray turns down a direction of no length.
    return w && w->Raycast(start, end - start, (end - start).magnitude(), layerMask, &hit);
}

bool Physics::Linecast(Vector3 start, Vector3 end, std::uint32_t layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(start, end - start, (end - start).magnitude(), layerMask, nullptr);
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = CurrentWorld();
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
// Defined here, where WorldImpl is a complete type, as unique_ptr needs that to delete it.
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
        if (b->kinematic || !b->useGravity) continue;
        b->body->setGravity(B(g));
        b->body->activate(true);
    }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit* hit) {
    return impl_->Ray(origin, direction, maxDistance, layerMask, hit);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll();
    // SyncAll covers bodies and joints only, so the static colliders are gone through separately,
    // all of them and not just one step's share.
    for (std::size_t i = 0; i < impl_->statics.size(); ++i) impl_->CheckStatic(*impl_->statics[i]);
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::staticColliderCount() const { return impl_->statics.size(); }
// The pairs of the last search, less those purged since. Contacts between two solids are not among
// them.
std::size_t PhysicsWorld::overlapCount() const { return impl_->pairs.size(); }

}  // namespace eng
