/*
 * Runs the game in a window, from the command line to the exit code. RunDesktop reads the options,
 * opens a DesktopPlayer, loads the start scene and then either runs against the clock or steps a
 * fixed number of frames for a screenshot. Each Frame handles the waiting SDL events, applies the
 * controls, steps the engine, queues sound and swaps the window; the engine calls back into Draw
 * through DrawSystem during its step. Open must succeed before scenes are loaded or frames run,
 * since those reach through engine_, and Close undoes it.
 */
#include "app/desktop/player.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include <GL/gl.h>

#include "app/render/advert_view.h"
#include "app/render/fault_view.h"
#include "app/level_choice.h"
#include "platform/data/content.h"
#include "platform/media/media_system.h"
#include "platform/services/application.h"
#include "platform/services/prefs.h"
#include "platform/services/toast.h"
#include "platform/ui/picture.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"

namespace app::desktop {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFixedFrame = 1.0f / 60.0f;     // screenshot runs step game time at this rate
constexpr float kLongestFrame = 0.25f;          // seconds; a longer stall is not caught up
constexpr double kShortestFrame = 1.0 / 144;    // seconds; the frame cap when there is no vsync
// One day, the most that --seconds accepts.
constexpr double kMaxSeconds = 24 * 3600.0;

const char* kUsage =
    "usage: farmsim [--scene FILE] [--screenshot FILE --seconds N] [--autoplay] [--data-dir DIR] [--content-dir DIR]\n"
    "               [--width W --height H] [--fullscreen] [--quality N] [--level N [--series normal|cotton]]\n"
    "  plays the game in a window (the first scene unless --scene names a scene file);\n"
    "  with --screenshot, runs N seconds of game time (default 3), writes a PNG of the window and exits;\n"
    "  with --autoplay, the built-in player plays the level through the on-screen controls;\n"
    "  --quality N draws at graphics quality level N, 0 (lowest: the view at half size) to 5 (ultra),\n"
    "  whatever the settings choose, and leaves their stored choice as it is;\n"
    "  --level N picks level N (0-based) of the series as the level selection does and starts in that\n"
    "  series' gameplay scene unless --scene says otherwise (from the splash, the built-in player\n"
    "  picks that series and level in the level selection)\n";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU milliseconds of the calling thread so far: the main thread's share of a pass, which
// the software GL's own threads do not stretch.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Buttons without a counterpart become None, which HandleEvent does not pass on to the controls.
PadButton FromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
        default: return PadButton::None;
    }
}

// An axis the controls do not know gives nullopt, and its motion is ignored.
std::optional<PadAxis> AxisFromSdl(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

// Accepts the text only if all of it is one finite number within lo and hi; "12x", "nan" and an
// overflowing value are refused. On failure out keeps its old value.
bool ParseNumber(const std::string& text, double lo, double hi, double& out) {
    // Must be refused up front: strtod would give 0 and stop at the end of the empty text, which
    // looks like success.
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it, so an old value would read as a
    // failure.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A graphics quality level: one digit from 0 to the highest.
bool ParseQuality(const std::string& text, int& out) {
    // The length check comes first, so text[0] exists; "05" is refused like an empty text, and out
    // is left alone.
    if (text.size() != 1 || text[0] < '0' || text[0] > '0' + eng::ApplicationService::kMaxQualityLevel) return false;
    out = text[0] - '0';
    return true;
}

// The tilt the mouse gives with the right button held: its place across the window, -1 at
// the left edge, 1 at the right.
float TiltAcross(float x, float width) { return std::clamp(x / std::max(1.0f, width) * 2 - 1, -1.0f, 1.0f); }

// A bare name, so the picture goes to the working directory. It is made from local time to the
// second, so two shots within one second get the same name.
std::filesystem::path F12FileName() {
    std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof name, "farmsim-%Y%m%d-%H%M%S.png", std::localtime(&now));
    return name;
}

}  // namespace

