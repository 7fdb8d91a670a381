/*
 * Runs the registration function of each vehicle component group on the one registry passed in, so
 * a new group of components needs its header and its call added here.
 */
#include "vehicles/register.h"

#include "vehicles/cameras.h"
#include "vehicles/driver_limbs.h"
#include "vehicles/drone.h"
#include "vehicles/dust.h"
#include "vehicles/hover.h"
#include "vehicles/stability.h"
#include "vehicles/turbine.h"

namespace game {

void RegisterVehiclesTypes(eng::TypeRegistry& registry) {
    RegisterCameraTypes(registry);
    RegisterHoverTypes(registry);
    RegisterDustTypes(registry);
    RegisterDroneTypes(registry);
    RegisterStabilityTypes(registry);
    RegisterTurbineTypes(registry);
    RegisterDriverLimbTypes(registry);
}

}  // namespace game
