// Ray and line casts: Bullet's ray test over the solid shapes, filtered by layer, blind
// to a collider the ray starts inside (wheel and lift rays start inside their vehicle).
// Static boxes (the ground, walls, ramps) are met with an exact slab test of our own as
// Bullet's broad phase finds them, which costs a small part of its general convex cast.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal.h"

namespace eng {
namespace physics_detail {

namespace {

constexpr float kFarRay = 1.0e5f;  // metres; "infinite" rays

// Where the segment from `o` along `d` (its whole length) enters the box: the fraction of
// the segment and the face's outward normal; false when it misses or starts inside.
bool EnterBox(const WorldShape& w, Vector3 o, Vector3 d, float& fraction, Vector3& normal) {
    float enter = 0, leave = 1;
    int face = -1;
    float side = 0;
    const Vector3 rel = o - w.c;
    for (int i = 0; i < 3; ++i) {
        const float e = Vector3::Dot(rel, w.ax[i]), f = Vector3::Dot(d, w.ax[i]);
        if (std::fabs(f) < 1e-12f) {
            if (std::fabs(e) > w.half[i]) return false;
            continue;
        }
        float t0 = (-w.half[i] - e) / f, t1 = (w.half[i] - e) / f;
        float s = -1;  // moving along the axis, the ray comes in through the face behind
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            face = i;
            side = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (face < 0) return false;
    fraction = enter;
    normal = w.ax[face] * side;
    return true;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t m, const Rigidbody* skip)
        : ClosestRayResultCallback(from, to), mask(m), origin(V(from)), ignore(skip) {}
    std::uint32_t mask;
    Vector3 origin;
    const Rigidbody* ignore;
    ColliderRec* rec = nullptr;

    // The nearest static box met so far (see needsCollision).
    mutable ColliderRec* boxRec = nullptr;
    mutable float boxFraction = 1;
    mutable Vector3 boxNormal;

    // The ignored body, and the bodies it carries below it (a trolley on a tractor), are
    // dropped in the broad phase: none of their shapes is ray-tested. Static boxes are
    // tested here and never handed to Bullet's narrow phase.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kTagBody)
            return !ignore || !static_cast<const BodyRec*>(o->getUserPointer())->t->IsChildOf(ignore->transform());
        if (o->getUserIndex() != kTagStatic) return true;
        auto* r = static_cast<ColliderRec*>(o->getUserPointer());
        if (!r->world.box) return true;
        float fraction;
        Vector3 normal;
        if (r->live && (mask & LayerBit(r->c->gameObject().layer & 31)) &&
            EnterBox(r->world, origin, V(m_rayToWorld - m_rayFromWorld), fraction, normal) && fraction < boxFraction) {
            boxFraction = fraction;
            boxNormal = normal;
            boxRec = r;
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const btCollisionObject* o = r.m_collisionObject;
        ColliderRec* hitRec = nullptr;
        if (o->getUserIndex() == kTagStatic) {
            hitRec = static_cast<ColliderRec*>(o->getUserPointer());
        } else if (o->getUserIndex() == kTagBody) {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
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

bool WorldImpl::Ray(Vector3 origin, Vector3 dir, float maxDistance, std::uint32_t mask, RaycastHit* hit,
                    const Rigidbody* ignore) {
    float len = dir.magnitude();
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    Vector3 d = dir / len;
    float dist = std::isfinite(maxDistance) ? std::min(maxDistance, kFarRay) : kFarRay;
    SyncAll();
    if (aabbsStale) {
        world->updateAabbs();
        aabbsStale = false;
    }
    btVector3 from = B(origin), to = B(origin + d * dist);
    RayCallback cb(from, to, mask, ignore);
    world->rayTest(from, to, cb);
    const bool solid = cb.hasHit() && cb.rec;
    if (cb.boxRec && (!solid || cb.boxFraction < cb.m_closestHitFraction)) {
        if (hit) {
            hit->distance = cb.boxFraction * dist;
            hit->point = origin + d * hit->distance;
            hit->normal = cb.boxNormal;
            hit->collider = cb.boxRec->c;
            hit->rigidbody = nullptr;
        }
        return true;
    }
    if (!solid) return false;
    if (hit) {
        hit->point = V(cb.m_hitPointWorld);
        hit->normal = V(cb.m_hitNormalWorld).normalized();
        hit->distance = cb.m_closestHitFraction * dist;
        hit->collider = cb.rec->c;
        hit->rigidbody = cb.rec->body ? cb.rec->body->rb : nullptr;
    }
    return true;
}

}  // namespace physics_detail

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      const Rigidbody* ignore) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, &hit, ignore);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::uint32_t layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(start, end - start, (end - start).magnitude(), layerMask, &hit);
}

bool Physics::Linecast(Vector3 start, Vector3 end, std::uint32_t layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(start, end - start, (end - start).magnitude(), layerMask, nullptr);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit* hit, const Rigidbody* ignore) {
    return impl_->Ray(origin, direction, maxDistance, layerMask, hit, ignore);
}

}  // namespace eng
