// The guidance over a field being worked: it leads to the unworked piece ahead in the
// tractor's row, on into the next row at the row's end, never sideways past the row, and
// the tractor's arrow looks at it (and pins it on the minimap) while its target is the field.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fieldwork/arrows.h"
#include "fieldwork/ploughing.h"
#include "fieldwork/row_guide.h"
#include "levelplay/gameplay_manager.h"
#include "platform/physics/physics.h"
#include "platform/ui/minimap.h"
#include "testkit/headless.h"

namespace {

using eng::Vector3;

// A field of 4 rows along +z (x = 0, 2, 4, 6), 10 tiles each (z = 0 .. 9), every tile a
// ploughing tile with its trigger volume.
class RowGuideTest : public ::testing::Test {
protected:
    RowGuideTest() {
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 10; ++i) {
                eng::GameObject& tile = game->CreateObject("tile");
                tile.transform().SetPosition({2.0f * row, 0, static_cast<float>(i)});
                tile.AddComponent<eng::BoxCollider>().isTrigger = true;
                tile.AddComponent<game::Plowing_Trigger>();
                tiles.push_back(&tile);
            }
    }
    eng::GameObject& Tile(int row, int i) { return *tiles[static_cast<std::size_t>(row * 10 + i)]; }
    void Work(int row, int from, int to) {
        for (int i = from; i <= to; ++i) Tile(row, i).GetComponent<eng::BoxCollider>()->SetEnabled(false);
    }

    testkit::HeadlessGame game;
    std::vector<eng::GameObject*> tiles;
};

TEST_F(RowGuideTest, LeadsDownTheRowAndIntoTheNextAtItsEnd) {
    struct Case {
        const char* what;
        int workedInRow0;  // tiles 0 .. n-1 of row 0 worked
        int workedInRow1;  // tiles 10-n .. 9 of row 1 worked (driven the other way)
        Vector3 from, forward;
        Vector3 expected;
    } cases[] = {
        {"entering row 0 from the south", 0, 0, {0, 0, -4}, {0, 0, 1}, {0, 0, 0}},
        {"half way up row 0, a row beside is nearer", 5, 0, {0, 0, 3.5f}, {0, 0, 1}, {0, 0, 5}},
        {"at the end of row 0, turned towards row 1", 10, 0, {1, 0, 11}, {1, 0, -1}, {2, 0, 9}},
        {"coming back down row 1", 10, 4, {2, 0, 6.5f}, {0, 0, -1}, {2, 0, 5}},
    };
    for (const Case& c : cases) {
        for (eng::GameObject* t : tiles) t->GetComponent<eng::BoxCollider>()->SetEnabled(true);
        if (c.workedInRow0) Work(0, 0, c.workedInRow0 - 1);
        if (c.workedInRow1) Work(1, 10 - c.workedInRow1, 9);
        std::optional<Vector3> at = game::NextUnworkedPiece(game.engine(), c.from, c.forward);
        ASSERT_TRUE(at) << c.what;
        EXPECT_NEAR(at->x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(at->z, c.expected.z, 1e-4f) << c.what;
    }
}

TEST_F(RowGuideTest, AWorkedFieldLeadsNowhere) {
    for (int row = 0; row < 4; ++row) Work(row, 0, 9);
    EXPECT_FALSE(game::NextUnworkedPiece(game.engine(), {0, 0, -4}, {0, 0, 1}));
    // A switched-off piece counts as worked too.
    Tile(2, 3).GetComponent<eng::BoxCollider>()->SetEnabled(true);
    Tile(2, 3).SetActive(false);
    EXPECT_FALSE(game::NextUnworkedPiece(game.engine(), {0, 0, -4}, {0, 0, 1}));
}

// While its target is the field, the arrow looks at the next unworked tile and the minimap
// pins it; once the target moves on (the uncoupling point), both follow the target.
TEST_F(RowGuideTest, TheArrowAndThePinLeadToTheNextTileWhileTheTargetIsTheField) {
    eng::GameObject& managerObject = game->CreateObject("GameplayManager");
    managerObject.SetActive(false);
    auto& gm = managerObject.AddComponent<game::GameplayManager>();
    game::GameplayManager::instance = &gm;
    eng::GameObject& field = game->CreateObject("Field");
    field.transform().SetPosition({3, 0, 4.5f});
    gm.Field = &field;
    eng::GameObject& tractor = game->CreateObject("Tractor");
    tractor.transform().SetPosition({0, 0, -4});
    gm.CurrentTractor = &tractor;
    eng::GameObject& uncoupling = game->CreateObject("Uncoupling");
    uncoupling.transform().SetPosition({40, 0, 8});
    auto& map = game->CreateObject("Minimap").AddComponent<eng::Minimap>();
    map.SetTarget(tractor);
    auto& arrow = game->CreateObject("Arrow").AddComponent<game::TractorArrow>();
    arrow.target = &field.transform();
    game.Frames(2);
    ASSERT_TRUE(arrow.aim());
    EXPECT_NEAR(arrow.aim()->x, 0, 1e-4f);
    EXPECT_NEAR(arrow.aim()->z, 0, 1e-4f);
    EXPECT_TRUE(map.pinned);
    EXPECT_NEAR(map.pin.z, 0, 1e-4f);

    arrow.target = &uncoupling.transform();
    game.Frames(1);
    EXPECT_NEAR(arrow.aim()->x, 40, 1e-4f);
    EXPECT_NEAR(map.pin.x, 40, 1e-4f);
    arrow.gameObject().SetActive(false);
    EXPECT_FALSE(map.pinned) << "a switched-off arrow leads nowhere";
}

}  // namespace
