// The whole desktop player in a test's own process on SDL's offscreen video driver (a real
// GL context, no display), opened on the desktop smoke scene with the shipped content.
// Header only: just the tests that link the desktop player include it.
#pragma once

#include <cstdlib>
#include <string>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "app/desktop/player.h"

namespace testkit {

// The GL driver and the window system's libraries keep allocations they never free, in
// modules unloaded by exit; the leak checker is paused while a player exists.
struct DriverAllocations {
#ifdef __SANITIZE_ADDRESS__
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

// Options for the smoke scene without vsync or sound; also points SDL at its offscreen
// driver, so Open gives a GL context even without a display.
inline app::desktop::PlayerOptions OffscreenSmokeOptions() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::desktop::PlayerOptions options;
    options.sceneFile = std::string(FARMSIM_SOURCE_DIR) + "/tests/app/scenes/desktop_smoke.json";
    options.game.contentDir = std::string(FARMSIM_SOURCE_DIR) + "/content";
    options.window.vsync = false;
    options.audio = false;
    return options;
}

}  // namespace testkit
