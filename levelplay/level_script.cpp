/*
 * Steps a level's instruction text through the gameplay manager's panel, one line per call, with a
 * single counter shared by six lists. Each step method asks ShowNextLine for a line; on false it
 * ends its stage, hiding the panel and bringing controls back. Because the counter is shared, one
 * list must run to its end before another begins. Start also places the tractor and lets it settle
 * when the level has a start pose.
 */
#include "levelplay/level_script.h"

#include "levelplay/drone_level.h"
#include "fieldwork/transport.h"
#include "fieldwork/transport_things.h"
#include "levelplay/coupling.h"
#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "vehicles/cameras.h"

namespace game {

namespace {

// An object without a Rigidbody raises MissingReference with its name, so callers use the result
// unchecked.
eng::Rigidbody& BodyOf(eng::GameObject& object) {
    if (auto* body = object.GetComponent<eng::Rigidbody>()) return *body;
    throw eng::MissingReference("Rigidbody on \"" + object.name + "\"");
}

}  // namespace

void LevelScript::Start() {
    instance = this;
    StartNextInstruction();
    GameplayManager& gm = *GameplayManager::instance;
    gm.MissionStartInstructions->SetActive(true);
    gm.CropsStatsSlider->SetMaxValue(static_cast<float>(MaxSliderValue));
    gm.TractorTrigger = TractorTrigger;

    if (TractorReposition) {
        eng::GameObject& tractor = *gm.CurrentTractor;
        eng::Rigidbody& body = BodyOf(tractor);
        body.isKinematic = true;
        tractor.transform().SetPositionAndRotation(TractorReposition->position(), TractorReposition->rotation());
        body.isKinematic = false;
        BodyOf(*MachineState::instance->Trolly).isKinematic = false;
        // The handle is kept so that EndSettling can cancel the hold before the second is up.
        settling_ = StartRoutine(smalldelay());
        TractorCameraConfig& camera = *TractorCameraConfig::instance;
        camera.distance = 15;
        camera.height = 3;
    }
    isvalue = false;
}

eng::Routine LevelScript::smalldelay() {
    co_await eng::Wait(1.0);
    // Clearing the handle marks the wait as over, so a later EndSettling returns at once and
    // leaves both bodies held.
    settling_ = {};
    BodyOf(*GameplayManager::instance->CurrentTractor).isKinematic = true;
    BodyOf(*MachineState::instance->Trolly).isKinematic = true;
}

void LevelScript::EndSettling() {
    // Without a pending wait there is nothing to cancel. Otherwise stopping the routine means its
    // last two lines never run, so it makes neither body kinematic.
    if (!settling_) return;
    StopRoutine(settling_);
    settling_ = {};
}

// With three lines, calls one to three show indexes 0, 1 and 2 and leave the counter at 3; the
// fourth fails the test, resets it to 0 and returns false. An empty list returns false on the
// first call.
bool LevelScript::ShowNextLine(const std::vector<std::string>& lines, bool exhausted) {
    if (!exhausted && InstructionCounter < static_cast<std::int32_t>(lines.size())) {
        GameplayManager::instance->StartMissionInstructionsText->text =
            lines[static_cast<std::size_t>(InstructionCounter)];
        ++InstructionCounter;
        return true;
    }
    // The reset also makes the next stage's list begin at its first line.
    InstructionCounter = 0;
    return false;
}

void LevelScript::KeepDrivingScreen() {
    if (!isvalue) return;
    GameplayManager& gm = *GameplayManager::instance;
    gm.Drive_MainCanvas->SetActive(true);
    gm.FarmerControls->SetActive(false);
}

void LevelScript::StartNextInstruction() {
    // Once isvalue is set, the start list counts as exhausted whatever the counter holds, so the
    // stage ends on this call and the counter returns to 0.
    if (!ShowNextLine(StartInstructions, isvalue)) {
        GameplayManager& gm = *GameplayManager::instance;
        gm.Drive_MainCanvas->SetActive(false);
        gm.FarmerControls->SetActive(true);
        gm.MissionStartInstructions->SetActive(false);
        if (TractorReposition && TransporterThings::instance) TransporterThings::instance->ShowTransportThings();
    }
    // This has to come last: the branch above hides the driving canvas and shows the farmer
    // controls, and when isvalue is set both are switched back.
    KeepDrivingScreen();
}

void LevelScript::AfterTractorStartNextInstruction() {
    if (!ShowNextLine(AfterTractorStartInstructions)) {
        GameplayManager& gm = *GameplayManager::instance;
        gm.BoolAfterTractorStartInstruction = false;
        gm.MissionStartInstructions->SetActive(false);
        gm.Drive_PlayingButtons->SetActive(true);
    }
    KeepDrivingScreen();
}

void LevelScript::AfterMachineConnectedtNextInstruction() {
    if (!ShowNextLine(AfterMachineConnectedInstructions)) {
        GameplayManager& gm = *GameplayManager::instance;
        gm.BoolAfterMachineConnectedInstruction = false;
        gm.MissionStartInstructions->SetActive(false);
        gm.Drive_PlayingButtons->SetActive(true);
        gm.SetTractorKinematic(false);
    }
    KeepDrivingScreen();
}

void LevelScript::StartFieldIntroInstruction() {
    if (ShowNextLine(FieldIntroInstructions)) return;
    GameplayManager& gm = *GameplayManager::instance;
    gm.BoolFieldIntroInstruction = false;
    gm.MissionStartInstructions->SetActive(false);
    gm.Drive_PlayingButtons->SetActive(true);
    // The engine-start hint comes back.
    eng::GameObject& hint = gm.StartBtnAnimator->gameObject();
    if (auto* image = hint.GetComponent<eng::Image>()) {
        image->SetEnabled(true);
    } else {
        throw eng::MissingReference("Image on \"" + hint.name + "\"");
    }
    gm.SetTractorKinematic(false);
}

void LevelScript::StartFarmingCompleteInstruction() {
    // Set before the list is looked at, so the first call marks completion whether lines remain or
    // the list is empty.
    isFieldInstructionComplete = true;
    if (ShowNextLine(FarmingCompleteInstructions)) return;
    GameplayManager& gm = *GameplayManager::instance;
    gm.BoolFarmingCompleteInstruction = false;
    gm.MissionStartInstructions->SetActive(false);
    gm.Drive_PlayingButtons->SetActive(true);
    gm.SetTractorKinematic(false);
    if (DirectionsTowardsGarage) DirectionsTowardsGarage->SetActive(true);
    if (SUVScript::instance) {
        // Drone level: the drone is back on the car's roof and the car comes back.
        SUVScript& suv = *SUVScript::instance;
        gm.Drive_Camera->SetActive(true);
        suv.DroneCamera->SetActive(false);
        suv.FlyingDrone->SetActive(false);
        // StaticDrone is the one object in this branch that may be unset; the others are used
        // without a test, so a drone level has to supply them.
        if (suv.StaticDrone) suv.StaticDrone->SetActive(true);
        gm.CurrentTractor->SetActive(true);
        gm.Drive_PlayingButtons->SetActive(true);
    }
}

void LevelScript::StartAfterMachineDisconnectedtInstruction() {
    // The test has to precede ShowNextLine, which advances the counter. With a one-line list the
    // counter is 0 here and isvalue is set; after the call it would be 1, equal to the size. An
    // empty list leaves isvalue unchanged.
    if (InstructionCounter < static_cast<std::int32_t>(AfterMachineDisconnectedInstructions.size())) isvalue = true;
    if (ShowNextLine(AfterMachineDisconnectedInstructions)) return;
    GameplayManager& gm = *GameplayManager::instance;
    gm.BoolAfterMachineDisconnectedInstruction = false;
    gm.MissionStartInstructions->SetActive(false);
    gm.Drive_PlayingButtons->SetActive(true);
    gm.SetTractorKinematic(false);
    // Back to the garage after a delivery; after uncoupling the final marker leads instead.
    if (DirectionsTowardsGarage) DirectionsTowardsGarage->SetActive(static_cast<bool>(TransporterLevel::instance));
}

void RegisterLevelScriptTypes(eng::TypeRegistry& registry) {
    // The strings are the names scene files use, so a member can be renamed freely, while changing
    // a string breaks files that hold the old name.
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

}  // namespace game
