// The level kind: told alike from a level file's component names (the level grid) and from
// the loaded level's objects (the all-levels table, the content check, the built-in player),
// inactive objects counted, the particular kinds before the ones they also hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fieldwork/level_kind.h"
#include "platform/data/registry.h"
#include "testkit/headless.h"

namespace {

using game::LevelKind;

struct Case {
    const char* what;
    std::vector<std::string> types;  // the components the level holds, by their file names
    LevelKind kind;
};

const Case kCases[] = {
    {"nothing of the others: a ploughing field", {"Plowing_Trigger"}, LevelKind::Ploughing},
    {"a levelled field", {"Tile_Trigger"}, LevelKind::Plaining},
    {"seeding bushes", {"Seeding_BushScript"}, LevelKind::Seeding},
    {"watering bushes", {"Watering_BushScript"}, LevelKind::Watering},
    {"spraying bushes", {"Spraying_BushScript"}, LevelKind::Spraying},
    {"harvesting bushes", {"Harvesting_BushScript"}, LevelKind::Harvesting},
    {"a transport run", {"TransporterLevel"}, LevelKind::Transport},
    {"the drone sprays bushes, and is a drone level", {"Spraying_BushScript", "SUVScript"}, LevelKind::Drone},
    {"a transport level's field pieces leave it a transport level", {"Tile_Trigger", "TransporterLevel"},
     LevelKind::Transport},
};

TEST(LevelKind, FromTheFilesComponentNames) {
    for (const Case& c : kCases) {
        auto holds = [&](std::string_view type) {
            return std::find(c.types.begin(), c.types.end(), type) != c.types.end();
        };
        EXPECT_EQ(game::LevelKindOfTypes(holds), c.kind) << c.what;
    }
}

// The same components placed by their registered names on objects switched off: the loaded
// level answers as its file does, so the table's names are the names files use.
TEST(LevelKind, FromTheLoadedLevelAsFromItsFile) {
    for (const Case& c : kCases) {
        testkit::HeadlessGame game;
        const auto& registry = game->Get<eng::TypeRegistry>();
        for (const std::string& type : c.types) {
            const eng::ComponentType* t = registry.Find(type);
            ASSERT_TRUE(t && t->create) << type << " is not a component files can place";
            eng::GameObject& go = game->CreateObject(type + " holder");
            go.AddComponent(t->create());
            go.SetActive(false);
        }
        EXPECT_EQ(game::LevelKindOf(game.engine()), c.kind) << c.what;
    }
}

TEST(LevelKind, EachKindHasItsOwnName) {
    const LevelKind all[] = {LevelKind::Ploughing, LevelKind::Plaining, LevelKind::Seeding,  LevelKind::Watering,
                             LevelKind::Spraying,  LevelKind::Harvesting, LevelKind::Transport, LevelKind::Drone};
    std::vector<std::string_view> names;
    for (LevelKind k : all) names.push_back(game::LevelKindName(k));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(game::LevelKindName(LevelKind::Drone), "drone");
    EXPECT_EQ(game::LevelKindName(LevelKind::Ploughing), "ploughing");
}

}  // namespace
