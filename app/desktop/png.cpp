/*
 * Encodes RGBA pixels to PNG in memory, then writes the finished bytes to disk in one go; an empty
 * byte vector is how the encoder tells the writer it has nothing to save.
 */
#include "app/desktop/png.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace app::desktop {

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
    std::vector<std::uint8_t> out;
    // The encoder trusts the dimensions and reads width * height * 4 bytes, so a 2 x 3 image must
    // hold exactly 24. Widening before multiplying keeps large sizes from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return out;
    // A lambda without captures converts to the C callback stb expects, so the output vector
    // travels through the context pointer.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<const std::uint8_t*>(data);
            static_cast<std::vector<std::uint8_t>*>(context)->insert(
                static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
        },
        &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    return out;
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
    std::vector<std::uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        error = "cannot write " + file.string() + ": the picture has no pixels";
        return false;
    }
    // Opened only once encoding has succeeded, so a rejected image leaves an existing file
    // untouched instead of truncated.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace app::desktop
