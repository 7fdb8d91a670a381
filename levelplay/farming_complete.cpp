/*
 * Ends the farming stage by hiding the crop bar and swapping two optional objects, so a scene can
 * choose what follows.
 */
#include "levelplay/farming_complete.h"

#include "levelplay/drone_level.h"
#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"

namespace game {

void OnFarmingComplete::FarmingCompleteFunction() {
    GameplayManager::instance->CropsStatsBar->SetActive(false);
    if (ObjectToEnable) ObjectToEnable->SetActive(true);
    // Disabling comes second, so an object named in both fields ends up off.
    if (ObjectToDisable) ObjectToDisable->SetActive(false);
    // The instance is set only by a drone level's SUVScript.
    if (SUVScript::instance) GameplayManager::instance->DroneControls->SetActive(false);
}

void RegisterFarmingCompleteTypes(eng::TypeRegistry& registry) {
    registry.Register<OnFarmingComplete>("OnFarmingComplete")
        .Field("ObjectToEnable", &OnFarmingComplete::ObjectToEnable)
        .Field("ObjectToDisable", &OnFarmingComplete::ObjectToDisable)
        .Operation("FarmingCompleteFunction", &OnFarmingComplete::FarmingCompleteFunction);
}

}  // namespace game
