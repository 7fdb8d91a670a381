// A level chosen on the command line (`--level N [--series normal|cotton]`), for the windowed
// and the headless game alike: read from the arguments, stored as the level selection stores
// a pick, and handed to the built-in player, which picks the same level when it goes through
// the menus. Plain values and free functions; the store is the running engine's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

struct LevelChoice {
    int level = -1;  // 0-based; -1: none chosen
    bool cotton = false;
    bool seriesGiven = false;
    bool chosen() const { return level >= 0; }
};

// Takes `--level N` or `--series S` at args[i] into `choice`, moving i onto its value: true
// when args[i] was one of them. A bad or missing value leaves `error` naming it.
bool TakeLevelArgument(const std::vector<std::string>& args, std::size_t& i, LevelChoice& choice, std::string& error);
// Once every argument is read: a series goes with a level. False with `error`.
bool CheckLevelChoice(const LevelChoice& choice, std::string& error);
// Stores the choice as the level selection does: the series under "Mode", the level under
// "SELECTEDLEVEL". The cotton series opens level by level, so a locked one is refused.
bool StoreLevelChoice(const LevelChoice& choice, std::string& error);
// The gameplay scene of the choice's series ("Gameplay" or "C_Gameplay").
const char* GameplaySceneOf(const LevelChoice& choice);

}  // namespace app
