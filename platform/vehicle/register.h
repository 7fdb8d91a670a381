// Registration of the vehicle package's components, their designer fields and bindable
// operations in the type registry, so scene and template files can place them. Called once
// by platform/assembly.
#pragma once

#include "platform/data/registry.h"

namespace eng {

void RegisterVehicleTypes(TypeRegistry& registry);

}  // namespace eng
