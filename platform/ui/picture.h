// Pictures for the screen widgets: PNG files read with stb_image into 8-bit RGBA pixels, and
// PictureLibrary, the engine service that finds them under content/images/ by name, reads
// each file once and keeps it (or its fault) for every Image that names it. The desktop view
// uploads what it holds; headless runs only check the names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class TypeRegistry;

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes per pixel

    std::uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

// The largest side a picture may have, in pixels; bigger files are refused before their
// pixels are read, so a broken header cannot ask for gigabytes.
constexpr int kMaxPictureSide = 16384;
// The largest side of a picture the screens draw (content/images): a 1 MB file can hold a
// picture of 16384 pixels a side, which takes a gigabyte once read, so the library refuses
// one above this from its header, before reading its pixels.
constexpr int kMaxScreenPictureSide = 4096;

// Decodes a PNG file's bytes into RGBA (grey, palette and RGB images gain their alpha);
// false with `error` for anything that is not a whole, sound PNG image.
bool DecodePng(std::span<const std::uint8_t> bytes, RgbaImage& out, std::string& error);
bool ReadPng(const std::filesystem::path& file, RgbaImage& out, std::string& error);

class PictureLibrary {
public:
    // `folder` holds the pictures (content/images); `shownFolder` is how messages name it.
    explicit PictureLibrary(std::filesystem::path folder, std::string shownFolder = "content/images");

    // The picture <folder>/<name>.png, read on first use and kept; null with `error` when the
    // name is not a plain name, the file does not exist or does not read. Faults are kept
    // too, so each file is read once.
    std::shared_ptr<const RgbaImage> Load(std::string_view name, std::string& error);

private:
    struct Entry {
        std::shared_ptr<const RgbaImage> picture;
        std::string error;
    };
    std::filesystem::path folder_;
    std::string shownFolder_;
    std::unordered_map<std::string, Entry> cache_;
};

// Whether `name` can name a picture: letters, digits, '_' and '-' only, 1..64 of them.
bool IsPictureName(std::string_view name);

// Makes Image.sprite a checked field: a scene or template naming a picture that does not
// load has a fault at that field. An empty sprite names no picture.
void CheckPictureFields(TypeRegistry& registry, PictureLibrary& library);

}  // namespace eng
