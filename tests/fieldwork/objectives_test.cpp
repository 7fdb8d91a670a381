// Field tiles, checkpoint gates, the parking spot and petrol pumps.
#include "fieldwork/checkpoints.h"
#include "fieldwork/fuel.h"
#include "fieldwork/ploughing.h"
#include "levelplay/prefs_keys.h"
#include "platform/media/renderers.h"
#include "platform/services/prefs.h"
#include "testkit/story_fixture.h"

namespace {

// Tests call a tile's OnTriggerEnter with a tagged body, then read the count from script, the bar
// from gm and the ground from the tile's renderer.
class FieldTiles : public StoryFixture {
protected:
    // Fields are worked from the tractor, after boarding has shown its arrow.
    void SetUp() override {
        StoryFixture::SetUp();
        Board();
    }

    // A Plowing_Trigger tile: worked ground hidden until the machine passes.
    game::Plowing_Trigger& PloughTile(float x) {
        eng::GameObject& tile = game->CreateObject("tile");
        tile.transform().SetPosition({x, -40, 0});
        tile.AddComponent<eng::BoxCollider>().isTrigger = true;
        tile.AddComponent<eng::MeshRenderer>().SetEnabled(false);
        // The trigger goes on last, when the tile already has its box and its hidden renderer.
        return tile.AddComponent<game::Plowing_Trigger>();
    }
    // Needs a tile with a MeshRenderer, as PloughTile makes; the result of the lookup is used
    // without a null check.
    bool Worked(game::Plowing_Trigger& t) { return t.gameObject().GetComponent<eng::MeshRenderer>()->enabled(); }
};

TEST_F(FieldTiles, TargetThreeCountsThreeCompletesOnTheFourthAndCountsOnAfterwards) {
    script->MaxSliderValue = 3;
    // The target is set in two places: MaxSliderValue decides when the field is complete, and the
    // slider's own maximum limits what the bar can show.
    gm->CropsStatsSlider->SetMaxValue(3);
    std::vector<game::Plowing_Trigger*> tiles;
    // Five tiles: three to be counted, one to complete the field and one to pass afterwards.
    for (int i = 0; i < 5; ++i) tiles.push_back(&PloughTile(static_cast<float>(i * 3)));
    eng::Collider& machine = Body("Machine");
    for (int i = 0; i < 3; ++i) {
        tiles[static_cast<std::size_t>(i)]->OnTriggerEnter(machine);
        EXPECT_EQ(script->CropsCounter, i + 1);
        EXPECT_EQ(gm->CropsStatsSlider->value(), static_cast<float>(i + 1));
        EXPECT_TRUE(Worked(*tiles[static_cast<std::size_t>(i)]));
    }
    // The count already equals the target of 3, so this contact completes the field instead of
    // adding to the count, and the tile's ground stays hidden.
    tiles[3]->OnTriggerEnter(machine);
    EXPECT_EQ(script->CropsCounter, 3) << "the completing contact does not count";
    EXPECT_FALSE(Worked(*tiles[3]));
    EXPECT_TRUE(tiles[3]->gameObject().GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(script->isFieldInstructionComplete);
    // Once the field is complete, contacts count again, so the counter goes from 3 to 4 while the
    // slider is held at its maximum of 3.
    tiles[4]->OnTriggerEnter(machine);
    EXPECT_EQ(script->CropsCounter, 4);
    EXPECT_EQ(gm->CropsStatsSlider->value(), 3.0f) << "the bar stays full";
}

TEST_F(FieldTiles, OnlyTheMachineWorksATile) {
    game::Plowing_Trigger& tile = PloughTile(0);
    // The last tag differs from the accepted one only in its first letter, so the match must
    // respect case.
    for (const char* tag : {"PlayerCollider", "FarmerCollider", "TractorBack", "machine"}) tile.OnTriggerEnter(Body(tag));
    EXPECT_EQ(script->CropsCounter, 0);
    EXPECT_FALSE(Worked(tile));
}

TEST_F(FieldTiles, EqualStartAndTargetCompletesOnTheFirstContact) {
    // The counter starts at 0 and so equals the target before any tile is worked; the first
    // contact completes and counts nothing.
    script->MaxSliderValue = 0;
    PloughTile(0).OnTriggerEnter(Body("Machine"));
    EXPECT_EQ(script->CropsCounter, 0);
    EXPECT_TRUE(script->isFieldInstructionComplete);
}

TEST_F(FieldTiles, TileTriggerDisappearsWhenWorked) {
    eng::GameObject& tile = game->CreateObject("tile");
    tile.transform().SetPosition({0, -40, 0});
    tile.AddComponent<eng::BoxCollider>().isTrigger = true;
    // Unlike Plowing_Trigger, this kind has no worked ground to show: it counts the contact and
    // switches its whole object off.
    tile.AddComponent<game::Tile_Trigger>().OnTriggerEnter(Body("Machine"));
    EXPECT_FALSE(tile.activeSelf());
    EXPECT_EQ(script->CropsCounter, 1);
}

// Gates get no collider here, since the tests call OnTriggerEnter themselves.
class Gates : public StoryFixture {
protected:
    game::Trigger_CheckPoint& Gate(const char* name, eng::GameObject* next) {
        eng::GameObject& go = game->CreateObject(name);
        go.transform().SetPosition({0, -60, 0});
        auto& gate = go.AddComponent<game::Trigger_CheckPoint>();
        // A null next leaves the gate's NextCheckPoint unset.
        if (next) gate.NextCheckPoint = *next;
        return gate;
    }
};

TEST_F(Gates, PassingShowsTheNextGateAndConfettiThatTheFirstPassHidesTwoSecondsLater) {
    eng::GameObject& third = game->CreateObject("third");
    third.SetActive(false);
    // The chain is built from its far end, because each gate needs its successor to exist already.
    auto& second = Gate("second", &third);
    second.gameObject().SetActive(false);
    auto& first = Gate("first", &second.gameObject());
    eng::Collider& tractorBody = Body("PlayerCollider");

    first.OnTriggerEnter(Body("FarmerCollider"));
    EXPECT_TRUE(first.gameObject().activeSelf()) << "only the tractor passes gates";

    first.OnTriggerEnter(tractorBody);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_TRUE(driver->Confetti->activeSelf());
    EXPECT_EQ(driver->src->voiceCount(), 2) << "both sounds start at once and overlap";
    // The first pass is at 0 s and the second at 1 s. The check after the next step falls at 2.05
    // s, when the first timer has run out but the second pass is only 1.05 s old.
    game.Step(1.0);
    second.OnTriggerEnter(tractorBody);
    EXPECT_TRUE(third.activeSelf());
    game.Step(1.05);
    EXPECT_FALSE(driver->Confetti->activeSelf()) << "the first pass's timer hides it early";
}

TEST_F(Gates, LastGateHidesItsParentAfterShowingTheNext) {
    eng::GameObject& chain = game->CreateObject("chain");
    // The next object is a child of the chain that gets hidden. It ends with its own switch on but
    // inactive in the hierarchy, which is why both states are checked.
    eng::GameObject& next = game->CreateObject("next", &chain.transform());
    next.SetActive(false);
    auto& last = Gate("last", &next);
    last.Last_CheckPoint = true;
    last.Parent_ = chain;
    last.OnTriggerEnter(Body("PlayerCollider"));
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(next.activeInHierarchy());
    EXPECT_FALSE(chain.activeSelf());
}

TEST_F(Gates, ParkingHoldsTheTractorAndCompletesTheLevel) {
    // Released first, so that finding it kinematic later shows the parking spot's doing.
    body->isKinematic = false;
    auto& spot = parking->AddComponent<game::TractorParking_Trigger>();
    parking->SetActive(true);
    spot.OnTriggerEnter(Body("Machine"));
    EXPECT_FALSE(gm->LevelCompletePanel->activeSelf());
    // The balance is read just before the tractor arrives, so the check covers the 500 paid and
    // not what the fixture started with.
    int cash = eng::PlayerPrefs::GetInt(game::keys::Earning);
    spot.OnTriggerEnter(Body("PlayerCollider"));
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(gm->LevelCompletePanel->activeSelf());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Earning), cash + 500);
}

