// Boarding the tractor, the engine start button, coupling and uncoupling.
#include "testkit/story_fixture.h"

#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"
#include "platform/vehicle/registry.h"

namespace {

using StoryTest = StoryFixture;

// Drives the tractor mission through a shared fixture by calling trigger callbacks and button
// presses directly, then reading which objects are active, where the chase camera stands and
// whether the tractor's body is held. Delayed effects are reached by stepping simulated time to
// just before and just after the moment they are due. Boarding comes before the engine button,
// which refuses a press without a player vehicle. Coupling can be reached through the connector's
// trigger or by naming a machine and calling ConnectMachine, which skips the trigger's own
// effects. The parameterised suite runs one check on each stage with its list of lines emptied.
TEST_F(StoryTest, OnlyTheFarmerBoardsAndOnlyOnce) {
    // The last tag differs from the accepted "FarmerCollider" only in the case of its first
    // letter, so a comparison that ignores case would fail here.
    for (const char* tag : {"PlayerCollider", "Machine", "TractorBack", "farmerCollider"}) {
        boardingTrigger->OnTriggerEnter(Body(tag));
        EXPECT_TRUE(boarding->activeSelf()) << tag;
        EXPECT_TRUE(gm->PlayerFarmer->activeSelf()) << tag;
    }
    Board();
    EXPECT_FALSE(boarding->activeSelf());
    // The collider has its own enabled flag, which an inactive object does not imply, so it is
    // checked separately.
    EXPECT_FALSE(boarding->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(gm->TractorInstruction);
    EXPECT_FALSE(gm->PlayerFarmer->activeSelf());
    EXPECT_FALSE(gm->FarmerCamera->activeSelf());
    EXPECT_FALSE(gm->FarmerControls->activeSelf());
    EXPECT_TRUE(gm->Drive_Canvas->activeSelf());
    EXPECT_TRUE(gm->Drive_MainCanvas->activeSelf());
    EXPECT_TRUE(gm->Drive_Camera->activeSelf());
    EXPECT_TRUE(navigation->Arrow->activeSelf());
    EXPECT_TRUE(connector->activeSelf());
    EXPECT_TRUE(driver->driver->activeSelf());
    EXPECT_EQ(eng::ChaseCamera::instance->target.get(), tractor);
    EXPECT_EQ(eng::ChaseCamera::instance->thirdPersonDistance, 9);
    EXPECT_EQ(eng::VehicleRegistry::ActivePlayerVehicle(), car);
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf()) << "no line until the engine starts";
}

TEST_F(StoryTest, FirstEnginePressReleasesTheTractorAndShowsTheAfterStartLinesAfterOneAndAHalfSeconds) {
    EXPECT_FALSE(startButton->Press()) << "no player vehicle before boarding";
    Board();
    ASSERT_TRUE(startButton->Press());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(gm->StartBtnAnimator->GetBool("GoLeft"));
    EXPECT_FALSE(gm->TractorInstruction);
    game.Step(1.0);
    startButton->Press();  // a second press within the wait starts no second routine
    // This brings the time since the first press to 1.45 s, just short of the delay; the next step
    // reaches 1.55 s. Had the second press restarted the wait, the panel would still be shut then.
    game.Step(0.45);
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf());
    game.Step(0.1);
    EXPECT_TRUE(gm->MissionStartInstructions->activeSelf());
    EXPECT_EQ(gm->StartMissionInstructionsText->text, "Drive to the plough.");
    EXPECT_TRUE(gm->BoolAfterTractorStartInstruction);
    EXPECT_EQ(script->instructionCounter(), 1) << "shown once, not twice";
    EXPECT_FALSE(gm->Drive_PlayingButtons->activeSelf()) << "no driving while the lines are read";
    // The limit of ten presses makes a panel that never closes fail the next check instead of
    // hanging the run.
    for (int i = 0; i < 10 && gm->MissionStartInstructions->activeSelf(); ++i) gm->InstructionsNextBtn();
    EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());
}

