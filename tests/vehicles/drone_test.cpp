// Drone control, sound and take-off: the flight buttons through the handlers to the hover inputs (who
// wins when two are held), and the engine sound's volume and pitch from lift and throttle.
#include <memory>

#include "drone_fixture.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"
#include "testkit/gameplay_scene.h"
#include "vehicles/drone.h"

namespace {

using drone_test::DroneFixture;

class DroneControlTest : public DroneFixture {};

TEST_F(DroneControlTest, ButtonsSteerAndThrottleLeftAndAccelerateWin) {
    Ground();
    auto d = MakeDrone({0, 1, 0});
    eng::GameObject& ui = engine().CreateObject("controls");
    auto& control = ui.AddComponent<game::HoverControl>();
    control.Orientation = d.orientation;
    control.Movement = d.movement;
    auto& buttons = ui.AddComponent<game::DroneMobileControl>();
    game.Frames(1);
    // The handlers are held as member pointers so that one loop can drive them all. A null press2
    // means that a single button is held.
    struct Case {
        void (game::DroneMobileControl::*press)();
        void (game::DroneMobileControl::*press2)();
        float turn, thrust;
    };
    using B = game::DroneMobileControl;
    // Left and accelerate win over their opposites whichever row is run, giving -1 and 1, not a
    // sum of 0. The last row shows that turn and thrust are independent and can both be set.
    const Case cases[] = {
        {&B::LeftPressed, nullptr, -1, 0},
        {&B::RightPressed, nullptr, 1, 0},
        {&B::LeftPressed, &B::RightPressed, -1, 0},
        {&B::RacePressed, nullptr, 0, 1},
        {&B::BreakPressed, nullptr, 0, -1},
        {&B::RacePressed, &B::BreakPressed, 0, 1},
        {&B::RightPressed, &B::BreakPressed, 1, -1},
    };
    for (const Case& c : cases) {
        (buttons.*c.press)();
        if (c.press2) (buttons.*c.press2)();
        // The handlers only note what is held; the frame carries it through HoverControl to the
        // orientation's Turn and the movement engine's Thrust.
        game.Frames(1);
        EXPECT_EQ(d.orientation->Turn, c.turn);
        EXPECT_EQ(d.movement->Thrust, c.thrust);
        // Releases all four buttons, pressed or not, so no row leaks into the next. Letting go of
        // a button that was not held must also leave the inputs at zero.
        for (auto release : {&B::LeftReleased, &B::RightReleased, &B::RaceReleased, &B::BreakReleased})
            (buttons.*release)();
        game.Frames(1);
        EXPECT_EQ(d.orientation->Turn, 0);
        EXPECT_EQ(d.movement->Thrust, 0);
    }
}

// The flight screen goes away when the field is done, often while the player still holds a
// button: its release never comes, and the drone must not fly on at full throttle or turn
// on by itself while the farming-complete lines are read.
TEST_F(DroneControlTest, HidingTheFlightScreenLetsGoOfTheHeldButtons) {
    Ground();
    auto d = MakeDrone({0, 1, 0});
    // The control sits on the drone here, not on the screen, so it stays active when the screen is
    // hidden and can pass the cleared inputs on.
    auto& control = d.object->AddComponent<game::HoverControl>();
    control.Orientation = d.orientation;
    control.Movement = d.movement;
    eng::GameObject& screen = engine().CreateObject("DroneControls");
    screen.AddComponent<game::DroneMobileControl>();
    // Builds a child of the screen whose pointer events call the handlers by name, as the bindings
    // of a real screen would. The object takes the name of its press handler, so a failed check
    // names the button.
    auto button = [&](const char* pressed, const char* released) -> eng::PointerEvents& {
        eng::GameObject& b = engine().CreateObject(pressed, &screen.transform());
        auto& events = b.AddComponent<eng::PointerEvents>();
        auto bind = [&](const char* op) {
            eng::Binding binding;
            binding.object = eng::Ref<eng::GameObject>(screen);
            binding.component = "DroneMobileControl";
            binding.operation = op;
            return binding;
        };
        events.onPointerDown.push_back(bind(pressed));
        events.onPointerUp.push_back(bind(released));
        return events;
    };
    struct Case {
        eng::PointerEvents* held;
        float turn, thrust;
    };
    const Case cases[] = {
        {&button("LeftPressed", "LeftReleased"), -1, 0},
        {&button("RightPressed", "RightReleased"), 1, 0},
        {&button("RacePressed", "RaceReleased"), 0, 1},
        {&button("BreakPressed", "BreakReleased"), 0, -1},
    };
    game.Frames(1);
    for (const Case& c : cases) {
        // The press goes through the button's own events, so the bindings are tested too. No
        // pointer-up follows in this loop; hiding the screen is all that lets go.
        ASSERT_TRUE(c.held->Press());
        game.Frames(1);
        // Asserted because the zeros expected after hiding would prove nothing if the press had
        // not reached the drone first.
        ASSERT_EQ(d.orientation->Turn, c.turn);
        ASSERT_EQ(d.movement->Thrust, c.thrust);
        screen.SetActive(false);
        game.Frames(1);
        EXPECT_EQ(d.orientation->Turn, 0) << c.held->gameObject().name;
        EXPECT_EQ(d.movement->Thrust, 0) << c.held->gameObject().name;
        // Showing the screen again must not bring the old press back, and it readies the buttons
        // for the next row.
        screen.SetActive(true);
        game.Frames(1);
        EXPECT_EQ(d.movement->Thrust, 0) << "nothing is held when the screen comes back";
    }
}

TEST_F(DroneControlTest, SoundFollowsLiftAndThrottleByTheWeight) {
    struct Case {
        float weight, thrust, volume, pitch;
    };
    // Power is the lift's 0.25 and the size of the thrust mixed by weight; volume is 0.5 + 0.5 x
    // power and pitch 0.5 + 0.7 x power. For weight 0.5 and thrust 1, power is 0.125 + 0.5 =
    // 0.625, giving 0.8125 and 0.9375.
    const Case cases[] = {
        {0, 1, 0.625f, 0.675f},  // lift only: power 0.25
        {1, 1, 1, 1.2f},         // throttle only
        {0.5f, 1, 0.8125f, 0.9375f},
        {1, -1, 1, 1.2f},        // reverse throttle counts by size
        {1, 0, 0.5f, 0.5f},
        {2, 1, 1, 1.2f},         // weight clamped to 1
    };
    Ground();
    auto d = MakeDrone({0, 1, 0});
    // Every lift point stays at half height: power 0.25 (Bullet's ray against the wide
    // ground slab is good to about 2 cm, hence the tolerance below).
    d.body->isKinematic = true;
    auto& source = d.object->AddComponent<eng::AudioSource>();
    auto& sound = d.object->AddComponent<game::HoverSound>();
    sound.SoundSource = &source;
    Steps(2);
    for (const Case& c : cases) {
        sound.MovementEngineWeight = c.weight;
        // Written straight to the movement engine. No HoverControl exists in this test, so nothing
        // overwrites it from the buttons.
        d.movement->Thrust = c.thrust;
        // A single step is enough for each row, so volume and pitch must follow at once and not
        // ease towards their new values.
        Steps(1);
        EXPECT_NEAR(source.volume, c.volume, 0.01f) << "weight " << c.weight << " thrust " << c.thrust;
        EXPECT_NEAR(source.pitch, c.pitch, 0.01f) << "weight " << c.weight << " thrust " << c.thrust;
    }
}

}  // namespace

