// Registration of the media components (sound, animation, effects, renderers, cameras),
// their designer fields and bindable operations in the type registry, so scene files can
// place them. Called once by platform/assembly.
#pragma once

#include "platform/data/registry.h"

namespace eng {

void RegisterMediaTypes(TypeRegistry& registry);

}  // namespace eng
