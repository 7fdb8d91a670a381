/*
 * Ties each name used in content to a C++ member, so renaming a member leaves content valid while
 * changing a string here does not; Transform exposes no fields.
 */
#include "platform/data/core_types.h"

#include "platform/data/diagnostics.h"

namespace eng {

void RegisterCoreTypes(TypeRegistry& registry) {
    registry.Register<Transform>("Transform");
    registry.Register<Heartbeat>("Heartbeat")
        .Field("message", &Heartbeat::message)
        .Field("interval", &Heartbeat::interval)
        .Field("repeats", &Heartbeat::repeats)
        .Field("watched", &Heartbeat::watched);
    registry.Register<Spin>("Spin").Field("degreesPerSecond", &Spin::degreesPerSecond);
}

}  // namespace eng
