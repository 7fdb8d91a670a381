// The level script: the level start, the common line-showing rule with its shared counter,
// each stage's end actions, isvalue, and the transport level's reposition.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "levelplay/drone_level.h"
#include "fieldwork/transport.h"
#include "fieldwork/transport_things.h"
#include "levelplay/coupling.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "testkit/gameplay_scene.h"
#include "testkit/headless.h"
#include "vehicles/cameras.h"

namespace {

using game::GameplayManager;
using game::LevelScript;
using Lines = std::vector<std::string>;

// Stands in the panel label before any script line is shown. A test that still finds this text
// knows that no line was written over it.
constexpr char kDesignerText[] = "designer text";

// The test kit's screens and a tractor around one level. The gameplay manager is only the
// hub of references here: its object stays inactive, so its own lifecycle (tractor
// placement, cash labels, analytics) is not part of these cases.
class LevelScriptTest : public ::testing::Test {
protected:
    // The raw pointers below own nothing. SetUp fills them with objects that live in this game's
    // engine, so they hold only as long as this member does.
    testkit::HeadlessGame game;
    GameplayManager* gm = nullptr;
    eng::GameObject* panel = nullptr;
    eng::Text* text = nullptr;
    eng::Slider* slider = nullptr;
    eng::GameObject* tractor = nullptr;
    eng::Rigidbody* tractorBody = nullptr;
    eng::Image* hintImage = nullptr;
    eng::Button* nextButton = nullptr;

    // Runs before StartLevel in each test, so the manager, the panel and the tractor are already
    // in place when the level script starts.
    void SetUp() override {
        testkit::ScreenOptions screens;
        screens.managerRuns = false;
        screens.tractorTemplates = 0;
        // Hidden at first, so that finding Drive_Camera active at the end of the drone level case
        // proves that the stage end switched it on.
        screens.hidden.insert("Drive_Camera");
        gm = &testkit::GameplaySceneBuilder(game.engine()).Manager(screens);
        panel = gm->MissionStartInstructions.get();
        text = gm->StartMissionInstructionsText.get();
        text->text = kDesignerText;
        // The panel's next button, bound as the scene binds it.
        nextButton = &game->CreateObject("NextButton", &panel->transform()).AddComponent<eng::Button>();
        // The binding names its target by component and operation text. A press therefore goes
        // through the manager's InstructionsNextBtn, and the tests exercise its choice of list as
        // well as the script's own stepping.
        eng::Binding next;
        next.object = &gm->gameObject();
        next.component = "GameplayManager";
        next.operation = "InstructionsNextBtn";
        nextButton->onClick.push_back(next);
        slider = gm->CropsStatsSlider.get();
        hintImage = gm->StartBtnAnimator->gameObject().GetComponent<eng::Image>();
        // Switched off so that the field-intro end has something to change; an image that was
        // already enabled would let that check pass without any action.
        hintImage->SetEnabled(false);

        tractor = &Make("Tractor");
        tractorBody = &tractor->AddComponent<eng::Rigidbody>();
        // Without gravity the tractor stays exactly where a test puts it. The settling test turns
        // gravity on again before it starts the level.
        tractorBody->useGravity = false;
        gm->CurrentTractor = tractor;
    }

    eng::GameObject& Make(const char* name, bool active = true) {
        eng::GameObject& go = game->CreateObject(name);
        go.SetActive(active);
        return go;
    }

    // A level whose script is configured by `setup` and whose start has run.
    LevelScript& StartLevel(const std::function<void(LevelScript&, eng::GameObject&)>& setup = {}) {
        eng::GameObject& level = Make("Level");
        auto& script = level.AddComponent<LevelScript>();
        // Set ahead of `setup`, so a test may still replace it with a trigger of its own.
        script.TractorTrigger = &Make("TractorTrigger");
        // The fields are filled after AddComponent but before the next frame. Start waits for that
        // frame, so it reads the lists and objects given here; anything set after StartLevel
        // returns comes too late for it.
        if (setup) setup(script, level);
        game.Frames(1);
        return script;
    }

