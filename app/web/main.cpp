// farmsim in the browser: the desktop player's game (the same window, drawing, sound and
// controls through SDL2's browser backend and WebGL 2) run one frame per animation frame.
// Progress lives in /data, an IndexedDB-backed folder the page mounts and loads before the
// game starts; each change to it is written back to IndexedDB (web_storage.h). The page's
// address picks the mode: "?autoplay" lets the built-in player play, as --autoplay does.
// A hidden page pauses the level as its pause button does; the game is there, paused, on
// return. A page on a touch screen (a phone's or tablet's) draws no key hints. The browser
// tests may hold the clock and step the game frame by frame (farmsim_step_frames).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/input_map.h"
#include "app/desktop/player.h"
#include "app/web/web_storage.h"
#include "frontend/loading.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/application.h"
#include "platform/media/audio.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kLongestFrame = 0.25f;  // seconds; a longer stall (a hidden tab) is not caught up

struct WebGame {
    app::desktop::DesktopPlayer player;
    app::web::StorageSync storage{"/data"};
    Clock::time_point last = Clock::now();
    bool reportedFinish = false;
    bool reportedFirstFrame = false;
    std::optional<float> tilt;  // the device's sideways tilt, -1..1, once the browser gave one
    bool clockHeld = false;     // a test steps the frames (farmsim_step_frames)
    int soundWanted = -1;       // what the page was last told: 1 the game sounds, 0 it is silent
    int screenTold = -1;        // what the page was last told of the screen (PageScreen)
};

// What the page shows over the game for the screen it is on: the full-screen button on the
// main menu, the "turn the phone" overlay in a level held upright.
enum PageScreen { kMenus = 0, kMainMenu = 1, kInPlay = 2 };

constexpr double kFullTiltDegrees = 45;  // the device turned this far is a full lock
// A touch device's first graphics: "Graphics" 2, the settings' medium (engine level 2).
constexpr int kPhoneGraphics = 2, kPhoneQualityLevel = 2;

// The game the page runs, for the functions the page calls.
WebGame* instance = nullptr;

// The page's sound follows the game's audio pause (the pause panel, the sound setting): the
// browser's audio context runs only while the game sounds, so nothing queued before a pause
// plays while the pause panel is up, however the page was hidden and shown in between.
void FollowSound(WebGame& game) {
    const int wanted = eng::AudioListener::pause() ? 0 : 1;
    if (wanted == game.soundWanted) return;
    game.soundWanted = wanted;
    EM_ASM({ if (Module.farmsimSound) Module.farmsimSound($0 != 0); }, wanted);
}

// Held upright (a touch screen taller than wide), a level cannot be played: the page asks
// for the phone to be turned, and the level waits under it paused, as with its own pause
// button; turned back, the pause panel is there to resume from.
void FollowScreen(WebGame& game) {
    eng::Engine& engine = game.player.engine();
    const std::string& scene = engine.activeSceneName();
    const int screen = scene == game::scenes::MainMenu                                       ? kMainMenu
                       : scene == game::scenes::Gameplay || scene == game::scenes::CottonGameplay ? kInPlay
                                                                                                  : kMenus;
    if (screen != game.screenTold) {
        game.screenTold = screen;
        EM_ASM({ if (Module.farmsimScreen) Module.farmsimScreen($0); }, screen);
    }
    if (screen != kInPlay || !EM_ASM_INT({ return Module.turnAsked ? 1 : 0; })) return;
    if (eng::GameObject* pause = app::desktop::FindShortcutTarget(engine, "Pause"))
        if (auto* button = pause->GetComponent<eng::Button>()) button->Click();
}

void Step(WebGame& game, float dt) {
    if (game.tilt) game.player.DeviceTilt(*game.tilt);
    game.player.Frame(dt);
    game.storage.Update();
    FollowSound(game);
    FollowScreen(game);
    if (!game.reportedFirstFrame) {
        game.reportedFirstFrame = true;
        EM_ASM({ if (Module.onGameFrame) Module.onGameFrame(); });
    }
    if (const app::Autopilot* pilot = game.player.autopilot(); pilot && pilot->levelComplete() && !game.reportedFinish) {
        game.reportedFinish = true;
        char line[96];
        std::snprintf(line, sizeof line, "Autopilot finished the level at %.1f s of game time",
                      game.player.engine().time().time);
        std::cout << line << std::endl;
    }
}

void Frame(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    auto now = Clock::now();
    float dt = std::min(kLongestFrame, std::chrono::duration<float>(now - game.last).count());
    game.last = now;
    Step(game, dt);
}

bool AddressHas(const char* word) {
    std::string script = "new URLSearchParams(location.search).has('" + std::string(word) + "') ? 1 : 0";
    return emscripten_run_script_int(script.c_str()) != 0;
}

// The hidden page gets no animation frames; the clock must not count the time away.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    if (event->hidden) {
        game.storage.Update();
        // As the player would before leaving: the level's pause button, when one is on
        // screen (the menus have none). Nothing stays held: the first frame back lets go.
        eng::Engine& engine = game.player.engine();
        if (eng::GameObject* pause = app::desktop::FindShortcutTarget(engine, "Pause"))
            if (auto* button = pause->GetComponent<eng::Button>()) button->Click();
        // Told now, not on the next frame: the page starts the sound again the moment it is
        // shown, before that frame.
        FollowSound(game);
        SDL_Event away{};
        away.type = SDL_WINDOWEVENT;
        away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&away);
        emscripten_pause_main_loop();
    } else {
        game.last = Clock::now();
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

// Held sideways (the game is played in landscape), turning the phone like a steering wheel
// changes beta, the tilt about the phone's long-side axis; its sign follows which way round
// the phone is held.
EM_BOOL OnOrientation(int, const EmscriptenDeviceOrientationEvent* event, void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    int screenAngle = EM_ASM_INT({ return (screen.orientation && screen.orientation.angle) || window.orientation || 0; });
    double degrees = screenAngle == 90 ? event->beta : screenAngle == 270 || screenAngle == -90 ? -event->beta : event->gamma;
    game.tilt = static_cast<float>(std::clamp(degrees / kFullTiltDegrees, -1.0, 1.0));
    return EM_FALSE;
}

}  // namespace

