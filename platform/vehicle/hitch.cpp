#include "platform/vehicle/hitch.h"

#include <cmath>

#include "platform/physics/physics.h"

namespace eng {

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
    // The coupling's stiffness follows the mass it has to move, so it keeps its frequency
    // (and stays stable at the physics step) whatever the bodies weigh.
    float mass;
    if (moveTrailer && movePuller)
        mass = trailer->mass * puller->mass / (trailer->mass + puller->mass);
    else
        mass = moveTrailer ? trailer->mass : puller->mass;
    float omega = 2.0f * Mathf::PI * frequency;
    float k = mass * omega * omega;
    float c = 2.0f * damping * mass * omega;

    Vector3 va = moveTrailer ? trailer->GetPointVelocity(a) : Vector3::zero();
    Vector3 vb = puller ? (movePuller ? puller->GetPointVelocity(b) : Vector3::zero()) : Vector3::zero();
    Vector3 force = (b - a) * k + (vb - va) * c;
    if (moveTrailer) trailer->AddForceAtPosition(force, a);
    if (movePuller) puller->AddForceAtPosition(-force, b);
}

}  // namespace eng
