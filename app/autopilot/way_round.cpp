#include "app/autopilot/way_round.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics.h"

namespace app::autopilot {

namespace {

using eng::Vector2;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// A point in the box's own axes (x along `axis`, y across it).
Vector2 Local(const GroundBox& box, Vector2 p) {
    Vector2 d = p - box.centre;
    return {Dot(d, box.axis), Dot(d, {-box.axis.y, box.axis.x})};
}

Vector2 World(const GroundBox& box, Vector2 local) {
    const Vector2 across{-box.axis.y, box.axis.x};
    return box.centre + box.axis * local.x + across * local.y;
}

// How far the box can grow on every side before p is inside it (0 inside it already): the
// rooms round the boxes are boxes too, with square corners.
float RoomTo(const GroundBox& box, Vector2 p) {
    Vector2 l = Local(box, p);
    return std::max({std::fabs(l.x) - box.half.x, std::fabs(l.y) - box.half.y, 0.0f});
}

// Metres from p to the box (0 inside it).
float DistanceTo(const GroundBox& box, Vector2 p) {
    Vector2 l = Local(box, p);
    float dx = std::max(std::fabs(l.x) - box.half.x, 0.0f), dy = std::max(std::fabs(l.y) - box.half.y, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

// Whether the segment a-b passes through the inside of the box grown by `grow` on every
// side (touching its edge does not count).
bool Blocks(const GroundBox& box, float grow, Vector2 a, Vector2 b) {
    const Vector2 la = Local(box, a), lb = Local(box, b);
    const float half[2] = {box.half.x + grow - 1e-3f, box.half.y + grow - 1e-3f};
    const float from[2] = {la.x, la.y}, delta[2] = {lb.x - la.x, lb.y - la.y};
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(delta[i]) < 1e-6f) {
            if (std::fabs(from[i]) >= half[i]) return false;
            continue;
        }
        float u = (-half[i] - from[i]) / delta[i], v = (half[i] - from[i]) / delta[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 >= t1) return false;
    }
    return true;
}

}  // namespace

WayRound FindWayRound(Vector2 from, Vector2 to, std::span<const GroundBox> boxes, float clearance) {
    // Each box's room: the clearance, less where an end of the way is nearer than that (a
    // box the vehicle already touches is no longer in its way).
    std::vector<float> grow(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        float room = std::min({clearance, RoomTo(boxes[i], from) - 0.2f, RoomTo(boxes[i], to) - 0.2f});
        grow[i] = room < 0 ? -1.0f : room;
    }
    auto clear = [&](Vector2 a, Vector2 b) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (grow[i] >= 0 && Blocks(boxes[i], grow[i], a, b)) return false;
        return true;
    };
    if (clear(from, to)) return {to, to, false};

    // The corners to go round, a little outside each grown box (a leg along a side stays
    // outside its room), and the shortest way from `from` (node 0) to `to` (node 1) along
    // straight legs between them.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<Vector2> nodes = {from, to};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (grow[i] < 0) continue;
        const float out = grow[i] + 0.4f;
        for (Vector2 corner : {Vector2{1, 1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{-1, -1}}) {
            Vector2 p = World(boxes[i], {corner.x * (boxes[i].half.x + out), corner.y * (boxes[i].half.y + out)});
            bool inside = false;
            for (std::size_t j = 0; j < boxes.size() && !inside; ++j)
                inside = j != i && grow[j] >= 0 && RoomTo(boxes[j], p) < grow[j];
            if (inside) continue;  // a corner in another box's room is no way through
            nodes.push_back(p);
        }
    }
    const std::size_t n = nodes.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    std::vector<std::size_t> previous(n, kNone);
    std::vector<bool> done(n, false);
    cost[0] = 0;
    for (;;) {
        std::size_t at = kNone;
        for (std::size_t k = 0; k < n; ++k)
            if (!done[k] && std::isfinite(cost[k]) && (at == kNone || cost[k] < cost[at])) at = k;
        if (at == kNone || at == 1) break;
        done[at] = true;
        for (std::size_t k = 1; k < n; ++k) {
            if (done[k]) continue;
            const float through = cost[at] + (nodes[k] - nodes[at]).magnitude();
            if (through >= cost[k]) continue;
            if (!clear(nodes[at], nodes[k])) continue;
            cost[k] = through;
            previous[k] = at;
        }
    }
    if (previous[1] == kNone) return {to, to, false};
    std::size_t first = 1, second = 1;
    while (previous[first] != 0) {
        second = first;
        first = previous[first];
    }
    return {nodes[first], nodes[second], first != 1};
}

bool SolidAhead(std::span<const GroundBox> boxes, Vector2 from, Vector2 heading, float reach, float halfWidth) {
    const Vector2 to = from + heading * reach;
    for (const GroundBox& box : boxes)
        if (Blocks(box, halfWidth, from, to)) return true;
    return false;
}

GroundBox FootprintOf(const eng::BoxCollider& box) {
    const eng::Transform& t = box.transform();
    const eng::Vector3 centre = t.TransformPoint(box.center);
    const eng::Vector3 scale = t.lossyScale();
    eng::Vector3 x = t.TransformDirection({1, 0, 0});
    Vector2 axis{x.x, x.z};
    float length = axis.magnitude();
    axis = length > 1e-4f ? axis * (1.0f / length) : Vector2{1, 0};
    return {{centre.x, centre.z},
            {std::fabs(box.size.x * scale.x) * 0.5f, std::fabs(box.size.z * scale.z) * 0.5f},
            axis};
}

std::vector<GroundBox> SolidBoxesNear(eng::Engine& engine, eng::Vector3 around, float range) {
    std::vector<GroundBox> out;
    engine.ForEachObjectOfType<eng::BoxCollider>([&](eng::BoxCollider& box) {
        if (box.isTrigger || !box.enabled() || !box.gameObject().activeInHierarchy() || box.attachedRigidbody()) return;
        GroundBox foot = FootprintOf(box);
        if (DistanceTo(foot, {around.x, around.z}) <= range) out.push_back(foot);
    });
    return out;
}

}  // namespace app::autopilot
