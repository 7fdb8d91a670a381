// A frame picture (the panels' rounded frame) is drawn from its copy without mipmaps only
// where every one of its nine parts is drawn larger than its texels: there the two copies
// give the same pixels, anywhere smaller the mipmaps are what keeps it from shimmering.
#include <gtest/gtest.h>

#include "app/render/ui_draw.h"

namespace {

struct FrameCase {
    const char* what;
    ImVec2 a, b;
    float corner;  // pixels
    bool magnified;
};

// The game's frame picture: 64 x 64 texels, corners of 24, so a middle of 16.
constexpr float kSide = 64, kCorner = 24;

class FramePartsTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FramePartsTest, UseTheCopyWithoutMipmapsOnlyWhenEveryPartIsDrawnLarger) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(app::render::FramePartsMagnified(c.a, c.b, c.corner, kSide, kSide, kCorner), c.magnified) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FramePartsTest,
    ::testing::Values(FrameCase{"the instruction panel at 1280x720", {273, 160}, {1006, 400}, 31.2f, true},
                      FrameCase{"corners drawn smaller than their texels", {0, 0}, {400, 200}, 18, false},
                      FrameCase{"corners drawn one pixel a texel", {0, 0}, {400, 200}, 24, false},
                      FrameCase{"a middle narrower than its texels", {0, 0}, {72, 200}, 31.2f, false},
                      FrameCase{"a middle lower than its texels", {0, 0}, {400, 70}, 31.2f, false},
                      FrameCase{"no middle at all: two corners side by side", {0, 0}, {62.4f, 200}, 31.2f, true}));

}  // namespace
