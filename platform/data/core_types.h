// Registration of the engine's own types that files may name: Transform (as a reference
// target only) and the diagnostic components Heartbeat and Spin. Called once by app/setup.cpp.
#pragma once

#include "platform/data/registry.h"

namespace eng {

void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace eng
