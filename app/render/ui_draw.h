// Screen drawing with Dear ImGui: the backend pair (SDL2 + OpenGL 3) and a draw list that
// the widget shapes and advert boxes are painted into, over the 3D view. Owns the ImGui
// context; Init after the GL context exists, Shutdown before it goes.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "app/render/advert_view.h"
#include "app/render/widget_view.h"

struct ImFont;

namespace eng {
class PictureLibrary;
struct RgbaImage;
}

namespace app::render {

// The soft shadow under a panel or button with corners a and b: one shape, darkest over the
// rectangle and fading to nothing `spread` pixels outside it (further below than above, as
// if lit from the top), as dark as six fainter layers a little wider each. Every pixel is
// blended once: stacked layers would blend a whole panel's pixels six times over, which a
// software GL pays for. `opacity` 0..255; `uv` a white texel of the list's texture.
void AddSoftShadow(ImDrawList& list, ImVec2 a, ImVec2 b, float rounding, float spread, unsigned opacity, ImVec2 uv);

// Whether each of the nine parts of a frame picture (`width` x `height` texels, corners
// `cornerTexels` wide) stretched over corners a and b with corners `corner` pixels wide is
// drawn larger than its texels, a little over one pixel a texel, so that no part of it
// reads the picture's mipmaps.
bool FramePartsMagnified(ImVec2 a, ImVec2 b, float corner, float width, float height, float cornerTexels);

// The size the glyphs are made at on a screen of `pixelRatio` pixels a point.
float FontAtlasPixels(float pixelRatio);

class UiRenderer {
public:
    // `pictures` (may be null: no pictures are drawn) gives the widgets' icons, each uploaded
    // as a texture when first drawn.
    bool Init(SDL_Window* window, void* glContext, eng::PictureLibrary* pictures, std::string& error);
    void ProcessEvent(const SDL_Event& event);
    void NewFrame();
    void Draw(const std::vector<WidgetShape>& shapes);
    void Draw(const std::vector<AdvertBox>& boxes);
    // Small text in the corner (frame rate, screenshot notice).
    void Overlay(const std::string& text);
    void Render();
    void Shutdown();

private:
    void DrawText(float x, float y, float w, float h, const std::string& text, unsigned colour, float size,
                  eng::TextAnchor alignment);
    void DrawBody(const WidgetShape& s, unsigned colour);
    void DrawShadow(const WidgetShape& s, unsigned colour);
    void DrawPicture(const WidgetShape& s, unsigned colour);
    // The texture of a picture (0 when it does not load), with its size in pixels.
    struct Texture {
        unsigned id = 0;
        unsigned magnified = 0;  // the same without mipmaps, made when first drawn larger
        float width = 0, height = 0;
    };
    const Texture& TextureOf(const std::string& picture);
    // The copy of a picture without mipmaps, for drawing it larger than it is: the same
    // pixels as with them, for less work (the picture itself when it does not load).
    unsigned MagnifiedTexture(const std::string& picture);
    static unsigned Upload(const eng::RgbaImage& image, bool mipmaps);

    void LoadFonts(float pixelRatio);

    ImFont* font_ = nullptr;
    float fontRatio_ = 1;   // the pixel ratio the glyphs were made for
    float pixelRatio_ = 1;  // this frame's pixels a point
    eng::PictureLibrary* pictures_ = nullptr;
    std::unordered_map<std::string, Texture> textures_;
    std::vector<std::pair<const char*, const char*>> lines_;  // DrawText's, kept for their room
    bool ready_ = false;
};

}  // namespace app::render
