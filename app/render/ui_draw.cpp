#include "app/render/ui_draw.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cfloat>
#include <cstring>
#include <filesystem>

#include "platform/ui/picture.h"

namespace app::render {

namespace {

constexpr float kFontPixels = 40;  // the atlas size at one pixel a point; texts are scaled from it
constexpr float kMaxFontRatio = 3;  // pixels a point beyond which the glyphs are not made larger
// Screen pixels per texel from which a picture counts as drawn larger than it is: a little
// over one, so that rounding in the GL's choice of mipmap level never reaches level 1.
constexpr float kMagnified = 1.01f;
#ifdef __EMSCRIPTEN__
constexpr const char* kGlslVersion = "#version 300 es";  // WebGL 2
#else
constexpr const char* kGlslVersion = "#version 330 core";
#endif

unsigned Colour(eng::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// The colour with its red, green and blue scaled (opacity kept).
unsigned Shade(unsigned c, float f) {
    auto channel = [&](int shift) {
        return static_cast<unsigned>(std::clamp(static_cast<float>((c >> shift) & 0xFF) * f, 0.0f, 255.0f)) << shift;
    };
    return channel(IM_COL32_R_SHIFT) | channel(IM_COL32_G_SHIFT) | channel(IM_COL32_B_SHIFT) | (c & IM_COL32_A_MASK);
}

unsigned Alpha(unsigned c) { return (c >> IM_COL32_A_SHIFT) & 0xFF; }

// The outline of a rounded rectangle, clockwise on screen from the top left corner's arc,
// kCornerPoints + 1 points on each corner, so that outlines of any size match point for point.
constexpr int kCornerPoints = 8;
using Outline = std::array<ImVec2, 4 * (kCornerPoints + 1)>;
Outline RoundedOutline(ImVec2 a, ImVec2 b, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(b.x - a.x, b.y - a.y) * 0.5f);
    const ImVec2 centres[4] = {{a.x + radius, a.y + radius}, {b.x - radius, a.y + radius},
                               {b.x - radius, b.y - radius}, {a.x + radius, b.y - radius}};
    Outline points;
    for (int corner = 0, i = 0; corner < 4; ++corner)
        for (int k = 0; k <= kCornerPoints; ++k, ++i) {
            // Top left starts pointing left (half a turn); each corner turns a quarter more.
            float angle = 3.14159265f * (1 + 0.5f * static_cast<float>(corner) +
                                         0.5f * static_cast<float>(k) / static_cast<float>(kCornerPoints));
            points[static_cast<std::size_t>(i)] =
                ImVec2(centres[corner].x + std::cos(angle) * radius, centres[corner].y + std::sin(angle) * radius);
        }
    return points;
}

// The fonts, roundest first: Comfortaa reads well at phone sizes and looks like a game's;
// DejaVu stands in where it is missing and gives the arrows either way.
constexpr const char* kFonts[] = {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr const char* kArrowFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

void AddSoftShadow(ImDrawList& list, ImVec2 a, ImVec2 b, float rounding, float spread, unsigned opacity, ImVec2 uv) {
    // As dark as six stacked layers of a sixth of the opacity each would be.
    float layer = static_cast<float>(std::min(opacity, 255u) / 6) / 255.0f;
    auto darkness = static_cast<unsigned>(std::lround(255.0f * (1.0f - std::pow(1.0f - layer, 6.0f))));
    unsigned dark = IM_COL32(0, 0, 0, darkness), clear = IM_COL32(0, 0, 0, 0);
    // The outlines of the dark part and of the shadow's outer edge, point for point.
    auto outline = [&](float g) { return RoundedOutline(ImVec2(a.x - g, a.y - g * 0.5f), ImVec2(b.x + g, b.y + g), rounding + g); };
    const Outline inside = outline(spread / 6), outside = outline(spread);
    constexpr int n = static_cast<int>(std::tuple_size_v<Outline>);
    list.PrimReserve(3 * (n - 2) + 6 * n, 2 * n);
    auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const ImVec2& p : inside) list.PrimWriteVtx(p, uv, dark);
    for (const ImVec2& p : outside) list.PrimWriteVtx(p, uv, clear);
    auto index = [&](int i) { list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i)); };
    for (int i = 1; i + 1 < n; ++i) index(0), index(i), index(i + 1);
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        index(i), index(n + i), index(n + j);
        index(i), index(n + j), index(j);
    }
}

