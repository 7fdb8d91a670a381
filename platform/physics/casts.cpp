// Ray and line casts: Bullet's ray test over the solid shapes, filtered by layer, blind
// to a collider the ray starts inside (wheel and lift rays start inside their vehicle).
#include <algorithm>
#include <cmath>

#include "platform/physics/internal.h"

namespace eng {
namespace physics_detail {

namespace {

constexpr float kFarRay = 1.0e5f;  // metres; "infinite" rays

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t m)
        : ClosestRayResultCallback(from, to), mask(m), origin(V(from)) {}
    std::uint32_t mask;
    Vector3 origin;
    ColliderRec* rec = nullptr;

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

bool WorldImpl::Ray(Vector3 origin, Vector3 dir, float maxDistance, std::uint32_t mask, RaycastHit* hit) {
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
    RayCallback cb(from, to, mask);
    world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.rec) return false;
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
    return w && w->Raycast(start, end - start, (end - start).magnitude(), layerMask, &hit);
}

bool Physics::Linecast(Vector3 start, Vector3 end, std::uint32_t layerMask) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(start, end - start, (end - start).magnitude(), layerMask, nullptr);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit* hit) {
    return impl_->Ray(origin, direction, maxDistance, layerMask, hit);
}

}  // namespace eng
