// The desktop player's key and gamepad table: each key or pad button reaches the same
// control a click or touch on the on-screen button would (a click, or press and release of
// a held button), the farmer's joystick and the driving input; losing focus lets go of
// everything. No window: events go straight into DesktopControls.
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "app/desktop/input_map.h"
#include "platform/physics/character.h"
#include "platform/ui/joystick.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/walk_input.h"
#include "testkit/headless.h"

namespace {

using app::desktop::DesktopControls;
using app::PadAxis;
using app::PadButton;
using eng::GameObject;

// Feeds keyboard, pad, mouse and touch events into DesktopControls and checks what arrives at the
// buttons, the joystick, the drive input and the camera axes of a headless game. The usual order
// is to build the widgets under the canvas, run one frame so they are in place, send events, then
// call Frame, which applies the input and runs the engine once. The fixture's game, canvas and
// controls are made afresh for each test, so nothing held down in one test reaches the next.
class DesktopInputTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    // Members are initialised in the order they are declared, and this initialiser calls into
    // game, so game has to stay above it.
    GameObject& canvas = game->CreateObject("Canvas");
    DesktopControls controls;

    void SetUp() override { canvas.AddComponent<eng::Canvas>(); }

    // An on-screen button answering to `action`, counting its clicks.
    GameObject& ShortcutButton(const std::string& name, const std::string& action, int& clicks) {
        GameObject& go = game->CreateObject(name, &canvas.transform());
        go.AddComponent<eng::RectLayout>();
        go.AddComponent<eng::Image>();
        // The listener keeps a reference to the caller's counter, so that counter must live for as
        // long as frames that could click the button are run.
        go.AddComponent<eng::Button>().AddListener([&clicks] { ++clicks; });
        go.AddComponent<eng::ShortcutKey>().action = action;
        return go;
    }

    // A held button (the drone's flight buttons) answering to `action`.
    eng::PointerEvents& HeldButton(const std::string& name, const std::string& action) {
        GameObject& go = game->CreateObject(name, &canvas.transform());
        go.AddComponent<eng::RectLayout>();
        go.AddComponent<eng::Image>();
        // There is no Button here: a held control reports press, release and isHeld through
        // PointerEvents, and that is what the tests read.
        auto& held = go.AddComponent<eng::PointerEvents>();
        go.AddComponent<eng::ShortcutKey>().action = action;
        return held;
    }

    // Press and release each get a frame of their own, so the key is seen down once and up once.
    // Leaving out the release would keep the key down, and a second Tap of it would not be a new
    // press.
    void Tap(SDL_Keycode key) {
        controls.Key(key, true);
        Frame();
        controls.Key(key, false);
        Frame();
    }
    void Frame() {
        // The input goes in before the engine frame runs, so that frame's updates already see it.
        controls.Apply(game.engine(), game.frameTime);
        game.Frames(1);
    }
};

TEST_F(DesktopInputTest, EachKeyClicksTheButtonOfItsAction) {
    struct Case {
        const char* action;
        SDL_Keycode key;
    };
    const Case cases[] = {
        {"Next", SDLK_SPACE}, {"Next", SDLK_RETURN}, {"Next", SDLK_KP_ENTER}, {"Engine", SDLK_e},
        {"Pause", SDLK_ESCAPE}, {"Pause", SDLK_p}, {"Back", SDLK_BACKSPACE}, {"Restart", SDLK_r},
        {"Home", SDLK_h},
    };
    // One counter per row, though only the first row of an action gets a button. Rows 1 and 2 are
    // "Next" again, so their counters stay at 0 and their keys count in clicks[0].
    int clicks[std::size(cases)] = {};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // One button per action; the same action's second key reaches the same button.
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j) seen = seen || std::string(cases[j].action) == cases[i].action;
        if (!seen) ShortcutButton(cases[i].action, cases[i].action, clicks[i]);
    }
    game.Frames(1);
    for (const Case& c : cases) {
        int before[std::size(cases)];
        std::copy(std::begin(clicks), std::end(clicks), before);
        Tap(c.key);
        int changed = 0;
        // Summing the differences over all counters catches both a key that presses nothing (0)
        // and a key that presses two buttons at once (2).
        for (std::size_t i = 0; i < std::size(cases); ++i) changed += clicks[i] - before[i];
        EXPECT_EQ(changed, 1) << SDL_GetKeyName(c.key) << " for " << c.action;
    }
    EXPECT_EQ(clicks[0], 3);  // Space, Enter and keypad Enter all press "Next"
}

