// Scene and template files through the checker: any text gives a checked tree or faults,
// never a crash, a hang or memory without bound. The game's own templates are within reach
// of the inputs (content/templates/...).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/setup.h"
#include "platform/data/content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One game for every input: the checker keeps nothing between files but read templates.
    static auto game = [] {
        app::GameOptions options;
        options.contentDir = FARMSIM_CONTENT_DIR;
        return app::CreateGame(options);
    }();
    std::vector<std::string> faults;
    auto tree = game->Get<eng::ContentLibrary>().Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", faults);
    if (!tree && faults.empty()) __builtin_trap();  // a refused file always says why
    return 0;
}
