// Pointer routing: the topmost widget takes the hit, a click needs press and release over
// the same button, held buttons get press and release, sliders and a held joystick follow a
// drag, and the selection follows the presses.
#include <gtest/gtest.h>

#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::GameObject;

// Checks how presses, moves and releases at pixel positions reach widgets, using a headless engine
// instead of a real window. Each fixture test builds widgets under one canvas, then feeds the
// router Down, Move and Up in the order a pointer would. The router carries the press from one
// call to the next, so one router serves a whole gesture, and the outcome is read from click
// counters, widget values and the event system's selection. The last test needs no scene and
// checks the joystick arithmetic alone.
class PointerTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the canvas and
    // event system below are created from it.
    testkit::HeadlessEngine game;
    GameObject& canvas = game->CreateObject("Canvas");
    eng::EventSystem& events = game->CreateObject("EventSystem").AddComponent<eng::EventSystem>();
    eng::PointerRouter router;

    void SetUp() override {
        canvas.AddComponent<eng::Canvas>();  // 1920 x 1080 reference: scale 1 below
        // Matches the canvas reference size, so the pixel positions in the tests equal layout
        // units.
        router.SetScreen(1920, 1080);
    }

    // A widget with its top-left corner at (x, y) pixels, y downwards.
    GameObject& Widget(const char* name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject& go = game->CreateObject(name, &(parent ? *parent : canvas).transform());
        auto& l = go.AddComponent<eng::RectLayout>();
        // Anchor and pivot both sit at the top-left corner. Layout y grows upwards, hence the
        // negated y below. With a parent given, x and y count from the parent's corner, so they
        // are screen pixels only if that parent starts at (0, 0).
        l.anchorMin = l.anchorMax = {0, 1};
        l.pivot = {0, 1};
        l.anchoredPosition = {x, -y};
        l.sizeDelta = {w, h};
        // The image is what makes the widget hittable: with it disabled, a press finds the widget
        // behind.
        go.AddComponent<eng::Image>();
        return go;
    }
};

// The button covers x 100 to 300 and y 100 to 180, so press and release may differ by a few pixels
// and still click.
TEST_F(PointerTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    GameObject& play = Widget("Play", 100, 100, 200, 80);
    auto& button = play.AddComponent<eng::Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });

    EXPECT_TRUE(router.Down(game.engine(), 150, 120));
    EXPECT_EQ(events.currentSelectedGameObject(), &play);
    router.Up(game.engine(), 160, 130);
    EXPECT_EQ(clicks, 1);

    router.Down(game.engine(), 150, 120);
    router.Up(game.engine(), 900, 900);  // slid off before letting go
    EXPECT_EQ(clicks, 1);

    // A press on empty screen reports no hit and also clears the selection left by the earlier
    // presses.
    EXPECT_FALSE(router.Down(game.engine(), 900, 900));
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    router.Up(game.engine(), 900, 900);
}

