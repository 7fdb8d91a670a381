#include "levelplay/farming_complete.h"

#include "levelplay/drone_level.h"
#include "levelplay/gameplay_manager.h"

namespace game {

void OnFarmingComplete::FarmingCompleteFunction() {
    GameplayManager::instance->CropsStatsBar->SetActive(false);
    if (ObjectToEnable) ObjectToEnable->SetActive(true);
    if (ObjectToDisable) ObjectToDisable->SetActive(false);
    if (SUVScript::instance) GameplayManager::instance->DroneControls->SetActive(false);
}

}  // namespace game
