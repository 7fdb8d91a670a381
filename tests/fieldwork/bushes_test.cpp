// Crop bushes: counting once, the exact target, harvesting's own test order, the spraying
// completion call and the timed effects under pause.
#include "levelplay/drone_level.h"
#include "fieldwork/bushes.h"
#include "testkit/story_fixture.h"

namespace {

// Selects the component under test, the child objects it needs and what counts as its changed
// look. A new kind needs a branch in Name, MakeBush and Changed, and a place in the lists below.
enum class Kind { Seeding, Watering, Spraying, Harvesting };

const char* Name(Kind k) {
    switch (k) {
        case Kind::Seeding: return "seeding";
        case Kind::Watering: return "watering";
        case Kind::Spraying: return "spraying";
        case Kind::Harvesting: return "harvesting";
    }
    return "?";
}

// One bush on its own object, with the looks its component switches.
struct TestBush {
    eng::GameObject* object = nullptr;
    eng::Component* script = nullptr;
    eng::GameObject* plant = nullptr;     // Bush (or the animator's object)
    eng::Animator* animator = nullptr;    // watering only
    eng::GameObject* particle = nullptr;  // not for harvesting
    eng::GameObject* wheat = nullptr;     // spraying and harvesting

    // Calls the handler directly, without the physics step, so a switched-off volume would not
    // stop a contact made this way. That is why tests check volumeOn separately.
    void Enter(eng::Collider& other) { script->OnTriggerEnter(other); }
    bool volumeOn() const { return object->GetComponent<eng::BoxCollider>()->enabled(); }
};

// Adds bush building to a story level in which the player has already boarded. The level script's
// counter, the manager's slider and the completion flags are shared by every bush in a test, so
// the order of contacts matters.
class Bushes : public StoryFixture {
protected:
    // Some tests also call this inside a loop to get a fresh level, with counter and completion
    // flag reset, for each case.
    void SetUp() override {
        StoryFixture::SetUp();
        Board();
    }

    // Builds the bush in its look before any contact, since the tests judge the contact by what
    // changes. Looks a kind does not have stay null in the result, so callers may only read the
    // ones that belong to that kind.
    TestBush MakeBush(Kind kind) {
        TestBush b;
        b.object = &game->CreateObject(std::string("bush ") + Name(kind));
        b.object->transform().SetPosition({static_cast<float>(bushes_++) * 4.0f, -40, 0});
        b.object->AddComponent<eng::BoxCollider>().isTrigger = true;
        // Makes a look as a child of the bush, already switched on or off as it should be before
        // the contact.
        auto child = [&](const char* name, bool active) {
            eng::GameObject& go = game->CreateObject(name, &b.object->transform());
            go.SetActive(active);
            return &go;
        };
        switch (kind) {
            case Kind::Seeding: {
                auto& s = b.object->AddComponent<game::Seeding_BushScript>();
                s.Bush = b.plant = child("plant", false);
                s.Particle = b.particle = child("seed", false);
                b.script = &s;
                break;
            }
            case Kind::Watering: {
                auto& s = b.object->AddComponent<game::Watering_BushScript>();
                b.plant = child("plant", true);
                b.animator = &b.plant->AddComponent<eng::Animator>();
                // The watered plant is visible from the start, and what the contact switches on is
                // its animator. For this kind Bush refers to the animator and not to the plant's
                // object.
                b.animator->SetEnabled(false);
                s.Bush = b.animator;
                s.Particle = b.particle = child("water", false);
                b.script = &s;
                break;
            }
            case Kind::Spraying: {
                auto& s = b.object->AddComponent<game::Spraying_BushScript>();
                s.Bush = b.plant = child("plant", true);
                s.Particle = b.particle = child("spray", false);
                s.Wheat = b.wheat = child("wheat", false);
                b.script = &s;
                break;
            }
            case Kind::Harvesting: {
                auto& s = b.object->AddComponent<game::Harvesting_BushScript>();
                // Here Bush is what remains after the cut, so it starts hidden while the wheat
                // starts visible, the reverse of spraying.
                s.Bush = b.plant = child("stubble", false);
                s.Wheat = b.wheat = child("wheat", true);
                b.script = &s;
                break;
            }
        }
        return b;
    }

    // Whether the bush shows its counted look at once.
    static bool Changed(const TestBush& b, Kind kind) {
        switch (kind) {
            case Kind::Seeding: return b.plant->activeSelf() && b.particle->activeSelf();
            case Kind::Watering: return b.animator->enabled() && b.particle->activeSelf();
            case Kind::Spraying: return b.particle->activeSelf();
            case Kind::Harvesting: return b.plant->activeSelf() && !b.wheat->activeSelf();
        }
        return false;
    }