    // Presses the panel's next button; it reacts only while the panel is up.
    void Next() { EXPECT_TRUE(nextButton->Click()) << "the next button is not on screen"; }
};

TEST_F(LevelScriptTest, LevelStartPublishesTheScriptAndSetsUpTheProgressBar) {
    LevelScript& script = StartLevel([](LevelScript& s, eng::GameObject&) {
        s.StartInstructions = {"one"};
        s.MaxSliderValue = 42;
    });
    EXPECT_EQ(LevelScript::instance.get(), &script);
    EXPECT_FLOAT_EQ(slider->maxValue(), 42.0f);
    EXPECT_EQ(gm->TractorTrigger, script.TractorTrigger);
    // isvalue turns true only once an after-uncoupling line has been shown, so a level that has
    // just started reports false.
    EXPECT_FALSE(script.isValue());
    // A count of zero shows that the start ran through without stopping at an unset reference. A
    // hook that meets one is cut off there and logged, which could otherwise pass unnoticed.
    EXPECT_EQ(game->log().Count("MissingReference"), 0);
}

TEST_F(LevelScriptTest, EmptyStartListEndsAtOnceAndTheNextButtonClosesThePanelAgain) {
    LevelScript& script = StartLevel();
    // The start stage ended at once, then the level start showed the panel again with the
    // designer's text.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text, kDesignerText);
    EXPECT_TRUE(gm->FarmerControls->activeSelf());
    EXPECT_FALSE(gm->Drive_MainCanvas->activeSelf());
    // With no lines, the counter already equals the list size at the first call. The stage goes
    // straight to its end and leaves the counter at 0.
    EXPECT_EQ(script.instructionCounter(), 0);

    Next();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(gm->FarmerControls->activeSelf());
    EXPECT_EQ(text->text, kDesignerText);
}

TEST_F(LevelScriptTest, ThreeStartLinesAreSteppedToTheEndAndHandOverToTheFarmer) {
    // The level start shows the first line itself, so three lines take three presses: two to reach
    // "c" and a third that finds nothing left and ends the stage.
    LevelScript& script = StartLevel([](LevelScript& s, eng::GameObject&) { s.StartInstructions = {"a", "b", "c"}; });
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text, "a");
    EXPECT_FALSE(gm->FarmerControls->activeSelf());
    Next();
    EXPECT_EQ(text->text, "b");
    Next();
    EXPECT_EQ(text->text, "c");
    // The counter holds how many lines have been shown. At 3 it equals the list size, yet the
    // panel is still up, because the end only comes with the next press.
    EXPECT_EQ(script.instructionCounter(), 3);
    EXPECT_TRUE(panel->activeSelf());

    Next();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(gm->FarmerControls->activeSelf());
    EXPECT_FALSE(gm->Drive_MainCanvas->activeSelf());
    // The end closes the panel but does not clear the label, so the last line stays in it.
    EXPECT_EQ(text->text, "c");
    EXPECT_EQ(script.instructionCounter(), 0);
}

