// The pieces a level puts in the way (hay bales, a rock, a fence run, a narrow gate, a bend
// of two wings) played through by both built-in players with the on-screen controls: each
// finishes a cotton planing level with the pieces on its way there and back, goes round
// them and is never held up by one. Played from a copy of the content with the pieces
// added to the level's file, as a level places them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/autopilot/controls.h"
#include "app/autopilot/screen_player.h"
#include "app/autopilot/way_round.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"
#include "platform/services/prefs.h"
#include "testkit/headless.h"

namespace {

namespace fs = std::filesystem;

struct Piece {
    const char* id;
    const char* file;
    float x, z, yaw;
};

struct Course {
    const char* name;
    std::vector<Piece> pieces;
    bool screenOnly;
};

void PrintTo(const Course& c, std::ostream* os) { *os << c.name << (c.screenOnly ? " (screen)" : ""); }

// Cotton level 1: the planer waits at z = 70 up the road, the field lies at z = 97..119.
fs::path ContentWith(const Course& course) {
    const fs::path copy = fs::temp_directory_path() /
                          ("farmsim-e2e-pieces-" + std::to_string(::getpid()) + "-" + course.name + (course.screenOnly ? "-s" : ""));
    fs::remove_all(copy);
    fs::copy(FARMSIM_CONTENT_DIR, copy, fs::copy_options::recursive);
    const fs::path level = copy / "levels" / "cotton_01.json";
    nlohmann::json file = nlohmann::json::parse(std::ifstream(level));
    for (const Piece& p : course.pieces)
        file["objects"].push_back({{"id", p.id},
                                   {"parent", "level"},
                                   {"template", p.file},
                                   {"position", {p.x, 0, p.z}},
                                   {"rotation", {0, p.yaw, 0}}});
    std::ofstream(level) << file.dump(1);
    return copy;
}

bool Says(const std::string& line, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const char* p) { return line.find(p) != std::string::npos; });
}

class PiecesInTheWay : public ::testing::TestWithParam<Course> {};

TEST_P(PiecesInTheWay, BothPlayersGoRoundThemAndFinish) {
    const Course& course = GetParam();
    const fs::path content = ContentWith(course);
    app::GameOptions options;
    options.contentDir = content;
    testkit::HeadlessGame game(options);
    std::vector<std::string> errors, heldUp;
    bool wentRound = false;
    game->log().SetSink([&](const eng::LogEntry& e) {
        if (e.level == eng::LogLevel::Error) errors.push_back(e.text);
        if (Says(e.text, {"stuck", "backing away"})) heldUp.push_back(std::to_string(e.time) + " s: " + e.text);
        if (Says(e.text, {"going round something", "steering round something"})) wentRound = true;
    });
    eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, 5);
    eng::PlayerPrefs::SetInt(game::keys::Mode, game::keys::CottonSeries);
    eng::PlayerPrefs::SetInt(game::keys::CottonUnlocked, 1);
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 1);
    ASSERT_TRUE(game->LoadSceneImmediate("C_Gameplay"));

    app::Autopilot pilot;
    app::ScreenPlayer player;
    std::vector<app::autopilot::GroundBox> pieces;
    float nearest = 1e9f;
    bool complete = false;
    while (!complete && game->time().time < 10 * 60.0) {
        course.screenOnly ? player.Update(game.engine()) : pilot.Update(game.engine());
        game.Frames(1);
        game::GameplayManager* level = app::autopilot::PlayedLevel(game.engine());
        if (!level) continue;
        complete = app::autopilot::Visible(level->LevelCompletePanel);
        // The level's own solid boxes are the pieces (the planing level has none of its own).
        if (pieces.empty() && game::LevelScript::instance)
            game->ForEachObjectOfType<eng::BoxCollider>([&](eng::BoxCollider& box) {
                if (!box.isTrigger && !box.attachedRigidbody() &&
                    box.transform().IsChildOf(game::LevelScript::instance->transform()))
                    pieces.push_back(app::autopilot::FootprintOf(box));
            });
        if (auto* car = app::autopilot::CurrentCar(*level)) {
            const eng::Vector3 at = car->transform().position();
            for (const auto& box : pieces) {
                const eng::Vector2 d = eng::Vector2{at.x, at.z} - box.centre, across{-box.axis.y, box.axis.x};
                const float lx = std::fabs(d.x * box.axis.x + d.y * box.axis.y) - box.half.x;
                const float ly = std::fabs(d.x * across.x + d.y * across.y) - box.half.y;
                nearest = std::min(nearest, std::hypot(std::max(lx, 0.0f), std::max(ly, 0.0f)));
            }
        }
    }
    fs::remove_all(content);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(pieces.empty());
    EXPECT_TRUE(complete) << "stopped at " << game->time().time << " s";
    EXPECT_TRUE(wentRound);
    for (const std::string& h : heldUp) ADD_FAILURE() << "held up: " << h;
    // The tractor's middle never came within half a tractor and a little of a piece.
    EXPECT_GE(nearest, 1.6f);
}

