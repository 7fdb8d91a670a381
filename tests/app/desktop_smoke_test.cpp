// The windowed game under Xvfb with Mesa's software OpenGL: the real program starts on a
// small field scene, runs two seconds of game time and writes a screenshot, in which the
// sky, the ground, the tractor, the instruction panel with its next button and the progress
// bar are where the scene puts them; the game's first level shows its ground, tractor
// and instruction text; see-through things show what is behind them; and the lowest
// graphics quality draws the view at half size, stretched over the whole window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "app/desktop/png.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const app::desktop::RgbaImage& img, int x, int y) {
    std::uint32_t p = img.At(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// A place in the picture and what it should look like there.
struct Region {
    const char* what;
    int x, y;
    bool (*looks)(Rgb);
};

// Runs a shell command and gives what it printed; `exitCode` -1 when it did not exit.
std::string Output(const std::string& command, int& exitCode) {
    std::string output;
    exitCode = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
    return output;
}

// Runs the real program under Xvfb on a scene for `seconds` of game time and reads the
// screenshot it writes. Leak checks are off for the program in sanitizer builds: the GL
// driver and the X libraries leave their own allocations behind at exit, in modules
// already unloaded.
bool RunAndShoot(const std::string& scene, double seconds, const fs::path& dir, app::desktop::RgbaImage& img,
                 const std::string& options = "") {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "shot.png";
    std::string command = std::string("cd '") + FARMSIM_SOURCE_DIR +
                          "' && LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                          FARMSIM_BINARY_DIR + "/app/farmsim' --scene " + scene + " --width 1280 --height 720" +
                          " --seconds " + std::to_string(seconds) + " --screenshot '" + shot.string() + "' --data-dir '" +
                          (dir / "data").string() + "' " + options + " > '" + (dir / "log.txt").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "the game did not finish cleanly; see " << (dir / "log.txt");
        return false;
    }
    std::string error;
    if (!app::desktop::ReadPng(shot, img, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
}

TEST(DesktopSmoke, FieldSceneIsDrawnInTheWindow) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    app::desktop::RgbaImage img;
    ASSERT_TRUE(RunAndShoot("tests/app/scenes/desktop_smoke.json", 2, fs::path(FARMSIM_BINARY_DIR) / "test-desktop-smoke", img));
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    const Region regions[] = {
        // The camera's background colour (0.55, 0.75, 0.95).
        {"sky", 640, 80, [](Rgb c) { return std::abs(c.r - 140) < 12 && std::abs(c.g - 191) < 12 && std::abs(c.b - 242) < 12; }},
        {"ground", 200, 460, [](Rgb c) { return c.g > c.r + 20 && c.g > c.b + 40; }},
        {"tractor", 612, 350, [](Rgb c) { return c.r > 110 && c.g < 60 && c.b < 60; }},
        {"ploughed tiles", 640, 250, [](Rgb c) { return c.r > c.b + 20 && c.r < 140 && c.g < 90; }},
        {"instruction panel", 140, 660, [](Rgb c) { return c.b > 130 && c.b > c.r + 80; }},
        {"next button", 1100, 615, [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 80; }},
        {"progress bar fill", 480, 33, [](Rgb c) { return c.g > 150 && c.r < 140 && c.b < 120; }},
        {"progress bar rest", 800, 33, [](Rgb c) { return c.r < 110 && c.g < 130; }},
    };
    for (const Region& r : regions) {
        Rgb c = PixelAt(img, r.x, r.y);
        EXPECT_TRUE(r.looks(c)) << r.what << " at (" << r.x << ", " << r.y << ") is " << c.r << "," << c.g << ","
                                << c.b;
    }
    // The panel's text is drawn: some white pixels on the blue inside it.
    int white = 0;
    for (int y = 600; y < 660; ++y)
        for (int x = 180; x < 700; ++x) {
            Rgb c = PixelAt(img, x, y);
            white += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(white, 200) << "no instruction text in the panel";
}

TEST(DesktopSmoke, FirstLevelShowsGroundTractorAndInstructions) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    if (!fs::exists(fs::path(FARMSIM_SOURCE_DIR) / "content/scenes/Gameplay.json")) GTEST_SKIP() << "no gameplay scene yet";
    app::desktop::RgbaImage img;
    ASSERT_TRUE(RunAndShoot("content/scenes/Gameplay.json", 3, fs::path(FARMSIM_BINARY_DIR) / "test-desktop-level", img));
    // Coarse shares of the picture, so the level's layout may change: a field of green
    // ground, a red tractor, and the instruction panel's white text.
    long green = 0, red = 0, white = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Rgb c = PixelAt(img, x, y);
            green += c.g > c.r + 20 && c.g > c.b + 30;
            red += c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b;
            white += c.r > 225 && c.g > 225 && c.b > 225;
        }
    long all = static_cast<long>(img.width) * img.height;
    EXPECT_GT(green, all / 5) << "no ground";
    EXPECT_GT(red, 300) << "no tractor";
    EXPECT_GT(white, 1000) << "no instruction text";
}

