#include "platform/vehicle/hitch.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"

namespace eng {

namespace {
Vector3 MeasureInertia(const Rigidbody& body) {
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        if (c->isTrigger || c->attachedRigidbody() != &body) continue;
        Vector3 a, b;
        c->GetBounds(a, b);
        lo = Vector3::Min(lo, a);
        hi = Vector3::Max(hi, b);
    }
    Vector3 e = lo.x <= hi.x ? hi - lo : Vector3(1, 1, 1);
    float m = body.mass;
    return {m * (e.y * e.y + e.z * e.z) / 12.0f, m * (e.x * e.x + e.z * e.z) / 12.0f,
            m * (e.x * e.x + e.y * e.y) / 12.0f};
}
}  // namespace

float TrailerHitch::InverseMassAlong(const Rigidbody& body, Inertia& inertia, Vector3 point, Vector3 axis) const {
    if (body.isKinematic || body.mass <= 0) return 0;
    if (!inertia.measured) {
        inertia.diagonal = MeasureInertia(body);
        inertia.measured = true;
    }
    const Transform& t = body.transform();
    Vector3 r = t.InverseTransformDirection(point - body.worldCenterOfMass());
    Vector3 n = t.InverseTransformDirection(axis);
    Vector3 rn = Vector3::Cross(r, n);
    Vector3 I = inertia.diagonal;
    float turn = 0;
    for (int i = 0; i < 3; ++i)
        if (I[i] > 1e-6f) turn += rn[i] * rn[i] / I[i];
    return 1.0f / body.mass + turn;
}

void TrailerHitch::FixedUpdate() {
    GameObject* tower = towingVehicle.get();
    if (!tower) return;
    Rigidbody* trailer = gameObject().GetComponent<Rigidbody>();
    Rigidbody* puller = tower->GetComponent<Rigidbody>();
    Vector3 a = transform().TransformPoint(hitchPoint);
    Vector3 b = tower->transform().TransformPoint(towPoint);
    separation_ = Vector3::Distance(a, b);
    if (!attached || !trailer) return;

    bool moveTrailer = !trailer->isKinematic;
    bool movePuller = puller && !puller->isKinematic;
    if (!moveTrailer && !movePuller) return;

    const float omega = 2.0f * Mathf::PI * frequency;
    Vector3 va = moveTrailer ? trailer->GetPointVelocity(a) : Vector3::zero();
    Vector3 vb = movePuller ? puller->GetPointVelocity(b) : Vector3::zero();
    Vector3 gap = b - a, closing = vb - va;
    // The coupling moves the smallest mass the two points present along any axis (the
    // bodies' masses reduced by how easily a push at the point turns them): stiff where it
    // can be, never so stiff that one step overshoots. One mass for every axis keeps the
    // force along the gap, so the coupling adds no turn of its own.
    float mass = INFINITY;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (const Vector3& axis : axes) {
        float inv = (moveTrailer ? InverseMassAlong(*trailer, trailerInertia_, a, axis) : 0.0f) +
                    (movePuller ? InverseMassAlong(*puller, pullerInertia_, b, axis) : 0.0f);
        if (inv > 0) mass = std::min(mass, 1.0f / inv);
    }
    if (!std::isfinite(mass)) return;
    Vector3 force = (gap * (omega * omega) + closing * (2.0f * damping * omega)) * mass;
    if (moveTrailer) trailer->AddForceAtPosition(force, a);
    if (movePuller) puller->AddForceAtPosition(-force, b);
}

}  // namespace eng