// Names the file without its folder to keep the toast short; a failure shows the error text, or
// the file name when there is none.
std::string ScreenshotToastText(const std::filesystem::path& file, bool written, const std::string& error) {
    if (written) return "Screenshot saved: " + file.filename().string();
    return "Screenshot not saved: " + (error.empty() ? file.filename().string() : error);
}

// Draws the frame at the engine's drawing point, after the animation pass.
class DesktopPlayer::DrawSystem final : public eng::EngineSystem {
public:
    explicit DrawSystem(DesktopPlayer& player) : player_(player) {}
    void OnDraw() override { player_.Draw(); }

private:
    // Stays valid because the engine holds this system and Close, which the destructor calls,
    // drops the engine while the player still exists.
    DesktopPlayer& player_;
};

// Reads and checks the file before touching the running engine: with faults it logs each one and
// returns false, and no scene is registered.
bool LoadSceneFile(eng::Engine& engine, const std::string& file) {
    auto& library = engine.Get<eng::ContentLibrary>();
    std::vector<std::string> faults;
    auto tree = library.LoadFile(file, faults);
    if (!tree) {
        for (auto& f : faults) engine.log().Write(eng::LogLevel::Error, f, 0);
        engine.log().Write(eng::LogLevel::Error, "Scene file " + file + " was not loaded", 0);
        return false;
    }
    // The file's stem becomes the scene name, so "scenes/Demo.json" is registered and loaded as
    // "Demo".
    std::string name = std::filesystem::path(file).stem().string();
    // The builder captures tree by value, so it still has the parsed content after this function
    // returns and can build the scene again without rereading the file.
    engine.RegisterScene(name, [tree](eng::Engine& e, const std::string&) {
        eng::BuildObjects(e, *tree);
        return true;
    });
    return engine.LoadSceneImmediate(name);
}

// Prefers Splash over Demo and returns an empty name when neither file exists. The error_code form
// makes an unreadable folder count as a missing file instead of throwing.
std::string FirstScene(const std::filesystem::path& contentDir) {
    for (const char* name : {"Splash", "Demo"}) {
        std::error_code ec;
        if (std::filesystem::exists(contentDir / "scenes" / (std::string(name) + ".json"), ec)) return name;
    }
    return {};
}

DesktopPlayer::DesktopPlayer() = default;
DesktopPlayer::~DesktopPlayer() { Close(); }

// Builds the parts in the order they depend on each other: window, engine, then the drawing that
// needs both. When drawing fails, Close takes down what was already made; error then holds the
// reason.
bool DesktopPlayer::Open(const PlayerOptions& options, std::string& error) {
    options_ = options;
    // Fingers come as finger events only, not also as SDL's made-up mouse.
    if (options.fingers) SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!window_.Init(options.window, error)) return false;
    GameOptions game = options.game;
    // endl flushes each entry, so the log is current even if the process ends abruptly.
    game.logSink = [](const eng::LogEntry& e) { std::cout << eng::FormatLogLine(e) << std::endl; };
    engine_ = CreateGame(game);
    engine_->Add(std::make_unique<render::ScreenDevice>(render::ScreenDevice{options.touchScreen}));
    if (!scene_.Init(error) || !ui_.Init(window_.window(), window_.context(), engine_->Find<eng::PictureLibrary>(), error)) {
        Close();
        return false;
    }
    // The result is ignored on purpose: without a sound device the game plays on silently.
    if (options.audio) audio_.Init(*engine_);
    startNotice_ = render::ResetProgressNotice(*engine_);
    // Added once scene_ and ui_ are ready, because from here on an engine frame calls Draw, which
    // uses both.
    engine_->Add(std::make_unique<DrawSystem>(*this));
    running_ = true;
    return true;
}

// A scene file from the options wins over the content folder's first scene. False means that
// nothing could be loaded, with the reason in the log.
bool DesktopPlayer::LoadStartScene() {
    if (!options_.sceneFile.empty()) return LoadSceneFile(*engine_, options_.sceneFile);
    std::string first = FirstScene(options_.game.contentDir);
    if (first.empty()) {
        engine_->log().Write(eng::LogLevel::Error,
                             "No first scene in " + (options_.game.contentDir / "scenes").string() +
                                 " (Splash.json or Demo.json)",
                             0);
        return false;
    }
    return engine_->LoadSceneImmediate(first);
}

