/*
 * Enters two minimap types in the type registry, tying string names to member pointers so that the
 * listed fields and the RefreshTarget operation can be found by name.
 */
#include "platform/services/service_types.h"

#include "platform/data/registry.h"
#include "platform/services/minimap.h"

namespace eng {

void RegisterServiceTypes(TypeRegistry& registry) {
    registry.Register<Minimap>("Minimap").Field("target", &Minimap::target).Field("worldSize", &Minimap::worldSize)
        .Field("sizePerSpeed", &Minimap::sizePerSpeed)
        .Field("maxWorldSize", &Minimap::maxWorldSize);
    registry.Register<MinimapCompass>("MinimapCompass")
        .Field("target", &MinimapCompass::target)
        .Operation("RefreshTarget", &MinimapCompass::RefreshTarget);
}

}  // namespace eng