// Every later stage: entered with its flag set, the tractor held and the driving buttons
// hidden; two lines, then the end hands control back. Run in story order on one level, so
// the shared counter must come back to 0 at each end for the next stage to open on its
// first line.
TEST_F(LevelScriptTest, EachStageStepsItsOwnListAndEndsWithItsActions) {
    // Assigned inside the setup function, which StartLevel calls before it returns, so the pointer
    // is valid by the time the loop uses it.
    eng::GameObject* garage = nullptr;
    LevelScript& script = StartLevel([&](LevelScript& s, eng::GameObject&) {
        s.StartInstructions = {"start"};
        s.AfterTractorStartInstructions = {"ts1", "ts2"};
        s.AfterMachineConnectedInstructions = {"mc1", "mc2"};
        s.FieldIntroInstructions = {"fi1", "fi2"};
        s.FarmingCompleteInstructions = {"fc1", "fc2"};
        s.AfterMachineDisconnectedInstructions = {"md1", "md2"};
        // Created inactive so that the check after the farming-complete stage can see the end
        // switch it on.
        garage = &Make("DirectionsTowardsGarage", false);
        s.DirectionsTowardsGarage = garage;
    });
    Next();  // start stage over
    ASSERT_FALSE(panel->activeSelf());

    // Pointers to members let one loop drive every stage: `flag` picks the manager's bool for the
    // stage and `op` the script operation that shows its lines.
    struct Stage {
        const char* name;
        bool GameplayManager::*flag;
        void (LevelScript::*op)();
        const char* first;
        const char* second;
        // False only for the after-start stage, whose end leaves the tractor body kinematic; the
        // ends of the other rows let it move again.
        bool releasesTractor;
    };
    const Stage stages[] = {
        {"after-start", &GameplayManager::BoolAfterTractorStartInstruction,
         &LevelScript::AfterTractorStartNextInstruction, "ts1", "ts2", false},
        {"after-coupling", &GameplayManager::BoolAfterMachineConnectedInstruction,
         &LevelScript::AfterMachineConnectedtNextInstruction, "mc1", "mc2", true},
        {"field-intro", &GameplayManager::BoolFieldIntroInstruction, &LevelScript::StartFieldIntroInstruction, "fi1",
         "fi2", true},
        {"farming-complete", &GameplayManager::BoolFarmingCompleteInstruction,
         &LevelScript::StartFarmingCompleteInstruction, "fc1", "fc2", true},
        {"after-uncoupling", &GameplayManager::BoolAfterMachineDisconnectedInstruction,
         &LevelScript::StartAfterMachineDisconnectedtInstruction, "md1", "md2", true},
    };
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.name);
        // The flag tells the next button which list to step. It has to be set before the first
        // press, or the press would not reach this stage's second line.
        gm->*st.flag = true;
        // The body and the buttons are put into the state opposite to what a releasing end leaves
        // behind, in every round, because the round before has already changed them.
        tractorBody->isKinematic = true;
        gm->Drive_PlayingButtons->SetActive(false);
        (script.*st.op)();  // the stage entry shows the first line ...
        panel->SetActive(true);  // ... and the panel
        EXPECT_EQ(text->text, st.first);
        Next();
        EXPECT_EQ(text->text, st.second);
        // While lines remain, a press only changes the text. The flag stays set and the tractor
        // stays held until the press after the last line.
        EXPECT_TRUE(gm->*st.flag);
        EXPECT_TRUE(tractorBody->isKinematic);
        Next();
        EXPECT_FALSE(gm->*st.flag);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());
        // For the after-start row releasesTractor is false, so the body must still be kinematic
        // here; for the others it must be free.
        EXPECT_EQ(tractorBody->isKinematic, !st.releasesTractor);
        // The stages share one counter. If an end left it at 2, the next stage with two lines
        // would take its list as finished and never show its first line.
        EXPECT_EQ(script.instructionCounter(), 0);
        if (st.flag == &GameplayManager::BoolFieldIntroInstruction) {
            EXPECT_TRUE(hintImage->enabled()) << "the engine-start hint comes back";
        }
        if (st.flag == &GameplayManager::BoolFarmingCompleteInstruction) {
            EXPECT_TRUE(script.isFieldInstructionComplete);
            EXPECT_TRUE(garage->activeSelf()) << "directions back to the garage";
        }
    }
    // The last row is the after-uncoupling stage, and showing "md1" there is what set isvalue.
    EXPECT_TRUE(script.isValue());
    EXPECT_EQ(game->log().Count("MissingReference"), 0);
}