TEST_F(Gates, PumpHoldsTheTractorAndOpensTheFirstViewOfThePanelAfterSixTenths) {
    body->isKinematic = false;
    eng::GameObject& pumpObject = game->CreateObject("pump");
    pumpObject.transform().SetPosition({0, -80, 0});
    pumpObject.AddComponent<eng::BoxCollider>().isTrigger = true;
    auto& pump = pumpObject.AddComponent<game::Petrolpump_Trigger>();
    // The farmer on foot must leave the driving buttons alone.
    pump.OnTriggerEnter(Body("FarmerCollider"));
    EXPECT_TRUE(gm->Drive_PlayingButtons->activeSelf());

    pump.OnTriggerEnter(Body("PlayerCollider"));
    // With the box off, the tractor cannot set off the pump a second time during the wait.
    EXPECT_FALSE(pumpObject.GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_FALSE(gm->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(body->isKinematic);
    // The views inside the panel are chosen at the contact, while the panel itself is still
    // closed, so it opens on the filling buttons.
    EXPECT_FALSE(gm->PetrolfillingAnim->activeSelf());
    EXPECT_FALSE(gm->PetrolpumpNotEnoughCash->activeSelf());
    EXPECT_TRUE(gm->PetrolFillingButtons->activeSelf());
    // The checks at 0.55 s and 0.65 s lie on either side of the delay and do not depend on the
    // frame that lands on 0.6 s.
    game.Step(0.55);
    EXPECT_FALSE(gm->PetrolfullingPanel->activeSelf());
    game.Step(0.1);
    EXPECT_TRUE(gm->PetrolfullingPanel->activeSelf());
}

}  // namespace