bool DesktopPlayer::NoticeUp() const { return render::SceneFaultUp(*engine_) || startNotice_.has_value(); }

// The scene fault is the one on top, so it is closed first.
void DesktopPlayer::CloseNotice() {
    if (render::SceneFaultUp(*engine_))
        engine_->DismissSceneFault();
    else
        startNotice_.reset();
}

// A press goes to the topmost layer that wants it: adverts, then a notice, then the widgets. The
// first two return before down is set, so such a press neither holds the engine's mouse button nor
// starts a camera gesture.
void DesktopPlayer::PointerDown(HeldPointer& pointer, float x, float y) {
    const float w = window_.pointsWidth(), h = window_.pointsHeight();
    if (render::ClickAdverts(*engine_, x, y, w, h)) return;
    if (NoticeUp()) {
        CloseNotice();
        return;
    }
    pointer.down = true;
    // Set at each press because the window may have been resized since the last one.
    pointer.router.SetScreen(w, h);
    pointer.router.Down(*engine_, x, y);
    // The hit may be a label inside a button, so the loop climbs to the nearest ancestor that can
    // be pressed, or to null. While the router is dragging, no button is shown as pressed.
    eng::GameObject* hit = pointer.router.dragging() ? nullptr : eng::WidgetAt(*engine_, x, y, w, h);
    while (hit && !hit->GetComponent<eng::Button>() && !hit->GetComponent<eng::PointerEvents>()) hit = hit->parentObject();
    pointer.pressedButton = eng::Ref<eng::GameObject>(hit);
    UpdateHeldButton();
}

void DesktopPlayer::PointerMove(HeldPointer& pointer, float x, float y) {
    pointer.router.SetScreen(window_.pointsWidth(), window_.pointsHeight());
    pointer.router.Move(*engine_, x, y);
}

// down is cleared before UpdateHeldButton, which reads it to decide whether the engine's button is
// still held.
void DesktopPlayer::PointerUp(HeldPointer& pointer, float x, float y) {
    pointer.router.Up(*engine_, x, y);
    pointer.pressedButton = nullptr;
    pointer.down = false;
    UpdateHeldButton();
}

// Leaves the engine's own mouse buttons as they are; the focus-loss case calls
// controls_.ReleaseAll right after, which ends with the engine input's own ReleaseAll.
void DesktopPlayer::ReleasePointers() {
    // Released far off screen: nothing is clicked on the way out, and what was held is let go.
    for (auto& [id, finger] : fingers_) finger.router.Up(*engine_, -1e6f, -1e6f);
    fingers_.clear();
    gestures_.Clear();
    mouse_.router.Up(*engine_, -1e6f, -1e6f);
    mouse_.pressedButton = nullptr;
    mouse_.down = false;
    rightHeld_ = false;
    controls_.MouseTilt(false, 0);
}

// The mouse and the fingers share the engine's button 0: it stays down until the last of them is
// lifted, so raising one of two fingers does not let go.
void DesktopPlayer::UpdateHeldButton() {
    bool held = mouse_.down;
    for (const auto& [id, finger] : fingers_) held = held || finger.down;
    engine_->input().SetMouseButton(0, held);
}