TEST_F(LevelScriptTest, AMissingDesignerReferenceStopsAnEndAtThatStep) {
    LevelScript& script = StartLevel([](LevelScript& s, eng::GameObject&) { s.AfterMachineConnectedInstructions = {"x"}; });
    // The start list is empty here, but the level start left the panel up; this press closes it so
    // that the stage begins from a closed panel.
    Next();
    // Emptying the reference makes its next use raise a missing reference. The end has cleared the
    // flag and closed the panel by then, while releasing the tractor comes later and is skipped.
    gm->Drive_PlayingButtons.Reset();  // forgotten in the scene
    gm->BoolAfterMachineConnectedInstruction = true;
    tractorBody->isKinematic = true;
    script.AfterMachineConnectedtNextInstruction();
    panel->SetActive(true);
    Next();  // the end: flag, panel, then the buttons are missing
    EXPECT_FALSE(gm->BoolAfterMachineConnectedInstruction);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(tractorBody->isKinematic) << "the steps after the missing one do not run";
    EXPECT_EQ(game->log().Count("MissingReference"), 1);
    // The counter stood at 1 after "x". It is 0 although the end was cut short, so the reset has
    // to happen before the button step; otherwise the next stage would open on the wrong line.
    EXPECT_EQ(script.instructionCounter(), 0);
}

TEST_F(LevelScriptTest, FarmingCompleteMarksTheFieldDoneAtTheFirstCall) {
    // One line keeps the stage open after a single call, so the flag seen below was set on entry
    // and not by the end actions.
    LevelScript& script = StartLevel([](LevelScript& s, eng::GameObject&) { s.FarmingCompleteInstructions = {"x"}; });
    EXPECT_FALSE(script.isFieldInstructionComplete);
    script.StartFarmingCompleteInstruction();
    EXPECT_TRUE(script.isFieldInstructionComplete);
    EXPECT_EQ(text->text, "x");
}

TEST_F(LevelScriptTest, FarmingCompleteInADroneLevelPutsTheDroneBackOnTheCarAndBringsTheCarBack) {
    eng::GameObject* car = nullptr;
    eng::GameObject* droneCamera = nullptr;
    eng::GameObject* drone = nullptr;
    eng::GameObject* parkedDrone = nullptr;
    LevelScript& script = StartLevel([&](LevelScript&, eng::GameObject& level) {
        // The SUVScript component on the level object is what gives the farming-complete end a
        // drone and a car to put back.
        auto& suv = level.AddComponent<game::SUVScript>();
        // The manager's CurrentTractor and the SUV are the same object here, so releasing the
        // vehicle and bringing back the car both act on it.
        car = tractor;  // the level's own car is the vehicle in play
        suv.SUV = car;
        droneCamera = &Make("DroneCamera");
        drone = &Make("FlyingDrone");
        parkedDrone = &Make("StaticDrone", false);  // put away at take-off
        suv.DroneCamera = droneCamera;
        suv.FlyingDrone = drone;
        suv.StaticDrone = parkedDrone;
    });
    Next();
    // Hidden by hand, as the end has to switch it on again; an active car would prove nothing.
    car->SetActive(false);
    gm->BoolFarmingCompleteInstruction = true;
    script.StartFarmingCompleteInstruction();  // empty list: the stage ends at once
    EXPECT_TRUE(gm->Drive_Camera->activeSelf());
    EXPECT_FALSE(droneCamera->activeSelf());
    EXPECT_FALSE(drone->activeSelf());
    EXPECT_TRUE(parkedDrone->activeSelf()) << "the drone rides home on the roof";
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_EQ(game->log().Count("MissingReference"), 0);
}

