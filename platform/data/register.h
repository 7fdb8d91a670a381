// Registration of the engine's own types that files may name: Transform (as a reference
// target only; platform/core lies below the registry, so it is named here) and the diagnostic
// components Heartbeat and Spin. Called once by platform/assembly.
#pragma once

#include "platform/data/registry.h"

namespace eng {

void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace eng
