// Screenshots and sound output without a device: the PNG writer's files read back as the
// same pixels (also past one stored block), and the audio backlog rule.
#include <gtest/gtest.h>

#include "app/desktop/audio_out.h"
#include "app/desktop/png.h"

namespace {

using app::desktop::RgbaImage;

RgbaImage Pattern(int w, int h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
    return img;
}

TEST(ScreenshotPng, ReadsBackTheSamePixels) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{300, 200}}) {  // 300x200 spans several blocks
        RgbaImage img = Pattern(w, h);
        RgbaImage back;
        std::string error;
        ASSERT_TRUE(app::desktop::DecodePng(app::desktop::EncodePng(img), back, error)) << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, img.pixels);
    }
}

TEST(ScreenshotPng, StartsWithTheSignatureAndHeader) {
    auto bytes = app::desktop::EncodePng(Pattern(2, 2));
    const std::uint8_t head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    ASSERT_GT(bytes.size(), sizeof head);
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), bytes.begin()));
    // The header's checksum, known for a 2x2 RGBA image.
    std::uint32_t crc = (bytes[29] << 24) | (bytes[30] << 16) | (bytes[31] << 8) | bytes[32];
    EXPECT_EQ(crc, 0x72B60D24u);
}

// A header whose size is empty or beyond any window is refused before anything is read.
TEST(ScreenshotPng, ASizeOfNothingOrBeyondAnyWindowIsRefused) {
    auto withSize = [](std::uint32_t w, std::uint32_t h, std::size_t dataBytes) {
        std::vector<std::uint8_t> bytes = app::desktop::EncodePng(Pattern(1, 1));
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        // IDAT follows IHDR's 25 bytes at 33: its length, then its bytes.
        if (dataBytes < bytes.size()) {
            bytes.resize(33 + 8 + dataBytes);
            bytes[33] = bytes[34] = bytes[35] = 0;
            bytes[36] = static_cast<std::uint8_t>(dataBytes);
        }
        return bytes;
    };
    struct Case {
        std::uint32_t w, h;
        std::size_t data;
        const char* error;
    } cases[] = {
        {0, 1, 100, "PNG size 0 x 1 is outside 1 to 16384 pixels a side"},
        {1, 0, 100, "PNG size 1 x 0 is outside 1 to 16384 pixels a side"},
        {4294967295u, 4294967295u, 3, "PNG size 4294967295 x 4294967295 is outside 1 to 16384 pixels a side"},
        {16385, 1, 100, "PNG size 16385 x 1 is outside 1 to 16384 pixels a side"},
    };
    for (const Case& c : cases) {
        RgbaImage img;
        std::string error;
        EXPECT_FALSE(app::desktop::DecodePng(withSize(c.w, c.h, c.data), img, error)) << c.w << " x " << c.h;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScreenshotPng, UnwritableFileIsAnError) {
    std::string error;
    EXPECT_FALSE(app::desktop::WritePng("/nonexistent-dir/shot.png", Pattern(1, 1), error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST(AudioBacklog, FrameShareTopUpAndHoldBack) {
    using app::desktop::AudioOutput;
    const int rate = AudioOutput::kSampleRate;
    const int backlog = static_cast<int>(AudioOutput::kBacklogSeconds * rate);
    EXPECT_EQ(AudioOutput::SamplesWanted(0.02f, backlog, rate), 882);        // the frame's own share
    EXPECT_EQ(AudioOutput::SamplesWanted(0.001f, 0, rate), backlog);         // ran dry: refilled
    EXPECT_EQ(AudioOutput::SamplesWanted(0.02f, 4 * backlog, rate), 0);      // far ahead: wait
    EXPECT_EQ(AudioOutput::SamplesWanted(5.0f, 2 * backlog, rate), rate / 4);  // a stall is not made up
}

}  // namespace
