/*
 * Works out from the target's movement how much ground the map shows, and from that where the pin
 * lies. Update measures and smooths the speed once a frame and stores the range; PinOnMap then
 * scales by that range, so both use the same centre and width.
 */
#include "platform/ui/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/data/registry.h"

namespace eng {

Vector3 Minimap::centre() const {
    if (target) return target->position();
    return transform().position();
}

void Minimap::Update() {
    const float dt = Time::deltaTime();
    const Vector3 at = centre();
    if (seen_ && dt > 0) {
        float dx = at.x - last_.x, dz = at.z - last_.z;
        float now = std::sqrt(dx * dx + dz * dz) / dt;
        if (!std::isfinite(now) || now > 200) now = speed_;  // a jump (a new target), not a speed
        // A 0.1 s frame closes a fifth of the gap to the new speed; one of half a second or more
        // closes all of it.
        float k = std::min(1.0f, dt / 0.5f);
        speed_ += (now - speed_) * k;
    }
    // A frame without time keeps the old position, so ground covered in it counts in the next
    // timed frame.
    if (dt > 0 || !seen_) {
        last_ = at;
        seen_ = true;
    }
    // The inner max keeps the upper bound from falling below worldSize, which std::clamp requires.
    // With the defaults, 10 m/s shows 210 m, and 20 m/s is cut from 300 to 260.
    range_ = std::clamp(worldSize + sizePerSpeed * speed_, worldSize, std::max(worldSize, maxWorldSize));
}

Minimap::PinPlace Minimap::PinOnMap() const {
    PinPlace place;
    const Vector3 c = centre();
    const float half = std::max(1.0f, range()) * 0.5f;
    float x = (pin.x - c.x) / half, y = (pin.z - c.z) / half;
    // The larger offset decides: (2, 1) is divided by 2 and drawn at (1, 0.5), keeping its
    // direction.
    float far = std::max(std::fabs(x), std::fabs(y));
    if (far > 1) {
        // Along the line from the middle to the pin, onto the square's edge.
        x /= far, y /= far;
        place.atEdge = true;
    }
    place.x = x, place.y = y;
    return place;
}

float GroundHeading(const Transform& t) {
    Vector3 f = t.forward();
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0;  // pointing straight up or down
    float deg = std::atan2(f.x, f.z) * 57.29577951308232f;
    // Facing west, atan2 gives -90, which becomes 270.
    return deg < 0 ? deg + 360.0f : deg;
}

float Minimap::heading() const { return target ? GroundHeading(*target) : 0.0f; }

void MinimapCompass::RefreshTarget() { target = Minimap::instance->target; }

float MinimapCompass::heading() const { return target ? GroundHeading(*target) : 0.0f; }

void RegisterMinimapTypes(TypeRegistry& registry) {
    registry.Register<Minimap>("Minimap").Field("target", &Minimap::target).Field("worldSize", &Minimap::worldSize)
        .Field("sizePerSpeed", &Minimap::sizePerSpeed)
        .Field("maxWorldSize", &Minimap::maxWorldSize);
    registry.Register<MinimapCompass>("MinimapCompass")
        .Field("target", &MinimapCompass::target)
        .Operation("RefreshTarget", &MinimapCompass::RefreshTarget);
}

}  // namespace eng
