// The main menu and its settings panel in the shipped scene: first-run cash, the privacy
// notice, the rating reminder across launches, the quality buttons and the stored settings
// applied again whenever the menu opens.
#include <gtest/gtest.h>

#include "platform/media/audio.h"
#include "platform/services/application.h"
#include "platform/vehicle/controls.h"
#include "screens.h"

namespace {

using game::keys::AddCash;
using game::keys::Earning;
// Yellow marks the chosen setting and white the others, for labels and icons alike.
constexpr eng::Color kYellow{1, 235 / 255.0f, 4 / 255.0f, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};

// `Launch` starts the game anew on the same store, while `Open` changes the scene within the
// running launch. The tests use the difference to separate what lasts for one launch from what is
// kept in the store.
class MainMenu : public screens::ScreenTest {};

TEST_F(MainMenu, FirstRunGrantsTheStartingCashOnceAndAsksAboutPrivacy) {
    Launch("MainMenu");
    EXPECT_EQ(Stored(Earning), 100);
    // This flag, and not the amount of cash, records that the grant was made.
    EXPECT_EQ(Stored(AddCash), 1);
    EXPECT_EQ(TextOf("cash_text"), "100");
    EXPECT_TRUE(Shown("privacy_panel"));
    Press("btn_privacy_accept");
    EXPECT_FALSE(Shown("privacy_panel"));

    Launch("MainMenu");
    EXPECT_EQ(Stored(Earning), 100) << "the starting cash is granted once per store";
    EXPECT_FALSE(Shown("privacy_panel")) << "an accepted notice stays accepted";
}

TEST_F(MainMenu, AStoreThatHadItsStartingCashKeepsItsOwn) {
    // The case of 0 is the telling one: a player who has spent everything must not be given the
    // starting cash again.
    for (int cash : {250, 0}) {
        Open("Splash");
        eng::PlayerPrefs::SetInt(AddCash, 1);
        eng::PlayerPrefs::SetInt(Earning, cash);
        Open("MainMenu");
        EXPECT_EQ(Stored(Earning), cash);
        EXPECT_EQ(TextOf("cash_text"), std::to_string(cash));
    }
}

TEST_F(MainMenu, RatingReminderComesAfterALevelUntilThePlayerRates) {
    Launch("MainMenu");
    EXPECT_FALSE(Shown("rateus_bg")) << "no level was played in this launch";
    EXPECT_TRUE(Shown("main_bg"));

    eng::PlayerPrefs::SetInt(game::keys::RateUsPanel, 1);  // what starting a level writes
    Open("MainMenu");
    EXPECT_TRUE(Shown("rateus_bg"));
    EXPECT_FALSE(Shown("main_bg"));
    // Postponing leaves the flag set, so the reminder returns with the next visit to the menu and
    // not after another level.
    Press("btn_rate_later");
    EXPECT_FALSE(Shown("rateus_bg"));
    EXPECT_TRUE(Shown("main_bg"));
    Open("Garage");
    Open("MainMenu");
    EXPECT_TRUE(Shown("rateus_bg")) << "later means the next visit";

    Launch("MainMenu");
    EXPECT_FALSE(Shown("rateus_bg")) << "a new launch starts with no level played";
    eng::PlayerPrefs::SetInt(game::keys::RateUsPanel, 1);
    Open("MainMenu");
    ASSERT_TRUE(Shown("rateus_bg"));
    Press("btn_rate_now");
    EXPECT_EQ(Stored(game::keys::RateUsDone), 1);
    EXPECT_TRUE(Shown("main_bg"));
    // The cast is to a reference, so it throws if the launcher in use is not the recording one.
    // The recording launcher keeps the link, which lets the test read it.
    auto& links = dynamic_cast<eng::RecordingLinkLauncher&>(engine().Get<eng::ApplicationService>().launcher());
    // The exact count also shows that postponing earlier opened nothing, and it guards the index
    // used below.
    ASSERT_EQ(links.launched.size(), 1u);
    EXPECT_NE(links.launched[0].find("/store/apps/details?id="), std::string::npos) << links.launched[0];

    Launch("MainMenu");
    // Both conditions are now present, a level played and a rating given, and the rating must win.
    eng::PlayerPrefs::SetInt(game::keys::RateUsPanel, 1);
    Open("MainMenu");
    EXPECT_FALSE(Shown("rateus_bg")) << "never again once rated";
}

// The stored number runs against the engine's level: low stores 3 for level 1, ultra stores 0 for
// level 5. High and ultra share one label, so both light "high_text".
TEST_F(MainMenu, QualityButtonsSetTheirLevels) {
    struct Case {
        const char* button;
        int level;         // the engine's quality level
        int stored;        // "Graphics" afterwards; -1: the menu's shortcuts store nothing
        const char* lit;   // the settings label shown yellow
    } cases[] = {
        {"btn_low", 1, 3, "low_text"},          {"btn_medium", 2, 2, "medium_text"},
        {"btn_high", 3, 1, "high_text"},        {"btn_ultra", 5, 0, "high_text"},
        {"btn_quality_low", 1, -1, nullptr},    {"btn_quality_medium", 2, -1, nullptr},
        {"btn_quality_high", 3, -1, nullptr},   {"btn_quality_ultra", 5, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Open("MainMenu");
        // No button stores 7 and none sets quality 0. A 7 found afterwards proves that a shortcut
        // left the setting alone, and the quality must have come from the press.
        eng::PlayerPrefs::SetInt(game::keys::Graphics, 7);
        eng::QualitySettings::SetQualityLevel(0);
        // The four settings buttons are on a panel that has to be opened first; the shortcuts are
        // on the menu itself.
        if (c.stored >= 0) Press("btn_settings");
        Press(c.button);
        EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(Stored(game::keys::Graphics), c.stored >= 0 ? c.stored : 7);
        // The shortcuts have no label to light, so there is nothing more to check for them.
        if (!c.lit) continue;
        for (const char* label : {"low_text", "medium_text", "high_text"})
            EXPECT_EQ(ColourOfText(label), std::string(label) == c.lit ? kYellow : kWhite) << label;
    }
}

TEST_F(MainMenu, StoredSettingsAreAppliedAgainWhenTheMenuOpens) {
    Launch("MainMenu");
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 5) << "a fresh store plays at ultra";
    EXPECT_EQ(ColourOfText("high_text"), kYellow);
    EXPECT_EQ(eng::VehicleSettings::Current().mobileController, eng::MobileControllerMode::TouchScreen);
    EXPECT_EQ(ColourOfImage("arrows_icon"), kYellow);
    EXPECT_EQ(ColourOfImage("sound_on_icon"), kYellow);

    Press("btn_settings");
    Press("btn_low");
    Press("btn_tilt");
    Press("btn_set_sound_off");
    EXPECT_EQ(Stored(game::keys::VehicleControls), 2);
    EXPECT_EQ(eng::VehicleSettings::Current().mobileController, eng::MobileControllerMode::Gyro);
    EXPECT_TRUE(eng::AudioListener::pause());

    // Quality 4 is set by none of the buttons, so finding 1 after the return shows that the menu
    // applied the stored choice and that the level did not simply last.
    eng::QualitySettings::SetQualityLevel(4);
    Open("Garage");
    Open("MainMenu");
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(ColourOfText("low_text"), kYellow);
    EXPECT_EQ(ColourOfText("high_text"), kWhite);
    EXPECT_TRUE(eng::AudioListener::pause()) << "sound stays off within the launch";

    // The new launch divides the settings: the control scheme is read back from the store, while
    // the sound setting is reset to on.
    Launch("MainMenu");
    EXPECT_EQ(eng::VehicleSettings::Current().mobileController, eng::MobileControllerMode::Gyro)
        << "the control scheme comes back with the next launch";
    EXPECT_EQ(ColourOfImage("tilt_icon"), kYellow);
    EXPECT_EQ(ColourOfImage("arrows_icon"), kWhite);
    EXPECT_FALSE(eng::AudioListener::pause()) << "every launch starts with sound on";
    EXPECT_EQ(ColourOfImage("sound_on_icon"), kYellow);

    Press("btn_settings");
    Press("btn_steering");
    EXPECT_EQ(Stored(game::keys::VehicleControls), 1);
    EXPECT_EQ(eng::VehicleSettings::Current().mobileController, eng::MobileControllerMode::SteeringWheel);
}

TEST_F(MainMenu, SoundToggleOnlyPausesTheRun) {
    Launch("MainMenu");
    // The privacy notice of a first run is closed before the menu's own buttons are used.
    Press("btn_privacy_accept");
    // Each button shows the present state and switches to the other, so pressing "on" silences the
    // game and brings up "off" in its place.
    Press("btn_sound_on");
    EXPECT_TRUE(eng::AudioListener::pause());
    EXPECT_TRUE(Shown("btn_sound_off"));
    EXPECT_FALSE(Shown("btn_sound_on"));
    Press("btn_sound_off");
    EXPECT_FALSE(eng::AudioListener::pause());
    EXPECT_TRUE(Shown("btn_sound_on"));
    EXPECT_EQ(Stored(game::keys::GameSound), 0);
}

}  // namespace
