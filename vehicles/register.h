// Registration of the vehicle and camera component types (fields and bindable operations)
// in the type registry, so scene and template files can place them. Called once by
// app/setup.cpp.
#pragma once

#include "platform/data/registry.h"

namespace game {

void RegisterVehiclesTypes(eng::TypeRegistry& registry);

}  // namespace game