// The rows run in sequence on one fixture with no uncoupling between them, so each call must
// replace the machine recorded by the row before. The distance is checked twice because coupling
// has to update both the camera configuration and the live chase camera.
TEST_F(StoryTest, CouplingTable) {
    struct Case {
        const char* machine;
        float distance, height;
    } cases[] = {{"Plaining", 14, 3}, {"Ploughing", 14, 3}, {"Seeding", 14, 3},
                 {"Watering", 15, 3}, {"Spraying", 15, 3},  {"Harvesting", 10, 3}};
    for (const Case& c : cases) {
        machines->MachineToConnect = c.machine;
        machines->ConnectMachine();
        EXPECT_TRUE(mountedByName[c.machine]->activeSelf()) << c.machine;
        EXPECT_FALSE(freeByName[c.machine]->activeSelf()) << c.machine;
        EXPECT_EQ(machines->currentMachine.get(), mountedByName[c.machine]);
        EXPECT_EQ(machines->currentMachineToDisable.get(), freeByName[c.machine]);
        EXPECT_EQ(cameraConfig->distance, c.distance) << c.machine;
        EXPECT_EQ(cameraConfig->height, c.height) << c.machine;
        EXPECT_EQ(eng::ChaseCamera::instance->thirdPersonDistance, c.distance) << c.machine;
    }
}

TEST_F(StoryTest, UnknownMachineNamesCoupleNothing) {
    // Coupling a valid machine first gives the bad names something to disturb. The distance is
    // then 14, so a lookup that trimmed spaces or ignored case would take "Harvesting " or
    // "harvesting" as a match and change it to 10.
    machines->MachineToConnect = "Ploughing";
    machines->ConnectMachine();
    for (const char* name : {"harvesting", "", "Trolly", "Harvesting "}) {
        machines->MachineToConnect = name;
        machines->ConnectMachine();
        EXPECT_EQ(machines->currentMachine.get(), mountedByName["Ploughing"]) << name;
        EXPECT_FALSE(mountedByName["Harvesting"]->activeSelf()) << name;
        EXPECT_EQ(cameraConfig->distance, 14) << name;
    }
}

TEST_F(StoryTest, WateringReleasesTheMountedMachinesBodyWhenItHasOne) {
    auto& waterBody = mountedByName["Watering"]->AddComponent<eng::Rigidbody>();
    waterBody.isKinematic = true;
    machines->MachineToConnect = "Watering";
    machines->ConnectMachine();
    EXPECT_FALSE(waterBody.isKinematic);
}

// The plough and the hold on the tractor come at once, while the lines and the connector's
// switching off wait. The steps add up to 0.4 s and then 0.55 s, on either side of the half
// second.
TEST_F(StoryTest, HitchAtTheCouplingPointMountsThePloughAndOpensTheLinesHalfASecondLater) {
    Board();
    connectorTrigger->OnTriggerEnter(Body("PlayerCollider"));
    EXPECT_EQ(machines->currentMachine.get(), nullptr) << "only the hitch couples";
    connectorTrigger->OnTriggerEnter(*hitchCollider);
    EXPECT_TRUE(mountedByName["Ploughing"]->activeSelf());
    EXPECT_EQ(tractorArrow->target.get(), &gm->Field->transform());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(gm->BoolAfterMachineConnectedInstruction);
    EXPECT_TRUE(gm->CropsStatsBar->activeSelf());
    EXPECT_EQ(sounds->HighSFX->voiceCount(), 1);
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf());
    game.Step(0.4);
    EXPECT_TRUE(connector->activeSelf());
    game.Step(0.15);
    EXPECT_TRUE(gm->MissionStartInstructions->activeSelf());
    EXPECT_EQ(gm->StartMissionInstructionsText->text, "Now plough the field.");
    EXPECT_TRUE(script->DirectionsTowardsField->activeSelf());
    EXPECT_FALSE(connector->activeSelf());
}