namespace {

// The take-off point in a drone level: the car parks, the drone and its screen take over.
class TakeOff : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    game::GameplayManager* manager = nullptr;
    testkit::GameplaySceneBuilder* scene = nullptr;
    eng::GameObject* takeOff = nullptr;
    eng::Minimap* map = nullptr;

    void SetUp() override {
        game->BeginCreation();
        builder_ = std::make_unique<testkit::GameplaySceneBuilder>(game.engine());
        scene = builder_.get();
        testkit::ScreenOptions screens;
        screens.tractorTemplates = 0;
        manager = &scene->Manager(screens);
        testkit::LevelOptions level;
        level.droneLevel = true;
        level.arrowOnNavigation = true;
        scene->Level(level);
        map = &game->CreateObject("Minimap").AddComponent<eng::Minimap>();
        game->CreateObject("Compass").AddComponent<eng::MinimapCompass>();
        takeOff = &game->CreateObject("TakeOff");
        takeOff->AddComponent<game::DroneActivationTrigger>();
        game->EndCreation();
        game.Frames(1);
        // Set after the first frame, so start-up code cannot undo it. The arrow is on and the
        // drone area off, the opposite of what the hand-over leaves, so a change or its absence
        // can be seen.
        scene->navigationArrow->SetActive(true);
        scene->droneArea->SetActive(false);
    }
    // Calls the trigger's handler directly, without moving a body through physics, so the tag is
    // the only thing that differs between calls.
    void Enter(const char* tag) {
        eng::GameObject& body = game->CreateObject("body");
        body.tag = tag;
        auto& box = body.AddComponent<eng::BoxCollider>();
        takeOff->GetComponent<game::DroneActivationTrigger>()->OnTriggerEnter(box);
    }

private:
    // Owns the builder that the scene pointer refers to for the whole test. It is declared after
    // the game and so destroyed before it, while the engine it was built on still exists.
    std::unique_ptr<testkit::GameplaySceneBuilder> builder_;
};

