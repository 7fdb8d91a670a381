// Registration of the ads and analytics component types (fields and bindable operations)
// in the type registry, so the splash scene can place the ads object and bind to it. Each
// file declares its own components' fields beside their classes; this calls them in order.
// Called once by app/setup.cpp.
#pragma once

#include "platform/data/registry.h"

namespace game {

void RegisterAdsTypes(eng::TypeRegistry& registry);

}  // namespace game
