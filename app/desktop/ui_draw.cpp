/*
 * Draws widgets, adverts and text over the 3D view through ImGui's draw lists, without opening any
 * ImGui windows. A frame runs as ProcessEvent for the input, NewFrame, the drawing calls, then
 * Render, which sends the collected shapes to GL. Shapes and advert boxes go to the background
 * list, overlay and notice to the foreground list, so the latter two end up on top whatever the
 * order of calls. The font chosen in Init serves all text, scaled to the size asked for.
 */
#include "app/desktop/ui_draw.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cfloat>
#include <cstring>
#include <filesystem>

namespace app::desktop {

namespace {

constexpr float kFontPixels = 40;  // the atlas size; texts are scaled from it

// Clamping comes before rounding, so a channel outside 0..1 cannot spill into its neighbour's bits
// when packed.
unsigned Colour(eng::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

bool UiRenderer::Init(SDL_Window* window, void* glContext, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is saved
    io.LogFilename = nullptr;
    for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        // With an error code, exists reports a failed lookup as false instead of throwing.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        // Static because ImGui keeps the pointer and reads the ranges later, when the atlas is
        // built. They are pairs of first and last character, ended by a zero.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2190, 0x2193, 0};  // Latin and the arrows
        font_ = io.Fonts->AddFontFromFileTTF(file, kFontPixels, nullptr, ranges);
        if (font_) break;
    }
    if (!font_) font_ = io.Fonts->AddFontDefault();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "the widget drawing could not start";
        return false;
    }
    // Set once both backends run; until then ProcessEvent and Shutdown do nothing.
    ready_ = true;
    return true;
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
    if (ready_) ImGui_ImplSDL2_ProcessEvent(&event);
}

void UiRenderer::NewFrame() {
    // Both backends go first, since ImGui::NewFrame uses the display size and input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void UiRenderer::DrawText(float x, float y, float w, float h, const std::string& text, unsigned colour, float size,
                          eng::TextAnchor alignment) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = font_;
    // The wrap function wants a scale relative to the loaded size: text of 20 with a 40-pixel font
    // is 0.5.
    float scale = size / font->FontSize;
    // Lines wrapped at the rectangle's width, each placed by the alignment.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = text.c_str();
    const char* end = s + text.size();
    float wrap = std::max(1.0f, w);
    while (s < end) {
        const char* lineEnd = font->CalcWordWrapPositionA(scale, s, end, wrap);
        // When not even one character fits, one byte is taken anyway, or the loop would never end.
        if (lineEnd == s) lineEnd = s + 1;
        // The wrap position may lie beyond a newline, so the line is cut at the first one. A
        // newline right at s yields an empty line, which keeps blank lines: "a\n\nb" becomes
        // three.
        const char* nl = static_cast<const char*>(memchr(s, '\n', static_cast<std::size_t>(lineEnd - s)));
        if (nl) lineEnd = nl;
        lines.emplace_back(s, lineEnd);
        s = lineEnd;
        // Swallows the one space or newline at the break, so the next line does not start with it.
        if (s < end && (*s == '\n' || *s == ' ')) ++s;
    }
    float lineHeight = size * 1.15f;
    float total = lineHeight * static_cast<float>(lines.size());
    // The anchor is read as row * 3 + column, which relies on the enum's order: 5 is row 1, column
    // 2, so centred vertically and set to the right.
    int a = static_cast<int>(alignment);
    int column = a % 3, row = a / 3;
    float top = row == 0 ? y : row == 1 ? y + (h - total) * 0.5f : y + h - total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Measured with no width limit, since the wrapping is already done.
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, lines[i].first, lines[i].second);
        float left = column == 0 ? x : column == 1 ? x + (w - extent.x) * 0.5f : x + w - extent.x;
        // Half of the extra line spacing goes above the glyphs: at size 20 a line is 23 high, so
        // the text starts 1.5 lower.
        dl->AddText(font, size, ImVec2(left, top + lineHeight * static_cast<float>(i) + (lineHeight - size) * 0.5f),
                    colour, lines[i].first, lines[i].second);
    }
}

