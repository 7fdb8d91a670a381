// The picture reader (the screens' pictures in content/images, the smoke tests' screenshots):
// any bytes give an image whose pixels match its size, within the largest side, or an error.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/ui/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::RgbaImage image;
    std::string error;
    if (eng::DecodePng(std::span<const std::uint8_t>(data, size), image, error)) {
        if (image.width <= 0 || image.height <= 0 || image.width > eng::kMaxPictureSide ||
            image.height > eng::kMaxPictureSide ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
            __builtin_trap();
        (void)image.At(image.width - 1, image.height - 1);
    }
    return 0;
}
