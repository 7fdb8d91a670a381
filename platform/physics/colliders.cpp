// Colliders: their shapes as physics sees them (read from the designer fields, placed in
// the world, tested against each other exactly, handed to Bullet) and their coming and
// going, as part of the nearest body above them or as static colliders.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal.h"

namespace eng {
namespace physics_detail {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Adds up, per box axis, the square of how far the point lies beyond the half extent. An axis on
// which it is within the box adds nothing, so a point inside gives 0. With half extents of 1 and a
// point at (3, 2, 0) in box axes the result is 4 + 1 = 5.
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
    // s and t are the fractions along the first and second segment where they come closest.
    // Zero-length segments are handled apart because a and e, the squared lengths, are divisors
    // below; Contains passes its point as such a segment.
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s, t;
    const float eps = 1e-9f;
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
            // For parallel segments denom is close to zero and cannot be divided by. One s is then
            // as good a start as another, so 0 is taken and t follows from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is pinned to an end of the second segment, the earlier s no longer fits, so s
            // is solved again for that end point.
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

// The end points are tried first, which settles most of the easy hits and is all a zero-length
// segment needs. Otherwise a ternary search closes in on the nearest point and stops at the first
// probe within the radius.
bool CapsuleBox(const WorldShape& c, const WorldShape& b) {
    float r2 = c.r * c.r;
    if (PointBoxDistSq(c.p0, b) <= r2 || PointBoxDistSq(c.p1, b) <= r2) return true;
    if ((c.p1 - c.p0).sqrMagnitude() < 1e-12f) return false;
    // The distance from the segment to the box is convex along the segment.
    float lo = 0, hi = 1;
    // Each round keeps two thirds of the interval, so 30 rounds narrow it to about 0.000005 of the
    // segment.
    for (int i = 0; i < 30; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        float f1 = PointBoxDistSq(Vector3::LerpUnclamped(c.p0, c.p1, m1), b);
        if (f1 <= r2) return true;
        float f2 = PointBoxDistSq(Vector3::LerpUnclamped(c.p0, c.p1, m2), b);
        if (f2 <= r2) return true;
        // With a convex distance the minimum cannot lie beyond the farther probe, so that outer
        // third is dropped.
        if (f1 < f2) hi = m2; else lo = m1;
    }
    return false;
}

// Separating axis test of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    // R holds b's axes expressed in a's frame. The small eps matters for nearly parallel edges:
    // their cross product is close to zero, and rounding alone could otherwise report a gap
    // between boxes that touch.
    float R[3][3], AbsR[3][3];
    const float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.ax[i], b.ax[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vector3 d = b.c - a.c;
    float t[3] = {Vector3::Dot(d, a.ax[0]), Vector3::Dot(d, a.ax[1]), Vector3::Dot(d, a.ax[2])};
    // A gap along a single axis proves the boxes apart. The axes tried are the three of a, the
    // three of b, and the nine cross products of one from each, 15 in all; overlap is reported
    // only after all of them fail to separate.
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
    // The axis here is the cross product of a's axis i and b's axis j. A box has no extent along a
    // cross product of its own axis, so only its other two half extents enter ra and rb.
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

}  // namespace

// Flattens the designer fields into one record whose a, b and c depend on the kind: the three
// sizes for a box or ground, the radius for a sphere, radius and height for a capsule. The capsule
// direction is clamped because MakeLocal uses it as an index.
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

// Scale is worked into the sizes here, so the resulting pose carries only position and rotation.
// Sizes use the absolute scale, which keeps them positive on a mirrored object, while the center
// keeps the sign and moves to the mirrored side.
LocalShape MakeLocal(Collider::Kind kind, const Dims& d, const Pose& objectPose, Vector3 scale) {
    LocalShape s;
    s.kind = kind;
    Vector3 as = Abs(scale);
    Vector3 offset = Vector3::Scale(d.center, scale);
    switch (kind) {
        case Collider::Kind::Box:
            s.half = Vector3::Scale(Abs({d.a, d.b, d.c}), as) * 0.5f;
            break;
        case Collider::Kind::Sphere:
            // A sphere stays round under uneven scale by following the largest factor: radius 0.5
            // at scale (1, 2, 3) becomes 1.5.
            s.radius = std::fabs(d.a) * MaxOf(as);
            break;
        case Collider::Kind::Capsule: {
            s.axis = d.dir;
            float other = 0;
            for (int i = 0; i < 3; ++i)
                if (i != s.axis) other = std::max(other, as[i]);
            s.radius = std::fabs(d.a) * other;
            // The height includes both caps, so the inner segment is what the radius leaves over:
            // height 1.8 and radius 0.35 give a halfSeg of 0.55. A height below the diameter gives
            // 0, never a negative length.
            float halfLen = std::max(std::fabs(d.b) * as[s.axis] * 0.5f, s.radius);
            s.halfSeg = halfLen - s.radius;
            break;
        }
        case Collider::Kind::Ground: {
            // The slab hangs below the center, so its top face stays at the center's height
            // whatever the thickness. The minimum of 0.01 keeps flat ground a solid box.
            float thick = std::max(std::fabs(d.b) * as.y, 0.01f);
            s.half = {std::fabs(d.a) * as.x * 0.5f, thick * 0.5f, std::fabs(d.c) * as.z * 0.5f};
            offset += Vector3{0, -thick * 0.5f, 0};
            break;
        }
    }
    s.pose = objectPose * Shift(offset);
    return s;
}

// Moves the shape by frame, the body's pose for a shape stored relative to one, and derives world
// bounds that Overlap relies on for its early exit.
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
        // Each world extent sums the half extents weighted by how far their axes lean that way. A
        // box with half extents of 1 turned 45 degrees about y reaches about 1.41 along x.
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

// The cheap bounds check discards distant pairs before any exact test. CapsuleBox expects the
// round shape first, hence the swapped arguments. Two round shapes meet when their inner segments
// are no farther apart than the sum of the radii.
bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!AabbOverlap(a, b)) return false;
    if (a.box && b.box) return BoxBox(a, b);
    if (a.box) return CapsuleBox(b, a);
    if (b.box) return CapsuleBox(a, b);
    float r = a.r + b.r;
    return SegmentDistSq(a.p0, a.p1, b.p0, b.p1) <= r * r;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const LocalShape& l) {
    switch (l.kind) {
        case Collider::Kind::Box:
        case Collider::Kind::Ground: return std::make_unique<btBoxShape>(B(l.half));
        case Collider::Kind::Sphere: return std::make_unique<btSphereShape>(l.radius);
        case Collider::Kind::Capsule:
            // Bullet's capsule height is the distance between the cap centres, without the caps,
            // so 2 * halfSeg is passed and not the full height.
            if (l.axis == 0) return std::make_unique<btCapsuleShapeX>(l.radius, 2 * l.halfSeg);
            if (l.axis == 2) return std::make_unique<btCapsuleShapeZ>(l.radius, 2 * l.halfSeg);
            return std::make_unique<btCapsuleShape>(l.radius, 2 * l.halfSeg);
    }
    return nullptr;
}

