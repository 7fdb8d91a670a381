// The windowed game under Xvfb with Mesa's software OpenGL: the real program starts on a
// small field scene, runs two seconds of game time and writes a screenshot, in which the
// sky, the ground, the tractor, the instruction panel with its next button and the progress
// bar are where the scene puts them; the game's first level shows its ground, tractor
// and instruction text; and see-through things show what is behind them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

// Runs the real program under Xvfb on a scene for `seconds` of game time and reads the
// screenshot it writes. Leak checks are off for the program in sanitizer builds: the GL
// driver and the X libraries leave their own allocations behind at exit, in modules
// already unloaded.
bool RunAndShoot(const std::string& scene, double seconds, const fs::path& dir, app::desktop::RgbaImage& img) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "shot.png";
    std::string command = std::string("cd '") + FARMSIM_SOURCE_DIR +
                          "' && LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                          FARMSIM_BINARY_DIR + "/app/farmsim' --scene " + scene + " --width 1280 --height 720" +
                          " --seconds " + std::to_string(seconds) + " --screenshot '" + shot.string() + "' --data-dir '" +
                          (dir / "data").string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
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

    struct Region {
        const char* what;
        int x, y;
        bool (*looks)(Rgb);
    };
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

TEST(DesktopSmoke, WithoutADisplayTheGameSaysSoAndExits) {
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '") + FARMSIM_BINARY_DIR +
                          "/app/farmsim' --data-dir '" + FARMSIM_BINARY_DIR + "/test-desktop-smoke-nodisplay' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("cannot open a window"), std::string::npos) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
}

}  // namespace