TEST_F(StoryTest, UncouplingWithNothingCoupledDoesNothing) {
    // The disconnector is switched on by hand so that its staying on afterwards shows that the
    // contact was ignored, not that it ran and cleaned up.
    disconnector->SetActive(true);
    disconnectorTrigger->OnTriggerEnter(Body("PlayerCollider"));
    EXPECT_FALSE(parking->activeSelf());
    EXPECT_FALSE(gm->BoolAfterMachineDisconnectedInstruction);
    EXPECT_TRUE(disconnector->activeSelf());
}

TEST_F(StoryTest, UncouplingLeavesTheMachineSwitchesParkingOnAndRestoresTheCamera) {
    Board();
    machines->MachineToConnect = "Harvesting";
    machines->ConnectMachine();
    // Boarding already set the distance to 9, so the final check for 9 proves a restore only if
    // coupling really moved it to 10 first.
    ASSERT_EQ(eng::ChaseCamera::instance->thirdPersonDistance, 10);
    disconnector->SetActive(true);
    disconnectorTrigger->OnTriggerEnter(*hitchCollider);
    EXPECT_TRUE(mountedByName["Harvesting"]->activeSelf()) << "the hitch does not uncouple";

    disconnectorTrigger->OnTriggerEnter(Body("PlayerCollider"));
    EXPECT_FALSE(mountedByName["Harvesting"]->activeSelf());
    EXPECT_TRUE(freeByName["Harvesting"]->activeSelf());
    EXPECT_TRUE(parking->activeSelf());
    EXPECT_TRUE(script->Final_Direction->activeSelf());
    EXPECT_EQ(tractorArrow->target.get(), gm->tractorInstantiatePoint.get());
    // The tractor is held from the contact until the delay ends. Unlike the lines after the engine
    // start, these leave the driving buttons showing while the panel is open.
    EXPECT_TRUE(body->isKinematic);
    game.Step(0.55);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(gm->MissionStartInstructions->activeSelf());
    EXPECT_EQ(eng::ChaseCamera::instance->thirdPersonDistance, 9) << "the tractor's own values again";
    EXPECT_FALSE(disconnector->activeSelf());
}

// A stage whose list the designer left empty ends at its entry, as an empty start list does.
// Its panel stays shut afterwards: opened, its next button would find no stage and start the
// level's opening lines over, ending with the farmer's controls in the tractor.
enum class EmptyStage { AfterStart, AfterCoupling, AfterUncoupling };

// The result becomes the last part of each test's name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique, so a new stage needs its own case.
std::string StageName(EmptyStage stage) {
    switch (stage) {
        case EmptyStage::AfterStart: return "AfterStart";
        case EmptyStage::AfterCoupling: return "AfterCoupling";
        case EmptyStage::AfterUncoupling: return "AfterUncoupling";
    }
    return "?";
}

// WithParamInterface adds only GetParam. TestWithParam would bring in a second testing::Test base
// beside the fixture's.
class EmptyStageTest : public StoryFixture, public ::testing::WithParamInterface<EmptyStage> {};

