// `farmsim check-content`: reads every scene, level and template file, builds each scene and
// each level of each gameplay scene headless, and names every fault by file and field: what
// the loader refuses, what building logs as an error, a level reference the level's own story
// needs but leaves empty, and a field target the field cannot reach; and lists the component
// types that no file places.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct ContentReport {
    std::vector<std::string> faults;    // the game would break on these
    std::vector<std::string> warnings;  // playable, but most likely not what was meant
    // Registered component types that no scene, level or template places and FORMAT.md does
    // not exempt: built, but never met by a player.
    std::vector<std::string> unusedTypes;
    int files = 0;                      // files read
    int levels = 0;                     // levels built
};

ContentReport CheckContent(const std::filesystem::path& contentDir);

bool IsCheckContentCommand(const std::vector<std::string>& args);
// Prints every fault and warning and a summary line; exit 1 with faults, 2 for bad arguments.
int RunCheckContent(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
