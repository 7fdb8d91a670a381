// The gameplay manager through a level: completing it (unlocks and cash), leaving it
// (restart, home, next), the instruction panel's next button, and the two field-complete
// handlers with the references they need.
#include <gtest/gtest.h>

#include "gameplay_scene.h"
#include "levelplay/prefs_keys.h"

namespace {

using gameplay_test::GameplayScene;
using gameplay_test::SceneOptions;
namespace keys = game::keys;

// One row: the saved series, level, both unlock counters and cash before the level ends, then the
// two counters and cash expected after it. The rows are filled by position, so a field moved or
// added here shifts the meaning of the numbers below.
struct CompletionCase {
    const char* what;
    int mode;
    int level;
    int normalUnlocked;
    int cottonUnlocked;
    int earning;
    int expectNormal;
    int expectCotton;
    int expectEarning;
};

// The rows pin two separate rules. The counter of the played series rises by one only when the
// level equals it, and the other series' counter stays put. Pay depends on the level alone: 500
// for level 0, 300 for later ones. With mode 1, level 4 and a cotton counter of 4, the counter
// becomes 5, the normal one stays 2 and cash goes from 0 to 300. Near the top, 2147483600 + 300
// would pass the 32-bit limit by 253, so 2147483647 is expected.
TEST(GameplayLevelComplete, UnlocksTheNextLevelOfTheSeriesAndPays) {
    const CompletionCase cases[] = {
        {"first level, first time", 0, 0, 0, 0, 100, 1, 0, 600},
        {"first level replayed pays 500 again", 0, 0, 5, 0, 600, 5, 0, 1100},
        {"highest unlocked level", 0, 3, 3, 0, 0, 4, 0, 300},
        {"older level unlocks nothing", 0, 2, 3, 0, 0, 3, 0, 300},
        {"level above the counter unlocks nothing", 0, 7, 3, 0, 0, 3, 0, 300},
        {"cotton first level", 1, 0, 3, 0, 50, 3, 1, 550},
        {"cotton highest unlocked", 1, 4, 2, 4, 0, 2, 5, 300},
        {"cotton replay", 1, 1, 2, 4, 0, 2, 4, 300},
        {"unknown series unlocks nothing but pays", 2, 3, 3, 3, 10, 3, 3, 310},
        {"unknown series, first level", 2, 0, 0, 0, 0, 0, 0, 500},
        // The cash stops at the largest amount a save holds rather than wrapping negative.
        {"cash near the top stops there", 0, 3, 3, 0, 2147483600, 4, 0, 2147483647},
        {"cash at the top stays there", 0, 0, 0, 0, 2147483647, 1, 0, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row keeps the open panel and the saved numbers of one row out of
        // the next. The values are stored before Load, so they are already there when the
        // manager's first frame runs.
        GameplayScene scene;
        scene.Pref(keys::Mode, c.mode);
        scene.Pref(keys::SelectedLevel, c.level);
        scene.Pref(keys::TotalUnlockedLevels, c.normalUnlocked);
        scene.Pref(keys::CottonUnlocked, c.cottonUnlocked);
        scene.Pref(keys::Earning, c.earning);
        scene.Load();
        ASSERT_TRUE(scene.Call("LevelComplete"));
        EXPECT_EQ(scene.Pref(keys::TotalUnlockedLevels), c.expectNormal);
        EXPECT_EQ(scene.Pref(keys::CottonUnlocked), c.expectCotton);
        EXPECT_EQ(scene.Pref(keys::Earning), c.expectEarning);
        EXPECT_TRUE(scene.Active(scene.manager->LevelCompletePanel));
        // Completion must leave the selected level alone; moving on to the following level belongs
        // to the Next button.
        EXPECT_EQ(scene.Pref(keys::SelectedLevel), c.level);
    }
}

// One button press: the series and level saved beforehand, the scene it must ask for and the
// selected level it must leave behind.
struct LeaveCase {
    const char* button;
    int mode;
    int level;
    const char* expectScene;
    int expectLevel;
};

// Restart and Next choose the scene by series: mode 0 gives Gameplay, modes 1 and 2 give
// C_Gameplay. Home gives MainMenu in both series tried. Only Next changes the saved level, by one,
// and the row from 40 to 41 expects no stop at that height.
TEST(GameplayLeave, ButtonsLoadTheSceneOfTheSeriesThroughTheLoadingScreen) {
    const LeaveCase cases[] = {
        {"Restart", 0, 3, "Gameplay", 3},
        {"Restart", 1, 3, "C_Gameplay", 3},
        {"Restart", 2, 0, "C_Gameplay", 0},
        {"Next", 0, 7, "Gameplay", 8},
        {"Next", 1, 7, "C_Gameplay", 8},
        {"Next", 0, 40, "Gameplay", 41},
        {"Home", 0, 4, "MainMenu", 4},
        {"Home", 1, 4, "MainMenu", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " mode " + std::to_string(c.mode));
        GameplayScene scene;
        scene.Pref(keys::Mode, c.mode);
        scene.Pref(keys::SelectedLevel, c.level);
        scene.Load();
        ASSERT_TRUE(scene.Press(c.button));
        // Comparing the whole list also catches a second request from one press. The recording
        // loader loads nothing, so the scene and its manager are still there for the check that
        // follows.
        EXPECT_EQ(scene.loader->scenes, std::vector<std::string>{c.expectScene});
        EXPECT_EQ(scene.Pref(keys::SelectedLevel), c.expectLevel);
    }
}

// Pause sets the time scale to 0 and Home must not restore it. The recording loader does not touch
// it either, so the 0 is still visible here; the constructor of the next GameplayScene puts it
// back to 1.
TEST(GameplayLeave, LeavingFromThePausePanelLeavesTheResetToTheLoadingScreen) {
    GameplayScene scene;
    scene.Load();
    scene.Press("Pause");
    scene.Press("Home");
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(scene.loader->scenes, std::vector<std::string>{"MainMenu"});
}

TEST(GameplayLeave, WithoutALoadingScreenNothingIsLoadedAndTheErrorIsLogged) {
    GameplayScene scene;
    scene.Pref(keys::SelectedLevel, 2);
    scene.Load();
    // Destroy also runs a frame, so the loader is really gone before Next is pressed.
    scene.Destroy(scene.loader->gameObject());
    scene.Press("Next");
    EXPECT_TRUE(scene.LoggedError("LoadingManager"));
    EXPECT_EQ(scene.Pref(keys::SelectedLevel), 3);  // the step before the load stays done
}

// The panel's next button steps exactly one list, picked by the first stage flag set.
struct RoutingCase {
    const char* what;
    // The flags stand in order of precedence, the strongest first. A row that sets several
    // therefore expects the line of the leftmost true one.
    bool afterStart, connected, fieldIntro, farmingDone, disconnected;
    const char* expectLine;
};

// Each row spends the single start line first, which closes the panel, and then presses once more
// with its own flags. For example, field intro and farming complete together must give "field 1".
// With no flag set the press falls back to the start list and shows "start 1" again.
TEST(GameplayInstructions, NextButtonStepsTheListOfTheFirstFlagSet) {
    const RoutingCase cases[] = {
        {"every flag", true, true, true, true, true, "after start 1"},
        {"all but after-start", false, true, true, true, true, "connected 1"},
        {"field intro before farming complete", false, false, true, true, false, "field 1"},
        {"field intro before after-uncoupling", false, false, true, false, true, "field 1"},
        {"farming complete before after-uncoupling", false, false, false, true, true, "farming done 1"},
        {"after-uncoupling alone", false, false, false, false, true, "disconnected 1"},
        {"no flag", false, false, false, false, false, "start 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameplayScene scene;
        scene.Load();
        auto& m = *scene.manager;
        ASSERT_EQ(m.StartMissionInstructionsText->text, "start 1");
        ASSERT_TRUE(scene.Press("InstructionsNextBtn"));  // the one start line is done
        ASSERT_FALSE(scene.Active(m.MissionStartInstructions));

        // Writing the flags straight into the manager allows overlapping stages to be tried
        // without playing up to them.
        m.BoolAfterTractorStartInstruction = c.afterStart;
        m.BoolAfterMachineConnectedInstruction = c.connected;
        m.BoolFieldIntroInstruction = c.fieldIntro;
        m.BoolFarmingCompleteInstruction = c.farmingDone;
        m.BoolAfterMachineDisconnectedInstruction = c.disconnected;
        ASSERT_TRUE(scene.Press("InstructionsNextBtn"));
        EXPECT_EQ(m.StartMissionInstructionsText->text, c.expectLine);
        // A counter of 1 shows that the press advanced by a single step, whichever list was
        // picked.
        EXPECT_EQ(scene.script->instructionCounter(), 1);
        // Only the farming-complete list marks the field instructions as begun.
        EXPECT_EQ(scene.script->isFieldInstructionComplete, std::string(c.expectLine) == "farming done 1");
    }
}

// The begin call shows line one by itself, so a list of two lines needs two presses: the first
// shows line two, the second finds no more lines, clears the flag, closes the panel and brings up
// the driving buttons.
TEST(GameplayInstructions, AfterStartBeginShowsItsFirstLineAndThePanel) {
    GameplayScene scene;
    scene.Load();
    auto& m = *scene.manager;
    scene.Press("InstructionsNextBtn");
    ASSERT_TRUE(scene.Call("AfterTractorStartInstructionsBegin"));
    EXPECT_TRUE(m.BoolAfterTractorStartInstruction);
    EXPECT_EQ(m.StartMissionInstructionsText->text, "after start 1");
    EXPECT_TRUE(scene.Active(m.MissionStartInstructions));

    scene.Press("InstructionsNextBtn");
    EXPECT_EQ(m.StartMissionInstructionsText->text, "after start 2");
    scene.Press("InstructionsNextBtn");
    EXPECT_FALSE(m.BoolAfterTractorStartInstruction);
    EXPECT_FALSE(scene.Active(m.MissionStartInstructions));
    EXPECT_TRUE(scene.Active(m.Drive_PlayingButtons));
}

// The handler has to undo the field stage and set up the way back in one call: directions, stats
// bar, instruction list, driving buttons, the tractor's body and the arrow.
TEST(GameplayFieldComplete, CropingCompleteHoldsTheTractorAndLeadsToTheUncouplingPoint) {
    GameplayScene scene;
    scene.Load();
    auto& m = *scene.manager;
    auto& s = *scene.script;
    scene.Press("InstructionsNextBtn");
    // The buttons are switched on and the arrow is aimed at the field first, so the checks below
    // see the handler change them rather than find them already as expected.
    m.Drive_PlayingButtons->SetActive(true);
    scene.arrow->target = m.Field->transform();

    ASSERT_TRUE(scene.Call("CropingComplete"));
    EXPECT_TRUE(scene.Active(s.DirectionsTowardsGarage));
    EXPECT_FALSE(scene.Active(s.DirectionsTowardsField));
    EXPECT_FALSE(scene.Active(m.CropsStatsBar));
    EXPECT_EQ(m.StartMissionInstructionsText->text, "farming done 1");
    EXPECT_TRUE(s.isFieldInstructionComplete);
    EXPECT_FALSE(scene.Active(m.Drive_PlayingButtons));
    EXPECT_TRUE(scene.Active(m.MissionStartInstructions));
    EXPECT_TRUE(m.BoolFarmingCompleteInstruction);
    EXPECT_TRUE(scene.TractorBody().isKinematic);
    EXPECT_TRUE(scene.Active(s.DisConnectorTrigger));
    EXPECT_EQ(scene.arrow->target.get(), &s.DisConnectorTrigger->transform());
}

// Both direction objects are optional: with the references empty the call still succeeds and
// reaches the farming-complete flag. Contrast this with the completion objects and the uncoupling
// point, whose absence stops the handler.
TEST(GameplayFieldComplete, CropingCompleteSkipsUnassignedDirections) {
    GameplayScene scene;
    scene.Load();
    scene.script->DirectionsTowardsField.Reset();
    scene.script->DirectionsTowardsGarage.Reset();
    EXPECT_TRUE(scene.Call("CropingComplete"));
    EXPECT_TRUE(scene.manager->BoolFarmingCompleteInstruction);
}

TEST(GameplayFieldComplete, SprayingCompleteFreesTheCarAndLeadsToTheParkingSpot) {
    GameplayScene scene;
    scene.Pref(keys::SelectedLevel, 5);
    scene.Load({.droneLevel = true});
    auto& m = *scene.manager;
    auto& s = *scene.script;
    scene.Press("InstructionsNextBtn");
    // Drone controls on and the car held are the state the handler must reverse. Unlike the
    // tractor after cropping, the car has to end up free to move, since the player drives it next.
    m.DroneControls->SetActive(true);
    scene.suv->GetComponent<eng::Rigidbody>()->isKinematic = true;

    ASSERT_TRUE(scene.Call("SprayingComplete"));
    EXPECT_TRUE(scene.Active(s.DirectionsTowardsGarage));
    EXPECT_FALSE(scene.Active(s.DirectionsTowardsField));
    EXPECT_TRUE(scene.Active(s.TractorParkingTrigger));
    EXPECT_TRUE(scene.navigationArrow->activeSelf());
    EXPECT_FALSE(scene.droneArea->activeSelf());
    EXPECT_FALSE(scene.Active(m.CropsStatsBar));
    EXPECT_FALSE(scene.Active(m.DroneControls));
    EXPECT_EQ(m.StartMissionInstructionsText->text, "farming done 1");
    EXPECT_FALSE(scene.Active(m.Drive_PlayingButtons));
    EXPECT_TRUE(scene.Active(m.MissionStartInstructions));
    EXPECT_TRUE(m.BoolFarmingCompleteInstruction);
    EXPECT_FALSE(scene.suv->GetComponent<eng::Rigidbody>()->isKinematic);
    EXPECT_TRUE(scene.Active(s.DisConnectorTrigger));
    // The uncoupling point is active as well, yet the arrow must lead to the parking spot.
    EXPECT_EQ(scene.arrow->target.get(), &s.TractorParkingTrigger->transform());
}

// The handler is not all or nothing: an error ends it where it happens and earlier steps are kept.
// The checks on both sides of that point fix the order, so moving a step across the completion
// objects breaks this test.
TEST(GameplayFieldComplete, MissingCompletionObjectsStopCropingCompleteAfterTheDirections) {
    GameplayScene scene;
    scene.Load({.withOnFarmingComplete = false});
    auto& m = *scene.manager;
    auto& s = *scene.script;
    scene.Press("InstructionsNextBtn");

    EXPECT_FALSE(scene.Call("CropingComplete"));
    EXPECT_TRUE(scene.LoggedError("MissingReference"));
    EXPECT_TRUE(scene.Active(s.DirectionsTowardsGarage));  // steps before stay done
    EXPECT_FALSE(scene.Active(s.DirectionsTowardsField));
    EXPECT_TRUE(scene.Active(m.CropsStatsBar));  // nothing after the missing one ran
    EXPECT_FALSE(s.isFieldInstructionComplete);
    EXPECT_FALSE(m.BoolFarmingCompleteInstruction);
    EXPECT_FALSE(scene.TractorBody().isKinematic);
    EXPECT_FALSE(scene.Active(s.DisConnectorTrigger));
}

// This failure comes later than that of the missing completion objects: the flag is set and the
// tractor already held when the handler stops. Only the arrow's turn is lost, which is why it is
// aimed at the field beforehand.
TEST(GameplayFieldComplete, MissingUncouplingPointStopsBeforeTheArrowTurns) {
    GameplayScene scene;
    scene.Load();
    auto& m = *scene.manager;
    scene.Press("InstructionsNextBtn");
    scene.Destroy(*scene.script->DisConnectorTrigger);
    scene.arrow->target = m.Field->transform();

    EXPECT_FALSE(scene.Call("CropingComplete"));
    EXPECT_TRUE(scene.LoggedError("CropingComplete"));
    EXPECT_TRUE(m.BoolFarmingCompleteInstruction);
    EXPECT_TRUE(scene.TractorBody().isKinematic);
    EXPECT_EQ(scene.arrow->target.get(), &m.Field->transform());
}

// An ordinary level has no drone area, which fixes the order from the other side: parking spot,
// navigation arrow and arrow target come before it, while the stats bar, the farming-complete flag
// and the uncoupling point come after.
TEST(GameplayFieldComplete, SprayingCompleteOutsideADroneLevelStopsAtTheDroneArea) {
    GameplayScene scene;
    scene.Load();
    auto& m = *scene.manager;
    auto& s = *scene.script;
    scene.Press("InstructionsNextBtn");

    EXPECT_FALSE(scene.Call("SprayingComplete"));
    EXPECT_TRUE(scene.LoggedError("MissingReference"));
    EXPECT_TRUE(scene.Active(s.TractorParkingTrigger));
    EXPECT_TRUE(scene.navigationArrow->activeSelf());
    EXPECT_EQ(scene.arrow->target.get(), &s.TractorParkingTrigger->transform());
    EXPECT_TRUE(scene.Active(m.CropsStatsBar));
    EXPECT_FALSE(m.BoolFarmingCompleteInstruction);
    EXPECT_FALSE(scene.Active(s.DisConnectorTrigger));
}

}  // namespace