TEST_F(DesktopInputTest, KeyTapMatchesAClickOnTheSameButton) {
    int viaKey = 0, viaClick = 0;
    GameObject& byKey = ShortcutButton("Next", "Next", viaKey);
    (void)byKey;
    // This button is clicked directly through Button::Click, without any key, and gives the count
    // of 1 that the key tap has to match.
    ShortcutButton("Other", "", viaClick).GetComponent<eng::Button>()->Click();
    game.Frames(1);
    Tap(SDLK_SPACE);
    EXPECT_EQ(viaKey, viaClick);
    // Held down over many frames it is still one press, like one touch.
    controls.Key(SDLK_SPACE, true);
    // The key stays down through ten frames and still adds one click: 1 from the tap above plus 1
    // here makes the 2 expected below.
    for (int i = 0; i < 10; ++i) Frame();
    controls.Key(SDLK_SPACE, false);
    Frame();
    EXPECT_EQ(viaKey, 2);
}

TEST_F(DesktopInputTest, TapWithinOneFrameStillPresses) {
    int clicks = 0;
    ShortcutButton("Next", "Next", clicks);
    game.Frames(1);
    controls.Key(SDLK_RETURN, true);
    // The key is up again before Apply has run at all, so looking only at which keys are down
    // would miss it. The press has to be remembered until the next Apply.
    controls.Key(SDLK_RETURN, false);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopInputTest, HiddenOrDisabledButtonsAreNotPressed) {
    int hiddenClicks = 0, lockedClicks = 0;
    ShortcutButton("Next", "Next", hiddenClicks).SetActive(false);
    // This button stays active and visible; only its interactable flag is off. The one above is
    // inactive altogether, so the two lines cover separate reasons for refusing a key.
    ShortcutButton("Engine", "Engine", lockedClicks).GetComponent<eng::Button>()->interactable = false;
    game.Frames(1);
    Tap(SDLK_SPACE);
    Tap(SDLK_e);
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_EQ(lockedClicks, 0);
}

TEST_F(DesktopInputTest, TopmostButtonOfAnActionTakesTheKey) {
    int under = 0, over = 0;
    ShortcutButton("Panel next", "Next", under);
    ShortcutButton("Popup next", "Next", over);  // drawn later, so on top
    game.Frames(1);
    // Both buttons answer to "Next", yet one press goes to one button: the counts must end at 0
    // and 1, not 1 and 1.
    Tap(SDLK_SPACE);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);
}

// The pause panel laid over the instruction panel and the engine button: their keys wait
// until it is closed, as a finger would, while the panel's own buttons answer.
TEST_F(DesktopInputTest, ButtonsUnderAPanelDoNotTakeTheirKeys) {
    int next = 0, engine = 0, resume = 0;
    ShortcutButton("Instruction next", "Next", next);
    ShortcutButton("Engine", "Engine", engine);
    GameObject& panel = game->CreateObject("Pause panel", &canvas.transform());
    // The panel is created after the two buttons, so it is drawn over them, and its size makes it
    // cover them. Its Image is what stops a pointer, as the second half of the test shows.
    panel.AddComponent<eng::RectLayout>().sizeDelta = {800, 600};
    panel.AddComponent<eng::Image>();
    GameObject& back = ShortcutButton("Resume", "Back", resume);
    // The helper puts the button directly on the canvas. Moving it under the panel makes it one of
    // the panel's own buttons, drawn after the panel's image and so not covered by it.
    back.transform().SetParent(&panel.transform(), false);
    game.Frames(1);
    Tap(SDLK_SPACE);
    Tap(SDLK_e);
    Tap(SDLK_BACKSPACE);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(engine, 0);
    EXPECT_EQ(resume, 1);

    // A panel that only shows a picture (nothing a finger stops on) hides nothing.
    panel.GetComponent<eng::Image>()->raycastTarget = false;
    Tap(SDLK_SPACE);
    // Exactly 1 also shows that the Space refused earlier was dropped, not saved up until the
    // button came free.
    EXPECT_EQ(next, 1);
    // The image blocks again before the panel is hidden, so it is the hiding that lets E through
    // to the engine button.
    panel.GetComponent<eng::Image>()->raycastTarget = true;
    panel.SetActive(false);
    Tap(SDLK_e);
    EXPECT_EQ(engine, 1);
}

