// Registration of the widget components (the minimap and its compass, the shortcut keys among
// them), their designer fields and bindable operations in the type registry, so scene files
// can place them. Called once by platform/assembly.
#pragma once

#include "platform/data/registry.h"

namespace eng {

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace eng
