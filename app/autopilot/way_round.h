// Finding a way round solid things on the ground: from where the vehicle stands to the place
// it is led to, the shortest way past the corners of the boxes in between, kept a clearance
// off each of them. Both built-in players steer by it: the one that reads the level finds
// the boxes in the physics world, the screen-only one in what the 3D view shows.
#pragma once

#include <span>
#include <vector>

#include "platform/core/engine.h"

namespace eng {
class BoxCollider;
}  // namespace eng

namespace app::autopilot {

// A solid thing's footprint on the ground (x east, y north, metres): a box of half sides
// `half` about `centre`, its first side along the unit vector `axis`.
struct GroundBox {
    eng::Vector2 centre;
    eng::Vector2 half;
    eng::Vector2 axis{1, 0};
};

struct WayRound {
    eng::Vector2 aim;    // where to steer now: the place itself, or the next corner to pass
    eng::Vector2 then;   // where the way goes after `aim` (the place when `aim` is the place)
    bool round = false;  // true while going round something
};

// The way from `from` to `to` past `boxes`, each kept `clearance` metres off where there is
// that much room (less next to the two ends: a place beside a fence is still reached). With
// no way round it aims straight at the place.
WayRound FindWayRound(eng::Vector2 from, eng::Vector2 to, std::span<const GroundBox> boxes, float clearance);

// Whether a vehicle `halfWidth` metres to either side of its middle, going `reach` metres on
// from `from` along the unit vector `heading`, runs into one of the boxes.
bool SolidAhead(std::span<const GroundBox> boxes, eng::Vector2 from, eng::Vector2 heading, float reach, float halfWidth);

// The footprint of a box collider standing on the ground.
GroundBox FootprintOf(const eng::BoxCollider& box);

// The solid boxes of the level that stand still (no body), within `range` metres of
// `around`: the farm's fences, the obstacles a level places.
std::vector<GroundBox> SolidBoxesNear(eng::Engine& engine, eng::Vector3 around, float range);

}  // namespace app::autopilot