// A point exactly on the surface counts as outside for both kinds of shape.
bool Contains(const WorldShape& w, Vector3 p) {
    if (w.box) {
        Vector3 d = p - w.c;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(Vector3::Dot(d, w.ax[i])) >= w.half[i]) return false;
        return true;
    }
    return SegmentDistSq(p, p, w.p0, w.p1) < w.r * w.r;
}

// --- colliders in the world --------------------------------------------------------------

BodyRec* WorldImpl::NearestBody(const Collider& c) const {
    // A Rigidbody without a record is passed over and the search goes on upwards, so a collider
    // can end up on a body higher in the hierarchy.
    for (const GameObject* go = &c.gameObject(); go; go = go->parentObject())
        if (Rigidbody* rb = go->GetComponent<Rigidbody>())
            if (rb->rec_) return rb->rec_;
    return nullptr;
}

// Gives the collider a record and one of three places: the nearest body in the world, the waiting
// list, or the statics. Ground never joins a body, whatever its parents. Callers check that rec_
// is null first, since a second call would create a second record.
void WorldImpl::AddCollider(Collider& c) {
    auto rec = colliderStore.Make();
    rec->c = &c;
    rec->t = &c.transform();
    rec->order = c.creationOrder();
    rec->dims = ReadDims(c);
    c.rec_ = rec.get();
    ColliderRec& r = *rec;
    r.index = colliders.size();
    colliders.push_back(std::move(rec));
    BodyRec* body = c.kind() == Collider::Kind::Ground ? nullptr : NearestBody(c);
    if (body) {
        Attach(r, body);
    } else if (c.kind() != Collider::Kind::Ground && BodyComing(c)) {
        // A collider listed before its Rigidbody: made static now and moved onto the body a
        // moment later, every one of a pile of bodies would cost a pass over all the
        // broadphase's pairs.
        r.waiting = true;
        waiting.push_back(&r);
    } else {
        AddStatic(r);
    }
}

