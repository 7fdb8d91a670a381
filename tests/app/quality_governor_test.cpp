// The graphics quality in force follows the frames: slow ones step it down a level at a
// time, quick ones back up to the player's choice and never past it, and a choice made in
// the settings meanwhile is the new ceiling. The view is drawn at no more than 1.5 pixels a
// point on a dense screen.
#include <gtest/gtest.h>

#include "app/desktop/quality_governor.h"
#include "app/render/scene_renderer.h"
#include "platform/services/application.h"
#include "platform/services/toast.h"
#include "testkit/headless.h"

namespace {

using app::desktop::QualityGovernor;

// Runs `seconds` of frames `frameMs` long; the levels in force after each step.
std::vector<int> Frames(QualityGovernor& governor, eng::ApplicationService& app, double seconds, double frameMs) {
    std::vector<int> steps;
    for (double t = 0; t < seconds; t += frameMs / 1000)
        if (governor.Frame(app, frameMs / 1000)) steps.push_back(app.qualityLevel());
    return steps;
}

TEST(QualityGovernor, SlowFramesStepDownAndQuickOnesBackUpToTheChoice) {
    testkit::HeadlessGame game;
    auto& app = game->Get<eng::ApplicationService>();
    app.SetQualityLevel(5);
    QualityGovernor governor;
    EXPECT_TRUE(Frames(governor, app, 2.5, 50).empty()) << "stepped before frames had stayed slow";
    EXPECT_EQ(Frames(governor, app, 1.5, 50), std::vector<int>{3});
    EXPECT_EQ(Frames(governor, app, 20, 50), (std::vector<int>{2, 1, 0})) << "one level at a time, to the lowest";
    EXPECT_TRUE(game->Get<eng::ToastService>().visible()) << "the step is not told";
    EXPECT_TRUE(Frames(governor, app, 3, 20).empty()) << "frames neither slow nor quick step nothing";
    EXPECT_EQ(Frames(governor, app, 60, 10), (std::vector<int>{1, 2, 3, 5})) << "back up, a level at a time";
    EXPECT_TRUE(Frames(governor, app, 30, 10).empty()) << "above the player's choice";

    // A level picked in the settings is the new choice: quick frames never pass it.
    app.SetQualityLevel(2);
    EXPECT_TRUE(Frames(governor, app, 30, 10).empty());
    EXPECT_EQ(Frames(governor, app, 8, 50), (std::vector<int>{1, 0}));
    EXPECT_EQ(Frames(governor, app, 60, 10), (std::vector<int>{1, 2}));
}

TEST(ViewQuality, DenseScreensDrawTheViewAtMostOneAndAHalfPixelsAPoint) {
    struct Case {
        int level;
        float pixelsPerPoint, scale;
    } cases[] = {{5, 1, 1}, {5, 2.6f, 1.5f / 2.6f}, {2, 3.5f, 1.5f / 3.5f}, {0, 2.6f, 0.5f}, {0, 1, 0.5f}, {5, 1.25f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.pixelsPerPoint));
        EXPECT_FLOAT_EQ(app::render::ViewQuality::ForScreen(c.level, c.pixelsPerPoint).scale, c.scale);
        EXPECT_EQ(app::render::ViewQuality::ForScreen(c.level, c.pixelsPerPoint).shadowMapSize,
                  app::render::ViewQuality::ForLevel(c.level).shadowMapSize);
    }
}

// The renderers whose strings say they draw in software, where ultra leaves out the soft
// shadow edge; a browser's WebGL hides its renderer and keeps it.
TEST(ViewQuality, SoftwareRenderersAreToldByTheirNames) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Google SwiftShader", true},
                 {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"NVIDIA GeForce GTX 1660/PCIe/SSE2", false},
                 {"WebKit WebGL", false}};
    for (const Case& c : cases) EXPECT_EQ(app::render::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    EXPECT_EQ(app::render::ViewQuality::ForLevel(5, true).shadowTaps, 1);
    EXPECT_EQ(app::render::ViewQuality::ForLevel(5, false).shadowTaps, 4);
}

}  // namespace
