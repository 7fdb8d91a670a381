// The PNG reader (the smoke test reads the game's screenshots with it): any bytes give an
// image whose pixels match its size, or an error.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/desktop/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::desktop::RgbaImage image;
    std::string error;
    if (app::desktop::DecodePng(std::vector<std::uint8_t>(data, data + size), image, error)) {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
            __builtin_trap();
        (void)image.At(image.width - 1, image.height - 1);
    }
    return 0;
}
