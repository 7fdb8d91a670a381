/*
 * Registers Transform here and leaves the diagnostic components to their own function.
 */
#include "platform/data/register.h"

#include "platform/data/diagnostics.h"

namespace eng {

void RegisterCoreTypes(TypeRegistry& registry) {
    registry.Register<Transform>("Transform");
    RegisterDiagnosticTypes(registry);
}

}  // namespace eng