// Whether the nearest Rigidbody above the collider is switched on but not yet in the world:
// its OnEnable comes later in this creation pass.
bool WorldImpl::BodyComing(const Collider& c) const {
    for (const GameObject* go = &c.gameObject(); go; go = go->parentObject())
        if (Rigidbody* rb = go->GetComponent<Rigidbody>()) {
            // A body already in the world leaves nothing to wait for. One that is switched off is
            // skipped, and the search continues above it.
            if (rb->rec_) return false;
            if (rb->enabled() && go->activeInHierarchy()) return true;
        }
    return false;
}

// Colliders whose body did not come after all join the body above them or become static.
void WorldImpl::PlaceWaiting() {
    for (ColliderRec* r : waiting) {
        // A lowered flag means the entry needs no place any more; placing it again would list it
        // twice.
        if (!r->waiting) continue;
        r->waiting = false;
        if (BodyRec* body = NearestBody(*r->c)) Attach(*r, body);
        else AddStatic(*r);
    }
    waiting.clear();
}

// Pairs and placement are undone while the record is still whole, and only then is it cut off from
// the component. It goes to the graveyard instead of being freed here, so a pointer still held to
// it finds live false and no component.
void WorldImpl::RemoveCollider(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r) return;
    if (r->waiting) {
        waiting.erase(std::remove(waiting.begin(), waiting.end(), r), waiting.end());
        r->waiting = false;
    }
    PurgePairs(*r);
    Detach(*r);
    r->live = false;
    r->c = nullptr;
    c.rec_ = nullptr;
    std::size_t i = r->index;
    // The last record fills the gap and takes over the slot number. With five records, removing
    // slot 1 moves the one from slot 4 there, so the order of colliders is not kept.
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
    graveyard.push_back(std::move(colliders.back()));
    colliders.pop_back();
}

void WorldImpl::Attach(ColliderRec& r, BodyRec* body) {
    r.body = body;
    body->moved = true;
    body->colliders.push_back(&r);
    r.stamp = ~std::uint64_t{0};  // read its pose relative to the body at the next sync
    // A trigger is no part of the body's solid shape, so adding one calls for no rebuild.
    if (!r.trigger()) body->shapeDirty = true;
}

void WorldImpl::Detach(ColliderRec& r) {
    if (BodyRec* b = r.body) {
        auto& list = b->colliders;
        list.erase(std::remove(list.begin(), list.end(), &r), list.end());
        DropLeaf(r);
        // Checking the trigger flag is not enough: a record that is a trigger now may still be
        // among those the current shape was built from.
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

// No pair may keep a pointer to a collider that is leaving. Nothing is reported from here.
void WorldImpl::PurgePairs(const ColliderRec& r) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.a == &r || p.b == &r; }),
                pairs.end());
}

}  // namespace physics_detail
}  // namespace eng
