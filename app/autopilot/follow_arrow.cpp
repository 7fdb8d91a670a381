/*
 * Turns the arrow's flat heading into a point to drive to, worked out afresh from the vehicle's
 * position at each call.
 */
#include "app/autopilot/follow_arrow.h"

#include "app/autopilot/controls.h"
#include "fieldwork/arrows.h"

namespace app::autopilot {

bool FollowTractorArrow::Next(Pilot&, const eng::Transform& vehicle, Waypoint& out) {
    game::TractorArrow* arrow = game::TractorArrow::instance.get();
    if (!arrow || !arrow->gameObject().activeInHierarchy()) return false;
    eng::Vector3 heading = Flat(arrow->transform().forward());
    // With no target the point stays 50 m ahead of the vehicle, moving on as it drives.
    float distance = arrow->target ? Flat(arrow->target->position() - vehicle.position()).magnitude() : 50.0f;
    out.onField = false;
    out.activity = "driving along the arrow";
    if (heading.magnitude() < 0.05f && arrow->target)
        out.point = arrow->target->position();  // straight below the arrow: there
    else
        out.point = vehicle.position() + heading.normalized() * distance;
    return true;
}

}  // namespace app::autopilot
