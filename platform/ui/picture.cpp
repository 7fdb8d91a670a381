// The PNG reader is stb_image's, built here with PNG alone and no file access of its own, so
// every byte it reads comes from the span it is given.
#include "platform/ui/picture.h"

#include "platform/data/registry.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace eng {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // far above any picture the game has

bool ReadBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return false;
    }
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileBytes) {
        error = "the file is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes >> 20) +
                " MB a picture file may have";
        return false;
    }
    std::ifstream f(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (!f && !f.eof()) {
        error = "the file cannot be read";
        return false;
    }
    return true;
}

// A screen picture's size from its header, before any pixel is read: above
// kMaxScreenPictureSide a side it is refused (what is not a PNG header is DecodePng's to say).
bool FitsTheScreen(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return true;
    auto get32 = [&](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
    };
    const std::uint32_t w = get32(16), h = get32(20);
    constexpr auto side = static_cast<std::uint32_t>(kMaxScreenPictureSide);
    if (w <= side && h <= side) return true;
    error = std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " + std::to_string(side) +
            " pixels a side a screen picture may have";
    return false;
}

}  // namespace

std::uint32_t RgbaImage::At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool DecodePng(std::span<const std::uint8_t> bytes, RgbaImage& out, std::string& error) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        error = "not a PNG file";
        return false;
    }
    // The size is checked here, before stb_image reads on, so an empty or absurd header is
    // named as such.
    auto get32 = [&](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
    };
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        std::uint32_t w = get32(16), h = get32(20);
        constexpr auto side = static_cast<std::uint32_t>(kMaxPictureSide);
        if (w < 1 || h < 1 || w > side || h > side) {
            error = "PNG size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1 to " +
                    std::to_string(side) + " pixels a side";
            return false;
        }
    }
    // stb_image copies each image data chunk onto the end of a buffer it grows; before the
    // first chunk with bytes that buffer is null, and copying even nothing to null is
    // undefined. An empty chunk before any data carries nothing, so such a file is refused.
    // It also grows that buffer to the length a chunk claims before reading it: a chunk
    // running past the end of the file is refused here, so a few bytes cannot ask for 2 GB.
    bool data = false;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        std::uint32_t length = get32(at);
        const char* type = reinterpret_cast<const char*>(bytes.data() + at + 4);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (length == 0 && !data) {
                error = "the PNG file is broken: an empty image data chunk comes before the image data";
                return false;
            }
            data = true;
        }
        if (length > bytes.size() - at - 8) {
            error = "the PNG file is broken: a chunk runs past the end of the file";
            return false;
        }
        at += 12 + std::size_t(length);
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the PNG file is too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("the PNG file is broken: ") + stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

bool ReadPng(const std::filesystem::path& file, RgbaImage& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (ReadBytes(file, bytes, error) && DecodePng(bytes, out, error)) return true;
    error = file.string() + ": " + error;
    return false;
}

bool IsPictureName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

PictureLibrary::PictureLibrary(std::filesystem::path folder, std::string shownFolder)
    : folder_(std::move(folder)), shownFolder_(std::move(shownFolder)) {}

std::shared_ptr<const RgbaImage> PictureLibrary::Load(std::string_view name, std::string& error) {
    if (!IsPictureName(name)) {
        const std::string shown(name);  // a named string: GCC 12 at -O3 warns falsely on "..." + a temporary
        error = "\"" + shown + "\" is not a picture name (letters, digits, '_' and '-')";
        return nullptr;
    }
    auto [it, fresh] = cache_.try_emplace(std::string(name));
    Entry& entry = it->second;
    if (fresh) {
        std::filesystem::path file = folder_ / (std::string(name) + ".png");
        std::string shown = shownFolder_ + "/" + std::string(name) + ".png";
        std::error_code ec;
        auto picture = std::make_shared<RgbaImage>();
        std::vector<std::uint8_t> bytes;
        std::string why;
        if (!std::filesystem::is_regular_file(file, ec))
            entry.error = "no picture " + shown;
        else if (ReadBytes(file, bytes, why) && FitsTheScreen(bytes, why) && DecodePng(bytes, *picture, why))
            entry.picture = std::move(picture);
        else
            entry.error = "picture " + shown + " does not read: " + why;
    }
    if (!entry.picture) error = entry.error;
    return entry.picture;
}

void CheckPictureFields(TypeRegistry& registry, PictureLibrary& library) {
    for (auto& type : registry.types()) {
        if (type->name != "Image") continue;
        for (FieldInfo& f : type->fields)
            if (f.name == "sprite")
                f.checkText = [&library](const std::string& name, std::string& error) {
                    return name.empty() || library.Load(name, error) != nullptr;
                };
    }
}

}  // namespace eng