TEST_F(LevelScriptTest, OnceAnAfterUncouplingLineWasShownTheStartListNeverShowsAgain) {
    LevelScript& script = StartLevel([](LevelScript& s, eng::GameObject&) {
        s.StartInstructions = {"s1", "s2"};
        s.AfterMachineDisconnectedInstructions = {"md1"};
    });
    Next();
    Next();
    ASSERT_FALSE(panel->activeSelf());

    gm->BoolAfterMachineDisconnectedInstruction = true;
    script.StartAfterMachineDisconnectedtInstruction();
    // Showing one line is enough to set isvalue; the stage does not have to reach its end first.
    EXPECT_TRUE(script.isValue());
    panel->SetActive(true);
    Next();  // list over
    ASSERT_FALSE(panel->activeSelf());
    // Both are set to the reverse of what the start stage's end does, which shows FarmerControls
    // and hides Drive_MainCanvas. If that end ran again by mistake, the two checks below would
    // fail.
    gm->Drive_MainCanvas->SetActive(true);
    gm->FarmerControls->SetActive(false);

    // The panel comes up again with no stage flag: the next button closes it at once, shows
    // no start line although the counter is 0, and leaves the driving screen up.
    text->text = "later";
    panel->SetActive(true);
    // A counter of 0 is the case that matters: without isvalue the next press would open the start
    // list at "s1" again.
    ASSERT_EQ(script.instructionCounter(), 0);
    Next();
    EXPECT_EQ(text->text, "later");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(gm->Drive_MainCanvas->activeSelf());
    EXPECT_FALSE(gm->FarmerControls->activeSelf());
    EXPECT_EQ(script.instructionCounter(), 0);
}

TEST_F(LevelScriptTest, AnEmptyAfterUncouplingListDoesNotSetIsvalue) {
    LevelScript& script = StartLevel();
    gm->BoolAfterMachineDisconnectedInstruction = true;
    script.StartAfterMachineDisconnectedtInstruction();
    // With an empty list the call goes straight to the end, which clears the flag. No line was
    // shown, so isvalue keeps its old value and the start list is not shut off.
    EXPECT_FALSE(script.isValue());
    EXPECT_FALSE(gm->BoolAfterMachineDisconnectedInstruction);
}

// The after-uncoupling end leads back to the garage only in a transport level.
TEST(LevelScriptEnd, AfterUncouplingShowsGarageDirectionsOnlyInATransportLevel) {
    for (bool transport : {false, true}) {
        SCOPED_TRACE(transport ? "transport level" : "field level");
        // A new game in each round, so that nothing of the field level is left when the transport
        // level is built.
        testkit::HeadlessGame g;
        testkit::ScreenOptions screens;
        screens.managerRuns = false;
        screens.tractorTemplates = 0;
        // Taking these names out of the hidden set makes the objects start active, as they would
        // be with the panel open.
        for (const char* shown : {"FarmerControls", "Drive_PlayingButtons", "MissionStartInstructions"})
            screens.hidden.erase(shown);
        auto& manager = testkit::GameplaySceneBuilder(g.engine()).Manager(screens);
        eng::GameObject& car = g->CreateObject("Tractor");
        car.AddComponent<eng::Rigidbody>().isKinematic = true;
        manager.CurrentTractor = &car;

        eng::GameObject& level = g->CreateObject("Level");
        // The presence of this component alone separates the two rounds; the script and its list
        // are set up alike.
        if (transport) level.AddComponent<game::TransporterLevel>();
        auto& script = level.AddComponent<LevelScript>();
        script.TractorTrigger = &g->CreateObject("TractorTrigger");
        script.AfterMachineDisconnectedInstructions = {"delivered"};
        eng::GameObject& garage = g->CreateObject("DirectionsTowardsGarage");
        // Starts in the state opposite to the expected one. In a transport level the directions
        // are off and must come on; in a field level they are on and must go off, so both rounds
        // need the end to act.
        garage.SetActive(!transport);
        script.DirectionsTowardsGarage = &garage;
        g.Frames(1);

        manager.BoolAfterMachineDisconnectedInstruction = true;
        script.StartAfterMachineDisconnectedtInstruction();
        // Called directly because no next button is bound in this setup. The single line is
        // already showing, so this one call ends the stage.
        manager.InstructionsNextBtn();
        EXPECT_EQ(garage.activeSelf(), transport);
        EXPECT_FALSE(car.GetComponent<eng::Rigidbody>()->isKinematic);
        EXPECT_EQ(g->log().Count("MissingReference"), 0);
    }
}