bool FramePartsMagnified(ImVec2 a, ImVec2 b, float corner, float width, float height, float cornerTexels) {
    auto larger = [](float pixels, float texels) { return pixels <= 0 || pixels >= texels * kMagnified; };
    const float middleX = b.x - a.x - 2 * corner, middleY = b.y - a.y - 2 * corner;
    return larger(corner, cornerTexels) && larger(middleX, width - 2 * cornerTexels) &&
           larger(middleY, height - 2 * cornerTexels);
}

namespace {
// Pixels of the drawable per window point; 1 before the window has a size.
float PixelRatioOf(SDL_Window* window) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    return w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}
}  // namespace

float FontAtlasPixels(float pixelRatio) { return kFontPixels * std::clamp(pixelRatio, 1.0f, kMaxFontRatio); }

void UiRenderer::LoadFonts(float pixelRatio) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    font_ = nullptr;
    // Glyphs rasterised at the screen's own pixels: texts are sized in points and the
    // drawing scales points to pixels, so a phone's 2.6 pixels a point read as sharp as a
    // desktop's one.
    const float pixels = FontAtlasPixels(pixelRatio);
    static const ImWchar latin[] = {0x0020, 0x00FF, 0};
    static const ImWchar arrows[] = {0x2190, 0x2193, 0};
    for (const char* file : kFonts) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        font_ = io.Fonts->AddFontFromFileTTF(file, pixels, nullptr, latin);
        if (!font_) continue;
        if (std::filesystem::exists(kArrowFont, ec)) {
            ImFontConfig merge;
            merge.MergeMode = true;
            io.Fonts->AddFontFromFileTTF(kArrowFont, pixels, &merge, arrows);
        }
        break;
    }
    if (!font_) font_ = io.Fonts->AddFontDefault();
    fontRatio_ = pixelRatio;
}

bool UiRenderer::Init(SDL_Window* window, void* glContext, eng::PictureLibrary* pictures, std::string& error) {
    pictures_ = pictures;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is saved
    io.LogFilename = nullptr;
    LoadFonts(PixelRatioOf(window));
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init(kGlslVersion)) {
        error = "the widget drawing could not start";
        return false;
    }
    ready_ = true;
    return true;
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
    if (ready_) ImGui_ImplSDL2_ProcessEvent(&event);
}

void UiRenderer::NewFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The window moved to a screen of another pixel ratio (or the page was zoomed): the
    // glyphs are made again at the new one.
    const float ratio = std::max(1e-3f, ImGui::GetIO().DisplayFramebufferScale.x);
    if (FontAtlasPixels(ratio) != FontAtlasPixels(fontRatio_)) {
        LoadFonts(ratio);
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui::NewFrame();
    // Edges fade over one pixel of the screen, not over one point.
    ImGui::GetBackgroundDrawList()->_FringeScale = 1 / ratio;
    ImGui::GetForegroundDrawList()->_FringeScale = 1 / ratio;
    pixelRatio_ = ratio;
}