// Shapes are queued in vector order, so a later one covers an earlier one.
void UiRenderer::Draw(const std::vector<WidgetShape>& shapes) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const WidgetShape& s : shapes) {
        ImVec2 a(s.rect.x, s.rect.y), b(s.rect.x + s.rect.width, s.rect.y + s.rect.height);
        unsigned c = Colour(s.color);
        // Tests the packed byte, so an alpha too small to round up to 1 of 255 is skipped as well.
        if ((c >> IM_COL32_A_SHIFT) == 0) continue;
        ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        float radius = std::min(s.rect.width, s.rect.height) * 0.5f;
        switch (s.kind) {
            case WidgetShape::Kind::Rect: dl->AddRectFilled(a, b, c); break;
            // The corner radius is at most half the shorter side: a box 20 high gets 10, a larger
            // one stops at 12.
            case WidgetShape::Kind::RoundRect: dl->AddRectFilled(a, b, c, std::min(radius, 12.0f)); break;
            case WidgetShape::Kind::Circle: dl->AddCircleFilled(centre, radius, c, 32); break;
            case WidgetShape::Kind::Frame: dl->AddRect(a, b, c, 0, 0, s.thickness); break;
            case WidgetShape::Kind::Text:
                DrawText(s.rect.x, s.rect.y, s.rect.width, s.rect.height, s.text, c, s.fontSize, s.alignment);
                break;
            case WidgetShape::Kind::Needle: {
                float rad = s.angle * 3.14159265f / 180.0f;
                // Angles run clockwise from straight up, and screen y grows downwards, hence the
                // minus on the cosine. At 90 degrees the tip lies to the right of the centre.
                ImVec2 tip(centre.x + std::sin(rad) * radius * 0.8f, centre.y - std::cos(rad) * radius * 0.8f);
                dl->AddLine(centre, tip, c, s.thickness);
                dl->AddCircleFilled(centre, s.thickness, c);
                break;
            }
            case WidgetShape::Kind::Marker: {
                float rad = s.angle * 3.14159265f / 180.0f;
                // Turns a point in the marker's own frame, along its heading and to its right,
                // into screen space, in units of the radius.
                auto point = [&](float along, float side) {
                    return ImVec2(centre.x + (std::sin(rad) * along + std::cos(rad) * side) * radius,
                                  centre.y + (-std::cos(rad) * along + std::sin(rad) * side) * radius);
                };
                dl->AddTriangleFilled(point(1, 0), point(-0.7f, 0.6f), point(-0.7f, -0.6f), c);
                break;
            }
        }
    }
}

void UiRenderer::Draw(const std::vector<AdvertBox>& boxes) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const AdvertBox& box : boxes) {
        ImVec2 a(box.x, box.y), b(box.x + box.width, box.y + box.height);
        // A box with zero alpha gets neither fill nor frame, but its text is still drawn.
        if (box.a > 0) {
            dl->AddRectFilled(a, b, Colour({box.r, box.g, box.b, box.a}), box.round ? 8.0f : 0.0f);
            dl->AddRect(a, b, IM_COL32(40, 40, 40, 200), box.round ? 8.0f : 0.0f);
        }
        // Text is dark on a filled box whose channels add up to more than 1.5 and white otherwise:
        // 0.98 + 0.85 + 0.25 = 2.08 gives dark.
        if (!box.text.empty())
            DrawText(box.x, box.y, box.width, box.height, box.text,
                     box.a > 0 && box.r + box.g + box.b > 1.5f ? IM_COL32(30, 30, 30, 255) : IM_COL32_WHITE,
                     box.fontSize, eng::TextAnchor::MiddleCenter);
    }
}

void UiRenderer::Overlay(const std::string& text) {
    if (text.empty()) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddText(font_, 15, ImVec2(8, 6), IM_COL32(255, 255, 255, 200), text.c_str());
}

void UiRenderer::Notice(const std::string& text) {
    if (text.empty()) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float size = 18, pad = 6;
    ImVec2 extent = font_->CalcTextSizeA(size, 1e9f, 0, text.c_str());
    float screen = ImGui::GetIO().DisplaySize.x;
    float x = (screen - extent.x) / 2;
    // The bar reaches two pads past the text on each side: text 200 wide on a 1000-wide screen
    // starts at 400, and the bar spans 388 to 612.
    dl->AddRectFilled(ImVec2(x - 2 * pad, 0), ImVec2(x + extent.x + 2 * pad, extent.y + 2 * pad), IM_COL32(120, 20, 20, 220));
    dl->AddText(font_, size, ImVec2(x, pad), IM_COL32(255, 255, 255, 255), text.c_str());
}

// What was queued since NewFrame reaches GL here, so the scene beneath has to be drawn before this
// call.
void UiRenderer::Render() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::Shutdown() {
    if (!ready_) return;
    // The backends go before the ImGui context they live in, and the GL context must still exist
    // to free their objects.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = false;
}

}  // namespace app::desktop
