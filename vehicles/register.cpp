#include "vehicles/register.h"

#include "vehicles/cameras.h"
#include "vehicles/drone.h"
#include "vehicles/hover.h"
#include "vehicles/stability.h"

namespace game {

void RegisterVehiclesTypes(eng::TypeRegistry& registry) {
    RegisterCameraTypes(registry);
    RegisterHoverTypes(registry);
    RegisterDroneTypes(registry);
    RegisterStabilityTypes(registry);
}

}  // namespace game
