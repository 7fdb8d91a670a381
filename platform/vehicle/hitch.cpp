/*
 * Keeps one ball joint in step with what the fields ask for. Attach, Detach and enabling all go
 * through Apply, which makes the joint on the first hold and afterwards switches it off or sets it
 * up again instead of making another. FixedUpdate calls Apply too when the towing vehicle has
 * changed or gone, then measures the gap between the two points.
 */
#include "platform/vehicle/hitch.h"

#include <memory>

#include "platform/data/registry.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace eng {

void TrailerHitch::Attach() {
    attached = true;
    Apply();
}

void TrailerHitch::Detach() {
    attached = false;
    Apply();
}

bool TrailerHitch::isHeld() const {
    BallJoint* j = joint_.get();
    return j && j->isActiveAndEnabled();
}

void TrailerHitch::OnEnable() { Apply(); }

void TrailerHitch::OnDisable() {
    // `attached` is left alone, so OnEnable takes hold again if the trailer was held before.
    if (BallJoint* j = joint_.get()) j->SetEnabled(false);
}

void TrailerHitch::Apply() {
    GameObject* tower = towingVehicle.get();
    Rigidbody* puller = tower ? tower->GetComponent<Rigidbody>() : nullptr;
    bool hold = attached && isActiveAndEnabled() && puller;
    if (hold && !gameObject().GetComponent<Rigidbody>()) {
        Log::Warning("TrailerHitch on \"" + gameObject().name + "\" has no Rigidbody to hold");
        hold = false;
    }
    BallJoint* j = joint_.get();
    if (!hold) {
        if (j) j->SetEnabled(false);
        return;
    }
    if (!j) {
        auto made = std::make_unique<BallJoint>();
        j = made.get();
        j->connectedBody = puller;
        j->anchor = hitchPoint;
        j->connectedAnchor = towPoint;
        // Turned off before the joint joins the object, so that `towPoint` stays the connected
        // anchor instead of one worked out from the bodies' places.
        j->autoConfigureConnectedAnchor = false;
        gameObject().AddComponent(std::move(made));
        joint_ = j;
    } else if (!j->enabled() || heldTo_.get() != tower) {
        // Re-made from the fields on the way back on.
        j->SetEnabled(false);
        j->connectedBody = puller;
        j->anchor = hitchPoint;
        j->connectedAnchor = towPoint;
        j->SetEnabled(true);
    }
    heldTo_ = tower;
}

void TrailerHitch::FixedUpdate() {
    GameObject* tower = towingVehicle.get();
    if (!tower) {
        if (isHeld()) Apply();
        return;
    }
    // `heldTo_` is set only after a successful hold, so a new vehicle that gets its Rigidbody late
    // is tried again on each step until it can be held.
    if (attached && heldTo_.get() != tower) Apply();
    separation_ = Vector3::Distance(transform().TransformPoint(hitchPoint), tower->transform().TransformPoint(towPoint));
}

void RegisterHitchTypes(TypeRegistry& registry) {
    registry.Register<TrailerHitch>("TrailerHitch")
        .Field("towingVehicle", &TrailerHitch::towingVehicle)
        .Field("hitchPoint", &TrailerHitch::hitchPoint)
        .Field("towPoint", &TrailerHitch::towPoint)
        .Field("attached", &TrailerHitch::attached)
        .Operation("Attach", &TrailerHitch::Attach)
        .Operation("Detach", &TrailerHitch::Detach);
}

}  // namespace eng
