/*
 * Drives the dashboard widgets against the one car of the fixture and checks what reaches the car,
 * the labels and the touch input. Pedals, wheel and stick write to the engine's shared touch
 * state, and the drive input turns that into steer and throttle according to the chosen control
 * scheme. Much of this happens once a frame, so a test usually runs frames between an input and
 * its check. The start button, the speedometer and the engine label work on the active player
 * vehicle, which exists only after Board has been called.
 */
#include <string>
#include <vector>

#include "car_fixture.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/registry.h"

namespace {

// The game's extension of the start button: its own steps around the package's toggle.
class GameStartButton final : public eng::EngineStartButton {
public:
    // Neither pointer is owned or checked by the hooks below, so both must be set before the first
    // press.
    std::vector<std::string>* log = nullptr;
    eng::CarController* car = nullptr;

protected:
    // The engine state is read at the moment of the call, so the text in the log shows on which
    // side of the toggle the hook ran.
    void BeforeToggle() override { log->push_back(std::string("before:") + (car->engineStarting() ? "on" : "off")); }
    void AfterToggle() override { log->push_back(std::string("after:") + (car->engineStarting() ? "on" : "off")); }
};

}  // namespace

class DashboardTest : public CarFixture {
protected:
    // Aiming a chase camera at the car makes it the active player vehicle. Until then the start
    // button refuses a press and the speedometer stays at 0 km/h.
    void Board() {
        auto& cam = game->CreateObject("Drive_Camera").AddComponent<eng::ChaseCamera>();
        cam.SetTarget(*carObject);
    }
};

// The fixture's car exists but is not boarded. The refused press returns false, leaves the engine
// alone and does not run the added steps.
TEST_F(DashboardTest, StartButtonDoesNothingWithoutAnActivePlayerVehicle) {
    auto& button = game->CreateObject("StartButton").AddComponent<eng::EngineStartButton>();
    int steps = 0;
    button.AddPressStep([&] { ++steps; });
    EXPECT_FALSE(button.Press());
    EXPECT_FALSE(car->engineStarting());
    EXPECT_EQ(steps, 0);
}

// The order within a press is the before hook, the toggle, the after hook and then the added
// steps. No time passes between the two presses, so the second one arrives during the start delay
// and cancels the start.
TEST_F(DashboardTest, EachPressTogglesThePlayersEngineThenRunsTheGamesSteps) {
    Board();
    std::vector<std::string> log;
    auto& button = game->CreateObject("StartButton").AddComponent<GameStartButton>();
    button.log = &log;
    button.car = car;
    button.AddPressStep([&] { log.push_back(std::string("step:") + (car->engineStarting() ? "on" : "off")); });

    EXPECT_TRUE(button.Press());
    EXPECT_EQ(log, (std::vector<std::string>{"before:off", "after:on", "step:on"}));
    log.clear();
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(log, (std::vector<std::string>{"before:on", "after:off", "step:off"}));
    EXPECT_EQ(button.pressCount(), 2);
}

// The throwing step is added first, so the second can only count if the loop goes on after the
// error. The engine has been toggled by then and stays that way.
TEST_F(DashboardTest, AFailingStepIsLoggedAndTheOthersStillRun) {
    Board();
    auto& button = game->CreateObject("StartButton").AddComponent<eng::EngineStartButton>();
    int later = 0;
    button.AddPressStep([] { throw eng::MissingReference("GameplayManager.StartBtnAnimator"); });
    button.AddPressStep([&] { ++later; });
    EXPECT_TRUE(button.Press());
    EXPECT_TRUE(car->engineStarting());
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(game->log().Contains("GameplayManager.StartBtnAnimator"));
}

// The gas button lies inside the panel while the controls component sits on an object of its own.
// Hiding the panel therefore ends the hold but leaves the controls running, and their next frame
// clears the gas flag.
TEST_F(DashboardTest, HeldScreenButtonsDriveTheInputAndHidingThemLetsGo) {
    auto& panel = game->CreateObject("Drive_PlayingButtons");
    auto& gasObject = game->CreateObject("Gas", &panel.transform());
    auto& gas = gasObject.AddComponent<eng::PointerEvents>();
    auto& controls = game->CreateObject("DriveControls").AddComponent<eng::MobileDriveControls>();
    controls.gasButton = &gas;

    gas.Press();
    game.Frames(1);
    EXPECT_TRUE(touch().gas);
    panel.SetActive(false);  // an instruction takes over while the button is held
    game.Frames(1);
    EXPECT_FALSE(touch().gas);
}

