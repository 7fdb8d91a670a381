// Screenshots as PNG files: an RGBA image written with uncompressed (stored) deflate blocks,
// so the player needs no compression library, and the reader for such files that the
// smoke test uses to look at what was drawn. Plain functions on caller-owned pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app::desktop {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes per pixel

    std::uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

// The PNG bytes of an image (8-bit RGBA, no interlace).
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// Writes the file; false (with `error` set) when it cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);

// Reads an 8-bit RGBA PNG whose image data is stored uncompressed, as EncodePng writes it;
// false with `error` for anything else.
bool DecodePng(const std::vector<std::uint8_t>& bytes, RgbaImage& out, std::string& error);
bool ReadPng(const std::filesystem::path& file, RgbaImage& out, std::string& error);

}  // namespace app::desktop