// See-through things are blended over what stands behind them, the ground and solid
// things alike, wherever they come in the scene.
TEST(DesktopSmoke, SeeThroughThingsShowWhatIsBehindThem) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    app::desktop::RgbaImage img;
    ASSERT_TRUE(RunAndShoot("tests/app/scenes/see_through.json", 0.5, fs::path(FARMSIM_BINARY_DIR) / "test-desktop-glass", img));
    struct Spot {
        const char* what;
        int x, y;
        bool (*looks)(Rgb);
    };
    const Spot spots[] = {
        // Half-white glass over green ground stays green, paler: not the sky's blue.
        {"ground through the glass", 600, 340, [](Rgb c) { return c.g > c.b + 8 && c.r > 120; }},
        {"red post through the glass", 667, 300, [](Rgb c) { return c.r > c.g + 20 && c.r > c.b + 20 && c.g > 80; }},
        {"red post above the glass", 667, 268, [](Rgb c) { return c.r > 150 && c.g < 60; }},
    };
    for (const Spot& s : spots) {
        Rgb c = PixelAt(img, s.x, s.y);
        EXPECT_TRUE(s.looks(c)) << s.what << " at (" << s.x << ", " << s.y << ") is " << c.r << "," << c.g << "," << c.b;
    }
}

// How far `c` lies from `a` towards `b`: 0 at a, 1 at b.
float Between(Rgb a, Rgb b, Rgb c) {
    const float d[3] = {float(b.r - a.r), float(b.g - a.g), float(b.b - a.b)};
    const float e[3] = {float(c.r - a.r), float(c.g - a.g), float(c.b - a.b)};
    return (d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / std::max(1.0f, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Where the colour turns from what it is at `from` to what it is `span` pixels on, along a
// row (`dx` 1) or a column (`dy` 1): the middle of the turn and how many pixels lie
// between the two colours.
struct Edge {
    float at = -1;
    int blended = 0;
};
Edge EdgeAlong(const app::desktop::RgbaImage& img, int x, int y, int dx, int dy, int span) {
    const Rgb a = PixelAt(img, x, y), b = PixelAt(img, x + dx * span, y + dy * span);
    Edge edge;
    float first = -1, last = -1;
    for (int i = 0; i <= span; ++i) {
        float t = Between(a, b, PixelAt(img, x + dx * i, y + dy * i));
        if (t > 0.15f && t < 0.85f) ++edge.blended;
        if (t > 0.15f && first < 0) first = static_cast<float>(i);
        if (t < 0.85f) last = static_cast<float>(i);
    }
    edge.at = static_cast<float>(dx * x + dy * y) + (first + last) / 2;
    return edge;
}

// Four walls of four colours fill the view, meeting off the window's middle. At quality 0
// the view is drawn at half size and stretched: the same picture over the whole window,
// each wall in its quarter, and every edge between walls blended over the two pixels that
// stretching a step by two makes. At 5 it is drawn at full size: every edge a sharp step.
TEST(DesktopSmoke, LowestQualityDrawsTheViewAtHalfSizeStretchedOverTheWindow) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    app::desktop::RgbaImage low, ultra;
    const fs::path dir = fs::path(FARMSIM_BINARY_DIR) / "test-desktop-quality";
    ASSERT_TRUE(RunAndShoot("tests/app/scenes/quality_view.json", 0.2, dir / "0", low, "--quality 0"));
    ASSERT_TRUE(RunAndShoot("tests/app/scenes/quality_view.json", 0.2, dir / "5", ultra, "--quality 5"));
    ASSERT_EQ(low.width, 1280);
    ASSERT_EQ(low.height, 720);

    const Region quarters[] = {
        {"red", 320, 180, [](Rgb c) { return c.r > 100 && c.r > 3 * c.g && c.r > 3 * c.b; }},
        {"green", 1000, 180, [](Rgb c) { return c.g > 100 && c.g > 3 * c.r && c.g > 3 * c.b; }},
        {"blue", 320, 560, [](Rgb c) { return c.b > 100 && c.b > 3 * c.r && c.b > 3 * c.g; }},
        {"white", 1000, 560, [](Rgb c) { return c.r > 120 && std::abs(c.r - c.g) < 20 && std::abs(c.r - c.b) < 20; }},
    };
    for (const Region& q : quarters)
        for (const auto* img : {&low, &ultra}) {
            Rgb c = PixelAt(*img, q.x, q.y);
            EXPECT_TRUE(q.looks(c)) << "the " << q.what << " wall at quality " << (img == &low ? 0 : 5) << " at ("
                                    << q.x << ", " << q.y << ") is " << c.r << "," << c.g << "," << c.b;
        }

    struct Cut {
        const char* where;
        int x, y, dx, dy, span;
    };
    const Cut cuts[] = {
        {"red to green, near the top", 560, 40, 1, 0, 300},
        {"blue to white, near the bottom", 560, 680, 1, 0, 300},
        {"red to blue, at the left", 40, 260, 0, 1, 300},
        {"green to white, at the right", 1240, 260, 0, 1, 300},
    };
    for (const Cut& cut : cuts) {
        Edge soft = EdgeAlong(low, cut.x, cut.y, cut.dx, cut.dy, cut.span);
        Edge sharp = EdgeAlong(ultra, cut.x, cut.y, cut.dx, cut.dy, cut.span);
        EXPECT_EQ(sharp.blended, 0) << cut.where << ": the full-size view is not drawn pixel for pixel";
        EXPECT_GE(soft.blended, 2) << cut.where << ": the lowest quality is not drawn at half size and stretched";
        EXPECT_LE(soft.blended, 3) << cut.where << ": the lowest quality is blurred more than half size makes it";
        EXPECT_NEAR(soft.at, sharp.at, 2) << cut.where << ": the stretched view is not where the full one is";
    }
}

TEST(DesktopSmoke, BadQualityLevelIsRefusedBeforeAWindowOpens) {
    for (const char* bad : {"6", "-1", "x", "2.5", "05", "''"}) {
        std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + FARMSIM_BINARY_DIR +
                              "/app/farmsim' --quality " + bad + " 2>&1";
        int exitCode = 0;
        const std::string output = Output(command, exitCode);
        EXPECT_EQ(exitCode, 2) << bad << ": " << output;
        EXPECT_NE(output.find("--quality wants a graphics quality level from 0 (lowest) to 5"), std::string::npos)
            << bad << ": " << output;
    }
}

TEST(DesktopSmoke, WithoutADisplayTheGameSaysSoAndExits) {
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '") + FARMSIM_BINARY_DIR +
                          "/app/farmsim' --data-dir '" + FARMSIM_BINARY_DIR + "/test-desktop-smoke-nodisplay' 2>&1";
    int exitCode = 0;
    const std::string output = Output(command, exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(output.find("cannot open a window"), std::string::npos) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
}

}  // namespace