    // A drone level's objects, which the spraying completion call works on.
    void MakeDroneLevel() {
        eng::GameObject& suvObject = game->CreateObject("SUVScript");
        suvObject.SetActive(false);  // its Start would make the car the player's vehicle
        auto& suv = suvObject.AddComponent<game::SUVScript>();
        // The drone's objects start switched on, so a completion that switches them off can be
        // seen.
        suv.DroneAreaColliders = Panel(game.engine(), "DroneArea", true);
        suv.DroneCamera = Panel(game.engine(), "DroneCamera", true);
        suv.FlyingDrone = Panel(game.engine(), "FlyingDrone", true);
        // The object is inactive, so the instance is published by hand for the completion call to
        // find.
        game::SUVScript::instance = suv;
        gm->DroneControls = Panel(game.engine(), "DroneControls", true);
    }

    // The script's target and the slider's maximum have to agree, or the bar would fill at a
    // different count from the one that completes the field.
    void SetTarget(int target) {
        script->MaxSliderValue = target;
        gm->CropsStatsSlider->SetMaxValue(static_cast<float>(target));
    }

    // Gives each bush its own place 4 units further along x: 0, 4, 8 and so on. It is not reset
    // when a test calls SetUp again.
    int bushes_ = 0;
};

const Kind kAllKinds[] = {Kind::Seeding, Kind::Watering, Kind::Spraying, Kind::Harvesting};
// Harvesting is left out because it counts the bush first and compares with the target afterwards.
const Kind kCountFirstKinds[] = {Kind::Seeding, Kind::Watering, Kind::Spraying};

TEST_F(Bushes, OnlyTheMachineCountsABushAndOnlyOnce) {
    for (Kind kind : kAllKinds) {
        // Four kinds add one count each to the same level, so a target of 10 is never reached and
        // completion cannot interfere.
        SetTarget(10);
        const int before = script->CropsCounter;
        TestBush bush = MakeBush(kind);
        // The lower-case "machine" is among the rejected tags, so the comparison must be
        // case-sensitive.
        for (const char* tag : {"PlayerCollider", "FarmerCollider", "TractorBack", "machine"}) bush.Enter(Body(tag));
        EXPECT_EQ(script->CropsCounter, before) << Name(kind);
        EXPECT_TRUE(bush.volumeOn()) << Name(kind);
        EXPECT_FALSE(Changed(bush, kind)) << Name(kind);

        bush.Enter(Body("Machine"));
        EXPECT_EQ(script->CropsCounter, before + 1) << Name(kind);
        EXPECT_EQ(gm->CropsStatsSlider->value(), static_cast<float>(before + 1)) << Name(kind);
        EXPECT_FALSE(bush.volumeOn()) << Name(kind) << ": no second contact can reach it";
        EXPECT_TRUE(Changed(bush, kind)) << Name(kind);
    }
}

// With target 2 the counter runs 1, 2, 2, 3, 4 over b1, b2, b3, b4 and b3 again. When b4 arrives
// the counter still equals the target, just as it did for b3, so the counter alone cannot decide;
// that the field is already complete must matter too.
TEST_F(Bushes, CountFirstKindsCompleteOnTheContactAfterTheTargetAndLeaveThatBushAsItIs) {
    for (Kind kind : kCountFirstKinds) {
        SetUp();  // a fresh level for each kind
        // Spraying completes through the drone level's objects, so they must exist before the
        // completing contact.
        if (kind == Kind::Spraying) MakeDroneLevel();
        SetTarget(2);
        TestBush b1 = MakeBush(kind), b2 = MakeBush(kind), b3 = MakeBush(kind), b4 = MakeBush(kind);
        eng::Collider& machine = Body("Machine");
        b1.Enter(machine);
        b2.Enter(machine);
        EXPECT_EQ(script->CropsCounter, 2) << Name(kind);
        EXPECT_FALSE(script->isFieldInstructionComplete) << Name(kind) << ": reaching the target is not yet completion";
        b3.Enter(machine);
        EXPECT_EQ(script->CropsCounter, 2) << Name(kind) << ": the completing contact does not count";
        EXPECT_TRUE(script->isFieldInstructionComplete) << Name(kind);
        EXPECT_TRUE(b3.volumeOn()) << Name(kind);
        EXPECT_FALSE(Changed(b3, kind)) << Name(kind);
        b4.Enter(machine);
        EXPECT_EQ(script->CropsCounter, 3) << Name(kind) << ": counting goes on past the target";
        EXPECT_EQ(gm->CropsStatsSlider->value(), 2.0f) << Name(kind) << ": the bar stays full";
        b3.Enter(machine);
        EXPECT_EQ(script->CropsCounter, 4) << Name(kind) << ": the completing bush counts when passed again";
    }
}

TEST_F(Bushes, SprayingCompletesThroughTheDroneLevelsCall) {
    MakeDroneLevel();
    // Counter and target are both 0, so the very first contact completes the field.
    SetTarget(0);
    // Starts free so that the check below can tell the two completion calls apart, as one leaves
    // the car free and the other holds it.
    body->isKinematic = false;
    MakeBush(Kind::Spraying).Enter(Body("Machine"));
    EXPECT_TRUE(gm->BoolFarmingCompleteInstruction);
    // SprayingComplete leads to the parking spot with the car free; CropingComplete would hold it.
    EXPECT_TRUE(parking->activeSelf());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(game::SUVScript::instance->DroneAreaColliders->activeSelf());
}

// The counterpart of the spraying test: the car is held, the parking spot stays hidden and the
// disconnector appears.
TEST_F(Bushes, SeedingCompletesThroughCropingComplete) {
    SetTarget(0);
    body->isKinematic = false;
    MakeBush(Kind::Seeding).Enter(Body("Machine"));
    EXPECT_TRUE(gm->BoolFarmingCompleteInstruction);
    EXPECT_FALSE(parking->activeSelf());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(disconnector->activeSelf());
}

// Harvesting counts and then compares: with target 2, b1 gives 1, b2 gives 2 and completes at
// once, and b3 still counts to 3.
TEST_F(Bushes, HarvestingCompletesOnTheCutThatReachesTheTarget) {
    SetTarget(2);
    TestBush b1 = MakeBush(Kind::Harvesting), b2 = MakeBush(Kind::Harvesting), b3 = MakeBush(Kind::Harvesting);
    eng::Collider& machine = Body("Machine");
    b1.Enter(machine);
    EXPECT_FALSE(script->isFieldInstructionComplete);
    b2.Enter(machine);
    EXPECT_EQ(script->CropsCounter, 2);
    EXPECT_TRUE(Changed(b2, Kind::Harvesting)) << "the completing bush is cut too";
    EXPECT_TRUE(script->isFieldInstructionComplete);
    EXPECT_TRUE(gm->BoolFarmingCompleteInstruction);
    b3.Enter(machine);
    EXPECT_EQ(script->CropsCounter, 3);
}

// Harvesting compares the counter with the target whatever touched the bush, while counting needs
// the machine. The match has to be exact: 3 of 3 completes, but 4 of 3 does not.
TEST_F(Bushes, HarvestingBushCompletesForAnyBodyWhenTheFieldStartsAtItsTarget) {
    struct Case {
        int start, target;
        bool completes;
    } cases[] = {{0, 0, true}, {0, 1, false}, {3, 3, true}, {4, 3, false}};
    for (const Case& c : cases) {
        SetUp();
        script->CropsCounter = c.start;
        SetTarget(c.target);
        TestBush bush = MakeBush(Kind::Harvesting);
        bush.Enter(Body("FarmerCollider"));
        EXPECT_EQ(script->CropsCounter, c.start) << "another body never counts";
        EXPECT_TRUE(bush.volumeOn());
        EXPECT_EQ(script->isFieldInstructionComplete, c.completes) << c.start << "/" << c.target;
    }
}

// On the scaled clock the contacts are at 0 and the checks at 1.9, 2.1, 6.9 and 7.1 s, just either
// side of the 2 s and 7 s delays. The 30 s step under pause must add nothing, or every effect
// would already be over.
TEST_F(Bushes, EffectsEndOnScaledTimeAndHoldWhilePaused) {
    SetTarget(10);
    TestBush seed = MakeBush(Kind::Seeding), water = MakeBush(Kind::Watering), spray = MakeBush(Kind::Spraying);
    eng::Collider& machine = Body("Machine");
    // All three are touched before any time passes, so one timeline serves them all.
    for (TestBush* b : {&seed, &water, &spray}) b->Enter(machine);

    game.Step(1.9);
    EXPECT_TRUE(spray.plant->activeSelf()) << "the sprayed plant stays for 2 s";
    EXPECT_FALSE(spray.wheat->activeSelf());
    eng::Time::SetTimeScale(0);  // what the pause button does to time
    game.Step(30);
    EXPECT_FALSE(spray.wheat->activeSelf()) << "a paused game holds the bushes' delays";
    for (TestBush* b : {&seed, &water, &spray}) EXPECT_TRUE(b->particle->activeSelf());
    eng::Time::SetTimeScale(1);
    game.Step(0.2);
    EXPECT_FALSE(spray.plant->activeSelf());
    EXPECT_TRUE(spray.wheat->activeSelf());
    game.Step(4.8);
    for (TestBush* b : {&seed, &water, &spray}) EXPECT_TRUE(b->particle->activeSelf()) << "still under 7 s";
    game.Step(0.2);
    for (TestBush* b : {&seed, &water, &spray}) EXPECT_FALSE(b->particle->activeSelf()) << "gone 7 s after the contact";
    EXPECT_TRUE(seed.plant->activeSelf()) << "the seeded plant stays";
}

}  // namespace
