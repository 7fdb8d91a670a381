// The vehicle package's scene registry: which car the player drives now and which chase
// camera shows it. Both are handles, so they read as absent once their objects are gone
// (a scene change); nothing owns anything here.
#pragma once

#include "platform/core/ref.h"

namespace eng {

class CarController;
class ChaseCamera;

class VehicleRegistry {
public:
    // Set when a vehicle becomes the player's: the chase camera is given it as a target.
    static CarController* ActivePlayerVehicle();
    static void SetActivePlayerVehicle(CarController* car);
    // The scene's chase camera, once it exists; its third-person distance and height are writable.
    static ChaseCamera* ActivePlayerCamera();
    static void SetActivePlayerCamera(ChaseCamera* camera);

private:
    static inline Ref<CarController> activePlayerVehicle_;
    static inline Ref<ChaseCamera> activePlayerCamera_;
};

}  // namespace eng