void UiRenderer::DrawText(float x, float y, float w, float h, const std::string& text, unsigned colour, float size,
                          eng::TextAnchor alignment) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = font_;
    float scale = size / font->FontSize;
    // Lines wrapped at the rectangle's width, each placed by the alignment.
    auto& lines = lines_;
    lines.clear();
    const char* s = text.c_str();
    const char* end = s + text.size();
    float wrap = std::max(1.0f, w);
    while (s < end) {
        const char* lineEnd = font->CalcWordWrapPositionA(scale, s, end, wrap);
        if (lineEnd == s) lineEnd = s + 1;
        const char* nl = static_cast<const char*>(memchr(s, '\n', static_cast<std::size_t>(lineEnd - s)));
        if (nl) lineEnd = nl;
        lines.emplace_back(s, lineEnd);
        s = lineEnd;
        if (s < end && (*s == '\n' || *s == ' ')) ++s;
    }
    float lineHeight = size * 1.15f;
    unsigned lum = ((colour >> IM_COL32_R_SHIFT) & 0xFF) + ((colour >> IM_COL32_G_SHIFT) & 0xFF) +
                   ((colour >> IM_COL32_B_SHIFT) & 0xFF);
    bool shadow = lum > 3 * 170;
    float total = lineHeight * static_cast<float>(lines.size());
    int a = static_cast<int>(alignment);
    int column = a % 3, row = a / 3;
    float top = row == 0 ? y : row == 1 ? y + (h - total) * 0.5f : y + h - total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, lines[i].first, lines[i].second);
        float left = column == 0 ? x : column == 1 ? x + (w - extent.x) * 0.5f : x + w - extent.x;
        ImVec2 at(left, top + lineHeight * static_cast<float>(i) + (lineHeight - size) * 0.5f);
        // Light text gets a soft dark shadow, so it reads over the bright fields too.
        if (shadow) {
            float d = std::max(1.0f, size * 0.06f);
            dl->AddText(font, size, ImVec2(at.x + d * 0.5f, at.y + d), IM_COL32(0, 0, 0, Alpha(colour) * 90 / 255),
                        lines[i].first, lines[i].second);
        }
        dl->AddText(font, size, at, colour, lines[i].first, lines[i].second);
    }
}

void UiRenderer::Draw(const std::vector<WidgetShape>& shapes) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const WidgetShape& s : shapes) {
        ImVec2 a(s.rect.x, s.rect.y), b(s.rect.x + s.rect.width, s.rect.y + s.rect.height);
        unsigned c = Colour(s.color);
        if ((c >> IM_COL32_A_SHIFT) == 0) continue;
        ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        float radius = std::min(s.rect.width, s.rect.height) * 0.5f;
        switch (s.kind) {
            case WidgetShape::Kind::Rect:
            case WidgetShape::Kind::RoundRect:
            case WidgetShape::Kind::Circle: DrawBody(s, c); break;
            case WidgetShape::Kind::Frame: dl->AddRect(a, b, c, s.rounding, 0, s.thickness); break;
            case WidgetShape::Kind::Shadow: DrawShadow(s, c); break;
            case WidgetShape::Kind::Picture: DrawPicture(s, c); break;
            case WidgetShape::Kind::Text:
                DrawText(s.rect.x, s.rect.y, s.rect.width, s.rect.height, s.text, c, s.fontSize, s.alignment);
                break;
            case WidgetShape::Kind::Needle: {
                float rad = s.angle * 3.14159265f / 180.0f;
                ImVec2 tip(centre.x + std::sin(rad) * radius * 0.8f, centre.y - std::cos(rad) * radius * 0.8f);
                dl->AddLine(centre, tip, c, s.thickness);
                dl->AddCircleFilled(centre, s.thickness, c);
                break;
            }
            case WidgetShape::Kind::Marker: {
                float rad = s.angle * 3.14159265f / 180.0f;
                auto point = [&](float along, float side) {
                    return ImVec2(centre.x + (std::sin(rad) * along + std::cos(rad) * side) * radius,
                                  centre.y + (-std::cos(rad) * along + std::sin(rad) * side) * radius);
                };
                // A dart, long and notched at the back, so its heading reads at a glance; a
                // dark rim keeps it clear over bright ground.
                const ImVec2 tip = point(1.1f, 0), left = point(-0.8f, -0.55f), right = point(-0.8f, 0.55f),
                             notch = point(-0.35f, 0);
                const ImVec2 rim[] = {tip, right, notch, left};
                dl->AddTriangleFilled(tip, notch, left, c);
                dl->AddTriangleFilled(tip, right, notch, c);
                dl->AddPolyline(rim, 4, IM_COL32(20, 20, 20, 230), ImDrawFlags_Closed, std::max(1.5f, radius * 0.12f));
                break;
            }
        }
    }
}