TEST_P(EmptyStageTest, EndsAtItsEntryAndLeavesThePanelShut) {
    Board();
    switch (GetParam()) {
        case EmptyStage::AfterStart:
            script->AfterTractorStartInstructions = {};
            startButton->Press();
            break;
        case EmptyStage::AfterCoupling:
            script->AfterMachineConnectedInstructions = {};
            connectorTrigger->OnTriggerEnter(*hitchCollider);
            break;
        case EmptyStage::AfterUncoupling:
            script->AfterMachineDisconnectedInstructions = {};
            // Coupling directly instead of through the connector's trigger keeps the coupling
            // lines from opening, so only the empty uncoupling stage is under test.
            machines->MachineToConnect = "Ploughing";
            machines->ConnectMachine();
            disconnector->SetActive(true);
            disconnectorTrigger->OnTriggerEnter(Body("PlayerCollider"));
            break;
    }
    // Two seconds outlast both the 1.5 s wait after the engine start and the half second after
    // coupling or uncoupling, so a panel that opened late would be caught.
    game.Step(2);
    EXPECT_FALSE(gm->MissionStartInstructions->activeSelf());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(gm->Drive_MainCanvas->activeSelf());
    EXPECT_FALSE(gm->FarmerControls->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Stages, EmptyStageTest,
                         ::testing::Values(EmptyStage::AfterStart, EmptyStage::AfterCoupling,
                                           EmptyStage::AfterUncoupling),
                         [](const ::testing::TestParamInfo<EmptyStage>& info) { return StageName(info.param); });

TEST_F(StoryTest, ShowDriverShowsTheFirstFigureWhenNoneWasChosen) {
    driver->ShowDriver();
    EXPECT_TRUE(driver->Drivers[0]->activeSelf());
    EXPECT_FALSE(driver->Drivers[1]->activeSelf());
}

TEST_F(StoryTest, TractorSoundsGoToTheDrivingGroupAndFallSilentWhileTheEngineIsOff) {
    eng::GameObject& mixerObject = game->CreateObject("Mixer");
    auto& mixer = mixerObject.AddComponent<eng::AudioMixer>();
    // "Driving" is deliberately not the first group, so code that simply took the first one would
    // fail the name check.
    mixer.groupNames = {"Master", "Driving"};
    tractor->SetActive(false);  // so the mixer is assigned before the component wakes
    auto& own = tractor->AddComponent<eng::AudioSource>();
    auto& wheel = game->CreateObject("WheelSound", &tractor->transform()).AddComponent<eng::AudioSource>();
    eng::GameObject& spare = game->CreateObject("SpareSound", &tractor->transform());
    spare.SetActive(false);
    auto& hidden = spare.AddComponent<eng::AudioSource>();
    // This local reference hides the fixture's own sounds member for the rest of the test.
    auto& sounds = tractor->AddComponent<game::VehicleAudioMixer>();
    sounds.Mixer = mixer;
    tractor->SetActive(true);

    game.Step(0.15);
    EXPECT_TRUE(sounds.audioSource.empty()) << "collected 0.2 s after creation";
    game.Step(0.1);
    ASSERT_EQ(sounds.audioSource.size(), 2u) << "the inactive child's source is left out";
    for (eng::AudioSource* s : {&own, &wheel}) {
        ASSERT_TRUE(s->outputAudioMixerGroup);
        EXPECT_EQ(s->outputAudioMixerGroup->name, "Driving");
    }
    EXPECT_FALSE(hidden.outputAudioMixerGroup);

    // Each press toggles the engine, and the collected sources follow it at once without a time
    // step. The hidden source is never muted because it was not collected.
    Board();
    startButton->Press();  // the engine starts
    EXPECT_FALSE(own.mute);
    EXPECT_FALSE(wheel.mute);
    game.Step(1.0);
    startButton->Press();  // and stops again
    EXPECT_TRUE(own.mute);
    EXPECT_TRUE(wheel.mute);
    EXPECT_FALSE(hidden.mute);
    startButton->Press();
    EXPECT_FALSE(own.mute);
    EXPECT_FALSE(wheel.mute);
}

TEST_F(StoryTest, AMissingDesignerReferenceStopsTheContactAtThatStep) {
    driver->driver = nullptr;
    // The collider is fetched before the guarded call, so a false result can come only from the
    // contact itself.
    eng::Collider& farmer = Body("FarmerCollider");
    EXPECT_FALSE(game->SafeCall(boardingTrigger, "OnTriggerEnter", [&] { boardingTrigger->OnTriggerEnter(farmer); }));
    EXPECT_TRUE(game->log().Contains("MissingReference"));
    EXPECT_TRUE(connector->activeSelf()) << "steps before the missing one stay done";
    EXPECT_TRUE(boarding->activeSelf()) << "the last step was not reached";
}

}  // namespace