// The panel has an image but no button, and still stops the press from reaching its sibling
// underneath.
TEST_F(PointerTest, TopmostWidgetTakesTheHit) {
    GameObject& under = Widget("Under", 0, 0, 400, 400);
    auto& hidden = under.AddComponent<eng::Button>();
    GameObject& panel = Widget("Panel", 0, 0, 400, 400);  // drawn later, over it
    int clicks = 0;
    hidden.AddListener([&] { ++clicks; });
    router.Down(game.engine(), 10, 10);
    router.Up(game.engine(), 10, 10);
    EXPECT_EQ(clicks, 0) << "the panel over the button blocks it";

    panel.SetActive(false);
    router.Down(game.engine(), 10, 10);
    router.Up(game.engine(), 10, 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(eng::WidgetAt(game.engine(), 500, 500, 1920, 1080), nullptr);
}

// The drawing order is kept between calls; each change below comes without a frame between.
TEST_F(PointerTest, HitFollowsSortingOrderAndParentChangesAtOnce) {
    GameObject& overlay = game->CreateObject("Overlay");
    auto& overlayCanvas = overlay.AddComponent<eng::Canvas>();
    // The fixture's canvas keeps its default order, so 1 puts the overlay in front of it and -1
    // behind it.
    overlayCanvas.sortingOrder = 1;
    GameObject& back = Widget("Back", 0, 0, 400, 400);
    GameObject& front = Widget("Front", 0, 0, 400, 400, &overlay);
    EXPECT_EQ(eng::WidgetAt(game.engine(), 10, 10, 1920, 1080), &front);
    overlayCanvas.sortingOrder = -1;
    EXPECT_EQ(eng::WidgetAt(game.engine(), 10, 10, 1920, 1080), &back);
    front.transform().SetParent(&canvas.transform());  // now after Back in the same canvas
    EXPECT_EQ(eng::WidgetAt(game.engine(), 10, 10, 1920, 1080), &front);
    front.GetComponent<eng::Image>()->SetEnabled(false);
    EXPECT_EQ(eng::WidgetAt(game.engine(), 10, 10, 1920, 1080), &back);
}

TEST_F(PointerTest, HeldButtonIsPressedUntilThePointerLetsGo) {
    GameObject& left = Widget("Left", 0, 900, 150, 150);
    auto& held = left.AddComponent<eng::PointerEvents>();
    router.Down(game.engine(), 50, 950);
    EXPECT_TRUE(held.isHeld());
    router.Move(game.engine(), 600, 300);
    EXPECT_TRUE(held.isHeld());
    router.Up(game.engine(), 600, 300);  // released anywhere: let go
    EXPECT_FALSE(held.isHeld());
}

// The bar spans x 100 to 1100, so a press at 350 gives (350 - 100) / 1000 = 0.25 of the maximum
// 10, which is 2.5. Beyond the right end the value stays at 10.
TEST_F(PointerTest, SliderFollowsTheDrag) {
    GameObject& bar = Widget("Volume", 100, 500, 1000, 40);
    auto& slider = bar.AddComponent<eng::Slider>();
    slider.SetMaxValue(10);
    router.Down(game.engine(), 350, 510);
    EXPECT_NEAR(slider.value(), 2.5f, 1e-4);
    router.Move(game.engine(), 5000, 510);
    EXPECT_FLOAT_EQ(slider.value(), 10);
    router.Up(game.engine(), 5000, 510);
    // x 100 is the bar's left end, so a drag still running would pull the value down from 10.
    router.Move(game.engine(), 100, 510);
    EXPECT_FLOAT_EQ(slider.value(), 10) << "no drag after the release";
}

TEST_F(PointerTest, AJoystickHeldByThePointerFollowsItUntilItIsLetGo) {
    GameObject& pad = Widget("Pad", 100, 100, 200, 200);  // centre (200, 200), half-size 100
    auto& stick = pad.AddComponent<eng::Joystick>();
    GameObject& play = Widget("Play", 600, 100, 200, 200);
    int clicks = 0;
    play.AddComponent<eng::Button>().AddListener([&] { ++clicks; });

    EXPECT_TRUE(router.Down(game.engine(), 250, 200));
    EXPECT_TRUE(router.dragging());
    EXPECT_EQ(events.currentSelectedGameObject(), &pad) << "held, so the cameras leave the drag alone";
    EXPECT_NEAR(stick.value().x, 0.5f, 1e-4);
    router.Move(game.engine(), 700, 200);  // off the pad, over the button: cut to the rim
    EXPECT_NEAR(stick.value().x, 1, 1e-4);
    // The release lies inside Play, yet it belongs to the drag that began on the pad: it centres
    // the stick and drops the selection.
    EXPECT_TRUE(router.Up(game.engine(), 700, 200));
    EXPECT_EQ(stick.value().magnitude(), 0);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(clicks, 0) << "a drag that ends over a button does not click it";
    EXPECT_FALSE(router.dragging());
}

// The pad is a child of the button's object, so unlike the sibling panel in the topmost-widget
// test, it lets the click through once its joystick is disabled, even though its image stays on.
TEST_F(PointerTest, PressesBesideOrOnADisabledJoystickGoToTheWidgetsBelow) {
    GameObject& back = Widget("Back", 0, 0, 1000, 1000);
    int clicks = 0;
    back.AddComponent<eng::Button>().AddListener([&] { ++clicks; });
    GameObject& pad = Widget("Pad", 100, 100, 200, 200, &back);
    auto& stick = pad.AddComponent<eng::Joystick>();
    struct Case {
        const char* what;
        float x, y;
        bool enabled;
    } cases[] = {{"beside the pad", 350, 200, true}, {"on a disabled pad", 200, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stick.SetEnabled(c.enabled);
        // Clicks add up over the cases, so each one compares with the count before it.
        const int before = clicks;
        router.Down(game.engine(), c.x, c.y);
        EXPECT_FALSE(router.dragging());
        router.Up(game.engine(), c.x, c.y);
        EXPECT_EQ(clicks, before + 1);
        EXPECT_EQ(stick.value().magnitude(), 0);
    }
}

// The centre is (200, 200) and the half-size 100, with y turned to point up: pixel y 150 reads as
// +0.5. The rim is a circle, not the pad's square: the corner (100, 300) gives (-1, -1), of length
// 1.414, which is scaled back to length 1 as (-0.7071, -0.7071).
TEST(Joystick, APointerOverThePadReadsInHalfSizesFromItsCentreCutToTheRim) {
    const eng::ScreenRect r{100, 100, 200, 200};
    struct Case {
        float x, y;
        eng::Vector2 value;
    } cases[] = {{200, 200, {0, 0}}, {300, 200, {1, 0}}, {200, 150, {0, 0.5f}}, {500, 200, {1, 0}}, {100, 300, {-0.7071f, -0.7071f}}};
    for (const Case& c : cases) {
        eng::Vector2 v = eng::JoystickValueAt(r, c.x, c.y);
        EXPECT_NEAR(v.x, c.value.x, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.value.y, 1e-4f) << c.x << "," << c.y;
    }
}

}  // namespace
