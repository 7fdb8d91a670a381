// The game's content with the first level's field grown to a chosen number of tiles, for
// the benchmarks that measure how frame cost follows the size of the field.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace bench {

// A fresh copy of the game's content (in the temporary directory) whose first level has a
// field of `tiles` tiles: 12, 50 or 200 to a row as the field grows.
inline std::filesystem::path ContentWithTiles(int tiles) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("farmsim-bench-tiles-" + std::to_string(tiles));
    fs::remove_all(dir);
    fs::copy(FARMSIM_CONTENT_DIR, dir, fs::copy_options::recursive);
    fs::path level = dir / "levels" / "normal_00.json";
    nlohmann::json j;
    std::ifstream(level) >> j;
    for (auto& o : j["objects"])
        if (o.value("id", "") == "tile") {
            int columns = tiles <= 288 ? 12 : (tiles >= 8000 ? 200 : 50);
            o["repeat"]["columns"] = columns;
            o["repeat"]["rows"] = tiles / columns;
        }
    std::ofstream(level) << j.dump(1);
    return dir;
}

}  // namespace bench
