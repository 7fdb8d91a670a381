/*
 * Makes the level's car the player's vehicle by writing it into the gameplay manager, whose
 * instance must exist before Start runs; code that reads CurrentTractor earlier won't see the car.
 */
#include "levelplay/drone_level.h"

#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"

namespace game {

void SUVScript::Start() {
    instance = this;
    GameplayManager::instance->CurrentTractor = SUV;
}

void RegisterDroneLevelTypes(eng::TypeRegistry& registry) {
    registry.Register<SUVScript>("SUVScript")
        .Field("SUV", &SUVScript::SUV)
        .Field("FlyingDrone", &SUVScript::FlyingDrone)
        .Field("StaticDrone", &SUVScript::StaticDrone)
        .Field("DroneCamera", &SUVScript::DroneCamera)
        .Field("DroneAreaColliders", &SUVScript::DroneAreaColliders);
}

}  // namespace game
