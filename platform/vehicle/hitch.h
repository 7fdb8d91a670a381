// A towed trailer's hitch: holds the trailer's hitch point to the towing vehicle's tow
// point with a ball joint (physics solves it with the bodies, so it stays stiff whatever
// they weigh), and lets go on Detach. Sits on the trailer, which needs a Rigidbody; the
// towing vehicle is a designer reference. The joint is this component's own.
#pragma once

#include "platform/core/object.h"

namespace eng {

class BallJoint;

class TrailerHitch final : public Behaviour {
public:
    Ref<GameObject> towingVehicle;      // the body that pulls; nothing is held while unset
    Vector3 hitchPoint{0, 0.5f, 2.0f};  // metres, in the trailer's axes
    Vector3 towPoint{0, 0.5f, -2.5f};   // metres, in the towing vehicle's axes
    bool attached = true;

    void Attach();
    void Detach();
    bool isHeld() const;
    // Metres between the two points after the last step.
    float separation() const { return separation_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Apply();
    Ref<BallJoint> joint_;
    Ref<GameObject> heldTo_;  // the vehicle the joint was set up for
    float separation_ = 0;
};

class TypeRegistry;
// TrailerHitch with their designer fields (platform/vehicle/register.cpp).
void RegisterHitchTypes(TypeRegistry& registry);

}  // namespace eng
