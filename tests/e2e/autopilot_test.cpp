// The autopilot plays level 0 with something in the way: a wall square across the farmer's
// path to the tractor, or a block on the road (seen and steered round before it is met).
// It has to find its way round with the controls alone. On the menus before a level it looks at what comes up before pressing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/screen_controls.h"
#include "levelplay/gameplay_manager.h"
#include "platform/physics/physics.h"
#include "platform/media/renderers.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

struct Block {
    const char* where;
    eng::Vector3 position;
    eng::Vector3 size;
    float yaw;             // degrees; the block stands square across the way
    const char* recovery;  // what the pilot says when it meets the block
};

void PrintTo(const Block& b, std::ostream* os) { *os << b.where; }

class AutopilotAround : public ::testing::TestWithParam<Block> {};

TEST_P(AutopilotAround, ABlockInTheWay) {
    testkit::HeadlessGame game;
    app::Autopilot pilot;
    std::vector<std::string> said;
    game->log().SetSink([&](const eng::LogEntry& e) { said.push_back(e.text); });
    ASSERT_TRUE(game->LoadSceneImmediate("Gameplay"));
    auto inGameplay = [&] {
        auto* m = game::GameplayManager::instance.get();
        return m && m->gameObject().engine().serial() == game->serial();
    };
    for (int i = 0; i < 60 * 60 && !inGameplay(); ++i) game.Frames(1);
    ASSERT_TRUE(inGameplay());

    eng::GameObject& block = game->CreateObject("Block");
    block.transform().SetPositionAndRotation(GetParam().position, eng::Quaternion::Euler(0, GetParam().yaw, 0));
    auto& box = block.AddComponent<eng::BoxCollider>();
    box.size = GetParam().size;
    box.center = {0, GetParam().size.y / 2, 0};
    block.AddComponent<eng::MeshRenderer>().size = GetParam().size;

    const double end = game->time().unscaledTime + 15 * 60.0;
    while (!pilot.levelComplete() && game->time().unscaledTime < end) {
        pilot.Update(game.engine());
        game.Frames(1);
    }
    EXPECT_TRUE(pilot.levelComplete()) << "stopped while " << pilot.activity() << " at " << game->time().time << " s";
    EXPECT_NE(std::find(said.begin(), said.end(), std::string("Autopilot: ") + GetParam().recovery), said.end())
        << "the block was not in the way";
}

INSTANTIATE_TEST_SUITE_P(Blocks, AutopilotAround,
                         ::testing::Values(Block{"FarmersPath", {-3.6f, 0, -2.6f}, {4, 2, 0.6f}, 54.5f, "the farmer is stuck; stepping aside"},
                                           Block{"Road", {0.5f, 0, 30}, {3, 2, 1}, 0, "going round something in the way"}),
                         [](const auto& info) { return std::string(info.param.where); });

// Each menu screen is fully shown for a while before the pilot goes on, as a player looks
// before pressing (and the screenshots of the menus are taken then): from a fresh store
// into level 0, buying the second tractor on the way, no button of the menus is pressed
// sooner than the pilot's look after it could first be pressed.
TEST(AutopilotMenus, NoButtonIsPressedBeforeALookAtIt) {
    testkit::HeadlessGame game;
    app::Autopilot pilot;
    pilot.verbose = false;
    pilot.tractor = 1;
    ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
    std::map<eng::Button*, double> reachableSince;  // this scene's buttons a finger can press now
    std::map<eng::Button*, bool> heard;
    std::vector<std::string> pressed, early;
    std::string scene;
    for (int frame = 0; frame < 60 * 120 && game->activeSceneName() != "Gameplay"; ++frame) {
        if (game->activeSceneName() != scene) {
            scene = game->activeSceneName();
            reachableSince.clear();
            heard.clear();
        }
        const double now = game->time().time;
        for (eng::Button* b : game->FindObjectsOfType<eng::Button>()) {
            if (!app::Reachable(b->gameObject())) {
                reachableSince.erase(b);
                continue;
            }
            reachableSince.emplace(b, now);
            if (heard[b]) continue;
            heard[b] = true;
            b->AddListener([&, b] {
                const double looked = game->time().time - reachableSince[b];
                const std::string what = scene + " " + b->gameObject().name;
                pressed.push_back(what);
                if (looked < pilot.menuLook - 1e-6) early.push_back(what + " after " + std::to_string(looked) + " s");
            });
        }
        pilot.Update(game.engine());
        game.Frames(1);
    }
    ASSERT_EQ(game->activeSceneName(), "Gameplay") << "the pilot did not get through the menus";
    for (const char* screen : {"MainMenu ", "Garage ", "LevelSelection "})
        EXPECT_TRUE(std::any_of(pressed.begin(), pressed.end(), [&](const std::string& p) { return p.starts_with(screen); }))
            << "nothing was pressed on " << screen;
    EXPECT_GE(pressed.size(), 8u) << "privacy, reward, close, play, next tractor, buy, select, series, level, play";
    for (const std::string& e : early) ADD_FAILURE() << "pressed without a look: " << e;
}

// A field whose target needs most of its tiles: the pilot drives pass after pass, turning
// at the edges, until the bar is full. Played from a copy of the content with only the
// level's target raised.
TEST(AutopilotField, ATargetThatNeedsSeveralPasses) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::temp_directory_path() / ("farmsim-e2e-field-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(FARMSIM_CONTENT_DIR, copy, fs::copy_options::recursive);
    const fs::path level = copy / "levels" / "normal_00.json";
    nlohmann::json file = nlohmann::json::parse(std::ifstream(level));
    int tiles = 0;
    for (auto& object : file.at("objects")) {
        for (auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "Plowing_Trigger") {
                auto repeat = object.value("repeat", nlohmann::json::object());
                tiles += repeat.value("rows", 1) * repeat.value("columns", 1);
            }
    }
    ASSERT_GT(tiles, 0);
    const int target = tiles * 3 / 4;
    for (auto& object : file.at("objects"))
        if (object.contains("components"))
            for (auto& component : object["components"])
                if (component.value("type", "") == "LevelScript") component["fields"]["MaxSliderValue"] = target;
    std::ofstream(level) << file.dump(1);

    app::GameOptions options;
    options.contentDir = copy;
    testkit::HeadlessGame game(options);
    std::vector<std::string> errors;
    game->log().SetSink([&](const eng::LogEntry& e) {
        if (e.level == eng::LogLevel::Error) errors.push_back(e.text);
    });
    app::Autopilot pilot;
    pilot.verbose = false;
    ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
    const double end = 15 * 60.0;
    while (!pilot.levelComplete() && game->time().unscaledTime < end) {
        pilot.Update(game.engine());
        game.Frames(1);
    }
    fs::remove_all(copy);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(pilot.levelComplete()) << "stopped while " << pilot.activity() << " at " << game->time().time << " s";
    EXPECT_EQ(pilot.bestProgress(), static_cast<float>(target));
}

}  // namespace
