// Registration of the vehicle and camera component types (fields and bindable operations)
// in the type registry, so scene and template files can place them. Each file declares its
// own components' fields beside their classes (RegisterCameraTypes in cameras.h ...); this
// calls them all, in order. Called once by app/setup.cpp.
#pragma once

#include "platform/data/registry.h"

namespace game {

void RegisterVehiclesTypes(eng::TypeRegistry& registry);

}  // namespace game
