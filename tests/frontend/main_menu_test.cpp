// The main menu and its settings panel in the shipped scene: first-run cash, the privacy
// notice, the rating reminder across launches, the quality buttons and the stored settings
// applied again whenever the menu opens.
#include <gtest/gtest.h>

#include "frontend/menu_farm.h"
#include "platform/media/audio.h"
#include "platform/media/renderers.h"
#include "platform/services/application.h"
#include "platform/vehicle/controls.h"
#include "screens.h"

namespace {

using game::keys::AddCash;
using game::keys::Earning;
// Yellow marks the chosen option of a group and white the others. The channels are 235 and 4 out
// of 255, about 0.92 and 0.016.
constexpr eng::Color kYellow{1, 235 / 255.0f, 4 / 255.0f, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};

class MainMenu : public screens::ScreenTest {};

TEST_F(MainMenu, FirstRunGrantsTheStartingCashOnceAndAsksAboutPrivacy) {
    Launch("MainMenu");
    EXPECT_EQ(Stored(Earning), 100);
    // AddCash records that the grant was made, while Earning holds the amount. Keeping the two
    // apart is what lets a player spend down to nothing without being paid again.
    EXPECT_EQ(Stored(AddCash), 1);
    EXPECT_EQ(TextOf("cash_text"), "100");
    EXPECT_TRUE(Shown("privacy_panel"));
    Press("btn_privacy_accept");
    EXPECT_FALSE(Shown("privacy_panel"));

    // The second launch runs on the same store, so both the grant and the accepted notice have to
    // be remembered there.
    Launch("MainMenu");
    EXPECT_EQ(Stored(Earning), 100) << "the starting cash is granted once per store";
    EXPECT_FALSE(Shown("privacy_panel")) << "an accepted notice stays accepted";
}

TEST_F(MainMenu, AStoreThatHadItsStartingCashKeepsItsOwn) {
    // The 0 row is the telling one: a player with no cash left looks like a new one unless the
    // menu goes by AddCash instead of the amount.
    for (int cash : {250, 0}) {
        // The store is filled while the splash is up, so the values are in place before the menu
        // opens and reads them.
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
    Press("btn_rate_later");
    EXPECT_FALSE(Shown("rateus_bg"));
    EXPECT_TRUE(Shown("main_bg"));
    // Pressing "later" leaves RateUsPanel as it was, so leaving the menu and coming back is enough
    // to bring the reminder up again.
    Open("Garage");
    Open("MainMenu");
    EXPECT_TRUE(Shown("rateus_bg")) << "later means the next visit";

    // The splash sets RateUsPanel back to 0, so the reminder needs a level started in this launch.
    Launch("MainMenu");
    EXPECT_FALSE(Shown("rateus_bg")) << "a new launch starts with no level played";
    eng::PlayerPrefs::SetInt(game::keys::RateUsPanel, 1);
    Open("MainMenu");
    ASSERT_TRUE(Shown("rateus_bg"));
    Press("btn_rate_now");
    EXPECT_EQ(Stored(game::keys::RateUsDone), 1);
    EXPECT_TRUE(Shown("main_bg"));
    // The cast is to a reference, so it throws if the launcher in use is not the recording one.
    // The recorder keeps the links in a list, where the test can read them.
    auto& links = dynamic_cast<eng::RecordingLinkLauncher&>(engine().Get<eng::ApplicationService>().launcher());
    ASSERT_EQ(links.launched.size(), 1u);
    EXPECT_NE(links.launched[0].find("/store/apps/details?id="), std::string::npos) << links.launched[0];

    Launch("MainMenu");
    // The flag is raised again on purpose: with it at 1, only the stored RateUsDone can keep the
    // reminder away.
    eng::PlayerPrefs::SetInt(game::keys::RateUsPanel, 1);
    Open("MainMenu");
    EXPECT_FALSE(Shown("rateus_bg")) << "never again once rated";
}

TEST_F(MainMenu, QualityButtonsSetTheirLevels) {
    // The two scales run opposite ways: the stored value goes from 3 for low down to 0 for ultra,
    // while the engine level goes up through 1, 2, 3 and 5. Ultra has no label of its own among
    // the three checked, so it lights the one for high.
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
        // 7 and 0 are values that no button here sets. A shortcut must therefore leave the 7
        // alone, and a quality level other than 0 must come from the press.
        eng::PlayerPrefs::SetInt(game::keys::Graphics, 7);
        eng::QualitySettings::SetQualityLevel(0);
        // The rows that store a value use buttons of the settings panel, which has to be opened
        // first.
        if (c.stored >= 0) Press("btn_settings");
        Press(c.button);
        EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(Stored(game::keys::Graphics), c.stored >= 0 ? c.stored : 7);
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

    // No button sets level 4, so finding 1 after the menu reopens shows that it was worked out
    // again from the stored "Graphics" value of 3, and not simply left over.
    eng::QualitySettings::SetQualityLevel(4);
    Open("Garage");
    Open("MainMenu");
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(ColourOfText("low_text"), kYellow);
    EXPECT_EQ(ColourOfText("high_text"), kWhite);
    EXPECT_TRUE(eng::AudioListener::pause()) << "sound stays off within the launch";

    // The stores differ in what survives a launch: the control scheme 2 is kept and applied as
    // Gyro, while the splash puts the sound setting back to 0, which means on.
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
    // On a fresh store the privacy panel is up, so it is accepted before the menu's own buttons
    // are used.
    Press("btn_privacy_accept");
    // Each button is named for the present state, not for what it does: btn_sound_on shows while
    // sound is on, and pressing it pauses the sound and brings up btn_sound_off in its place.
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

namespace {

class MenuChoices : public screens::ScreenTest {
protected:
    // Which options of a group show as chosen: their frame up and their label yellow.
    std::string ChosenOf(std::initializer_list<const char*> buttons) {
        // The names are joined with spaces, so two framed options give "btn_low btn_high" and none
        // gives an empty string. Comparing with a single name thus also proves that no other
        // option is framed. Only the frame is read here; label colours need a check of their own.
        std::string chosen;
        for (const char* b : buttons) {
            const bool framed = Shown(std::string(b) + "_chosen");
            if (framed) chosen += std::string(chosen.empty() ? "" : " ") + b;
        }
        return chosen;
    }
};

constexpr std::initializer_list<const char*> kRow = {"btn_quality_low", "btn_quality_medium", "btn_quality_high",
                                                     "btn_quality_ultra"};

// The row shows the quality in force after each of its buttons, and after a choice in the
// settings, which sets the same engine level.
TEST_F(MenuChoices, QualityRowShowsTheLevelInForceAfterEachPress) {
    Launch("MainMenu");
    Press("btn_privacy_accept");
    EXPECT_EQ(ChosenOf(kRow), "btn_quality_ultra") << "a fresh store plays at ultra";
    // The rows run on in one menu without reopening it, so each starts from the choice the row
    // before left. Pressing low twice shows that a second press does not clear the choice, and the
    // settings rows go back to the menu before the row is read.
    struct Case {
        std::vector<const char*> presses;
        const char* chosen;
    } cases[] = {
        {{"btn_quality_low"}, "btn_quality_low"},
        {{"btn_quality_medium"}, "btn_quality_medium"},
        {{"btn_quality_high"}, "btn_quality_high"},
        {{"btn_quality_ultra"}, "btn_quality_ultra"},
        {{"btn_quality_low", "btn_quality_low"}, "btn_quality_low"},
        {{"btn_settings", "btn_medium", "btn_settings_back"}, "btn_quality_medium"},
        {{"btn_settings", "btn_ultra", "btn_settings_back"}, "btn_quality_ultra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        for (const char* b : c.presses) Press(b);
        EXPECT_EQ(ChosenOf(kRow), c.chosen);
        // The label is looked up by the button's own name, and the three options not chosen must
        // have gone back to white.
        for (const char* b : kRow)
            EXPECT_EQ(ColourOfText(b), std::string(b) == c.chosen ? kYellow : kWhite) << b;
    }
}

// Graphics, controls and sound show their choice alike: one framed option a group, the one
// the settings hold.
TEST_F(MenuChoices, SettingsShowEachGroupsChoiceInTheSameStyle) {
    const std::initializer_list<const char*> graphics = {"btn_low", "btn_medium", "btn_high", "btn_ultra"};
    const std::initializer_list<const char*> controls = {"btn_arrows", "btn_steering", "btn_tilt"};
    const std::initializer_list<const char*> sound = {"btn_set_sound_on", "btn_set_sound_off"};
    Launch("MainMenu");
    Press("btn_privacy_accept");
    Press("btn_settings");
    EXPECT_EQ(ChosenOf(graphics), "btn_ultra");
    EXPECT_EQ(ChosenOf(controls), "btn_arrows");
    EXPECT_EQ(ChosenOf(sound), "btn_set_sound_on");
    // The presses add up from row to row, and each may change only its own group. After btn_low
    // and btn_tilt, for example, graphics still shows low while controls has moved from arrows to
    // tilt.
    struct Case {
        const char* press;
        const char* graphics;
        const char* controls;
        const char* sound;
    } cases[] = {
        {"btn_low", "btn_low", "btn_arrows", "btn_set_sound_on"},
        {"btn_tilt", "btn_low", "btn_tilt", "btn_set_sound_on"},
        {"btn_set_sound_off", "btn_low", "btn_tilt", "btn_set_sound_off"},
        {"btn_high", "btn_high", "btn_tilt", "btn_set_sound_off"},
        {"btn_steering", "btn_high", "btn_steering", "btn_set_sound_off"},
        {"btn_set_sound_on", "btn_high", "btn_steering", "btn_set_sound_on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        Press(c.press);
        EXPECT_EQ(ChosenOf(graphics), c.graphics);
        EXPECT_EQ(ChosenOf(controls), c.controls);
        EXPECT_EQ(ChosenOf(sound), c.sound);
    }
}

// The menu's sound button says what the sound is, also when the settings switched it.
TEST_F(MenuChoices, SoundButtonShowsTheSoundAsItIs) {
    Launch("MainMenu");
    Press("btn_privacy_accept");
    EXPECT_TRUE(Shown("btn_sound_on"));
    Press("btn_settings");
    // The sound is switched here by a button other than the menu's own, so on the way back the
    // menu has to show the current state and not the one it last set itself.
    Press("btn_set_sound_off");
    Press("btn_settings_back");
    EXPECT_FALSE(Shown("btn_sound_on"));
    EXPECT_TRUE(Shown("btn_sound_off"));
    // Pressing the button that the settings brought up must turn the sound on again, which shows
    // that it acts on the shared state as well as displaying it.
    Press("btn_sound_off");
    EXPECT_TRUE(Shown("btn_sound_on"));
    EXPECT_FALSE(eng::AudioListener::pause());
}

// The yard shows the tractor last selected in the garage; a stored index no tractor has
// shows the first one.
TEST_F(MenuChoices, TheYardShowsTheSelectedTractor) {
    // 9 lies past the last tractor and -1 before the first, and both fall back to the red one at
    // index 0.
    struct Case {
        int stored;
        const char* model;
    } cases[] = {{0, "tractor_red"}, {1, "tractor_blue"}, {3, "tractor_yellow"}, {9, "tractor_red"}, {-1, "tractor_red"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Going through the splash makes the next Open build a new menu after the index is stored,
        // so each row gets a yard that has read its own value.
        Open("Splash");
        eng::PlayerPrefs::SetInt(game::keys::SelectedTractor, c.stored);
        Open("MainMenu");
        auto yards = engine().FindObjectsOfType<game::YardTractor>();
        // The count and the shown object are asserted first because the lines below index and
        // dereference them.
        ASSERT_EQ(yards.size(), 1u);
        ASSERT_TRUE(yards[0]->shown());
        auto* look = yards[0]->shown()->GetComponent<eng::MeshRenderer>();
        ASSERT_TRUE(look);
        EXPECT_EQ(look->model, c.model);
    }
}

}  // namespace
