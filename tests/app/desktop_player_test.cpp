// The whole desktop player in this process on SDL's offscreen video driver (a real GL
// context, no display): SDL events pushed as the window would send them reach the game's
// on-screen buttons (a mouse click and the Space key press the instruction panel's next
// button once each), losing focus lets go of held keys, and a resized window keeps the
// widgets in their corners; the device's tilt steers unless the built-in player drives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/desktop/player.h"
#include "app/render/widget_view.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/dashboard.h"
#include "testkit/offscreen_player.h"

namespace {

class DesktopPlayerTest : public ::testing::Test {
protected:
    testkit::DriverAllocations driverAllocations;
    app::desktop::DesktopPlayer player;
    eng::Button* next = nullptr;
    int clicks = 0;

    void SetUp() override {
        app::desktop::PlayerOptions options = testkit::OffscreenSmokeOptions();
        std::string error;
        if (!player.Open(options, error)) GTEST_SKIP() << "no offscreen GL context: " << error;
        player.engine().log().SetSink(nullptr);
        ASSERT_TRUE(player.LoadStartScene());
        for (eng::Button* b : player.engine().FindObjectsOfType<eng::Button>())
            if (b->gameObject().name == "Next button") next = b;
        ASSERT_NE(next, nullptr);
        next->AddListener([this] { ++clicks; });
        player.Frame(1.0f / 60);
    }

    // A widget on the start scene's last canvas, `size` layout units large, its bottom-left
    // corner `at` from the canvas's bottom-left.
    eng::GameObject& CanvasWidget(const char* name, eng::Vector2 at, eng::Vector2 size) {
        eng::GameObject* canvas = nullptr;
        for (eng::Canvas* c : player.engine().FindObjectsOfType<eng::Canvas>()) canvas = &c->gameObject();
        EXPECT_NE(canvas, nullptr);
        eng::GameObject& go = player.engine().CreateObject(name, canvas ? &canvas->transform() : nullptr);
        auto& layout = go.AddComponent<eng::RectLayout>();
        layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
        layout.anchoredPosition = at;
        layout.sizeDelta = size;
        return go;
    }

    eng::ScreenRect NextRect() {
        return next->gameObject().GetComponent<eng::RectLayout>()->ScreenRectangle(
            static_cast<float>(player.window().width()), static_cast<float>(player.window().height()));
    }

    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static void Mouse(Uint32 type, float x, float y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        Push(e);
    }
    static void Motion(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        Push(e);
    }
};

TEST_F(DesktopPlayerTest, ClickAndSpaceBothPressTheNextButtonOnce) {
    eng::ScreenRect r = NextRect();
    float x = r.x + r.width / 2, y = r.y + r.height / 2;
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    player.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 0);  // a click is a press and a release
    Mouse(SDL_MOUSEBUTTONUP, x, y);
    player.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);

    Key(SDL_KEYDOWN, SDLK_SPACE);
    player.Frame(1.0f / 60);
    Key(SDL_KEYUP, SDLK_SPACE);
    player.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 2);

    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);  // on the 3D view
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    player.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 2);
}

TEST_F(DesktopPlayerTest, LosingFocusReleasesTheHeldThrottle) {
    Key(SDL_KEYDOWN, SDLK_UP);
    player.Frame(1.0f / 60);
    ASSERT_TRUE(eng::DriveInput::Of(player.engine()).keys.gas);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    player.Frame(1.0f / 60);
    player.Frame(1.0f / 60);
    EXPECT_FALSE(eng::DriveInput::Of(player.engine()).keys.gas);
}

TEST_F(DesktopPlayerTest, TheMouseTurnsTheOnScreenWheelAndTiltsWithTheRightButton) {
    eng::Engine& engine = player.engine();
    eng::GameObject& go = CanvasWidget("Wheel", {100, 50}, {400, 300});
    auto& wheel = go.AddComponent<eng::SteeringWheel>();
    auto& settings = eng::VehicleSettings::Of(engine);
    settings.mobileController = eng::MobileControllerMode::SteeringWheel;
    player.Frame(1.0f / 60);
    const float w = static_cast<float>(player.window().width()), h = static_cast<float>(player.window().height());
    eng::ScreenRect face = eng::SteeringWheelRect(go, w, h);
    const float cx = face.x + face.width / 2, cy = face.y + face.height / 2, r = face.width / 2;

    Mouse(SDL_MOUSEBUTTONDOWN, cx, cy - 0.8f * r);  // the top of the rim
    Motion(cx + 0.6f * r, cy - 0.6f * r);
    Motion(cx + 0.8f * r, cy);                      // round to the right side
    player.Frame(1.0f / 60);
    EXPECT_NEAR(wheel.angle(), 90, 1);
    EXPECT_NEAR(eng::DriveInput::Of(engine).Command(settings).steer, 0.5f, 0.01f);
    Mouse(SDL_MOUSEBUTTONUP, cx + 0.8f * r, cy);
    for (int i = 0; i < 30; ++i) player.Frame(1.0f / 60);
    EXPECT_NEAR(wheel.angle(), 0, 1e-3) << "let go, it springs back";
    EXPECT_EQ(clicks, 0);

    Mouse(SDL_MOUSEBUTTONDOWN, w - 5, 5);  // off the wheel: nothing turns
    Motion(w - 5, h - 5);
    player.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(wheel.angle(), 0);
    Mouse(SDL_MOUSEBUTTONUP, w - 5, h - 5);

    settings.mobileController = eng::MobileControllerMode::Gyro;
    Mouse(SDL_MOUSEBUTTONDOWN, w * 0.75f, h / 2, SDL_BUTTON_RIGHT);
    player.Frame(1.0f / 60);
    EXPECT_NEAR(eng::DriveInput::Of(engine).Command(settings).steer, 0.5f, 0.01f);
    Motion(w * 0.25f, h / 2);
    player.Frame(1.0f / 60);
    EXPECT_NEAR(eng::DriveInput::Of(engine).Command(settings).steer, -0.5f, 0.01f);
    Mouse(SDL_MOUSEBUTTONUP, w * 0.25f, h / 2, SDL_BUTTON_RIGHT);
    player.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(eng::DriveInput::Of(engine).Command(settings).steer, 0) << "let go, the tilt is level";
}

