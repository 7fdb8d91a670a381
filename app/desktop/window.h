// The game's window on SDL2 with its OpenGL 3.3 core context: resizable, vsync, fullscreen
// on F11, and reading back what was drawn for screenshots. Init / ProcessEvent / Swap /
// Shutdown; one window per player.
#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "app/desktop/png.h"

namespace app::desktop {

class GameWindow {
public:
    struct Options {
        int width = 1280;  // pixels
        int height = 720;
        bool vsync = true;
        bool fullscreen = false;
        bool hidden = false;  // for benchmarks that need no window on screen
    };

    // False with `error` when no window or GL 3.3 context can be had (no display).
    bool Init(const Options& options, std::string& error);
    // The window's own keys and events (F11, resizes); true when it used the event.
    bool ProcessEvent(const SDL_Event& event);
    void ToggleFullscreen();
    void SetVsync(bool on);
    void Swap();
    void Shutdown();

    // The drawable size in pixels, and how many of them make one window unit (mouse units).
    int width() const { return width_; }
    int height() const { return height_; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // The window's size in points (window units: a phone's CSS pixels, a desktop's mouse
    // units), the one space the widgets are laid out, drawn and touched in at every pixel
    // ratio; the 3D view and screenshots keep to pixels.
    float pointsWidth() const { return pointsWidth_; }
    float pointsHeight() const { return pointsHeight_; }
    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }

    // The back buffer as drawn so far this frame, top row first.
    RgbaImage ReadPixels() const;

private:
    void RefreshSize();
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0;
    float pixelsPerPoint_ = 1;
    float pointsWidth_ = 0, pointsHeight_ = 0;
    bool fullscreen_ = false;
};

}  // namespace app::desktop