TEST_F(DesktopInputTest, PadAServesTheInstructionPanelBeforeTheEngine) {
    int next = 0, engine = 0;
    GameObject& panelButton = ShortcutButton("Next", "Next", next);
    ShortcutButton("Engine", "Engine", engine);
    // The panel's button hides itself on the press; A held on must not start the engine.
    panelButton.GetComponent<eng::Button>()->AddListener([&] { panelButton.SetActive(false); });
    game.Frames(1);
    controls.Pad(PadButton::A, true);
    // The first of these five frames clicks "Next", whose listener hides its button. In the other
    // four only the engine button is left for A, but the press is already used up, so engine stays
    // at 0.
    for (int i = 0; i < 5; ++i) Frame();
    controls.Pad(PadButton::A, false);
    Frame();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(engine, 0);
    // A fresh press after the release finds no "Next" button on show and falls through to the
    // engine.
    controls.Pad(PadButton::A, true);
    Frame();
    controls.Pad(PadButton::A, false);
    Frame();
    EXPECT_EQ(engine, 1);
}

TEST_F(DesktopInputTest, PadButtonsReachTheirActions) {
    int pause = 0, back = 0, restart = 0, home = 0;
    ShortcutButton("Pause", "Pause", pause);
    ShortcutButton("Back", "Back", back);
    ShortcutButton("Restart", "Restart", restart);
    ShortcutButton("Home", "Home", home);
    game.Frames(1);
    for (PadButton b : {PadButton::Start, PadButton::B, PadButton::Y, PadButton::Back}) {
        controls.Pad(b, true);
        Frame();
        controls.Pad(b, false);
        Frame();
    }
    // Four presses must leave each of the four counters at exactly 1. If two pad buttons reached
    // the same action, one counter would show 2 and another 0.
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(restart, 1);
    EXPECT_EQ(home, 1);
}

TEST_F(DesktopInputTest, UnmarkedEngineStartButtonAnswersToE) {
    int clicks = 0;
    GameObject& go = game->CreateObject("Start engine", &canvas.transform());
    go.AddComponent<eng::RectLayout>();
    go.AddComponent<eng::Image>();
    // No ShortcutKey is added here, so this component alone has to make the button answer to E and
    // show the hint.
    go.AddComponent<eng::EngineStartButton>();
    go.AddComponent<eng::Button>().AddListener([&] { ++clicks; });
    game.Frames(1);
    Tap(SDLK_e);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(app::HintFor(go), "E");
}

TEST_F(DesktopInputTest, DashboardPedalsShowTheArrowKeysThatDriveThem) {
    auto& dashboard = game->CreateObject("Dashboard").AddComponent<eng::MobileDriveControls>();
    GameObject& gas = game->CreateObject("Gas", &canvas.transform());
    // The pedals carry no ShortcutKey either. Their hint comes from being the object that the
    // dashboard's field points to.
    dashboard.gasButton = &gas.AddComponent<eng::PointerEvents>();
    GameObject& handbrake = game->CreateObject("Handbrake", &canvas.transform());
    dashboard.handbrakeButton = &handbrake.AddComponent<eng::PointerEvents>();
    GameObject& other = game->CreateObject("Horn", &canvas.transform());
    other.AddComponent<eng::PointerEvents>();
    // Compared with the table's own hint instead of a fixed text, so changing the hint in the
    // table does not break this check.
    EXPECT_EQ(app::HintFor(gas), app::FindBinding("Accelerate")->hint);
    EXPECT_EQ(app::HintFor(handbrake), "Shift");
    // The horn has the same PointerEvents component as the pedals but no dashboard field points to
    // it, so it gets no hint.
    EXPECT_EQ(app::HintFor(other), "");
}