std::vector<Course> Courses() {
    const std::vector<Piece> baleGateRock = {{"test_bales", "templates/obstacle_bales.json", 1, 29, 0},
                                             {"test_gate", "templates/narrow_gate.json", 0, 52, 0},
                                             {"test_rock", "templates/obstacle_rock.json", -0.5f, 85, 0}};
    // The bend that swings left first, and a fence run across the way to the field.
    const std::vector<Piece> bendFence = {{"test_bend", "templates/bend_left.json", 0, 46, 0},
                                          {"test_fence", "templates/obstacle_fence.json", -2, 88, 0}};
    return {{"BalesAGateAndARock", baleGateRock, false}, {"BalesAGateAndARock", baleGateRock, true},
            {"ABendAndAFenceRun", bendFence, false}, {"ABendAndAFenceRun", bendFence, true}};
}

INSTANTIATE_TEST_SUITE_P(Courses, PiecesInTheWay, ::testing::ValuesIn(Courses()), [](const auto& info) {
    return std::string(info.param.name) + (info.param.screenOnly ? "ScreenOnly" : "BuiltIn");
});

}  // namespace

namespace {

// Cotton levels whose turns at the end of a row swing the tractor towards a fence (the farm
// road's at the field's near end in level 15, the long fence of the gate before the field in
// level 28): the screen-only player sees it coming and backs up, instead of running into it
// and backing away once held.
class TurnsNearAFence : public ::testing::TestWithParam<int> {};

TEST_P(TurnsNearAFence, TheScreenPlayerBacksUpBeforeItIsHeld) {
    testkit::HeadlessGame game;
    std::vector<std::string> heldUp;
    game->log().SetSink([&](const eng::LogEntry& e) {
        if (Says(e.text, {"backing away"})) heldUp.push_back(std::to_string(e.time) + " s: " + e.text);
    });
    eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, 5);
    eng::PlayerPrefs::SetInt(game::keys::Mode, game::keys::CottonSeries);
    eng::PlayerPrefs::SetInt(game::keys::CottonUnlocked, GetParam());
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, GetParam());
    eng::PlayerPrefs::SetInt(game::keys::Earning, 5000);  // the fuel bought at each pump
    ASSERT_TRUE(game->LoadSceneImmediate("C_Gameplay"));
    app::ScreenPlayer player;
    bool complete = false;
    while (!complete && game->time().time < 10 * 60.0) {
        player.Update(game.engine());
        game.Frames(1);
        if (game::GameplayManager* level = app::autopilot::PlayedLevel(game.engine()))
            complete = app::autopilot::Visible(level->LevelCompletePanel);
    }
    EXPECT_TRUE(complete);
    for (const std::string& h : heldUp) ADD_FAILURE() << "held up: " << h;
}

INSTANTIATE_TEST_SUITE_P(CottonLevels, TurnsNearAFence, ::testing::Values(15, 28));

}  // namespace
