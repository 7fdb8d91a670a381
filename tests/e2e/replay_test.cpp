// A recording of the built-in player's presses, played back in a fresh game, gives the same
// run under each control scheme (buttons, the wheel turned, the tilt): the same frames to the
// level-complete panel and the same store, value for value. And a recording that no longer
// fits the game stops at the first press it cannot make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "app/all_levels.h"
#include "app/autopilot.h"
#include "app/autopilot/controls.h"
#include "app/autopilot/input_record.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"
#include "platform/vehicle/controls.h"
#include "testkit/headless.h"

namespace {

namespace fs = std::filesystem;
using app::autopilot::InputRecord;
using app::autopilot::InputReplay;

constexpr int kLevel = 7;  // the milk to the dairy: a short level with walking, buttons and driving
constexpr long kLimit = 20 * 60 * 60;

// The level, in the control scheme the settings screen set for the run (the vehicle
// package's mode).
void Choose(testkit::HeadlessGame& game, eng::MobileControllerMode scheme) {
    eng::VehicleSettings::Of(game.engine()).mobileController = scheme;
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, kLevel);
    eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, kLevel);
    ASSERT_TRUE(game->LoadSceneImmediate("Gameplay"));
}

bool Complete(eng::Engine& engine) {
    auto* level = app::autopilot::PlayedLevel(engine);
    return level && app::autopilot::Visible(level->LevelCompletePanel);
}

// Every stored key with its value, in key order.
std::vector<std::pair<std::string, eng::PrefValue>> Store(testkit::HeadlessGame& game) {
    std::vector<std::pair<std::string, eng::PrefValue>> out;
    for (auto& e : game->Get<eng::PrefsStore>().List()) out.emplace_back(e.key, e.value);
    return out;
}

class Replay : public ::testing::TestWithParam<eng::MobileControllerMode> {
protected:
    void SetUp() override {
        file = fs::temp_directory_path() / ("farmsim_inputs_" + std::to_string(::getpid()) + ".txt");
        testkit::HeadlessGame game;
        Choose(game, GetParam());
        InputRecord& record = game->Add(std::make_unique<InputRecord>());
        app::Autopilot pilot;
        pilot.verbose = false;
        long frame = 0;
        for (; frame < kLimit && !pilot.levelComplete(); ++frame) {
            record.frame = frame;
            pilot.Update(game.engine());
            if (pilot.levelComplete()) break;
            game.Frames(1);
        }
        ASSERT_TRUE(pilot.levelComplete());
        record.frames = frame;
        frames = frame;
        events = record.events().size();
        for (const auto& e : record.events()) steered.insert(e.control == "held" ? e.name : e.control);
        store = Store(game);
        std::string why;
        ASSERT_TRUE(record.Save(file, why)) << why;
    }
    void TearDown() override { fs::remove(file); }

    fs::path file;
    long frames = 0;
    std::size_t events = 0;
    std::set<std::string> steered;  // the controls pressed: the held buttons by name, others by kind
    std::vector<std::pair<std::string, eng::PrefValue>> store;
};

TEST_P(Replay, PlaysTheRecordedRunAgainFrameForFrame) {
    EXPECT_GT(events, 20u) << "walking, the engine button, the panels and the pedals were recorded";
    const char* steering = GetParam() == eng::MobileControllerMode::SteeringWheel ? "wheel"
                           : GetParam() == eng::MobileControllerMode::Gyro        ? "device"
                                                                                  : "btn_left";
    EXPECT_TRUE(steered.count(steering)) << "steered with " << steering;
    InputReplay replay;
    std::string why;
    ASSERT_TRUE(replay.Load(file, why)) << why;
    EXPECT_EQ(replay.frames(), frames);

    testkit::HeadlessGame game;
    Choose(game, GetParam());
    long completeAt = -1;
    for (long frame = 0; frame < replay.frames(); ++frame) {
        ASSERT_TRUE(replay.Apply(game.engine(), frame, why)) << why;
        if (completeAt < 0 && Complete(game.engine())) completeAt = frame;
        game.Frames(1);
    }
    if (completeAt < 0 && Complete(game.engine())) completeAt = replay.frames();
    EXPECT_EQ(completeAt, frames) << "the level completes in the frame it did when recorded";
    EXPECT_EQ(Store(game), store);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::TotalUnlockedLevels), kLevel + 1);
}

