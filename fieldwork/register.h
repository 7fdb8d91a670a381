// Registration of the field-work component types (fields and bindable operations) in the
// type registry, so scene and level files can place them. Called once by app/setup.cpp.
#pragma once

#include "platform/data/registry.h"

namespace game {

void RegisterFieldworkTypes(eng::TypeRegistry& registry);

}  // namespace game
