// A whole level file as the game meets it: the normal series' first level of a content
// folder where the fuzzed text stands in its place, built into the gameplay scene and played
// for a few frames. A file the checker refuses stops there; no file may crash the game.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/setup.h"
#include "platform/data/content.h"

namespace {

namespace fs = std::filesystem;

// Larger levels only slow the search down; the checker's limits are its own target's.
constexpr long kMaxBuilt = 20000;
constexpr int kFrames = 5;

// A content folder of links to the shipped one's parts, with a copy of its levels whose
// first normal level each input overwrites. Removed when the fuzzer ends.
class LevelFolder {
public:
    LevelFolder() {
        char pattern[] = "/tmp/farmsim-fuzz-level-XXXXXX";
        if (!mkdtemp(pattern)) abort();
        dir_ = pattern;
        const fs::path shipped = FARMSIM_CONTENT_DIR;
        for (auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "levels") fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
        fs::create_directories(dir_ / "levels");
        for (auto& e : fs::directory_iterator(shipped / "levels"))
            fs::copy_file(e.path(), dir_ / "levels" / e.path().filename());
    }
    ~LevelFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LevelFolder folder;
    app::GameOptions options;
    options.contentDir = folder.dir();
    auto game = app::CreateGame(options);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> faults;
    auto tree = game->Get<eng::ContentLibrary>().Parse(text, "levels/normal_00.json", faults);
    if (!tree || tree->builtObjects > kMaxBuilt) return 0;
    std::ofstream(folder.dir() / "levels" / "normal_00.json", std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    // A fresh store: the normal series, level 0.
    if (!game->LoadSceneImmediate("Gameplay")) return 0;
    for (int i = 0; i < kFrames; ++i) game->Frame(1.0f / 30.0f);
    return 0;
}