// For the browser tests and the console: a value of the saved progress, as `farmsim prefs get`.
extern "C" EMSCRIPTEN_KEEPALIVE int farmsim_pref_int(const char* key) { return eng::PlayerPrefs::GetInt(key, 0); }

// For the browser tests: holds the game's clock and plays `frames` frames of `seconds` each
// (whole physics steps, 0.02 s) at once, each with the input that came before the call, so
// what a test does between two calls lands in the same frame however slowly the page runs.
// The clock stays held until farmsim_run_clock().
extern "C" EMSCRIPTEN_KEEPALIVE void farmsim_step_frames(int frames, double seconds) {
    if (!instance) return;
    if (!instance->clockHeld) {
        instance->clockHeld = true;
        emscripten_pause_main_loop();
        // A short frame up to the next physics step first: the page's own frames left the
        // clock anywhere between two, and held frames of whole physics steps then all end on one.
        const eng::TimeState& t = instance->player.engine().time();
        const double sinceStep = t.time - t.fixedTime;
        if (sinceStep > 1e-6) Step(*instance, static_cast<float>(t.fixedDeltaTime - sinceStep));
    }
    for (int i = 0; i < frames; ++i) Step(*instance, static_cast<float>(seconds));
}

// For the browser tests: the graphics in force, as JSON: the level (0..5), the player's
// choice ("Graphics", -1 when none), the window's pixels and the 3D view's (the same when it
// is drawn straight into the window). The caller frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* farmsim_graphics() {
    if (!instance) return nullptr;
    app::desktop::DesktopPlayer& player = instance->player;
    const int w = player.window().width(), h = player.window().height();
    const app::render::SceneRenderer& scene = player.sceneRenderer();
    const int vw = scene.viewWidth() > 0 ? scene.viewWidth() : w, vh = scene.viewHeight() > 0 ? scene.viewHeight() : h;
    const int level = eng::QualitySettings::GetQualityLevel();
    const int chosen = eng::PlayerPrefs::HasKey(game::keys::Graphics) ? eng::PlayerPrefs::GetInt(game::keys::Graphics) : -1;
    const std::string json = "{\"level\":" + std::to_string(level) + ",\"chosen\":" + std::to_string(chosen) +
                             ",\"window\":[" + std::to_string(w) + "," + std::to_string(h) + "],\"view\":[" +
                             std::to_string(vw) + "," + std::to_string(vh) + "]}";
    return strdup(json.c_str());
}

// Lets the clock run with the page's frames again.
extern "C" EMSCRIPTEN_KEEPALIVE void farmsim_run_clock() {
    if (!instance) return;
    instance->clockHeld = false;
    instance->last = Clock::now();
    emscripten_resume_main_loop();
}

int main() {
    auto game = std::make_unique<WebGame>();
    app::desktop::PlayerOptions options;
    options.game.dataDir = "/data";
    options.game.contentDir = "/content";
    options.game.openLinks = false;
    options.window.width = 1280;
    options.window.height = 720;
    options.fingers = true;
    // Whatever the device: the view at most 1.5 pixels a point, the quality stepped down
    // while frames stay slow.
    options.adaptQuality = true;
    // A phone or tablet: its main pointer is a finger. A laptop with a touch screen also has
    // a mouse, and keeps the key hints.
    options.touchScreen = emscripten_run_script_int(
                              "matchMedia('(pointer: coarse)').matches || (navigator.maxTouchPoints > 0 && "
                              "!matchMedia('(any-pointer: fine)').matches) ? 1 : 0") != 0;
    std::string error;
    if (!game->player.Open(options, error)) {
        std::cerr << "farmsim: no WebGL 2 (" << error << ")" << std::endl;
        return 1;
    }
    // A commit counts as saved once it is in IndexedDB too.
    if (auto* store = dynamic_cast<eng::SqlitePrefsStore*>(game->player.engine().Find<eng::PrefsStore>()))
        store->SetLastingCopy(std::make_unique<app::web::IndexedDbCopy>());
    // A browser can be any device: on a phone or tablet a fresh game starts at the medium
    // graphics, stored as the settings' choice (so they show it), where a desktop's starts at
    // the game's own ultra; either way frames that stay slow step the level down.
    if (options.touchScreen && !eng::PlayerPrefs::HasKey(game::keys::Graphics)) {
        eng::PlayerPrefs::SetInt(game::keys::Graphics, kPhoneGraphics);
        eng::QualitySettings::SetQualityLevel(kPhoneQualityLevel);
    }
    if (!game->player.LoadStartScene()) return 1;
    if (AddressHas("autoplay")) game->player.EnableAutopilot();
    emscripten_set_visibilitychange_callback(game.get(), EM_FALSE, OnVisibility);
    emscripten_set_deviceorientation_callback(game.get(), EM_FALSE, OnOrientation);
    instance = game.get();
    // Never returns: the game lives as long as the page.
    emscripten_set_main_loop_arg(Frame, game.release(), 0, 1);
    return 0;
}
