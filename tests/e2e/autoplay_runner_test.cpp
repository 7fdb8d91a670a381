// farmsim --headless --autoplay: the autopilot plays from the splash and the run's exit
// code says whether the level-complete panel came up in time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/prefs_command.h"
#include "app/runner.h"

namespace {

using ::testing::HasSubstr;

// The game's content, or a copy named by FARMSIM_E2E_CONTENT.
const std::string kContent = std::getenv("FARMSIM_E2E_CONTENT") && *std::getenv("FARMSIM_E2E_CONTENT")
                                 ? std::getenv("FARMSIM_E2E_CONTENT")
                                 : std::string(FARMSIM_SOURCE_DIR) + "/content";

TEST(AutoplayRunner, PlaysFromTheSplashToTheLevelCompletePanel) {
    std::ostringstream out, err;
    int rc = app::RunHeadless({"--headless", "--autoplay", "--content-dir", kContent}, out, err);
    EXPECT_EQ(rc, 0) << err.str() << out.str().substr(out.str().size() > 4000 ? out.str().size() - 4000 : 0);
    EXPECT_THAT(out.str(), HasSubstr("Autopilot: walking to the tractor"));
    EXPECT_THAT(out.str(), HasSubstr("Autopilot: level complete"));
    EXPECT_THAT(out.str(), HasSubstr("Autopilot finished the level at"));
}

// --autoplay=screen: the screen-only player plays the first level from the splash.
TEST(AutoplayRunner, TheScreenOnlyPlayerPlaysFromTheSplashToTheLevelCompletePanel) {
    std::ostringstream out, err;
    int rc = app::RunHeadless({"--headless", "--autoplay=screen", "--content-dir", kContent}, out, err);
    EXPECT_EQ(rc, 0) << err.str() << out.str().substr(out.str().size() > 4000 ? out.str().size() - 4000 : 0);
    EXPECT_THAT(out.str(), HasSubstr("Screen player: walking the farmer along his arrow"));
    EXPECT_THAT(out.str(), HasSubstr("Screen player: working the field along the pin"));
    EXPECT_THAT(out.str(), HasSubstr("Autopilot finished the level at"));
}

TEST(AutoplayRunner, ALevelNotFinishedInTimeFails) {
    std::ostringstream out, err;
    int rc = app::RunHeadless(
        {"--headless", "--autoplay", "--content-dir", kContent, "--scene", kContent + "/scenes/Demo.json", "--seconds", "2"},
        out, err);
    EXPECT_EQ(rc, 3);
    EXPECT_THAT(out.str(), HasSubstr("Autopilot did not finish the level in 2.0 s"));
}

// A store of its own for one run, removed afterwards.
struct DataDir {
    std::filesystem::path path;
    explicit DataDir(int n)
        : path(std::filesystem::temp_directory_path() /
               ("farmsim-e2e-level-" + std::to_string(::getpid()) + "-" + std::to_string(n))) {
        std::filesystem::create_directories(path);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// farmsim --headless --autoplay --level N: the level is chosen in the store as the level
// selection chooses it, and the player plays it in the series' gameplay scene.
TEST(AutoplayRunner, PlaysTheLevelChosenOnTheCommandLine) {
    DataDir data(0);
    std::ostringstream out, err;
    int rc = app::RunHeadless({"--headless", "--autoplay", "--content-dir", kContent, "--data-dir", data.path.string(),
                               "--level", "2", "--series", "normal"},
                              out, err);
    EXPECT_EQ(rc, 0) << err.str() << out.str().substr(out.str().size() > 4000 ? out.str().size() - 4000 : 0);
    EXPECT_THAT(out.str(), HasSubstr("Autopilot: reads \"The miller has his wheat!\""));
    for (auto [key, value] : {std::pair{"SELECTEDLEVEL", "2"}, {"Mode", "0"}, {"Earning", "300"}}) {
        std::ostringstream got, gotErr;
        EXPECT_EQ(app::RunPrefsCommand({"--data-dir", data.path.string(), "prefs", "get", key}, got, gotErr), 0) << key;
        EXPECT_THAT(got.str(), HasSubstr(value)) << key;
    }
}

TEST(AutoplayRunner, ABadLevelChoiceIsRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {{{"--level", "two"}, "--level wants a level number from 0"},
                 {{"--level", "-1"}, "--level wants a level number from 0"},
                 {{"--level", "1", "--series", "rice"}, "--series is normal or cotton"},
                 {{"--series", "normal"}, "--series goes with --level N"},
                 {{"--level", "3", "--series", "cotton"}, "cotton level 3 is still locked"}};
    int n = 0;
    for (const Case& c : cases) {
        DataDir data(++n);
        std::vector<std::string> args{"--headless", "--content-dir", kContent, "--data-dir", data.path.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        EXPECT_EQ(app::RunHeadless(args, out, err), 2) << c.reason;
        EXPECT_THAT(err.str(), HasSubstr(c.reason));
    }
}

// A player's own save with the control scheme chosen on the settings screen: from the
// splash, or started straight in a level, the built-in player finishes the first level,
// steering with that scheme's own controls. The recording of its inputs shows which
// controls it used.
TEST(AutoplayRunner, DrivesWithTheControlSchemeTheSettingsStored) {
    struct Case {
        int stored;  // "VehicleControls", as the settings screen stores it
        std::vector<std::string> start;  // empty: from the splash
        std::vector<const char*> steersWith, never;
    } cases[] = {
        {0, {}, {"btn_left", "btn_right"}, {" wheel ", " tilt "}},
        {1, {}, {" grab wheel ", " drag wheel "}, {"btn_left", "btn_right", " tilt "}},
        {2, {}, {" tilt device "}, {"btn_left", "btn_right", " wheel "}},
        {1, {"--level", "0"}, {" grab wheel ", " drag wheel "}, {"btn_left", "btn_right", " tilt "}},
    };
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE("VehicleControls " + std::to_string(c.stored) + (c.start.empty() ? " from the splash" : " " + c.start[1]));
        DataDir data(++n);
        std::ostringstream setOut, setErr;
        ASSERT_EQ(app::RunPrefsCommand({"--data-dir", data.path.string(), "prefs", "set", "VehicleControls",
                                        std::to_string(c.stored)},
                                       setOut, setErr),
                  0)
            << setErr.str();
        const std::string inputs = (data.path / "inputs.txt").string();
        std::vector<std::string> args{"--headless", "--autoplay", "--content-dir", kContent, "--data-dir",
                                      data.path.string(), "--record", inputs};
        args.insert(args.end(), c.start.begin(), c.start.end());
        std::ostringstream out, err;
        int rc = app::RunHeadless(args, out, err);
        ASSERT_EQ(rc, 0) << err.str() << out.str().substr(out.str().size() > 4000 ? out.str().size() - 4000 : 0);
        EXPECT_THAT(out.str(), HasSubstr("Autopilot finished the level at"));
        std::ifstream in(inputs);
        const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* control : c.steersWith) EXPECT_THAT(recorded, HasSubstr(control));
        for (const char* other : c.never) EXPECT_THAT(recorded, ::testing::Not(HasSubstr(other)));
    }
}

}  // namespace
