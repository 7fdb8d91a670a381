/*
 * Hands one registry to each component group's own register function in turn; a new group in this
 * package needs its call added here, or this function leaves its types unknown to scene files.
 */
#include "platform/vehicle/register.h"

#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/demo.h"
#include "platform/vehicle/hitch.h"
#include "platform/vehicle/walk_input.h"
#include "platform/media/audio.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

namespace eng {

void RegisterVehicleTypes(TypeRegistry& registry) {
    RegisterDashboardLabelTypes(registry);
    RegisterCarControllerTypes(registry);
    RegisterChaseCameraTypes(registry);
    RegisterDashboardControlTypes(registry);
    RegisterHitchTypes(registry);
    RegisterDemoTypes(registry);
    RegisterWalkInputTypes(registry);
}

}  // namespace eng
