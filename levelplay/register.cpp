#include "levelplay/register.h"

#include "levelplay/level_script.h"

namespace game {

namespace {

void RegisterLevelScript(eng::TypeRegistry& registry) {
    registry.Register<LevelScript>("LevelScript")
        .Field("StartInstructions", &LevelScript::StartInstructions)
        .Field("AfterTractorStartInstructions", &LevelScript::AfterTractorStartInstructions)
        .Field("AfterMachineConnectedInstructions", &LevelScript::AfterMachineConnectedInstructions)
        .Field("FieldIntroInstructions", &LevelScript::FieldIntroInstructions)
        .Field("FarmingCompleteInstructions", &LevelScript::FarmingCompleteInstructions)
        .Field("AfterMachineDisconnectedInstructions", &LevelScript::AfterMachineDisconnectedInstructions)
        .Field("TractorReposition", &LevelScript::TractorReposition)
        .Field("ConnectorTrigger", &LevelScript::ConnectorTrigger)
        .Field("DisConnectorTrigger", &LevelScript::DisConnectorTrigger)
        .Field("TractorTrigger", &LevelScript::TractorTrigger)
        .Field("TractorParkingTrigger", &LevelScript::TractorParkingTrigger)
        .Field("MaxSliderValue", &LevelScript::MaxSliderValue)
        .Field("CropsCounter", &LevelScript::CropsCounter)
        .Field("FieldIntroAnimation", &LevelScript::FieldIntroAnimation)
        .Field("DirectionsTowardsField", &LevelScript::DirectionsTowardsField)
        .Field("DirectionsTowardsGarage", &LevelScript::DirectionsTowardsGarage)
        .Field("Final_Direction", &LevelScript::Final_Direction)
        .Operation("StartNextInstruction", &LevelScript::StartNextInstruction)
        .Operation("AfterTractorStartNextInstruction", &LevelScript::AfterTractorStartNextInstruction)
        .Operation("AfterMachineConnectedtNextInstruction", &LevelScript::AfterMachineConnectedtNextInstruction)
        .Operation("StartFieldIntroInstruction", &LevelScript::StartFieldIntroInstruction)
        .Operation("StartFarmingCompleteInstruction", &LevelScript::StartFarmingCompleteInstruction)
        .Operation("StartAfterMachineDisconnectedtInstruction",
                   &LevelScript::StartAfterMachineDisconnectedtInstruction);
}

}  // namespace

void RegisterLevelplayTypes(eng::TypeRegistry& registry) {
    RegisterLevelScript(registry);
}

}  // namespace game
