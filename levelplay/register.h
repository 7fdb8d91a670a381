// Registration of the level-play component types (fields and bindable operations) in the
// type registry, so scene and level files can place them and bind buttons to them. Each
// file declares its own components' fields beside their classes (RegisterXTypes); this
// calls them all, in order. Called once by app/setup.cpp.
#pragma once

#include "platform/data/registry.h"

namespace game {

void RegisterLevelplayTypes(eng::TypeRegistry& registry);

}  // namespace game
