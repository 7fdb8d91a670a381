// The desktop player: the game in a window. DesktopPlayer owns one game engine and the
// pieces around it (window, 3D view, widget and advert drawing, sound, keys, mouse and
// gamepads, screenshots, the frame-time overlay, the optional autopilot) and runs its frames
// in real time or at a fixed step; RunDesktop is the farmsim command line for it:
//   farmsim [--scene FILE] [--screenshot FILE --seconds N] [--autoplay] [--data-dir DIR]
//           [--content-dir DIR] [--width W --height H] [--fullscreen] [--quality N]
//           [--level N [--series normal|cotton]]
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/desktop/audio_out.h"
#include "app/render/fault_view.h"
#include "app/desktop/input_map.h"
#include "app/desktop/quality_governor.h"
#include "app/render/scene_renderer.h"
#include "app/render/ui_draw.h"
#include "app/desktop/window.h"
#include "app/setup.h"
#include "platform/ui/pointer.h"

namespace app::desktop {

struct PlayerOptions {
    GameOptions game;
    std::string sceneFile;  // a scene file; empty: the game's first scene
    GameWindow::Options window;
    bool audio = true;
    // Each finger on the screen is a pointer of its own (steer and accelerate together), as
    // in the browser build; otherwise a touch screen is a mouse, as SDL makes it.
    bool fingers = false;
    // Played on a touch screen (a phone or tablet in the browser): no key hints are drawn.
    bool touchScreen = false;
    // A graphics quality level (0..5) the view is drawn at whatever the settings screen
    // applies, for looking at or testing one level; -1: the game's own choice.
    int qualityLevel = -1;
    // Fits the frame to the device: the 3D view at most ViewQuality::kMaxViewDensity pixels a
    // point, and the graphics quality stepped down while frames stay slow and back up once
    // they are quick (QualityGovernor).
    bool adaptQuality = false;
};

// Loads a scene file into the engine as the current scene; false with the faults logged.
bool LoadSceneFile(eng::Engine& engine, const std::string& file);
// The scene the game starts with: content/scenes/Splash.json, or the demo scene until the
// splash exists. Empty when neither is there.
std::string FirstScene(const std::filesystem::path& contentDir);
// What the toast says after a screenshot: the file's name when it was written, the reason
// when it was not.
std::string ScreenshotToastText(const std::filesystem::path& file, bool written, const std::string& error);

class DesktopPlayer {
public:
    DesktopPlayer();
    ~DesktopPlayer();
    DesktopPlayer(const DesktopPlayer&) = delete;
    DesktopPlayer& operator=(const DesktopPlayer&) = delete;

    // Opens the window and builds the game; false with `error` (no display, GL too old).
    bool Open(const PlayerOptions& options, std::string& error);
    // Loads the options' scene (or the first scene); false when it has faults.
    bool LoadStartScene();
    // One frame of `seconds`: events, controls, the engine's frame with its drawing, sound,
    // the swap. False once the player asked to quit (window closed, Application.Quit).
    bool Frame(float seconds);
    // Frames in real time until the player quits.
    void Run();
    void Close();

    // Writes the next drawn frame to a PNG (F12 names its own file).
    void RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
    // Lets the built-in player play through the on-screen controls, to be watched; its
    // settings (what it picks in the menus ...) may be changed before the next frame.
    Autopilot& EnableAutopilot();
    // The device's own sideways tilt, -1..1 (a phone's sensor, in the browser), for the tilt
    // scheme: it steers from the next frame on, but not while the built-in player drives,
    // which tilts on its own.
    void DeviceTilt(float tilt) { deviceTilt_ = tilt; }
    bool lastScreenshotOk() const { return screenshotOk_; }
    // The built-in player, when EnableAutopilot let it play; null otherwise.
    const Autopilot* autopilot() const { return autopilot_.get(); }

    eng::Engine& engine() { return *engine_; }
    GameWindow& window() { return window_; }
    // CPU milliseconds of the last frame: the game's part and the drawing's (with the swap).
    double gameMs() const { return gameMs_; }
    double drawMs() const { return drawMs_; }
    const render::SceneRenderer::Stats& drawStats() const { return scene_.stats(); }
    // The last frame's widgets, adverts and notices over the 3D view: wall milliseconds
    // from the end of the 3D view until ImGui has handed its drawing to the GL (until the GL
    // has drawn it too while pass timing is on), and the main thread's CPU milliseconds.
    double widgetMs() const { return widgetMs_; }
    double widgetCpuMs() const { return widgetCpuMs_; }
    render::SceneRenderer& sceneRenderer() { return scene_; }

private:
    class DrawSystem;
    void HandleEvent(const SDL_Event& event);
    void Draw();
    // What one pointer holds: the mouse's, or one finger's.
    struct HeldPointer {
        eng::PointerRouter router;  // also what it holds: the joystick, the steering wheel
        eng::Ref<eng::GameObject> pressedButton;
        bool down = false;
    };
    void PointerDown(HeldPointer& pointer, float x, float y);
    void PointerMove(HeldPointer& pointer, float x, float y);
    void PointerUp(HeldPointer& pointer, float x, float y);
    void ReleasePointers();
    // The game's mouse button 0 is held while any pointer is.
    void UpdateHeldButton();

    PlayerOptions options_;
    std::unique_ptr<Autopilot> autopilot_;
    // Seconds the built-in player looks at a full-screen advert before closing it, and since
    // when the one up now has been up (-1: none).
    static constexpr double kAdvertLook = 1.5;
    double advertSeenAt_ = -1;
    std::unique_ptr<eng::Engine> engine_;
    GameWindow window_;
    render::SceneRenderer scene_;
    render::WidgetFrame widgets_;  // this frame's shapes, kept for their room
    render::UiRenderer ui_;
    AudioOutput audio_;
    DesktopControls controls_;
    HeldPointer mouse_;
    std::map<SDL_FingerID, HeldPointer> fingers_;
    TouchGestures gestures_;  // the fingers on the 3D view, as the mouse
    std::vector<SDL_GameController*> pads_;
    float mouseX_ = -1, mouseY_ = -1;
    bool rightHeld_ = false;  // the right mouse button tilts in the tilt scheme
    std::optional<float> deviceTilt_;  // once the device has told it
    QualityGovernor governor_;
    std::chrono::steady_clock::time_point lastFrame_{};
    bool running_ = false;
    bool showStats_ = false;
    std::string drawFault_;  // the last drawing fault, logged once
    // The notice over the game (a scene that could not be opened, progress set aside at
    // start); while one is up it takes the keys and clicks that would close it.
    std::optional<render::Notice> startNotice_;
    bool NoticeUp() const;
    void CloseNotice();
    std::optional<std::filesystem::path> screenshot_;
    bool screenshotOk_ = false;
    double gameMs_ = 0, drawMs_ = 0, drawAccum_ = 0, widgetMs_ = 0, widgetCpuMs_ = 0;
    float fps_ = 0;
};

// The farmsim command line for the windowed game: 0 done, 1 no window / scene faults /
// screenshot not written, 2 bad usage.
int RunDesktop(const std::vector<std::string>& args);

}  // namespace app::desktop
