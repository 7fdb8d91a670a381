// Registration of the field-work component types (fields and bindable operations) in the
// type registry, so scene and level files can place them. Each file declares its own
// components' fields beside their classes (RegisterXTypes); this calls them all, in order.
// Called once by app/setup.cpp.
#pragma once

#include "platform/data/registry.h"

namespace game {

void RegisterFieldworkTypes(eng::TypeRegistry& registry);

}  // namespace game
