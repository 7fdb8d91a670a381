// Registration of the front-end component types in the type registry, so the scenes of the
// splash, menus and loading screens can place them and bind buttons to them. Each file
// declares its own components' fields beside their classes; this calls them in order.
#pragma once

#include "platform/data/registry.h"

namespace game {

void RegisterFrontendTypes(eng::TypeRegistry& registry);

}  // namespace game