TEST_P(Replay, ARecordingForAnotherGameStopsAtThePressItCannotMake) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The first button press names a control that is not there.
    const auto at = text.find(" button ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, " button 9999 ");
    std::ofstream(file) << text;

    InputReplay replay;
    std::string why;
    ASSERT_TRUE(replay.Load(file, why)) << why;
    testkit::HeadlessGame game;
    Choose(game, GetParam());
    bool stopped = false;
    for (long frame = 0; frame < replay.frames() && !stopped; ++frame) {
        stopped = !replay.Apply(game.engine(), frame, why);
        game.Frames(1);
    }
    EXPECT_TRUE(stopped);
    EXPECT_NE(why.find("is not there"), std::string::npos) << why;
}

// From the splash: the privacy notice, the daily reward, the garage and the level
// selection, then two levels and the panel between them. The recording holds the menus'
// presses as well as the levels', and plays back to the same table and the same store.
TEST(ReplayFromTheSplash, TheMenusAndTwoLevelsPlayBackToTheSameTableAndStore) {
    const fs::path file = fs::temp_directory_path() / ("farmsim_splash_inputs_" + std::to_string(::getpid()) + ".txt");
    app::AllLevelsRun recorded;
    std::set<std::string> pressed;
    {
        testkit::HeadlessGame game;
        InputRecord& record = game->Add(std::make_unique<InputRecord>());
        recorded = app::PlayAllLevels(game.engine(), nullptr, &record, false, false, 2);
        ASSERT_TRUE(recorded.error.empty()) << recorded.error;
        ASSERT_EQ(recorded.rows.size(), 2u);
        for (const auto& e : record.events()) pressed.insert(e.name);
        std::string why;
        ASSERT_TRUE(record.Save(file, why)) << why;
    }
    EXPECT_TRUE(pressed.count("btn_claim")) << "the daily reward's claim was recorded";
    EXPECT_TRUE(pressed.count("btn_play")) << "the main menu's play was recorded";

    InputReplay replay;
    std::string why;
    ASSERT_TRUE(replay.Load(file, why)) << why;
    fs::remove(file);
    testkit::HeadlessGame game;
    const app::AllLevelsRun replayed = app::PlayAllLevels(game.engine(), &replay, nullptr, false);
    EXPECT_TRUE(replayed.error.empty()) << replayed.error;
    ASSERT_EQ(replayed.rows.size(), recorded.rows.size());
    for (std::size_t i = 0; i < recorded.rows.size(); ++i) {
        const app::LevelRow &a = recorded.rows[i], &b = replayed.rows[i];
        SCOPED_TRACE("level row " + std::to_string(i));
        EXPECT_EQ(b.series, a.series);
        EXPECT_EQ(b.index, a.index);
        EXPECT_EQ(b.frames, a.frames);
        EXPECT_EQ(b.seconds, a.seconds);
        EXPECT_EQ(b.cash, a.cash);
    }
    EXPECT_EQ(replayed.store, recorded.store);
}

INSTANTIATE_TEST_SUITE_P(Schemes, Replay,
                         ::testing::Values(eng::MobileControllerMode::TouchScreen,
                                           eng::MobileControllerMode::SteeringWheel, eng::MobileControllerMode::Gyro),
                         [](const auto& info) {
                             switch (info.param) {
                                 case eng::MobileControllerMode::SteeringWheel: return "Wheel";
                                 case eng::MobileControllerMode::Gyro: return "Tilt";
                                 default: return "Buttons";
                             }
                         });

TEST(ReplayFile, ACutShortOrForeignFileIsRefused) {
    const fs::path file = fs::temp_directory_path() / ("farmsim_inputs_bad_" + std::to_string(::getpid()) + ".txt");
    std::string why;
    std::ofstream(file) << "farmsim inputs 1\n3 tap button 4 NextButton\n";
    EXPECT_FALSE(InputReplay().Load(file, why));
    EXPECT_NE(why.find("cut short"), std::string::npos) << why;
    std::ofstream(file) << "hello\n";
    EXPECT_FALSE(InputReplay().Load(file, why));
    EXPECT_NE(why.find("not a recording"), std::string::npos) << why;
    fs::remove(file);
}

}  // namespace
