// The autopilot plays level 0 with something in the way: a wall square across the farmer's
// path to the tractor, or a block on the road. It has to find its way round with the
// controls alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "levelplay/gameplay_manager.h"
#include "platform/physics/physics.h"
#include "platform/media/renderers.h"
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
                                           Block{"Road", {0.5f, 0, 30}, {3, 2, 1}, 0, "stuck; reversing a little and going round"}),
                         [](const auto& info) { return std::string(info.param.where); });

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
