// Scene files that pass the checker are built and played for a few frames in a fresh game:
// whatever a file sets up, the engine and the game's components must not crash on it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/setup.h"
#include "platform/data/content.h"

namespace {
// Larger trees only slow the search down; the checker's limits are its own target's.
constexpr long kMaxBuilt = 2000;
constexpr int kFrames = 5;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::GameOptions options;
    options.contentDir = FARMSIM_CONTENT_DIR;
    auto game = app::CreateGame(options);
    std::vector<std::string> faults;
    auto tree = game->Get<eng::ContentLibrary>().Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", faults);
    if (!tree || tree->builtObjects > kMaxBuilt) return 0;
    game->RegisterScene("Fuzz", [tree](eng::Engine& e, const std::string&) {
        eng::BuildObjects(e, *tree);
        return true;
    });
    if (!game->LoadSceneImmediate("Fuzz")) return 0;
    for (int i = 0; i < kFrames; ++i) game->Frame(1.0f / 30.0f);
    return 0;
}
