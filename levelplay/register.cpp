#include "levelplay/register.h"

#include "frontend/sounds.h"
#include "levelplay/cash_label.h"
#include "levelplay/coupling.h"
#include "levelplay/covers_play.h"
#include "levelplay/drone_level.h"
#include "levelplay/farming_complete.h"
#include "levelplay/field_intro.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/handover.h"
#include "levelplay/level_script.h"
#include "levelplay/typewriter.h"
#include "platform/media/audio.h"

namespace game {

namespace {

void RegisterGameplayManager(eng::TypeRegistry& registry) {
    using G = GameplayManager;
    registry.Register<G>("GameplayManager")
        .Field("Tractors", &G::Tractors)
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

void RegisterHandover(eng::TypeRegistry& registry) {
    registry.Register<TractorTrigger>("TractorTrigger").Field("arrows", &TractorTrigger::arrows);
    registry.Register<DriverState>("DriverState")
        .Field("Drivers", &DriverState::Drivers)
        .Field("Confetti", &DriverState::Confetti)
        .Field("driver", &DriverState::driver)
        .Field("src", &DriverState::src)
        .Field("fireworks", &DriverState::fireworks)
        .Field("Collector", &DriverState::Collector)
        .Operation("ShowDriver", &DriverState::ShowDriver);
    registry.Register<VehicleAudioMixer>("VehicleAudioMixer")
        .Field("Mixer", &VehicleAudioMixer::Mixer)
        .Operation("PauseCarAudio", &VehicleAudioMixer::PauseCarAudio)
        .Operation("ResumeCarAudio", &VehicleAudioMixer::ResumeCarAudio);
    registry.Register<TractorStartButton>("TractorStartButton")
        .Field("onPress", &TractorStartButton::onPress)
        .Operation("KillOrStartEngine", &TractorStartButton::KillOrStartEngine);
}

void RegisterCoupling(eng::TypeRegistry& registry) {
    using M = MachineState;
    registry.Register<M>("MachineState")
        .Field("MachineToConnect", &M::MachineToConnect)
        .Field("Plaining", &M::Plaining)
        .Field("Ploughing", &M::Ploughing)
        .Field("Seeding", &M::Seeding)
        .Field("Watering", &M::Watering)
        .Field("Spraying", &M::Spraying)
        .Field("Harvesting", &M::Harvesting)
        .Field("Trolly", &M::Trolly)
        .Operation("ConnectMachine", &M::ConnectMachine);
    using D = MachinesToDisable;
    registry.Register<D>("MachinesToDisable")
        .Field("Plaining", &D::Plaining)
        .Field("Ploughing", &D::Ploughing)
        .Field("Seeding", &D::Seeding)
        .Field("Watering", &D::Watering)
        .Field("Spraying", &D::Spraying)
        .Field("Harvesting", &D::Harvesting);
    registry.Register<Connector_Trigger>("Connector_Trigger").Field("Machine", &Connector_Trigger::Machine);
    registry.Register<Disconnector_Trigger>("Disconnector_Trigger");
    registry.Register<OnFarmingComplete>("OnFarmingComplete")
        .Field("ObjectToEnable", &OnFarmingComplete::ObjectToEnable)
        .Field("ObjectToDisable", &OnFarmingComplete::ObjectToDisable)
        .Operation("FarmingCompleteFunction", &OnFarmingComplete::FarmingCompleteFunction);
}

void RegisterFieldIntroAndBriefing(eng::TypeRegistry& registry) {
    registry.Register<FieldInfoTrigger>("FieldInfoTrigger");
    registry.Register<FieldIntroAnimFunctions>("FieldIntroAnimFunctions")
        .Operation("StartIntro", &FieldIntroAnimFunctions::StartIntro);
    using T = TypeWriterEffects;
    registry.Register<T>("TypeWriterEffects")
        .Field("AsynchronusScreen", &T::AsynchronusScreen)
        .Field("LevelObjectiveText", &T::LevelObjectiveText)
        .Field("LevelNumberTxt", &T::LevelNumberTxt)
        .Field("LevelsDescription", &T::LevelsDescription)
        .Field("efxSource", &T::efxSource)
        .Field("typeSound1", &T::typeSound1)
        .Field("typeSound2", &T::typeSound2)
        .Field("SoundPlay", &T::SoundPlay)
        .Field("letterPause", &T::letterPause)
        .Field("lowPitchRange", &T::lowPitchRange)
        .Field("highPitchRange", &T::highPitchRange)
        .Field("randomSeed", &T::randomSeed);
    registry.Register<CoversPlay>("CoversPlay");
    registry.Register<BriefingScreen>("BriefingScreen")
        .Field("heading", &BriefingScreen::heading)
        .Field("number", &BriefingScreen::number)
        .Field("headingText", &BriefingScreen::headingText)
        .Operation("Close", &BriefingScreen::Close);
}

void RegisterReadouts(eng::TypeRegistry& registry) {
    registry.Register<CashLabel>("CashLabel")
        .Field("label", &CashLabel::label)
        .Field("gainLabel", &CashLabel::gainLabel)
        .Field("gainSeconds", &CashLabel::gainSeconds);
}

}  // namespace

void RegisterLevelplayTypes(eng::TypeRegistry& registry) {
    RegisterGameplayManager(registry);
    RegisterReadouts(registry);
    RegisterLevelScript(registry);
    RegisterHandover(registry);
    RegisterCoupling(registry);
    RegisterFieldIntroAndBriefing(registry);
    RegisterDroneLevelTypes(registry);
}

}  // namespace game
