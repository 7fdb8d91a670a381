// Screenshots as PNG files, written with stb_image_write from the window's RGBA pixels; they
// read back with the engine's picture reader (platform/ui/picture.h), as the smoke tests do.
// Plain functions on caller-owned pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/picture.h"

namespace app::desktop {

using eng::DecodePng;
using eng::ReadPng;
using eng::RgbaImage;

// The PNG bytes of an image (8-bit RGBA, no interlace).
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// Writes the file; false (with `error` set) when it cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);

}  // namespace app::desktop
