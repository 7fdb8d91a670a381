// A towed trailer's hitch: a stiff spring and damper that pulls the trailer's hitch point
// onto the towing vehicle's tow point, the same force on both bodies in opposite senses.
// Sits on the trailer; the towing vehicle is a designer reference. Its stiffness follows
// how hard the two points are to move, so it stays stable at the physics step.
#pragma once

#include "platform/core/object.h"

namespace eng {

class Rigidbody;

class TrailerHitch final : public Behaviour {
public:
    Ref<GameObject> towingVehicle;      // the body that pulls; nothing happens while unset
    Vector3 hitchPoint{0, 0.5f, 2.0f};  // metres, in the trailer's axes
    Vector3 towPoint{0, 0.5f, -2.5f};   // metres, in the towing vehicle's axes
    float frequency = 3.0f;             // hertz: stiffness of the coupling
    float damping = 0.8f;               // fraction of critical damping
    bool attached = true;

    void Attach() { attached = true; }
    void Detach() { attached = false; }
    // Metres between the two points after the last step.
    float separation() const { return separation_; }

    void FixedUpdate() override;

private:
    // A body's resistance to being moved at a point, from its mass and a box-shaped guess
    // of its inertia (the extent of its colliders when first measured).
    struct Inertia {
        bool measured = false;
        Vector3 diagonal;  // kg m², about the body's own axes
    };
    float InverseMassAlong(const Rigidbody& body, Inertia& inertia, Vector3 point, Vector3 axis) const;

    float separation_ = 0;
    Inertia trailerInertia_, pullerInertia_;
};

}  // namespace eng