TEST_F(LevelScriptTest, AfterUncouplingEndWithoutGarageDirectionsIsFine) {
    // DirectionsTowardsGarage is left unset. The end may only use it when it is present, or the
    // log count below would not be 0.
    LevelScript& script = StartLevel([](LevelScript& s, eng::GameObject&) { s.AfterMachineDisconnectedInstructions = {"x"}; });
    Next();
    gm->BoolAfterMachineDisconnectedInstruction = true;
    script.StartAfterMachineDisconnectedtInstruction();
    panel->SetActive(true);
    Next();
    EXPECT_FALSE(gm->BoolAfterMachineDisconnectedInstruction);
    EXPECT_EQ(game->log().Count("MissingReference"), 0);
}

// A transport level: tractor and trolley start at the reposition pose, settle under
// physics for one second of game time and are then held.
class TransportStartTest : public LevelScriptTest {
protected:
    // These stay null until StartTransportLevel has run, so a test must call it before it uses
    // them or Held and Free.
    eng::Rigidbody* trolleyBody = nullptr;
    game::TractorCameraConfig* camera = nullptr;
    eng::Transform* pose = nullptr;
    game::TransporterThings* cargo = nullptr;

    // Builds the tractor's camera settings, the trolley with its cargo and the pose before it
    // starts the level, since the script's start already moves and releases both bodies. Wheat is
    // the cargo unless a test asks for others.
    LevelScript& StartTransportLevel(bool cow = false, bool milk = false, bool wheat = true) {
        camera = &tractor->AddComponent<game::TractorCameraConfig>();
        camera->automatic = false;
        eng::GameObject& trolley = Make("Trolly");
        trolleyBody = &trolley.AddComponent<eng::Rigidbody>();
        trolleyBody->useGravity = false;
        // The trolley begins held, so finding it free right after the start shows that the start
        // released it.
        trolleyBody->isKinematic = true;
        cargo = &trolley.AddComponent<game::TransporterThings>();
        cargo->Wheat = &Make("Wheat", false);
        cargo->Cow = &Make("Cow", false);
        cargo->Milk = &Make("Milk", false);
        eng::GameObject& at = Make("TractorReposition");
        // Away from the origin and turned by 90 degrees, so that both the move and the turn can be
        // told from the tractor's pose at creation.
        at.transform().SetPositionAndRotation({20, 0, -5}, eng::Quaternion::Euler(0, 90, 0));
        pose = &at.transform();
        return StartLevel([&](LevelScript& s, eng::GameObject& level) {
            // The script finds the trolley through the level's MachineState; without this link it
            // would have no second body to release and hold.
            level.AddComponent<game::MachineState>().Trolly = &trolley;
            auto& transport = level.AddComponent<game::TransporterLevel>();
            transport.Transport_Cow = cow;
            transport.Transport_Milk = milk;
            transport.Transport_Wheat = wheat;
            s.TractorReposition = pose;
            s.StartInstructions = {"go"};
        });
    }
    // Held and Free are not opposites. When one body is kinematic and the other is not, both
    // return false, so a half-done change fails whichever of them a test expects.
    bool Held() const { return tractorBody->isKinematic && trolleyBody->isKinematic; }
    bool Free() const { return !tractorBody->isKinematic && !trolleyBody->isKinematic; }
};

TEST_F(TransportStartTest, TractorAndTrolleyAreHeldAfterOneSecondOfGameTime) {
    StartTransportLevel();
    EXPECT_TRUE(eng::Approximately(tractor->transform().position(), pose->position()));
    EXPECT_TRUE(eng::Approximately(tractor->transform().rotation(), pose->rotation()));
    EXPECT_TRUE(Free());
    // The reposition also writes fixed camera values, which a level without a pose must leave
    // alone; the last test of this fixture's base checks that side.
    EXPECT_FLOAT_EQ(camera->distance, 15.0f);
    EXPECT_FLOAT_EQ(camera->height, 3.0f);

    // The two steps stop at 0.9 s and 1.1 s, on either side of the one-second limit, so frame
    // rounding cannot decide the result.
    game.Step(0.9);
    EXPECT_TRUE(Free()) << "still settling at 0.9 s";
    game.Step(0.2);
    EXPECT_TRUE(Held()) << "held from 1 s on";
    EXPECT_EQ(game->log().Count("MissingReference"), 0);
}