// The widget drawer sees each event first, then the window, which may keep it. What is left goes
// to pointers, pads and keys; a press is offered to an advert and then to a notice before the
// controls get it.
void DesktopPlayer::HandleEvent(const SDL_Event& event) {
    ui_.ProcessEvent(event);
    if (window_.ProcessEvent(event)) return;
    // Pointers come in points, the widgets' own space (window.h).
    switch (event.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Nothing stays held while the player is elsewhere: no stuck throttle.
                ReleasePointers();
                controls_.ReleaseAll(*engine_);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = event.type == SDL_KEYDOWN;
            SDL_Keycode key = event.key.keysym.sym;
            // Repeats are dropped before the hotkeys, so holding F12 takes one picture and holding
            // F3 toggles the numbers once.
            if (down && event.key.repeat) break;
            if (down && key == SDLK_F12) {
                RequestScreenshot(F12FileName());
                break;
            }
            if (down && key == SDLK_F3) {
                showStats_ = !showStats_;
                break;
            }
            // Only presses are held back here and for the notice below. Releases go on to the
            // controls, or a key that was down when the advert came up would stay held.
            if (down && render::FullScreenAdvertUp(*engine_)) {
                if (key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_BACKSPACE)
                    render::CloseAdvertFromKeys(*engine_);
                break;
            }
            if (down && NoticeUp()) {
                if (key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_BACKSPACE)
                    CloseNotice();
                break;
            }
            controls_.Key(key, down);
            break;
        }
        case SDL_MOUSEMOTION:
            // The finger events already carry this movement; taking SDL's mouse copy too would
            // count it twice.
            if (options_.fingers && event.motion.which == SDL_TOUCH_MOUSEID) break;
            mouseX_ = static_cast<float>(event.motion.x);
            mouseY_ = static_cast<float>(event.motion.y);
            controls_.MouseMotion(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
            // The tilt follows the pointer only while the right button is down; pressing that
            // button sets the first value.
            if (rightHeld_) controls_.MouseTilt(true, TiltAcross(mouseX_, window_.pointsWidth()));
            PointerMove(mouse_, mouseX_, mouseY_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!options_.fingers) break;
            // SDL gives finger positions as a share of the window: 0.5 in a window 800 points wide
            // is 400.
            float x = event.tfinger.x * window_.pointsWidth();
            float y = event.tfinger.y * window_.pointsHeight();
            const eng::Vector2 points{x, y};
            if (event.type == SDL_FINGERDOWN) {
                // Creates the entry if this finger has none. It is made even when an advert or
                // notice takes the press; down then stays false.
                HeldPointer& finger = fingers_[event.tfinger.fingerId];
                PointerDown(finger, x, y);
                // Only a finger on the 3D view drags or pinches the camera, not one on a widget.
                if (finger.down && !finger.router.dragging() &&
                    !eng::WidgetAt(*engine_, x, y, window_.pointsWidth(), window_.pointsHeight()))
                    gestures_.Down(event.tfinger.fingerId, points);
            } else if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) {
                // Fingers without an entry are skipped by the test above, such as those dropped by
                // ReleasePointers when the window lost focus.
                if (event.type == SDL_FINGERMOTION) {
                    PointerMove(it->second, x, y);
                    gestures_.Move(event.tfinger.fingerId, points, controls_);
                } else {
                    // Runs before the entry is erased, because it works on that entry.
                    PointerUp(it->second, x, y);
                    fingers_.erase(it);
                    gestures_.Up(event.tfinger.fingerId);
                }
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (options_.fingers && event.button.which == SDL_TOUCH_MOUSEID) break;
            float x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT) {
                down ? PointerDown(mouse_, x, y) : PointerUp(mouse_, x, y);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                // The engine's button 1 is the right one and 2 the middle one, which is not SDL's
                // numbering.
                engine_->input().SetMouseButton(1, down);
                rightHeld_ = down;
                controls_.MouseTilt(down, TiltAcross(x, window_.pointsWidth()));
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                engine_->input().SetMouseButton(2, down);
            }
            break;
        }
        case SDL_MOUSEWHEEL: controls_.MouseWheel(static_cast<float>(event.wheel.y)); break;
        case SDL_CONTROLLERDEVICEADDED:
            // A pad that SDL cannot open is left out, so pads_ holds only handles that must be
            // closed later.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal event carries a joystick instance id, while the added event above carries
            // a device index, so the pad is found by comparing ids.
            for (auto it = pads_.begin(); it != pads_.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    // A pad that is gone sends no releases, so what it held would stay on. Keys
                    // held at that moment are let go as well.
                    controls_.ReleaseAll(*engine_);
                    // Leaves the loop at once, since erase has made the iterator invalid.
                    break;
                }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            PadButton b = FromSdl(event.cbutton.button);
            // As with keys, only presses are held back, so a button that was down when the advert
            // appeared is still released.
            if (down && render::FullScreenAdvertUp(*engine_)) {
                if (b == PadButton::A || b == PadButton::B) render::CloseAdvertFromKeys(*engine_);
                break;
            }
            if (down && NoticeUp()) {
                if (b == PadButton::A || b == PadButton::B) CloseNotice();
                break;
            }
            if (b != PadButton::None) controls_.Pad(b, down);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // SDL's range is -32768 to 32767; dividing by 32767 would give slightly less than -1
            // at the far end, hence the lower limit.
            if (auto axis = AxisFromSdl(event.caxis.axis))
                controls_.Axis(*axis, std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f));
            break;
        default: break;
    }
}

