#include "levelplay/coupling.h"

#include "fieldwork/ambient.h"
#include "levelplay/gameplay_manager.h"

namespace game {

void OnFarmingComplete::FarmingCompleteFunction() {
    GameplayManager::instance->CropsStatsBar->SetActive(false);
    if (ObjectToEnable) ObjectToEnable->SetActive(true);
    if (ObjectToDisable) ObjectToDisable->SetActive(false);
    if (SUVScript::instance) GameplayManager::instance->DroneControls->SetActive(false);
}

}  // namespace game