TEST_F(TransportStartTest, TheTractorSettlesUnderPhysicsAndThenStaysPut) {
    // Has to be on before the level starts, because the settling second begins with the start.
    tractorBody->useGravity = true;
    StartTransportLevel();
    const eng::Vector3 start = tractor->transform().position();
    game.Step(0.9);
    // A loose bound: at 9.81 units per second squared, a free fall of 0.9 s covers about 4 units.
    EXPECT_LT(tractor->transform().position().y, start.y - 0.5f) << "falls freely while settling";
    game.Step(0.2);
    const eng::Vector3 held = tractor->transform().position();
    // Gravity is still on for these two seconds; only the kinematic body keeps the tractor at its
    // height.
    game.Step(2);
    EXPECT_TRUE(eng::Approximately(tractor->transform().position(), held));
}

TEST_F(TransportStartTest, WhenTheStartLinesAreDoneExactlyOneCargoIsShown) {
    // Milk and wheat are both asked for, so the script must choose; milk goes before wheat and the
    // other two stay hidden.
    StartTransportLevel(/*cow=*/false, /*milk=*/true, /*wheat=*/true);
    EXPECT_FALSE(cargo->Milk->activeSelf()) << "not before the start lines are done";
    Next();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(cargo->Milk->activeSelf());
    EXPECT_FALSE(cargo->Wheat->activeSelf());
    EXPECT_FALSE(cargo->Cow->activeSelf());
}

TEST_F(TransportStartTest, TheSettlingSecondDoesNotRunWhilePaused) {
    StartTransportLevel();
    eng::Time::SetTimeScale(0);
    // Five seconds would be far more than the limit if the wait counted real time. Afterwards it
    // still takes the full second: free at 0.9 s, held at 1.1 s.
    game.Step(5);
    EXPECT_TRUE(Free());
    eng::Time::SetTimeScale(1);
    game.Step(0.9);
    EXPECT_TRUE(Free());
    game.Step(0.2);
    EXPECT_TRUE(Held());
}

TEST_F(LevelScriptTest, ALevelWithoutRepositionLeavesTractorAndCameraAlone) {
    auto& camera = tractor->AddComponent<game::TractorCameraConfig>();
    // Read before the level starts, so the comparison is with the camera's own values and not with
    // assumed ones.
    const float sizedDistance = camera.distance, sizedHeight = camera.height;
    tractor->transform().SetPosition({1, 2, 3});
    StartLevel([](LevelScript& s, eng::GameObject&) { s.StartInstructions = {"a"}; });
    // Longer than the settling second, so a hold started by mistake would have taken effect before
    // the checks.
    game.Step(1.5);
    EXPECT_EQ(tractor->transform().position(), eng::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(camera.distance, sizedDistance);
    EXPECT_FLOAT_EQ(camera.height, sizedHeight);
    EXPECT_FALSE(tractorBody->isKinematic);
}

}  // namespace