void UiRenderer::DrawShadow(const WidgetShape& s, unsigned colour) {
    float spread = std::max(2.0f, std::min(s.rect.width, s.rect.height) * 0.08f);
    AddSoftShadow(*ImGui::GetBackgroundDrawList(), ImVec2(s.rect.x, s.rect.y),
                  ImVec2(s.rect.x + s.rect.width, s.rect.y + s.rect.height), s.rounding, spread, Alpha(colour),
                  ImGui::GetFontTexUvWhitePixel());
}

void UiRenderer::DrawBody(const WidgetShape& s, unsigned c) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImVec2 a(s.rect.x, s.rect.y), b(s.rect.x + s.rect.width, s.rect.y + s.rect.height);
    ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    float radius = std::min(s.rect.width, s.rect.height) * 0.5f;
    bool round = s.kind == WidgetShape::Kind::Circle;
    float rounding = s.kind == WidgetShape::Kind::RoundRect && s.rounding <= 0 ? std::min(radius, 12.0f) : s.rounding;
    // A button stands on a darker lip, like a key to press.
    float lip = s.raised ? std::clamp(s.rect.height * 0.06f, 2.0f, 7.0f) : 0;
    if (lip > 0) {
        if (round)
            dl->AddCircleFilled(ImVec2(centre.x, centre.y + lip), radius, Shade(c, 0.62f), 48);
        else
            dl->AddRectFilled(ImVec2(a.x, a.y + lip), ImVec2(b.x, b.y + lip), Shade(c, 0.62f), rounding);
    }
    if (!s.picture.empty() && TextureOf(s.picture).id) {
        // A frame picture: its corners keep their size, its edges and middle stretch.
        const Texture& t = TextureOf(s.picture);
        auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(t.id));
        float corner = std::min({std::max(rounding * 1.2f, 4.0f), s.rect.width * 0.5f, s.rect.height * 0.5f});
        constexpr float kCornerTexels = 24;  // the picture's corners (pictures.py)
        float u = kCornerTexels / t.width, v = kCornerTexels / t.height;
        const float xs[] = {a.x, a.x + corner, b.x - corner, b.x}, us[] = {0, u, 1 - u, 1};
        const float ys[] = {a.y, a.y + corner, b.y - corner, b.y}, vs[] = {0, v, 1 - v, 1};
        // Drawn larger than it is (a panel at full size), the picture's mipmaps are never
        // read, and its copy without them draws the same pixels on a software GL's far
        // quicker path.
        const float r = pixelRatio_;  // measured in the screen's pixels, not in points
        if (FramePartsMagnified(ImVec2(a.x * r, a.y * r), ImVec2(b.x * r, b.y * r), corner * r, t.width, t.height,
                                kCornerTexels))
            id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(MagnifiedTexture(s.picture)));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                dl->AddImage(id, ImVec2(xs[col], ys[row]), ImVec2(xs[col + 1], ys[row + 1]), ImVec2(us[col], vs[row]),
                             ImVec2(us[col + 1], vs[row + 1]), c);
        return;
    }
    if (round)
        dl->AddCircleFilled(centre, radius, c, 48);
    else
        dl->AddRectFilled(a, b, c, rounding);
    if (s.raised) {
        // Light from above: a brighter top half.
        unsigned gloss = IM_COL32(255, 255, 255, Alpha(c) * 40 / 255);
        if (round)
            dl->AddCircleFilled(ImVec2(centre.x, centre.y - radius * 0.12f), radius * 0.84f, gloss, 48);
        else
            dl->AddRectFilled(a, ImVec2(b.x, a.y + s.rect.height * 0.48f), gloss, rounding, ImDrawFlags_RoundCornersTop);
    }
}

