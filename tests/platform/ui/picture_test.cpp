// The picture reader: a sound PNG reads as its RGBA pixels, and broken files (among them a
// header of width 0 and one claiming 4294967295 x 4294967295 pixels over three bytes of
// data) are refused with a reason, never read past their end; the library names a missing
// or broken picture by its file. (The screenshot tests try more sizes through the same
// reader.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/picture.h"
#include "testkit/engine/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc(const Bytes& data, std::size_t from) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out, start));
}

// A PNG of the given header and image data, every checksum right.
Bytes Png(std::uint32_t width, std::uint32_t height, const Bytes& imageData, bool end = true) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, width);
    Put32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", imageData);
    if (end) Chunk(out, "IEND", {});
    return out;
}

// The zlib stream of unfiltered rows in one stored block.
Bytes Stored(const Bytes& rgba, int width) {
    Bytes raw;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (std::size_t y = 0; y * row < rgba.size(); ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                   rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    }
    std::size_t n = raw.size();
    Bytes z(7 + n + 4);
    z[0] = 0x78, z[1] = 0x01, z[2] = 1;  // zlib header, one final stored block
    z[3] = static_cast<std::uint8_t>(n), z[4] = static_cast<std::uint8_t>(n >> 8);
    z[5] = static_cast<std::uint8_t>(~n), z[6] = static_cast<std::uint8_t>(~n >> 8);
    std::copy(raw.begin(), raw.end(), z.begin() + 7);
    z.resize(7 + n);
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    Put32(z, (b << 16) | a);
    return z;
}

const Bytes kTwoPixels = {255, 0, 0, 255, 0, 128, 255, 64};

// `png` with the length of its first `type` chunk changed to `length`, the rest as it was.
Bytes ClaimedLength(Bytes png, const char* type, std::uint32_t length) {
    auto at = std::search(png.begin(), png.end(), type, type + 4) - png.begin() - 4;
    for (int i = 0; i < 4; ++i) png[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    return png;
}

TEST(PictureReader, SoundFileReadsAsItsPixels) {
    eng::RgbaImage image;
    std::string error;
    ASSERT_TRUE(eng::DecodePng(Png(2, 1, Stored(kTwoPixels, 2)), image, error)) << error;
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.pixels, kTwoPixels);
    EXPECT_EQ(image.At(1, 0), 0x0080FF40u);
}

TEST(PictureReader, BrokenFilesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* says;
    };
    Bytes good = Png(2, 1, Stored(kTwoPixels, 2));
    const Case cases[] = {
        {"empty", {}, "not a PNG file"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG file"},
        {"width 0", Png(0, 1, Stored({}, 0)), "PNG size 0 x 1 is outside 1 to 16384 pixels a side"},
        {"4294967295 x 4294967295 over three bytes", Png(4294967295u, 4294967295u, {1, 2, 3}),
         "PNG size 4294967295 x 4294967295 is outside 1 to 16384 pixels a side"},
        {"image data cut short", Bytes(good.begin(), good.begin() + 45), "the PNG file is broken"},
        {"rows fewer than the height", Png(2, 5, Stored(kTwoPixels, 2)), "the PNG file is broken"},
        {"no image data", Png(2, 1, {}, false), "the PNG file is broken"},
        {"an empty image data chunk first", Png(2, 1, {}),
         "the PNG file is broken: an empty image data chunk comes before the image data"},
        // Found by fuzzing: the reader would grow its buffer to 2 GB before reading the chunk.
        {"an image data chunk claiming 2 GB over three bytes", ClaimedLength(good, "IDAT", 0x80000000u),
         "the PNG file is broken: a chunk runs past the end of the file"},
        {"a header chunk running past the end", Bytes(good.begin(), good.begin() + 20),
         "the PNG file is broken: a chunk runs past the end of the file"},
    };
    for (const Case& c : cases) {
        eng::RgbaImage image;
        std::string error;
        EXPECT_FALSE(eng::DecodePng(c.bytes, image, error)) << c.what;
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.what << ": " << error;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
}

TEST(PictureLibrary, NamesAMissingOrBrokenPictureByItsFile) {
    testkit::TempDir dir;
    Bytes good = Png(2, 1, Stored(kTwoPixels, 2));
    testkit::WriteFile(dir / "coin.png", std::string(good.begin(), good.end()));
    testkit::WriteFile(dir / "broken.png", "\x89PNG\r\n\x1a\n");
    eng::PictureLibrary library(dir.path());
    std::string error;
    auto coin = library.Load("coin", error);
    ASSERT_NE(coin, nullptr) << error;
    EXPECT_EQ(coin->width, 2);
    EXPECT_EQ(library.Load("coin", error), coin) << "read once and kept";

    struct Case {
        const char* name;
        std::string says;
    };
    for (const Case& c : {Case{"stars", "no picture content/images/stars.png"},
                          Case{"broken", "picture content/images/broken.png does not read: the PNG file is broken"},
                          Case{"../coin", "\"../coin\" is not a picture name (letters, digits, '_' and '-')"},
                          Case{"", "\"\" is not a picture name (letters, digits, '_' and '-')"}}) {
        error.clear();
        EXPECT_EQ(library.Load(c.name, error), nullptr) << c.name;
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.name << ": " << error;
    }
}

// A screen picture's size is read from its header before its pixels: one of 16384 pixels a
// side (a gigabyte once read, from a file of a few bytes here) is refused, naming the file
// and the limit; one at the limit reads.
TEST(PictureLibrary, APictureTooLargeForTheScreensIsRefusedFromItsHeader) {
    testkit::TempDir dir;
    auto write = [&](const char* name, const Bytes& png) {
        testkit::WriteFile(dir / (std::string(name) + ".png"), std::string(png.begin(), png.end()));
    };
    write("huge", Png(16384, 16384, Stored(kTwoPixels, 2)));
    write("wide", Png(4097, 1, Stored(kTwoPixels, 2)));
    write("widest", Png(4096, 1, Stored(Bytes(4096 * 4, 200), 4096)));
    eng::PictureLibrary library(dir.path());
    std::string error;
    EXPECT_EQ(library.Load("huge", error), nullptr);
    EXPECT_EQ(error,
              "picture content/images/huge.png does not read: 16384 x 16384 pixels, more than the 4096 pixels a "
              "side a screen picture may have");
    EXPECT_EQ(library.Load("wide", error), nullptr);
    EXPECT_NE(error.find("4097 x 1 pixels, more than the 4096"), std::string::npos) << error;
    auto widest = library.Load("widest", error);
    ASSERT_NE(widest, nullptr) << error;
    EXPECT_EQ(widest->width, 4096);
}

}  // namespace
