/*
 * Works out where the map is centred and which way its target faces on the ground.
 */
#include "platform/services/minimap.h"

#include <cmath>

namespace eng {

Vector3 Minimap::centre() const {
    if (target) return target->position();
    return transform().position();
}

float GroundHeading(const Transform& t) {
    Vector3 f = t.forward();
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0;  // pointing straight up or down
    // With x first, the angle starts at +z and grows toward +x; forward (-1, 0, 0) gives -90,
    // returned as 270.
    float deg = std::atan2(f.x, f.z) * 57.29577951308232f;
    return deg < 0 ? deg + 360.0f : deg;
}

float Minimap::heading() const { return target ? GroundHeading(*target) : 0.0f; }

void MinimapCompass::RefreshTarget() { target = Minimap::instance->target; }

float MinimapCompass::heading() const { return target ? GroundHeading(*target) : 0.0f; }

}  // namespace eng
