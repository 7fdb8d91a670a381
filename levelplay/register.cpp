#include "levelplay/register.h"

#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"

namespace game {

namespace {

void RegisterGameplayManager(eng::TypeRegistry& registry) {
    using G = GameplayManager;
    registry.Register<G>("GameplayManager")
        .Field("Drive_MainCanvas", &G::Drive_MainCanvas)
        .Field("FarmerControls", &G::FarmerControls)
        .Field("Drive_Canvas", &G::Drive_Canvas)
        .Field("Drive_PlayingButtons", &G::Drive_PlayingButtons)
        .Field("MissionStartInstructions", &G::MissionStartInstructions)
        .Field("StartMissionInstructionsText", &G::StartMissionInstructionsText)
        .Field("PetrolfullingPanel", &G::PetrolfullingPanel)
        .Field("PetrolpumpNotEnoughCash", &G::PetrolpumpNotEnoughCash)
        .Field("PetrolfillingAnim", &G::PetrolfillingAnim)
        .Field("PetrolFillingButtons", &G::PetrolFillingButtons)
        .Field("DroneControls", &G::DroneControls)
        .Field("ButtonCtrl", &G::ButtonCtrl)
        .Field("SteeringCtrl", &G::SteeringCtrl)
        .Field("playerCashText", &G::playerCashText)
        .Field("DriveCashText", &G::DriveCashText)
        .Field("DroneCashText", &G::DroneCashText)
        .Field("CropsStatsBar", &G::CropsStatsBar)
        .Field("PausePanel", &G::PausePanel)
        .Field("Petrolpump_1", &G::Petrolpump_1)
        .Field("Petrolpump_2", &G::Petrolpump_2)
        .Field("LevelCompletePanel", &G::LevelCompletePanel)
        .Field("Drive_Camera", &G::Drive_Camera)
        .Field("tractorInstantiatePoint", &G::tractorInstantiatePoint)
        .Field("PlayerFarmer", &G::PlayerFarmer)
        .Field("FarmerCamera", &G::FarmerCamera)
        .Field("Field", &G::Field)
        .Field("StartBtnAnimator", &G::StartBtnAnimator)
        .Field("Truck", &G::Truck)
        .Field("CropsStatsSlider", &G::CropsStatsSlider)
        .Field("PetrolFillingSeconds", &G::PetrolFillingSeconds)
        .Operation("LevelComplete", &G::LevelComplete)
        .Operation("AfterTractorStartInstructionsBegin", &G::AfterTractorStartInstructionsBegin)
        .Operation("InstructionsNextBtn", &G::InstructionsNextBtn)
        .Operation("CropingComplete", &G::CropingComplete)
        .Operation("SprayingComplete", &G::SprayingComplete)
        .Operation("Pause", &G::Pause)
        .Operation("Resume", &G::Resume)
        .Operation("Restart", &G::Restart)
        .Operation("Home", &G::Home)
        .Operation("Next", &G::Next)
        .Operation("BuyPetrol", &G::BuyPetrol)
        .Operation("PetrolPumpCancel", &G::PetrolPumpCancel)
        .Operation("PetrolPump_WatchAd", &G::PetrolPump_WatchAd)
        .Operation("PetrolPumpNotEnoughCashOk", &G::PetrolPumpNotEnoughCashOk)
        .Operation("ButtonControls", &G::ButtonControls)
        .Operation("SteeringControls", &G::SteeringControls)
        .Operation("StartCropingBtn", &G::StartCropingBtn);
}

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
    RegisterGameplayManager(registry);
    RegisterLevelScript(registry);
}

}  // namespace game