TEST_F(TakeOff, TheCarDrivingInHandsOverToTheDrone) {
    game::SUVScript& suv = *game::SUVScript::instance;
    // Put into the opposite of the expected end state, so that each check below sees a real switch
    // and not a value that was already there.
    suv.FlyingDrone->SetActive(false);
    suv.DroneCamera->SetActive(false);
    suv.StaticDrone->SetActive(true);
    Enter("PlayerCollider");
    EXPECT_TRUE(scene->suv->GetComponent<eng::Rigidbody>()->isKinematic);
    EXPECT_FALSE(scene->suv->activeSelf());
    EXPECT_FALSE(scene->navigationArrow->activeSelf());
    EXPECT_FALSE(suv.StaticDrone->activeSelf());
    EXPECT_TRUE(suv.FlyingDrone->activeSelf());
    EXPECT_FALSE(manager->Drive_Camera->activeSelf());
    EXPECT_FALSE(manager->Drive_PlayingButtons->activeSelf());
    EXPECT_TRUE(suv.DroneCamera->activeSelf());
    EXPECT_TRUE(suv.DroneAreaColliders->activeSelf());
    EXPECT_TRUE(manager->DroneControls->activeSelf());
    EXPECT_TRUE(manager->CropsStatsBar->activeSelf());
    // The map and the compass each hold a target of their own, so both have to be moved to the
    // drone; missing one would leave it on the parked car.
    EXPECT_EQ(map->target.get(), &suv.FlyingDrone->transform());
    EXPECT_EQ(eng::MinimapCompass::instance->target.get(), &suv.FlyingDrone->transform());
    // The take-off point goes off along with the hand-over, so it is not left waiting to run a
    // second time.
    EXPECT_FALSE(takeOff->activeSelf());
}

TEST_F(TakeOff, OtherBodiesChangeNothing) {
    // The tags share one scene with no reset between them, which works only because none of them
    // may change anything.
    for (const char* tag : {"FarmerCollider", "Machine", "Untagged"}) {
        Enter(tag);
        EXPECT_TRUE(scene->suv->activeSelf()) << tag;
        EXPECT_TRUE(scene->navigationArrow->activeSelf()) << tag;
        EXPECT_FALSE(scene->droneArea->activeSelf()) << tag;
        EXPECT_TRUE(takeOff->activeSelf()) << tag;
    }
}

}  // namespace