// Draws one picture in layers: the 3D scene, the widgets, adverts, a notice, the save problem and
// the statistics line. It runs inside engine_->Frame, so Frame subtracts the time summed here to
// get the game's own share.
void DesktopPlayer::Draw() {
    auto start = Clock::now();
    int w = window_.width(), h = window_.height();
    // The command line's level holds over what the settings screen applied as it opened;
    // the stored choice is not touched.
    if (options_.qualityLevel >= 0)
        if (auto* app = engine_->Find<eng::ApplicationService>()) app->SetQualityLevel(options_.qualityLevel);
    // Stands outside the try, as does ui_.Render, so the two stay paired even when the scene
    // throws.
    ui_.NewFrame();
    Clock::time_point widgetStart;
    // Stays 0 when the scene throws before the widgets begin; the timings of the last good frame
    // are then kept.
    double widgetCpuStart = 0;
    // A fault while reading the scene costs this frame's picture, not the game.
    try {
        // The view's resolution cap comes with the quality's steps (PlayerOptions::adaptQuality).
        scene_.SetPixelsPerPoint(options_.adaptQuality ? window_.pixelsPerPoint() : 1.0f);
        scene_.Draw(*engine_, w, h);
        widgetStart = Clock::now();
        widgetCpuStart = ThreadCpuMs();
        render::PointerState pointer;
        // The widgets in points, drawn by ImGui at the screen's own pixels.
        const float fw = window_.pointsWidth(), fh = window_.pointsHeight();
        // A negative mouse x means no hover lookup. The loop below climbs from the widget hit to
        // the button around it, so a button lights up when its label is pointed at.
        eng::GameObject* hovered = mouseX_ >= 0 ? eng::WidgetAt(*engine_, mouseX_, mouseY_, fw, fh) : nullptr;
        while (hovered && !hovered->GetComponent<eng::Button>()) hovered = hovered->parentObject();
        pointer.hovered = hovered;
        // The mouse's button comes first; only without one is the first finger that presses
        // something shown.
        pointer.pressed = mouse_.pressedButton.get();
        for (const auto& [id, finger] : fingers_)
            if (!pointer.pressed) pointer.pressed = finger.pressedButton.get();
        render::CollectWidgets(*engine_, fw, fh, pointer, widgets_);
        ui_.Draw(widgets_.shapes);
        ui_.Draw(render::CollectAdverts(*engine_, fw, fh));
        // The scene fault hides the start notice, in the same order in which CloseNotice takes
        // them away.
        if (auto fault = render::SceneFaultNotice(*engine_))
            ui_.Draw(render::CollectNotice(*fault, fw, fh));
        else if (startNotice_)
            ui_.Draw(render::CollectNotice(*startNotice_, fw, fh));
        drawFault_.clear();
    } catch (const std::exception& e) {
        // A fault that returns with the same text in each frame is logged once. A frame drawn
        // without a fault clears the memory, so a later recurrence is logged again.
        if (drawFault_ != e.what())
            engine_->log().Write(eng::LogLevel::Error, std::string("Drawing: ") + e.what(), engine_->time().time);
        drawFault_ = e.what();
    }
    // Shown for as long as progress cannot be saved (full disk, read-only folder).
    if (auto* store = engine_->Find<eng::PrefsStore>())
        ui_.Draw(render::CollectSaveProblem(store->SaveProblem(), window_.pointsWidth(), window_.pointsHeight()));
    if (showStats_) {
        char line[160];
        std::snprintf(line, sizeof line, "%.0f fps  game %.2f ms  draw %.2f ms  %d meshes  %d draw calls", fps_, gameMs_,
                      drawMs_, scene_.stats().meshes, scene_.stats().drawCalls);
        ui_.Overlay(line);
    }
    ui_.Render();
    // Waits for the GL work still queued, so that the times below include it. This stalls the
    // frame and is therefore done only while passes are timed.
    if (scene_.passTiming()) glFinish();
    if (widgetCpuStart > 0) {
        widgetMs_ = Ms(Clock::now() - widgetStart);
        widgetCpuMs_ = ThreadCpuMs() - widgetCpuStart;
    }
    drawAccum_ += Ms(Clock::now() - start);
}

