// The soft shadow under panels and buttons: darkest over its rectangle, faded out within its
// spread (less above than below), and one layer of triangles, so that no pixel of a
// full-screen panel is blended more than once.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/render/ui_draw.h"

namespace {

struct ShadowCase {
    const char* what;
    ImVec2 a, b;
    float rounding, spread;
    unsigned opacity;
};

float Cross(ImVec2 o, ImVec2 p, ImVec2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); }

class SoftShadowTest : public ::testing::TestWithParam<ShadowCase> {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280, 720);
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
};

TEST_P(SoftShadowTest, IsDarkOverTheRectangleFadesWithinItsSpreadAndCoversEachPixelOnce) {
    const ShadowCase& c = GetParam();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    int firstIndex = list.IdxBuffer.Size, firstVertex = list.VtxBuffer.Size;
    app::render::AddSoftShadow(list, c.a, c.b, c.rounding, c.spread, c.opacity, ImGui::GetFontTexUvWhitePixel());
    int vertices = list.VtxBuffer.Size - firstVertex, indices = list.IdxBuffer.Size - firstIndex;
    ASSERT_GT(indices, 0);
    ASSERT_EQ(indices % 3, 0);

    unsigned darkest = 0;
    float outlineArea = 0;  // of the outer edge, where the shadow has faded out
    std::vector<ImVec2> edge;
    for (int v = firstVertex; v < list.VtxBuffer.Size; ++v) {
        const ImDrawVert& p = list.VtxBuffer[v];
        unsigned alpha = (p.col >> IM_COL32_A_SHIFT) & 0xFF;
        darkest = std::max(darkest, alpha);
        EXPECT_GE(p.pos.x, c.a.x - c.spread - 0.01f) << c.what;
        EXPECT_LE(p.pos.x, c.b.x + c.spread + 0.01f) << c.what;
        EXPECT_GE(p.pos.y, c.a.y - c.spread * 0.5f - 0.01f) << c.what;  // lit from above
        EXPECT_LE(p.pos.y, c.b.y + c.spread + 0.01f) << c.what;
        if (alpha == 0) edge.push_back(p.pos);
    }
    for (std::size_t i = 0; i < edge.size(); ++i) outlineArea += Cross(ImVec2(0, 0), edge[i], edge[(i + 1) % edge.size()]) * 0.5f;
    // Darker than one faint layer, fainter than the colour's own opacity.
    EXPECT_GT(darkest, c.opacity / 2) << c.what;
    EXPECT_LT(darkest, c.opacity) << c.what;

    const int base = list.IdxBuffer[firstIndex];  // the first corner, where the fill starts
    float triangles = 0;
    bool centreCovered = false;
    ImVec2 centre((c.a.x + c.b.x) * 0.5f, (c.a.y + c.b.y) * 0.5f);
    for (int i = firstIndex; i < list.IdxBuffer.Size; i += 3) {
        ImDrawVert p[3];
        for (int k = 0; k < 3; ++k) {
            int v = firstVertex + (list.IdxBuffer[i + k] - base);
            ASSERT_GE(v, firstVertex) << c.what;
            ASSERT_LT(v, firstVertex + vertices) << c.what << ": an index past the shadow's corners";
            p[k] = list.VtxBuffer[v];
        }
        float area = Cross(p[0].pos, p[1].pos, p[2].pos);
        triangles += std::fabs(area) * 0.5f;
        float s = Cross(p[0].pos, p[1].pos, centre), t = Cross(p[1].pos, p[2].pos, centre), u = Cross(p[2].pos, p[0].pos, centre);
        if (area != 0 && ((s >= 0 && t >= 0 && u >= 0) || (s <= 0 && t <= 0 && u <= 0))) {
            centreCovered = true;
            for (const ImDrawVert& q : p) EXPECT_EQ((q.col >> IM_COL32_A_SHIFT) & 0xFF, darkest) << c.what;
        }
    }
    EXPECT_TRUE(centreCovered) << c.what;
    // Triangles that overlapped (pixels blended twice) would add up to more than the outline.
    EXPECT_NEAR(triangles, std::fabs(outlineArea), std::fabs(outlineArea) * 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SoftShadowTest,
    ::testing::Values(ShadowCase{"full-screen panel, square corners", {0, 0}, {1280, 720}, 0, 57.6f, 89},
                      ShadowCase{"instruction panel", {272, 166}, {1006, 406}, 26, 19.2f, 89},
                      ShadowCase{"round button", {1090, 330}, {1240, 480}, 75, 12, 89},
                      ShadowCase{"small key, smallest spread", {10, 10}, {30, 22}, 4, 2, 255}),
    [](const ::testing::TestParamInfo<ShadowCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
