// Every scene, level and template shipped in content/ loads without a fault against the
// game's own type registry, and each series' levels brief the player with that series' texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/data/content.h"
#include "testkit/headless.h"

namespace {

// Loads the shipped JSON files through the content library, follows both gameplay scenes to their
// levels' briefings, and runs the demo scene for a few seconds to look for its log lines. The
// first test relies on the library to report faults, while the briefing test parses the files as
// plain JSON so that template names can be compared as written. Each test starts its own headless
// game, so nothing carries over between them.
TEST(ContentFiles, EveryShippedFileLoadsWithoutFaults) {
    testkit::HeadlessGame game;
    auto& library = game->Get<eng::ContentLibrary>();
    int files = 0;
    for (const char* folder : {"scenes", "levels", "templates"}) {
        std::filesystem::path dir = library.contentDir() / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            // Gives a path relative to the content folder with forward slashes on every platform,
            // such as "levels/normal_01.json".
            std::string path = std::filesystem::relative(entry.path(), library.contentDir()).generic_string();
            std::vector<std::string> faults;
            auto tree = library.Load(path, faults);
            EXPECT_TRUE(tree) << path;
            // Records each fault without stopping, so one run lists the faults of all the files.
            for (auto& f : faults) ADD_FAILURE() << f;
            ++files;
        }
    }
    // Missing folders are skipped above, so without this a wrong content folder would pass with
    // nothing loaded.
    EXPECT_GT(files, 0);
}

// A level copied from the other series keeps that series' briefing, whose objectives are
// read by the level's number: the player would read another level's task.
TEST(ContentFiles, EachSeriesLevelsUseThatSeriesBriefing) {
    testkit::HeadlessGame game;
    const std::filesystem::path dir = game->Get<eng::ContentLibrary>().contentDir();
    auto read = [&](const std::string& file) {
        std::ifstream in(dir / file);
        return nlohmann::json::parse(in);
    };
    struct Series {
        const char* scene;
        const char* briefing;
    } series[] = {{"scenes/Gameplay.json", "templates/briefing_normal.json"},
                  {"scenes/C_Gameplay.json", "templates/briefing_cotton.json"}};
    for (const Series& s : series) {
        int levels = 0, briefed = 0;
        const nlohmann::json scene = read(s.scene);
        for (auto& object : scene["objects"])
            for (auto& component : object.value("components", nlohmann::json::array()))
                if (component["type"] == "LevelsManager")
                    for (auto& level : component["fields"]["Levels"]) {
                        ++levels;
                        const nlohmann::json file = read(level.get<std::string>());
                        for (auto& o : file["objects"]) {
                            std::string used = o.value("template", "");
                            // Objects with no template give an empty string and are passed over
                            // here, as are those using other templates.
                            if (used.rfind("templates/briefing_", 0) != 0) continue;
                            ++briefed;
                            EXPECT_EQ(used, s.briefing) << level << " in " << s.scene;
                        }
                    }
        // Keeps the comparison from passing on an empty or nearly empty level list.
        EXPECT_GT(levels, 5) << s.scene;
        // Briefings are counted over the whole series: with 10 levels, at least 9 must be found.
        EXPECT_GE(briefed, levels - 1) << s.scene << ": every level but the first has a briefing";
    }
}

TEST(ContentFiles, DemoSceneRunsThroughTheEngine) {
    testkit::HeadlessGame game;
    ASSERT_TRUE(game->LoadSceneImmediate("Demo"));
    game.Step(6.1);
    EXPECT_TRUE(game->log().Contains("The sun is up; hour 3"));
    EXPECT_TRUE(game->log().Contains("Windmill check 2 (at 10.00 0.00 25.00, yaw 180.0)"));
}

}  // namespace