// Runs one step of the game with the given seconds and returns whether to go on. Events come first
// so that controls_.Apply sees them in this same frame, and Apply comes before the engine step
// that reads its results.
bool DesktopPlayer::Frame(float seconds) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    auto start = Clock::now();
    drawAccum_ = 0;
    controls_.Apply(*engine_, seconds);
    // While the built-in player steers, a device's tilt counts as 0, so the two do not fight over
    // the wheel.
    if (deviceTilt_) eng::DriveInput::Of(*engine_).touch.tilt = autopilot_ ? 0.0f : *deviceTilt_;
    if (autopilot_) {
        // The built-in player looks at a full-screen advert for a second and a half, then
        // closes it as soon as it may, as a player would with its X; the game under it goes
        // on either way.
        const double now = engine_->time().unscaledTime;
        // -1 means that no advert is up. The first frame with one stores the time, later frames
        // measure from it, and a new advert starts the wait afresh.
        if (!render::FullScreenAdvertUp(*engine_)) advertSeenAt_ = -1;
        else if (advertSeenAt_ < 0) advertSeenAt_ = now;
        else if (now - advertSeenAt_ >= kAdvertLook) render::CloseAdvertFromKeys(*engine_);
        autopilot_->Update(*engine_);
    }
    // Draw runs inside this call, so the finished picture is ready for the screenshot below.
    engine_->Frame(seconds);
    audio_.NewFrame(*engine_, seconds);
    double frameMs = Ms(Clock::now() - start);

    // Read before Swap, because GL leaves the back buffer's contents undefined afterwards. The
    // toast is shown only after reading, so it is not in its own picture.
    if (screenshot_) {
        std::string error;
        screenshotOk_ = WritePng(*screenshot_, window_.ReadPixels(), error);
        if (screenshotOk_)
            engine_->log().Write(eng::LogLevel::Info, "Screenshot written to " + screenshot_->string(), engine_->time().time);
        else
            engine_->log().Write(eng::LogLevel::Error, "Screenshot not written: " + error, engine_->time().time);
        // Between frames no engine is current, so the toast goes to this engine's own service.
        if (auto* toast = engine_->Find<eng::ToastService>())
            toast->Show(ScreenshotToastText(*screenshot_, screenshotOk_, error), 3, eng::ToastPosition::Top);
        // One request gives one picture, whether or not writing it worked.
        screenshot_.reset();
    }
    auto swapStart = Clock::now();
    window_.Swap();
    // Swapping counts as drawing, so a wait for vsync shows up here and not in the game's time.
    drawMs_ = drawAccum_ + Ms(Clock::now() - swapStart);
    // The engine step includes the drawing, so that is taken off: a 10 ms frame with 6 ms of
    // drawing leaves 4 ms for the game.
    gameMs_ = frameMs - drawAccum_;
    // The first frame sets the rate, later ones move it a twentieth of the way: at 60, one frame
    // of 1/30 s gives 60 + (30 - 60) * 0.05 = 58.5. A step of 0 seconds is skipped to avoid
    // dividing by zero.
    if (seconds > 0) fps_ = fps_ <= 0 ? 1 / seconds : fps_ + (1 / seconds - fps_) * 0.05f;

    if (auto* app = engine_->Find<eng::ApplicationService>()) {
        // Fed the wall time from one frame's start to the next: what the player sees.
        const auto now = Clock::now();
        // A level fixed on the command line switches adaptation off, and the first frame has no
        // earlier start to measure from. A stall counts as one second at most.
        if (options_.adaptQuality && options_.qualityLevel < 0 && lastFrame_ != Clock::time_point{})
            governor_.Frame(*app, std::min(1.0, std::chrono::duration<double>(now - lastFrame_).count()));
        lastFrame_ = now;
        if (app->quitRequested()) running_ = false;
        // Asked again in each frame, since the game may change its wish while it runs.
        if (app->sleepTimeout() == eng::ApplicationService::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    return running_;
}

// The player owns the autopilot; the reference holds until this is called again or the player is
// destroyed.
Autopilot& DesktopPlayer::EnableAutopilot() {
    autopilot_ = std::make_unique<Autopilot>();
    return *autopilot_;
}

void DesktopPlayer::Run() {
    auto last = Clock::now();
    while (running_) {
        auto now = Clock::now();
        // After a stall of 2 s the game moves on by only 0.25 s, so nothing leaps across the level
        // in one step.
        float dt = std::min(kLongestFrame, static_cast<float>(std::chrono::duration<double>(now - last).count()));
        last = now;
        Frame(dt);
        // Without vsync (some drivers, virtual displays) the loop would spin a core for
        // frames nobody sees.
        if (SDL_GL_GetSwapInterval() == 0) {
            // Counted from the start of this pass: after 2 ms of work about 4.9 of the 6.9 ms
            // remain, and the cast makes that a delay of 4 whole milliseconds.
            double spent = std::chrono::duration<double>(Clock::now() - now).count();
            if (spent < kShortestFrame) SDL_Delay(static_cast<Uint32>((kShortestFrame - spent) * 1000));
        }
    }
}

// May run more than once, after a failed Open and again from the destructor, so it must cope with
// parts that were not opened or are already closed.
void DesktopPlayer::Close() {
    // Comes first because it writes to the engine and to the objects the controls still hold,
    // which are gone after the reset below.
    if (engine_) controls_.ReleaseAll(*engine_);
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    audio_.Shutdown();
    ui_.Shutdown();
    // Runs only while the window exists, and so before window_.Shutdown takes it away.
    if (window_.window()) scene_.Shutdown();
    // The engine goes before the window: its objects never outlive the drawing they feed.
    engine_.reset();
    window_.Shutdown();
    running_ = false;
}

// Returns 0 after a normal run, 1 when the window, the scene or the screenshot failed, and 2 for
// bad arguments, an unusable --data-dir or a level choice that could not be stored.
int RunDesktop(const std::vector<std::string>& args) {
    PlayerOptions options;
    std::string screenshot;
    double seconds = 3;
    bool dataDirGiven = false;
    bool autoplay = false;
    LevelChoice choice;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches none of the branches and ends as an
        // unexpected argument.
        bool hasValue = i + 1 < args.size();
        double number = 0;
        std::string why;
        // A true result means that the argument belonged to the level choice; a filled why then
        // says what was wrong with it.
        if (TakeLevelArgument(args, i, choice, why)) {
            if (!why.empty()) {
                std::cerr << "farmsim: " << why << "\n" << kUsage;
                return 2;
            }
        } else if (a == "--scene" && hasValue) {
            options.sceneFile = args[++i];
        } else if (a == "--screenshot" && hasValue) {
            screenshot = args[++i];
        } else if (a == "--seconds" && hasValue) {
            // The index moves on to the value here, so args[i] in the message is the text that was
            // refused.
            if (!ParseNumber(args[++i], 0, kMaxSeconds, seconds)) {
                std::cerr << "farmsim: --seconds wants a number of seconds from 0 to " << kMaxSeconds << ", not \""
                          << args[i] << "\"\n" << kUsage;
                return 2;
            }
        } else if (a == "--data-dir" && hasValue) {
            options.game.dataDir = args[++i];
            dataDirGiven = true;
        } else if (a == "--content-dir" && hasValue) {
            options.game.contentDir = args[++i];
        } else if ((a == "--width" || a == "--height") && hasValue) {
            if (!ParseNumber(args[++i], 64, 16384, number)) {
                std::cerr << "farmsim: " << a << " wants a number of pixels from 64 to 16384, not \"" << args[i]
                          << "\"\n" << kUsage;
                return 2;
            }
            (a == "--width" ? options.window.width : options.window.height) = static_cast<int>(number);
        } else if (a == "--quality" && hasValue) {
            if (!ParseQuality(args[++i], options.qualityLevel)) {
                std::cerr << "farmsim: --quality wants a graphics quality level from 0 (lowest) to "
                          << eng::ApplicationService::kMaxQualityLevel << " (ultra), not \"" << args[i] << "\"\n"
                          << kUsage;
                return 2;
            }
        } else if (a == "--fullscreen") {
            options.window.fullscreen = true;
        } else if (a == "--autoplay") {
            autoplay = true;
        } else {
            std::cerr << "farmsim: unexpected argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    // Checked after the loop because the options may come in either order, and only now is the
    // whole choice known.
    if (std::string why; !CheckLevelChoice(choice, why)) {
        std::cerr << "farmsim: " << why << "\n" << kUsage;
        return 2;
    }
    // An explicit --scene wins; otherwise the chosen series decides which gameplay scene file is
    // started.
    if (choice.chosen() && options.sceneFile.empty())
        options.sceneFile = (options.game.contentDir / "scenes" / (std::string(GameplaySceneOf(choice)) + ".json")).string();
    if (dataDirGiven) {
        // A folder the player named and the game cannot use: say so rather than play a
        // session whose progress goes nowhere.
        std::string error;
        if (!eng::EnsureDataDir(options.game.dataDir, error)) {
            std::cerr << "farmsim: --data-dir: " << error << "\n";
            return 2;
        }
    } else {
        // Without --data-dir an unusable folder is only reported: dataDir keeps its default and
        // the game still starts.
        std::filesystem::path dir = eng::DefaultDataDir();
        std::string error;
        if (eng::EnsureDataDir(dir, error))
            options.game.dataDir = dir;
        else
            std::cerr << "farmsim: " << error << "; progress is kept only until the game ends\n";
    }
    options.game.openLinks = true;
    bool screenshotRun = !screenshot.empty();
    if (screenshotRun) options.window.vsync = false;  // game time is stepped, not waited for

    DesktopPlayer player;
    std::string error;
    if (!player.Open(options, error)) {
        std::cerr << "farmsim: cannot open a window (" << error << ").\n"
                  << "Without a display, run the game headless: farmsim --headless --scene FILE\n";
        return 1;
    }
    // Needs the engine that Open made, and must come before the start scene is loaded so that the
    // scene finds the level already chosen.
    if (std::string why; choice.chosen() && !StoreLevelChoice(choice, why)) {
        std::cerr << "farmsim: " << why << "\n";
        return 2;
    }
    if (!player.LoadStartScene()) return 1;
    if (autoplay) {
        Autopilot& pilot = player.EnableAutopilot();
        pilot.tractor = AutopilotTractorFromEnvironment();
        // Through the menus (from the splash), the player picks the level chosen.
        if (choice.chosen()) {
            pilot.level = choice.level;
            pilot.cottonSeries = choice.cotton;
        }
    }
    if (!screenshotRun) {
        player.Run();
        return 0;
    }
    // The small subtraction keeps a rounding error from adding a frame: 3 s at 1/60 s gives 180
    // frames. The loop runs 179 of them and the last one takes the picture; with 0 seconds that
    // one frame still runs.
    auto frames = static_cast<long>(std::ceil(seconds / kFixedFrame - 1e-6));
    for (long i = 0; i + 1 < frames; ++i) player.Frame(kFixedFrame);
    player.RequestScreenshot(screenshot);
    player.Frame(kFixedFrame);
    return player.lastScreenshotOk() ? 0 : 1;
}

}  // namespace app::desktop
