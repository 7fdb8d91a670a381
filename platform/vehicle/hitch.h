// A towed trailer's hitch: a stiff spring and damper that pulls the trailer's hitch point
// onto the towing vehicle's tow point, the same force on both bodies in opposite senses.
// Sits on the trailer; the towing vehicle is a designer reference.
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
    float separation_ = 0;
};

}  // namespace eng
