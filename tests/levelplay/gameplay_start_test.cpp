// The gameplay manager when its scene starts: which tractor is placed where, the cash
// labels, the rating flag and the sound setting; pause and resume.
#include <gtest/gtest.h>

#include "gameplay_scene.h"
#include "levelplay/prefs_keys.h"

namespace {

using gameplay_test::GameplayScene;
namespace keys = game::keys;

TEST(GameplayStart, LevelsWithTheirOwnVehiclePlaceNoTractor) {
    for (int level : {5, 16, 21, 22, 27, 32, 33}) {
        SCOPED_TRACE(level);
        GameplayScene scene;
        scene.Pref(keys::SelectedLevel, level);
        // Tractor 1 is a valid choice, so an empty scene can come only from the level number.
        scene.Pref(keys::SelectedTractor, 1);
        scene.Load();
        EXPECT_TRUE(scene.PlacedTractors().empty());
        EXPECT_FALSE(scene.manager->CurrentTractor);
    }
}

TEST(GameplayStart, NeighboursOfTheOwnVehicleLevelsPlaceATractor) {
    // These are the numbers on either side of the own-vehicle levels: 4 and 6 around 5, 15 and 17
    // around 16, 20 and 23 around the pair 21 and 22, 26 and 28 around 27, 31 and 34 around 32 and
    // 33. Level 0 is the first-run value.
    for (int level : {0, 4, 6, 15, 17, 20, 23, 26, 28, 31, 34}) {
        SCOPED_TRACE(level);
        GameplayScene scene;
        scene.Pref(keys::SelectedLevel, level);
        scene.Load();
        ASSERT_EQ(scene.PlacedTractors().size(), 1u);
        EXPECT_EQ(scene.manager->CurrentTractor.get(), scene.PlacedTractors()[0]);
    }
}

TEST(GameplayStart, DroneLevelDrivesTheCarItBrings) {
    GameplayScene scene;
    scene.Pref(keys::SelectedLevel, 5);
    // The level's car takes the place of a placed tractor, so code that works on CurrentTractor
    // finds a vehicle here too.
    scene.Load({.droneLevel = true});
    EXPECT_TRUE(scene.PlacedTractors().empty());
    EXPECT_EQ(scene.manager->CurrentTractor.get(), scene.suv);
}

TEST(GameplayStart, ChosenTractorStandsAtTheStartPose) {
    GameplayScene scene;
    scene.Pref(keys::SelectedLevel, 4);
    // The last template is chosen rather than 0, which an unset preference would also give.
    scene.Pref(keys::SelectedTractor, 2);
    scene.Load();
    auto placed = scene.PlacedTractors();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->name, "Tractor 2");
    EXPECT_EQ(scene.manager->CurrentTractor.get(), placed[0]);
    const eng::Transform& t = placed[0]->transform();
    // Pose is compared by distance and angle with small tolerances, since floating-point rotations
    // need not match bit for bit.
    EXPECT_NEAR(eng::Vector3::Distance(t.position(), scene.startPoint->position()), 0, 1e-4);
    EXPECT_NEAR(eng::Quaternion::Angle(t.rotation(), scene.startPoint->rotation()), 0, 1e-3);
}

TEST(GameplayStart, TractorNumberOutsideTheListPlacesNone) {
    // The scene has three templates, numbered 0 to 2, so 3 is the first number past the end and -1
    // the first below the start. Both must leave CurrentTractor empty instead of indexing the
    // list.
    for (int number : {3, -1}) {
        SCOPED_TRACE(number);
        GameplayScene scene;
        scene.Pref(keys::SelectedTractor, number);
        scene.Load();
        EXPECT_TRUE(scene.PlacedTractors().empty());
        EXPECT_FALSE(scene.manager->CurrentTractor);
    }
}

TEST(GameplayStart, CashLabelsShowTheStoredCashAndTheRatingFlagIsArmed) {
    GameplayScene scene;
    // Seven digits show that the label is the plain number, with no grouping marks.
    scene.Pref(keys::Earning, 1234567);
    scene.Load();
    for (auto* label : {&scene.manager->playerCashText, &scene.manager->DriveCashText, &scene.manager->DroneCashText})
        EXPECT_EQ((*label)->text, "1234567");
    EXPECT_EQ(scene.Pref(keys::RateUsPanel), 1);
}