// No frame is run here: the operations write to the touch input at once, and so does switching the
// object off. Gas and wheel angle are left set until then, so that there is something to release.
TEST_F(DashboardTest, BoundOperationsSetTheTouchInputAndSwitchingOffReleasesIt) {
    auto& controls = game->CreateObject("DriveControls").AddComponent<eng::MobileDriveControls>();
    controls.GasDown();
    controls.LeftDown();
    controls.SetWheelAngle(-45);
    EXPECT_TRUE(touch().gas);
    EXPECT_TRUE(touch().left);
    EXPECT_FLOAT_EQ(touch().wheelAngle, -45);
    controls.LeftUp();
    EXPECT_FALSE(touch().left);
    controls.gameObject().SetActive(false);
    EXPECT_FALSE(touch().gas);
    EXPECT_FLOAT_EQ(touch().wheelAngle, 0);
}

// The wheel adds up the change in the pointer's direction from one drag to the next, clockwise
// positive, and stops at 180 degrees either way. Turning on past the lock is not stored: in the
// lock case the drag back from the left to the bottom gives 180 - 90 = 90 at once.
TEST_F(DashboardTest, SteeringWheelTurnsAsThePointerGoesRoundItsCentre) {
    struct Drag {
        eng::Vector2 at;  // pointer offset from the centre in radii, y up
        float angle;      // the wheel's turn after it
    };
    // In the bottom case the pointer starts 95.7 degrees left of the top and reaches the bottom
    // after 84.3; the same again makes 168.6, with no jump where the direction wraps from -180 to
    // 180. Near the centre the direction is ignored: a grab on the hub takes its first reference
    // at (1, 0), still at 0, and turns 90 by (0, -1).
    struct Case {
        const char* what;
        eng::Vector2 grab;
        std::vector<Drag> drags;
    } cases[] = {
        {"a quarter turn right", {0, 1}, {{{1, 0}, 90}}},
        {"a quarter turn left", {0, 1}, {{{-1, 0}, -90}}},
        {"only the direction counts, not the distance", {0, 0.5f}, {{{0.9f, 0.9f}, 45}}},
        {"grabbed at the side", {1, 0}, {{{0, -1}, 90}, {{-1, 0}, 180}}},
        {"held at the lock, then back", {0, 1}, {{{1, 0}, 90}, {{0, -1}, 180}, {{-1, 0}, 180}, {{0, -1}, 90}}},
        {"across the bottom without a jump", {-1, -0.1f}, {{{0, -1}, -84.3f}, {{1, -0.1f}, -168.6f}}},
        {"the hub keeps the turn", {0, 1}, {{{1, 0}, 90}, {{0.05f, -0.05f}, 90}, {{0, -1}, 180}}},
        {"a grab on the hub turns from the rim on", {0, 0}, {{{1, 0}, 0}, {{0, -1}, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& wheel = game->CreateObject("Wheel").AddComponent<eng::SteeringWheel>();
        wheel.Grab(c.grab);
        for (const Drag& d : c.drags) {
            wheel.Drag(d.at);
            EXPECT_NEAR(wheel.angle(), d.angle, 0.1f);
        }
        // The angle is known right after Drag but is copied to the touch input when a frame runs.
        game.Frames(1);
        EXPECT_NEAR(touch().wheelAngle, c.drags.back().angle, 0.1f) << "the turn is the touch input";
        // The old wheel is removed, and a frame run, before the next case, so that two wheels do
        // not write the same touch angle.
        game->Destroy(wheel.gameObject());
        game.Frames(1);
    }
}

TEST_F(DashboardTest, SteeringWheelSteersTheCarAndSpringsBackWhenLetGo) {
    auto& wheel = game->CreateObject("Wheel").AddComponent<eng::SteeringWheel>();
    auto& settings = eng::VehicleSettings::Of(game.engine());
    settings.mobileController = eng::MobileControllerMode::SteeringWheel;
    wheel.Grab({0, 1});
    wheel.Drag({1, 0});
    game.Frames(1);
    // A quarter turn is 90 of the 180 degrees to the lock, hence 0.5. The wheel counts for
    // steering because its scheme was selected above.
    EXPECT_NEAR(eng::DriveInput::Of(game.engine()).Command(settings).steer, 0.5f, 1e-3) << "half the lock";
    game.Step(1);
    EXPECT_NEAR(wheel.angle(), 90, 1e-3) << "held, it stays turned";
    wheel.Release();
    // At 360 degrees a second, 0.2 s takes off 72 degrees and leaves about 18. The next 0.1 s
    // could take off 36, so the wheel stops at 0 instead of swinging past.
    game.Step(0.2);
    EXPECT_GT(wheel.angle(), 0);
    game.Step(0.1);
    EXPECT_NEAR(wheel.angle(), 0, 1e-3) << "360 degrees a second back to centre";
    EXPECT_NEAR(touch().wheelAngle, 0, 1e-3);
    wheel.Grab({0, 1});
    wheel.Drag({1, 0});
    // Unlike Release, hiding centres the wheel at once: both checks pass without another frame.
    wheel.gameObject().SetActive(false);
    EXPECT_FALSE(wheel.held());
    EXPECT_FLOAT_EQ(touch().wheelAngle, 0) << "a hidden wheel lets go and centres";
}

TEST_F(DashboardTest, TheControlSchemeShowsOnlyItsOwnControls) {
    // The return type is written out because a plain lambda would return the component by value,
    // and the controls need the address of the one in the scene.
    auto button = [&](const char* name) -> eng::PointerEvents& {
        return game->CreateObject(name).AddComponent<eng::PointerEvents>();
    };
    auto& controls = game->CreateObject("DriveControls").AddComponent<eng::MobileDriveControls>();
    controls.leftButton = &button("Left");
    controls.rightButton = &button("Right");
    controls.gasButton = &button("Gas");
    controls.brakeButton = &button("Brake");
    controls.steeringWheel = &game->CreateObject("Wheel").AddComponent<eng::SteeringWheel>();
    controls.joystick = &game->CreateObject("Stick").AddComponent<eng::Joystick>();
    struct Case {
        int mode;
        const char* shown;  // left, right, gas, brake, wheel, stick
    } cases[] = {{0, "LRGB--"}, {1, "--GB--"}, {2, "--GBW-"}, {3, "-----S"}, {0, "LRGB--"}};
    // All rows run on the same scene, and the last repeats the first to show that controls hidden
    // by one scheme come back with another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        eng::VehicleSettings::Of(game.engine()).SetMobileControllerMode(c.mode);
        game.Frames(1);
        std::string shown;
        // Each visible control adds the first letter of its object's name and each hidden one a
        // dash, in the order of the expected strings. Renaming one of the objects above would
        // change the result.
        for (eng::GameObject* go :
             {&controls.leftButton->gameObject(), &controls.rightButton->gameObject(), &controls.gasButton->gameObject(),
              &controls.brakeButton->gameObject(), &controls.steeringWheel->gameObject(), &controls.joystick->gameObject()})
            shown += go->activeSelf() ? go->name[0] : '-';
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(DashboardTest, TheDrivingStickIsTheJoystickSchemesInputAndWithoutOneThePedalsStay) {
    auto& controls = game->CreateObject("DriveControls").AddComponent<eng::MobileDriveControls>();
    controls.gasButton = &game->CreateObject("Gas").AddComponent<eng::PointerEvents>();
    auto& settings = eng::VehicleSettings::Of(game.engine());
    // The scheme asks for a stick while controls.joystick is still null. Hiding the pedals in that
    // state would leave nothing to drive with.
    settings.mobileController = eng::MobileControllerMode::Joystick;
    game.Frames(1);
    EXPECT_TRUE(controls.gasButton->gameObject().activeSelf()) << "no stick in the scene: the pedals drive";

    auto& stick = game->CreateObject("Stick").AddComponent<eng::Joystick>();
    controls.joystick = &stick;
    // The stick's x becomes the steer and its y the throttle, so -0.5 and 0.8 come back unchanged
    // in the command.
    stick.SetValue({-0.5f, 0.8f});
    game.Frames(1);
    eng::DriveCommand c = eng::DriveInput::Of(game.engine()).Command(settings);
    EXPECT_NEAR(c.steer, -0.5f, 1e-3);
    EXPECT_NEAR(c.throttle, 0.8f, 1e-3);
    settings.mobileController = eng::MobileControllerMode::TouchScreen;
    game.Frames(2);
    EXPECT_FALSE(stick.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(touch().joystick.x, 0) << "a hidden stick lets go";
}

// The expected text is built from the car's own speed, rounded to the nearest whole number, so the
// test does not depend on how fast the car gets.
TEST_F(DashboardTest, SpeedometerShowsThePlayersSpeedInWholeKilometresAnHour) {
    auto& label = game->CreateObject("Speed").AddComponent<eng::Text>();
    auto& meter = label.gameObject().AddComponent<eng::Speedometer>();
    meter.label = label;
    game.Frames(1);
    EXPECT_EQ(label.text, "0 km/h") << "no player vehicle yet";
    Board();
    SettleAndStart();
    // Written straight to the touch input; there is no controls component in this test that would
    // overwrite it on the next frame.
    touch().gas = true;
    game.Step(3.0);
    // Makes sure the car is really moving, since a parked one would pass the comparison below with
    // 0 km/h.
    ASSERT_GT(car->speed(), 5.0f);
    EXPECT_EQ(label.text, std::to_string(static_cast<int>(std::lround(car->speed()))) + " km/h");
}

// The label names the action, not the state: STOP appears as soon as the engine is starting. With
// a start delay of 0.5 s, one frame after the press is still inside the start, and a further
// second is past it.
TEST_F(DashboardTest, EngineButtonShowsWhatAPressWillDo) {
    auto& button = game->CreateObject("StartButton").AddComponent<eng::EngineStartButton>();
    auto& label = button.gameObject().AddComponent<eng::Text>();
    auto& image = button.gameObject().AddComponent<eng::Image>();
    auto& face = button.gameObject().AddComponent<eng::EngineStateLabel>();
    face.label = label;
    face.image = image;
    game.Frames(1);
    EXPECT_EQ(label.text, "START") << "no player vehicle yet";

    Board();
    game.Frames(1);
    EXPECT_EQ(label.text, "START");
    button.Press();
    game.Frames(1);
    ASSERT_TRUE(car->engineStarting());
    EXPECT_EQ(label.text, "STOP") << "a starting engine can be stopped";
    game.Step(1.0);
    ASSERT_TRUE(car->engineRunning());
    EXPECT_EQ(label.text, "STOP");
    EXPECT_EQ(image.color, face.stopColor);
    button.Press();
    game.Frames(1);
    EXPECT_EQ(label.text, "START");
    EXPECT_EQ(image.color, face.startColor);
}

// The layout is wider than high, so the face is the circle in its centred 300 x 300 square, with a
// radius of 150. The point (120, 250) is left of that square; (160, 110) is inside it but about
// 198 from the centre, so both miss.
TEST_F(DashboardTest, APointerTakesHoldOfTheWheelOnItsRoundFaceOnly) {
    game->CreateObject("EventSystem").AddComponent<eng::EventSystem>();
    eng::GameObject& canvas = game->CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();  // 1920 x 1080 reference: scale 1 below
    eng::GameObject& go = game->CreateObject("Wheel", &canvas.transform());
    auto& layout = go.AddComponent<eng::RectLayout>();
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 1};
    layout.anchoredPosition = {100, -100};
    layout.sizeDelta = {400, 300};  // the face: (150, 100) to (450, 400), centre (300, 250)
    auto& wheel = go.AddComponent<eng::SteeringWheel>();
    eng::PointerRouter router;
    router.SetScreen(1920, 1080);

    for (eng::Vector2 beside : {eng::Vector2{120, 250}, eng::Vector2{160, 110}}) {  // in the layout, off the face
        EXPECT_FALSE(router.Down(game.engine(), beside.x, beside.y));
        EXPECT_FALSE(wheel.held());
        router.Up(game.engine(), beside.x, beside.y);
    }
    // This point is 120 above the centre, or 0.8 radii. Moving to 120 right of the centre is a
    // quarter turn clockwise, which gives 90.
    EXPECT_TRUE(router.Down(game.engine(), 300, 130));  // the top of the rim
    EXPECT_TRUE(wheel.held());
    router.Move(game.engine(), 420, 250);  // round to the right side
    EXPECT_NEAR(wheel.angle(), 90, 0.1f);
    router.Up(game.engine(), 420, 250);
    EXPECT_FALSE(wheel.held());
}

// Screen y runs down and the wheel's y runs up, so the sign is turned: (175, 425) is 75 left and
// 75 below the centre, which gives (-0.5, -0.5). Points off the face are not cut off: 300 to the
// right reads as 2 radii, so a drag can go on outside the wheel.
TEST(SteeringWheelFace, APointerIsReadInRadiiFromTheCentreOfTheSquareInTheLayout) {
    const eng::ScreenRect face{100, 200, 300, 300};  // centre (250, 350), radius 150
    struct Case {
        float x, y;
        eng::Vector2 want;
    } cases[] = {{250, 350, {0, 0}}, {250, 200, {0, 1}}, {400, 350, {1, 0}}, {175, 425, {-0.5f, -0.5f}}, {550, 350, {2, 0}}};
    for (const Case& c : cases) {
        eng::Vector2 at = eng::WheelOffsetAt(face, c.x, c.y);
        EXPECT_NEAR(at.x, c.want.x, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(at.y, c.want.y, 1e-4) << c.x << "," << c.y;
    }
}