TEST_F(DesktopInputTest, HeldFlightButtonsFollowTheArrowKeysAndTriggers) {
    struct Case {
        const char* action;
        SDL_Keycode key;
        PadAxis axis;
        // Left and Right share one stick axis and differ in sign, while each pedal has a trigger
        // of its own that is pressed at 1.
        float value;
    };
    const Case cases[] = {
        {"Left", SDLK_LEFT, PadAxis::LeftX, -1},
        {"Right", SDLK_RIGHT, PadAxis::LeftX, 1},
        {"Accelerate", SDLK_UP, PadAxis::RightTrigger, 1},
        {"Brake", SDLK_DOWN, PadAxis::LeftTrigger, 1},
    };
    for (const Case& c : cases) {
        eng::PointerEvents& held = HeldButton(c.action, c.action);
        int presses = 0, releases = 0;
        // The listeners refer to counters that end with this pass of the loop, so the button must
        // get no more presses afterwards. Deactivating it at the end of the pass sees to that.
        held.AddPressListener([&] { ++presses; });
        held.AddReleaseListener([&] { ++releases; });
        game.Frames(1);

        controls.Key(c.key, true);
        Frame();
        // A second frame with the key still down must keep the button held without pressing it
        // again; the count of 2 below would otherwise be higher.
        Frame();
        EXPECT_TRUE(held.isHeld()) << c.action;
        controls.Key(c.key, false);
        Frame();
        EXPECT_FALSE(held.isHeld()) << c.action;

        controls.Axis(c.axis, c.value);
        Frame();
        EXPECT_TRUE(held.isHeld()) << c.action << " from the pad";
        // An axis keeps its last value until it is told otherwise, so going back to 0 is what
        // releases the button.
        controls.Axis(c.axis, 0);
        Frame();
        EXPECT_FALSE(held.isHeld()) << c.action << " from the pad";
        // One press and one release come from the key and one of each from the pad, which makes 2
        // and 2.
        EXPECT_EQ(presses, 2) << c.action;
        EXPECT_EQ(releases, 2) << c.action;
        held.gameObject().SetActive(false);
    }
}

TEST_F(DesktopInputTest, CustomKeyNamedByTheSceneClicksItsButton) {
    int clicks = 0;
    GameObject& map = ShortcutButton("Map", "", clicks);
    // The key is named on the component itself and not through an action, so M must click the
    // button, N must not, and the hint is the key's own name.
    map.GetComponent<eng::ShortcutKey>()->key = "M";
    game.Frames(1);
    Tap(SDLK_m);
    Tap(SDLK_n);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(app::HintFor(map), "M");
}