TEST_F(DesktopPlayerTest, TheMouseDragsTheOnScreenJoystickUntilReleasedOrTheWindowLosesFocus) {
    eng::GameObject& go = CanvasWidget("Stick", {100, 50}, {300, 300});
    auto& stick = go.AddComponent<eng::Joystick>();
    player.Frame(1.0f / 60);
    const float w = static_cast<float>(player.window().width()), h = static_cast<float>(player.window().height());
    const eng::ScreenRect pad = go.GetComponent<eng::RectLayout>()->ScreenRectangle(w, h);
    const float cx = pad.x + pad.width / 2, cy = pad.y + pad.height / 2;

    Mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    Motion(cx, pad.y);  // pulled to the top of the pad
    player.Frame(1.0f / 60);
    EXPECT_NEAR(stick.value().y, 1, 0.02f);
    Mouse(SDL_MOUSEBUTTONUP, cx, pad.y);
    player.Frame(1.0f / 60);
    EXPECT_EQ(stick.value().magnitude(), 0) << "let go, it centres";

    Mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    Motion(pad.x + pad.width, cy);
    player.Frame(1.0f / 60);
    ASSERT_NEAR(stick.value().x, 1, 0.02f);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    player.Frame(1.0f / 60);
    EXPECT_EQ(stick.value().magnitude(), 0) << "the farmer does not walk on while the window is away";
    Motion(cx, pad.y);
    player.Frame(1.0f / 60);
    EXPECT_EQ(stick.value().magnitude(), 0) << "back in the window, the mouse no longer holds it";
    EXPECT_EQ(clicks, 0);
}

// The phone's own tilt steers in the tilt scheme; once the built-in player drives, it
// steers alone, and a phone held askew does not pull its tractor off the way.
TEST_F(DesktopPlayerTest, TheDevicesTiltSteersUnlessTheBuiltInPlayerDrives) {
    eng::Engine& engine = player.engine();
    auto& settings = eng::VehicleSettings::Of(engine);
    settings.mobileController = eng::MobileControllerMode::Gyro;
    player.DeviceTilt(-0.5f);
    player.Frame(1.0f / 60);
    EXPECT_NEAR(eng::DriveInput::Of(engine).Command(settings).steer, -0.5f, 0.01f);
    player.EnableAutopilot();
    player.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(eng::DriveInput::Of(engine).Command(settings).steer, 0) << "the phone steers beside the player";
}

TEST_F(DesktopPlayerTest, ResizedWindowKeepsTheButtonInItsCornerOfThePanel) {
    eng::ScreenRect before = NextRect();
    float rightGap = static_cast<float>(player.window().width()) - (before.x + before.width);
    SDL_SetWindowSize(player.window().window(), 1920, 1080);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(resized);
    player.Frame(1.0f / 60);
    ASSERT_EQ(player.window().width(), 1920);
    eng::ScreenRect after = NextRect();
    EXPECT_NEAR(1920 - (after.x + after.width), rightGap * 1.5f, 1.0f);  // the canvas scales by 1.5
    EXPECT_GT(after.y, before.y);
    // Still pressed where it is drawn now.
    Mouse(SDL_MOUSEBUTTONDOWN, after.x + 5, after.y + 5);
    Mouse(SDL_MOUSEBUTTONUP, after.x + 5, after.y + 5);
    player.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopPlayerTest, F12WritesAScreenshotWhilePlaying) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(FARMSIM_BINARY_DIR) / "test-desktop-f12";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path before = fs::current_path();
    fs::current_path(dir);
    Key(SDL_KEYDOWN, SDLK_F12);
    Key(SDL_KEYUP, SDLK_F12);
    Key(SDL_KEYDOWN, SDLK_F11);  // fullscreen and back again on the way
    Key(SDL_KEYDOWN, SDLK_F11);
    player.Frame(1.0f / 60);
    fs::current_path(before);
    EXPECT_TRUE(player.lastScreenshotOk());
    int pngs = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        app::desktop::RgbaImage img;
        std::string error;
        if (entry.path().extension() != ".png") continue;
        ++pngs;
        ASSERT_TRUE(app::desktop::ReadPng(entry.path(), img, error)) << error;
        EXPECT_EQ(img.width, player.window().width());
    }
    EXPECT_EQ(pngs, 1);
    EXPECT_EQ(clicks, 0);  // the window's own keys press nothing in the game
}

}  // namespace