namespace {

// Level files name these fields and buttons bind these operations by their exact names.
TEST(LevelScriptRegistration, LevelFilesCanSetEveryDesignerFieldAndBindEveryStep) {
    testkit::HeadlessGame game;
    const eng::ComponentType* type = game->Get<eng::TypeRegistry>().Find("LevelScript");
    ASSERT_NE(type, nullptr);
    for (const char* field :
         {"StartInstructions", "AfterTractorStartInstructions", "AfterMachineConnectedInstructions",
          "FieldIntroInstructions", "FarmingCompleteInstructions", "AfterMachineDisconnectedInstructions",
          "TractorReposition", "ConnectorTrigger", "DisConnectorTrigger", "TractorTrigger", "TractorParkingTrigger",
          "MaxSliderValue", "CropsCounter", "FieldIntroAnimation", "DirectionsTowardsField", "DirectionsTowardsGarage",
          "Final_Direction"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
    // The spelling, odd "t" included, is part of the contract: a binding finds its operation by
    // this text, so renaming one here and in the script would leave level files pointing at
    // nothing.
    for (const char* op : {"StartNextInstruction", "AfterTractorStartNextInstruction",
                           "AfterMachineConnectedtNextInstruction", "StartFieldIntroInstruction",
                           "StartFarmingCompleteInstruction", "StartAfterMachineDisconnectedtInstruction"})
        EXPECT_NE(type->FindOperation(op), nullptr) << op;
    // The counter and isvalue belong to the script, not to the level designer.
    EXPECT_EQ(type->FindField("InstructionCounter"), nullptr);
    EXPECT_EQ(type->FindField("isvalue"), nullptr);
}

}  // namespace

namespace {

// A level file sets the script's lists and level objects by name; a button can step a list.
TEST(LevelScriptFile, ALevelFileFillsTheListsAndLevelObjects) {
    testkit::HeadlessGame game;
    auto& content = game->Get<eng::ContentLibrary>();
    std::vector<std::string> faults;
    // The level refers to "pose", "connector" and "boarding" before their own entries appear, so
    // references must not depend on the order of objects in the file. The null stands for a
    // reference left unset.
    auto tree = content.Parse(R"({
      "format": 1,
      "objects": [
        {"id": "level", "components": [{"type": "LevelScript", "fields": {
           "StartInstructions": ["Walk to the tractor.", "Climb in."],
           "AfterMachineDisconnectedInstructions": ["Park."],
           "TractorReposition": "pose", "ConnectorTrigger": "connector", "TractorTrigger": "boarding",
           "MaxSliderValue": 24, "DirectionsTowardsGarage": null}}]},
        {"id": "pose", "parent": "level", "position": [3, 0, 4]},
        {"id": "connector", "parent": "level", "active": false},
        {"id": "boarding", "parent": "level"},
        {"id": "skip", "components": [{"type": "Button", "fields": {
           "onClick": [{"object": "level", "component": "LevelScript", "operation": "StartNextInstruction"}]}}]}
      ]})",
                              "levels/test_level.json", faults);
    // Joins the parser's messages so that a failed parse tells in the test output what was wrong
    // with the text.
    std::string report;
    for (const std::string& f : faults) report += f + "\n";
    ASSERT_TRUE(tree) << report;
    game->BeginCreation();
    // No frame runs after the build, so no Start has changed anything and the checks see what the
    // file itself set.
    eng::BuildObjects(game.engine(), *tree);
    game->EndCreation();
    auto scripts = game->FindObjectsOfType<LevelScript>();
    ASSERT_EQ(scripts.size(), 1u);
    const LevelScript& s = *scripts.front();
    // The extra parentheses keep the comma inside the braces from being read as one between macro
    // arguments.
    EXPECT_EQ(s.StartInstructions, (Lines{"Walk to the tractor.", "Climb in."}));
    EXPECT_EQ(s.AfterMachineDisconnectedInstructions, Lines{"Park."});
    // A list the file does not mention stays empty, which the script takes as a stage that ends at
    // once.
    EXPECT_TRUE(s.AfterTractorStartInstructions.empty());
    ASSERT_TRUE(s.TractorReposition);
    // The position in the file is relative to the parent. The level stands at the origin, so the
    // world position comes out the same.
    EXPECT_EQ(s.TractorReposition->position(), eng::Vector3(3, 0, 4));
    ASSERT_TRUE(s.ConnectorTrigger);
    EXPECT_FALSE(s.ConnectorTrigger->activeSelf());
    // The id in the file becomes the object's name.
    EXPECT_EQ(s.TractorTrigger->name, "boarding");
    EXPECT_EQ(s.MaxSliderValue, 24);
    EXPECT_FALSE(s.DirectionsTowardsGarage);
    auto buttons = game->FindObjectsOfType<eng::Button>();
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_EQ(buttons.front()->onClick.size(), 1u);
    EXPECT_EQ(buttons.front()->onClick.front().operation, "StartNextInstruction");
}

}  // namespace