void UiRenderer::DrawPicture(const WidgetShape& s, unsigned c) {
    const Texture& t = TextureOf(s.picture);
    if (!t.id || s.rect.width <= 0 || s.rect.height <= 0) return;
    // Fitted into the rectangle with its shape kept, turned about the centre.
    float fit = std::min(s.rect.width / t.width, s.rect.height / t.height);
    float hw = t.width * fit * 0.5f, hh = t.height * fit * 0.5f;
    ImVec2 centre(s.rect.x + s.rect.width * 0.5f, s.rect.y + s.rect.height * 0.5f);
    float rad = s.angle * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    auto corner = [&](float x, float y) { return ImVec2(centre.x + x * cs - y * sn, centre.y + x * sn + y * cs); };
    ImGui::GetBackgroundDrawList()->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(t.id)),
                                                 corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh),
                                                 ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), c);
}

unsigned UiRenderer::MagnifiedTexture(const std::string& picture) {
    Texture& t = textures_[picture];
    if (t.magnified || !pictures_) return t.magnified ? t.magnified : t.id;
    std::string error;
    auto image = pictures_->Load(picture, error);
    if (!image) return t.id;
    t.magnified = Upload(*image, false);
    return t.magnified;
}

const UiRenderer::Texture& UiRenderer::TextureOf(const std::string& picture) {
    auto [it, fresh] = textures_.try_emplace(picture);
    if (!fresh || !pictures_) return it->second;
    std::string error;
    auto image = pictures_->Load(picture, error);
    if (!image) return it->second;  // the scene's check has named it already
    it->second = {Upload(*image, true), 0, static_cast<float>(image->width), static_cast<float>(image->height)};
    return it->second;
}

unsigned UiRenderer::Upload(const eng::RgbaImage& image, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

void UiRenderer::Draw(const std::vector<AdvertBox>& boxes) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const AdvertBox& box : boxes) {
        ImVec2 a(box.x, box.y), b(box.x + box.width, box.y + box.height);
        if (box.a > 0) {
            dl->AddRectFilled(a, b, Colour({box.r, box.g, box.b, box.a}), box.round ? 8.0f : 0.0f);
            dl->AddRect(a, b, IM_COL32(40, 40, 40, 200), box.round ? 8.0f : 0.0f);
        }
        if (!box.picture.empty()) {
            WidgetShape picture;
            picture.kind = WidgetShape::Kind::Picture;
            picture.rect = {box.x, box.y, box.width, box.height};
            picture.picture = box.picture;
            DrawPicture(picture, IM_COL32_WHITE);
        }
        if (!box.text.empty())
            // On its own body: dark on light, white on dark; a bare text takes the box's colour.
            DrawText(box.x, box.y, box.width, box.height, box.text,
                     box.a <= 0                        ? Colour({box.r, box.g, box.b, 1})
                     : box.r + box.g + box.b > 1.5f    ? IM_COL32(30, 30, 30, 255)
                                                       : IM_COL32_WHITE,
                     box.fontSize, eng::TextAnchor::MiddleCenter);
    }
}

void UiRenderer::Overlay(const std::string& text) {
    if (text.empty()) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddText(font_, 15, ImVec2(8, 6), IM_COL32(255, 255, 255, 200), text.c_str());
}

void UiRenderer::Render() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::Shutdown() {
    if (!ready_) return;
    for (auto& [name, t] : textures_)
        for (unsigned id : {t.id, t.magnified})
            if (id) glDeleteTextures(1, &id);
    textures_.clear();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = false;
}

}  // namespace app::render
