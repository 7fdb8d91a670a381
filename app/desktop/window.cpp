/*
 * Opens an SDL window with a GL context, keeps its sizes up to date and reads the drawn picture
 * back. Init sets the GL attributes, creates window and context, makes the context current and
 * then applies vsync and fullscreen. RefreshSize is the one place where the cached sizes change;
 * Init, ToggleFullscreen and resize events lead to it. ReadPixels depends on those sizes and
 * belongs before Swap.
 */
#include "app/desktop/window.h"

#include <GL/gl.h>

#include <cstring>

namespace app::desktop {

bool GameWindow::Init(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser: WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow("Farm Sim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        error = SDL_GetError();
        // No window exists yet, so undoing the subsystem start is enough here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SetVsync(options.vsync);
    if (options.fullscreen) ToggleFullscreen();
    RefreshSize();
    return true;
}

void GameWindow::SetVsync(bool on) {
    // Adaptive vsync first, then plain; without either the loop simply runs free.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached when vsync is off or the adaptive interval was refused.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void GameWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

void GameWindow::RefreshSize() {
    if (!window_) return;
    // On a high-density display the drawable is larger than the window: 2560 pixels over 1280
    // units gives 2 pixels per point. A zero window size falls back to a ratio of 1 and to the
    // pixel size.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    pixelsPerPoint_ = w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
    pointsWidth_ = w > 0 ? static_cast<float>(w) : static_cast<float>(width_);
    pointsHeight_ = h > 0 ? static_cast<float>(h) : static_cast<float>(height_);
}

bool GameWindow::ProcessEvent(const SDL_Event& event) {
    // Key repeats are ignored, so holding F11 does not flip the mode back and forth.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        ToggleFullscreen();
        return true;
    }
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED))
        RefreshSize();
    // Resizes are handled but not reported as used, so the caller can react to them too.
    return false;
}

void GameWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

RgbaImage GameWindow::ReadPixels() const {
    RgbaImage image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
    if (width_ <= 0 || height_ <= 0) return image;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // After a swap the back buffer's content is undefined, so the read must come first.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &image.pixels[y * row];
        std::uint8_t* b = &image.pixels[(height_ - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;  // the window is opaque
    return image;
}

// The context goes before its window, and the null checks let Init call this after a failed
// context creation. SDL counts subsystem starts, so each successful start should be matched by one
// quit.
void GameWindow::Shutdown() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

}  // namespace app::desktop
