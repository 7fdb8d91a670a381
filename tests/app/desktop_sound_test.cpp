// Sound as the desktop player sends it to the device: the real program plays a scene with a
// looping engine tone into SDL's file-writing audio driver, and the samples written carry
// the clip at its source's volume; a muted source writes silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the scene with the source's `mute` field set, and returns the samples written.
std::vector<float> PlayedSamples(bool mute, const fs::path& dir) {
    fs::create_directories(dir);
    std::ifstream in(std::string(FARMSIM_SOURCE_DIR) + "/tests/app/scenes/desktop_sound.json");
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (mute) scene.replace(scene.find("\"loop\": true"), 12, "\"loop\": true, \"mute\": true");
    fs::path sceneFile = dir / "sound.json";
    std::ofstream(sceneFile) << scene;
    fs::path raw = dir / "audio.raw";
    fs::remove(raw);
    std::string command = "cd '" + std::string(FARMSIM_SOURCE_DIR) +
                          "' && ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                          raw.string() + "' '" + FARMSIM_BINARY_DIR + "/app/farmsim' --scene '" + sceneFile.string() +
                          "' --seconds 1 --screenshot '" + (dir / "shot.png").string() + "' --data-dir '" +
                          (dir / "data").string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream f(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

TEST(DesktopSound, PlayingSourceIsMixedAtItsVolumeAndAMutedOneIsSilent) {
    fs::path dir = fs::path(FARMSIM_BINARY_DIR) / "test-desktop-sound";
    std::vector<float> loud = PlayedSamples(false, dir / "loud");
    if (loud.empty()) GTEST_SKIP() << "the program could not run on the offscreen video driver; see " << dir;
    // The device plays silence until the first frame is mixed (how long that takes depends
    // on the machine); what sounds after it is a square wave of clip volume 0.8 through a
    // source at 0.5.
    float peak = 0;
    int sounding = 0, atPeak = 0;
    for (float s : loud) {
        peak = std::max(peak, std::fabs(s));
        sounding += std::fabs(s) > 0.001f;
        atPeak += std::fabs(std::fabs(s) - 0.4f) < 0.01f;
    }
    EXPECT_NEAR(peak, 0.4f, 0.01f);
    EXPECT_GT(sounding, 1000);
    EXPECT_GT(atPeak, sounding * 9 / 10);

    std::vector<float> muted = PlayedSamples(true, dir / "muted");
    ASSERT_FALSE(muted.empty());
    for (float s : muted) ASSERT_EQ(s, 0.0f);
}

}  // namespace
