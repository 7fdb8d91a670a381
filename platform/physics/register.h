// Registration of the physics components (bodies, colliders, the walking character) and
// their designer fields in the type registry, so scene and template files can place them.
// Called once by platform/assembly.
#pragma once

#include "platform/data/registry.h"

namespace eng {

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace eng
