/*
 * Static accessors over two handles shared by the whole program. Setting one replaces the earlier
 * handle, and reading gives null once the object it named is gone.
 */
#include "platform/vehicle/registry.h"

#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"

namespace eng {

CarController* VehicleRegistry::ActivePlayerVehicle() { return activePlayerVehicle_.get(); }
void VehicleRegistry::SetActivePlayerVehicle(CarController* car) { activePlayerVehicle_ = Ref<CarController>(car); }
ChaseCamera* VehicleRegistry::ActivePlayerCamera() { return activePlayerCamera_.get(); }
void VehicleRegistry::SetActivePlayerCamera(ChaseCamera* camera) { activePlayerCamera_ = Ref<ChaseCamera>(camera); }

}  // namespace eng