TEST(GameplayStart, FirstRunShowsZeroCash) {
    GameplayScene scene;
    scene.Load();
    EXPECT_EQ(scene.manager->DriveCashText->text, "0");
}

TEST(GameplayStart, CashLabelsDoNotFollowLaterChanges) {
    GameplayScene scene;
    scene.Pref(keys::Earning, 100);
    scene.Load();
    scene.Call("LevelComplete");
    EXPECT_EQ(scene.manager->playerCashText->text, "100");
}

// One stored sound setting with the listener state expected after the start and after a resume.
struct SoundCase {
    int gameSound;
    bool mutedAtStart;
    bool mutedAfterResume;
};

TEST(GameplaySound, SettingHoldsThroughPauseAndResume) {
    // 7 stands for the non-zero values other than 1, which mute as well.
    const SoundCase cases[] = {{0, false, false}, {1, true, true}, {7, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameSound);
        GameplayScene scene;
        // Starts from the opposite of the expected state, so Load has to write the listener
        // itself. This must follow the scene's construction, which sets the pause to false.
        eng::AudioListener::SetPause(!c.mutedAtStart);  // the previous scene's state
        scene.Pref(keys::GameSound, c.gameSound);
        scene.Load();
        EXPECT_EQ(eng::AudioListener::pause(), c.mutedAtStart);

        ASSERT_TRUE(scene.Press("Pause"));
        EXPECT_TRUE(eng::AudioListener::pause());
        EXPECT_EQ(eng::Time::timeScale(), 0);
        EXPECT_TRUE(scene.Active(scene.manager->PausePanel));

        ASSERT_TRUE(scene.Press("Resume"));
        // Resume returns to the stored setting and does not simply unmute: with a setting of 1 the
        // sound stays off while the time scale goes back to 1.
        EXPECT_EQ(eng::AudioListener::pause(), c.mutedAfterResume);
        EXPECT_EQ(eng::Time::timeScale(), 1);
        EXPECT_FALSE(scene.Active(scene.manager->PausePanel));
    }
}

TEST(GameplaySound, PauseHoldsTheLevelsWaitingRoutines) {
    GameplayScene scene;
    scene.Pref(keys::Earning, 500);
    scene.Load();
    scene.manager->PetrolfullingPanel->SetActive(true);
    scene.Press("BuyPetrol");
    scene.Press("Pause");
    // Five seconds would be more than enough for the two-second filling, but at time scale 0 they
    // do not count towards it.
    scene.game.Step(5);
    EXPECT_TRUE(scene.Active(scene.manager->PetrolfullingPanel));
    scene.Press("Resume");
    // Nothing of the wait was used up before the pause, so it takes the full two seconds after
    // Resume; 2.1 goes just past them.
    scene.game.Step(2.1);
    EXPECT_FALSE(scene.Active(scene.manager->PetrolfullingPanel));
}

TEST(GameplayControls, SchemeButtonsSwapTheTogglesAndTheMode) {
    GameplayScene scene;
    scene.Pref(keys::VehicleControls, 1);
    scene.Load();
    auto& settings = eng::VehicleSettings::Current();

    scene.Press("ButtonControls");
    // The toggle of the scheme just chosen disappears and the other one shows, so the visible
    // toggle is the one that switches away.
    EXPECT_FALSE(scene.Active(scene.manager->ButtonCtrl));
    EXPECT_TRUE(scene.Active(scene.manager->SteeringCtrl));
    EXPECT_EQ(settings.mobileController, eng::MobileControllerMode::TouchScreen);

    scene.Press("SteeringControls");
    EXPECT_TRUE(scene.Active(scene.manager->ButtonCtrl));
    EXPECT_FALSE(scene.Active(scene.manager->SteeringCtrl));
    EXPECT_EQ(settings.mobileController, eng::MobileControllerMode::SteeringWheel);
    // Both schemes have been pressed by now, so an operation that stored its choice under this key
    // would have had to write the same 1 twice to go unnoticed.
    EXPECT_EQ(scene.Pref(keys::VehicleControls), 1);  // the settings screen's choice stays
}

TEST(GameplayControls, CropingButtonFlips) {
    GameplayScene scene;
    scene.Load();
    // The same button switches on and off: false to true here, back to false with the second
    // press.
    scene.Press("StartCropingBtn");
    EXPECT_TRUE(scene.manager->isCroping);
    scene.Press("StartCropingBtn");
    EXPECT_FALSE(scene.manager->isCroping);
}

}  // namespace