TEST_F(DesktopInputTest, WasdAndTheLeftStickWalkTheFarmer) {
    auto& farmer = game->CreateObject("Farmer").AddComponent<eng::WalkingCharacter>();
    game.Frames(1);
    struct Case {
        SDL_Keycode key;
        eng::Vector2 expected;
    };
    for (const Case& c : {Case{SDLK_w, {0, 1}}, Case{SDLK_s, {0, -1}}, Case{SDLK_a, {-1, 0}}, Case{SDLK_d, {1, 0}}}) {
        controls.Key(c.key, true);
        Frame();
        EXPECT_FLOAT_EQ(farmer.moveInput().x, c.expected.x) << SDL_GetKeyName(c.key);
        EXPECT_FLOAT_EQ(farmer.moveInput().y, c.expected.y) << SDL_GetKeyName(c.key);
        controls.Key(c.key, false);
        Frame();
        EXPECT_FLOAT_EQ(farmer.moveInput().x, 0);
        EXPECT_FLOAT_EQ(farmer.moveInput().y, 0);
    }
    // The pad's vertical axis is negative upwards while the farmer's is positive upwards, so -1
    // has to arrive as 1.
    controls.Axis(PadAxis::LeftY, -1);  // stick pushed up
    Frame();
    EXPECT_FLOAT_EQ(farmer.moveInput().y, 1);
    // Once quiet, the keys leave the joystick to others.
    controls.Axis(PadAxis::LeftY, 0);
    // In this frame the stick's return to rest may still be written to the farmer. Only the frame
    // after it has to leave the 0.5 alone.
    Frame();
    farmer.SetMoveInput({0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(farmer.moveInput().x, 0.5f);
}

TEST_F(DesktopInputTest, WasdMovesTheOnScreenJoystickThatWalksTheFarmer) {
    GameObject& pad = game->CreateObject("Joystick", &canvas.transform());
    pad.AddComponent<eng::RectLayout>();
    auto& stick = pad.AddComponent<eng::Joystick>();
    GameObject& farmerObject = game->CreateObject("Farmer");
    // The farmer gets his input by way of this component, which reads the stick, so the test
    // covers the whole path from key to joystick to farmer.
    farmerObject.AddComponent<eng::JoystickWalkInput>().joystick = &stick;
    auto& farmer = farmerObject.AddComponent<eng::WalkingCharacter>();
    game.Frames(1);
    controls.Key(SDLK_w, true);
    controls.Key(SDLK_d, true);
    Frame();
    // W and D together point to (1, 1), which has length 1.414. Brought back to length 1, each
    // part is 1 / 1.414 = 0.7071, so walking diagonally is no faster.
    EXPECT_NEAR(stick.value().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(stick.value().y, 0.7071f, 1e-3f);
    game.Step(0.1);  // the farmer reads his joystick in his steps
    EXPECT_NEAR(farmer.moveInput().x, 0.7071f, 1e-3f);
    controls.Key(SDLK_w, false);
    controls.Key(SDLK_d, false);
    Frame();
    EXPECT_FLOAT_EQ(stick.value().x, 0);
    // A drag on the joystick is not undone by quiet keys.
    stick.SetValue({0, -1});
    Frame();
    EXPECT_FLOAT_EQ(stick.value().y, -1);
}

TEST_F(DesktopInputTest, ArrowsAndTriggersDriveInTheSelectedMode) {
    auto& settings = eng::VehicleSettings::Of(game.engine());
    auto& drive = eng::DriveInput::Of(game.engine());
    settings.mobileController = eng::MobileControllerMode::TouchScreen;
    controls.Key(SDLK_UP, true);
    controls.Key(SDLK_LEFT, true);
    Frame();
    EXPECT_TRUE(drive.keys.gas);
    EXPECT_TRUE(drive.keys.left);
    EXPECT_GT(drive.Command(settings).throttle, 0.5f);
    EXPECT_LT(drive.Command(settings).steer, -0.5f);
    // No frame runs between these releases and the pad input below, so a single Apply takes in
    // both.
    controls.Key(SDLK_UP, false);
    controls.Key(SDLK_LEFT, false);

    settings.mobileController = eng::MobileControllerMode::Joystick;
    controls.Axis(PadAxis::RightTrigger, 1);
    controls.Axis(PadAxis::LeftX, 1);
    Frame();
    EXPECT_GT(drive.Command(settings).throttle, 0.5f);
    // Steering was below -0.5 with the left arrow and must now be above 0.5, so nothing of the
    // released key may remain.
    EXPECT_GT(drive.Command(settings).steer, 0.5f);
}

TEST_F(DesktopInputTest, LosingFocusLetsGoOfEverything) {
    eng::PointerEvents& held = HeldButton("Accelerate", "Accelerate");
    int releases = 0;
    held.AddReleaseListener([&] { ++releases; });
    auto& farmer = game->CreateObject("Farmer").AddComponent<eng::WalkingCharacter>();
    game.Frames(1);
    controls.Key(SDLK_UP, true);
    controls.Key(SDLK_w, true);
    controls.MouseMotion(40, 0);
    // Set on the engine's input directly, not through controls, so ReleaseAll has to clear the
    // engine's own state as well.
    game->input().SetMouseButton(0, true);
    Frame();
    ASSERT_TRUE(held.isHeld());
    ASSERT_TRUE(eng::DriveInput::Of(game.engine()).keys.gas);

    controls.ReleaseAll(game.engine());
    // No frame has run since ReleaseAll: the release listener, the drive keys, the farmer and the
    // mouse must all have been reset within the call itself.
    EXPECT_FALSE(held.isHeld());
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(eng::DriveInput::Of(game.engine()).keys.gas);
    EXPECT_FLOAT_EQ(farmer.moveInput().y, 0);
    EXPECT_FALSE(game->input().MouseButton(0));
    EXPECT_FLOAT_EQ(game->input().Axis("Mouse X"), 0);
    // The keys the window never saw going up do not come back.
    Frame();
    // Up and W never got their key-up event. If controls still remembered them as down, this Apply
    // would press the pedal again.
    EXPECT_FALSE(held.isHeld());
    EXPECT_FALSE(eng::DriveInput::Of(game.engine()).keys.gas);
}

TEST_F(DesktopInputTest, MouseMotionAndWheelFeedTheCameraAxesForOneFrame) {
    // Window coordinates grow downwards, so -10 is an upward move and must give a positive "Mouse
    // Y".
    controls.MouseMotion(20, -10);
    controls.MouseWheel(1);
    Frame();
    EXPECT_GT(game->input().Axis("Mouse X"), 0);
    EXPECT_GT(game->input().Axis("Mouse Y"), 0);  // moving up is positive
    EXPECT_GT(game->input().Axis("Mouse ScrollWheel"), 0);
    Frame();
    // No new events came in before this second frame. Motion and wheel are amounts for one frame,
    // not a state, so they drop back to 0.
    EXPECT_FLOAT_EQ(game->input().Axis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(game->input().Axis("Mouse ScrollWheel"), 0);
}

TEST_F(DesktopInputTest, FingersOnTheViewDragAndPinchAsTheMouseDoes) {
    using Touch = app::desktop::TouchGestures;
    struct Move {
        long long finger;
        eng::Vector2 to;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<long long, eng::Vector2>> down;
        std::vector<Move> moves;
        float mouseX, mouseY;  // points dragged (the axes take a tenth of a unit a point)
        // One notch is worth 0.1 on the wheel axis: spreading by two notches gives 0.2, and
        // closing by one gives -0.1.
        float wheel;           // the wheel axis of the frame after the moves
    } cases[] = {
        {"one finger drags right and up", {{1, {100, 100}}}, {{1, {130, 90}}}, 30, 10, 0},
        {"a finger that went down on a widget does nothing", {}, {{1, {160, 100}}}, 0, 0, 0},
        {"two fingers spreading by two notches zoom in", {{1, {100, 100}}, {2, {200, 100}}},
         {{2, {200 + 2 * Touch::kPointsPerNotch, 100}}}, 0, 0, 0.2f},
        {"two fingers closing zoom out and do not drag", {{1, {100, 100}}, {2, {200, 100}}},
         {{1, {100 + Touch::kPointsPerNotch, 100}}}, 0, 0, -0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, because the fingers of the case before are never lifted and
        // would otherwise count in a pinch.
        Touch touch;
        for (auto [finger, at] : c.down) touch.Down(finger, at);
        // In the second case no Down was reported for finger 1, so its 60 point move must be
        // ignored.
        for (const Move& m : c.moves) touch.Move(m.finger, m.to, controls);
        Frame();
        EXPECT_NEAR(game->input().Axis("Mouse X"), c.mouseX * 0.1f, 1e-4f);
        // The first case goes from y 100 to 90, which is 10 points up and gives 1.0; its 30 points
        // to the right give 3.0 on the other axis.
        EXPECT_NEAR(game->input().Axis("Mouse Y"), c.mouseY * 0.1f, 1e-4f);
        EXPECT_NEAR(game->input().Axis("Mouse ScrollWheel"), c.wheel, 1e-4f);
    }
}

TEST(ShortcutTable, EveryActionHasARowAndAHint) {
    for (std::string_view action : eng::kShortcutActions) {
        const auto* row = app::FindBinding(action);
        // Must stay an ASSERT: the next line reads through row, which is null for an action
        // without an entry.
        ASSERT_NE(row, nullptr) << action;
        EXPECT_FALSE(row->hint.empty()) << action;
    }
    // A key belongs to one action only.
    const auto& table = app::ShortcutTable();
    // Starting j after i compares each pair of rows once and never a row with itself. A key found
    // in two rows would stand for two actions at a single press.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            for (SDL_Keycode k : table[i].keys)
                EXPECT_EQ(std::count(table[j].keys.begin(), table[j].keys.end(), k), 0) << SDL_GetKeyName(k);
}

}  // namespace
