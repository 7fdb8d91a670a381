// A level in miniature on the test kit's gameplay scene: the gameplay manager with its
// screens, a tractor with body, car controller and camera configuration, the level script
// with its story points, the arrows, the driver state, the machines and the sound bank. Trigger contacts are sent
// straight to the volumes with a collider of the tag under test.
#pragma once

#include <gtest/gtest.h>

#include "fieldwork/arrows.h"
#include "frontend/sounds.h"
#include "levelplay/coupling.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/handover.h"
#include "levelplay/level_script.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "testkit/gameplay_scene.h"
#include "testkit/headless.h"
#include "vehicles/cameras.h"

// Gives each test a loaded "Story" scene with the tractor standing free of its machines and the
// start lines already read. Build fills the pointers while the scene loads; the engine owns the
// objects behind them, so they hold only as long as the scene does, and loading "Story" again
// points them at new objects. A derived fixture adds objects through Extend, and tests send
// contacts by calling a trigger's handler with a collider from Body.
class StoryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game->RegisterScene("Story", [this](eng::Engine& e, const std::string&) {
            Build(e);
            return true;
        });
        // A failed load must end SetUp here, since the pointers used next are set only by Build.
        ASSERT_TRUE(game->LoadSceneImmediate("Story"));
        gm->CurrentTractor = *tractor;
        // The instruction panel starts hidden in this scene, so these frames give the level time
        // to open it before the loop below looks.
        game.Frames(2);
        // The player reads the start lines to the end, as before every boarding.
        for (int i = 0; i < 10 && gm->MissionStartInstructions->activeSelf(); ++i) gm->InstructionsNextBtn();
        // The loop gives up after ten presses, so a panel that never closes fails here instead of
        // hanging the test.
        ASSERT_FALSE(gm->MissionStartInstructions->activeSelf());
    }

    eng::GameObject& Panel(eng::Engine& e, const char* name, bool active) {
        eng::GameObject& go = e.CreateObject(name);
        go.SetActive(active);
        return go;
    }

    void Build(eng::Engine& e) {
        testkit::GameplaySceneBuilder build(e);
        e.CreateObject("Ground").AddComponent<eng::GroundCollider>();
        testkit::ScreenOptions screens;
        // No template tractors: the one made below is the only tractor, and SetUp hands it to the
        // manager as CurrentTractor once the scene is loaded.
        screens.tractorTemplates = 0;
        // This replaces the default set instead of adding to it. FarmerControls, for example, is
        // hidden by default but starts shown here, while the Drive canvases and camera start
        // hidden.
        screens.hidden = {"Drive_MainCanvas",  "Drive_Canvas",       "Drive_Camera",         "MissionStartInstructions",
                          "CropsStatsBar",     "LevelCompletePanel", "PetrolfullingPanel",   "PetrolFillingButtons",
                          "DroneControls",     "SteeringCtrl",       "PausePanel"};
        screens.startPosition = {};
        screens.startAngles = {};
        screens.fieldPosition = {0, 0, 60};
        // The manager comes before the level, because the same builder later puts the level on it.
        gm = &build.Manager(screens);

        e.CreateObject("ChaseCamera").AddComponent<eng::ChaseCamera>();
        e.CreateObject("Minimap").AddComponent<eng::Minimap>();
        e.CreateObject("Compass").AddComponent<eng::MinimapCompass>();

        tractor = &e.CreateObject("Tractor");
        tractor->tag = "PlayerCollider";
        tractor->transform().SetPosition({0, 1, 0});
        body = &tractor->AddComponent<eng::Rigidbody>();
        body->mass = 1500;
        // A kinematic body is not moved by gravity or contacts, so the tractor stays at its place
        // one unit up until something releases it.
        body->isKinematic = true;
        auto& box = tractor->AddComponent<eng::BoxCollider>();
        box.size = {2, 1.5f, 4};
        car = &tractor->AddComponent<eng::CarController>();
        // At the kit's 60 frames per second this is 30 frames, so a test has to step at least that
        // long after starting the engine before it can expect drive.
        car->engineStartDelay = 0.5f;
        cameraConfig = &tractor->AddComponent<game::TractorCameraConfig>();
        cameraConfig->automatic = false;
        cameraConfig->distance = 9;
        cameraConfig->height = 4;
        // A child of the tractor, so it moves along with it. As a trigger it reports contacts
        // without pushing anything, and its tag tells it apart from the tractor's own collider.
        hitch = &e.CreateObject("Hitch", &tractor->transform());
        hitch->tag = "TractorBack";
        hitchCollider = &hitch->AddComponent<eng::BoxCollider>();
        hitchCollider->isTrigger = true;

        eng::GameObject& mounted = e.CreateObject("Mounted");
        machines = &mounted.AddComponent<game::MachineState>();
        eng::GameObject& standing = e.CreateObject("Standing");
        freeMachines = &standing.AddComponent<game::MachinesToDisable>();
        // Every machine exists twice: a mounted copy on one parent, hidden, and a free-standing
        // copy on the other, shown. That is the state before any coupling. The maps keep both
        // under the same name, so a test can check that one appears as the other goes.
        for (const char* name : {"Plaining", "Ploughing", "Seeding", "Watering", "Spraying", "Harvesting"}) {
            eng::GameObject& m = e.CreateObject(std::string("Mounted") + name, &mounted.transform());
            m.SetActive(false);
            eng::GameObject& f = e.CreateObject(std::string("Free") + name, &standing.transform());
            mountedByName[name] = &m;
            freeByName[name] = &f;
        }
        machines->Plaining = *mountedByName["Plaining"];
        machines->Ploughing = *mountedByName["Ploughing"];
        machines->Seeding = *mountedByName["Seeding"];
        machines->Watering = *mountedByName["Watering"];
        machines->Spraying = *mountedByName["Spraying"];
        machines->Harvesting = *mountedByName["Harvesting"];
        freeMachines->Plaining = *freeByName["Plaining"];
        freeMachines->Ploughing = *freeByName["Ploughing"];
        freeMachines->Seeding = *freeByName["Seeding"];
        freeMachines->Watering = *freeByName["Watering"];
        freeMachines->Spraying = *freeByName["Spraying"];
        freeMachines->Harvesting = *freeByName["Harvesting"];

        // The story points stand apart, so physics brings no contact the test did not send.
        testkit::LevelOptions level;
        // The tractor stands at x = 0, z = 0, and the nearest points, boarding and coupling, are
        // 30 units away, far beyond its 2 by 4 box. A point moved close to it could start a
        // contact by itself.
        level.boarding = {-30, 0, 0};
        level.coupling = {0, 0, 30};
        level.uncoupling = {30, 0, -30};
        level.parking = {60, 0, 0};
        level.shown = {"TractorTrigger"};
        level.arrowOnNavigation = true;
        script = &build.Level(level);
        // A ploughing level without a field introduction or directions back to the garage.
        script->FieldIntroAnimation = nullptr;
        script->DirectionsTowardsGarage = nullptr;
        // The builder leaves the lines empty, so they are filled in here. Each stage has its own
        // wording, which lets a test tell from the text which stage is showing; the stage after
        // the tractor's start has two lines, so paging is covered too.
        script->StartInstructions = {"Walk to the tractor."};
        script->AfterTractorStartInstructions = {"Drive to the plough.", "Back the hitch onto it."};
        script->AfterMachineConnectedInstructions = {"Now plough the field."};
        script->FarmingCompleteInstructions = {"Field done."};
        script->AfterMachineDisconnectedInstructions = {"Park the tractor."};
        script->MaxSliderValue = 3;
        connector = script->ConnectorTrigger.get();
        connectorTrigger = &connector->AddComponent<game::Connector_Trigger>();
        connector->AddComponent<eng::BoxCollider>().isTrigger = true;
        // Has to be one of the machine names used above, so that the mounted and free copies in
        // the maps belong to this coupling.
        connectorTrigger->Machine = "Ploughing";
        disconnector = script->DisConnectorTrigger.get();
        disconnectorTrigger = &disconnector->AddComponent<game::Disconnector_Trigger>();
        boarding = script->TractorTrigger.get();
        boarding->AddComponent<eng::BoxCollider>().isTrigger = true;
        boardingTrigger = &boarding->AddComponent<game::TractorTrigger>();
        parking = script->TractorParkingTrigger.get();
        navigation = build.navigation;
        tractorArrow = build.arrow;

        eng::GameObject& driverState = e.CreateObject("DriverState");
        driver = &driverState.AddComponent<game::DriverState>();
        // The driver, the confetti and the figures all start hidden, so one that is found shown
        // later was switched on by the story.
        driver->driver = Panel(e, "Driver", false);
        driver->Confetti = Panel(e, "Confetti", false);
        driver->src = driverState.AddComponent<eng::AudioSource>();
        driver->fireworks = driverState.AddComponent<eng::AudioClip>();
        driver->Collector = driverState.AddComponent<eng::AudioClip>();
        driver->Drivers = {Panel(e, "Figure0", false), Panel(e, "Figure1", false)};

        eng::GameObject& bank = e.CreateObject("Sounds");
        sounds = &bank.AddComponent<game::Sounds>();
        sounds->HighSFX = bank.AddComponent<eng::AudioSource>();
        sounds->MachineConnected = bank.AddComponent<eng::AudioClip>();
        sounds->MachineDetached = bank.AddComponent<eng::AudioClip>();

        startButton = &e.CreateObject("StartButton").AddComponent<game::TractorStartButton>();
        // Runs last, so an override can use every pointer set above, yet still before the first
        // frame. It is reached from SetUp and not from a constructor, so the derived version is
        // the one called.
        Extend(e);
    }

    // More of the level, made with the rest before the level starts.
    virtual void Extend(eng::Engine&) {}

    // A body of the given tag, as the other side of a contact.
    eng::Collider& Body(const char* tag) {
        // Each call makes a new object that stays in the scene. It is placed far from the story
        // points, so it touches nothing and the only contact is the one the test passes on.
        eng::GameObject& go = game->CreateObject(std::string("Body:") + tag);
        go.tag = tag;
        go.transform().SetPosition({300, 5, 300});
        return go.AddComponent<eng::BoxCollider>();
    }

    void Board() {
        // Calls the handler directly with a collider tagged as the farmer, then runs one frame so
        // that work left for the next update is done before the test looks.
        boardingTrigger->OnTriggerEnter(Body("FarmerCollider"));
        game.Frames(1);
    }

    // Owns the engine and, through it, the objects; the pointers below only refer to them and must
    // not be deleted.
    testkit::HeadlessGame game;
    game::GameplayManager* gm = nullptr;
    game::LevelScript* script = nullptr;
    game::MachineState* machines = nullptr;
    game::MachinesToDisable* freeMachines = nullptr;
    game::TractorNavigation* navigation = nullptr;
    game::TractorArrow* tractorArrow = nullptr;
    game::DriverState* driver = nullptr;
    game::Sounds* sounds = nullptr;
    game::TractorStartButton* startButton = nullptr;
    game::TractorCameraConfig* cameraConfig = nullptr;
    game::TractorTrigger* boardingTrigger = nullptr;
    game::Connector_Trigger* connectorTrigger = nullptr;
    game::Disconnector_Trigger* disconnectorTrigger = nullptr;
    eng::GameObject* tractor = nullptr;
    eng::GameObject* hitch = nullptr;
    eng::BoxCollider* hitchCollider = nullptr;
    eng::GameObject* boarding = nullptr;
    eng::GameObject* connector = nullptr;
    eng::GameObject* disconnector = nullptr;
    eng::GameObject* parking = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::CarController* car = nullptr;
    // Keyed by the six machine names of Build. Looking up any other name with [] adds a null
    // entry.
    std::map<std::string, eng::GameObject*> mountedByName, freeByName;
};
