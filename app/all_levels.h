// Every level of both series in one run: from the splash and a fresh store, the built-in
// player plays each level and goes on through the front end's own buttons (next on the
// level-complete panel, home and the level selection for the second series), or a recording
// of such a run is played back. The run is deterministic: fixed frame step, a set clock,
// seeded random sources, so the same build and options give the same frames and store.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot/input_record.h"
#include "platform/core/engine.h"

namespace app {

struct LevelRow {
    std::string series;  // normal or cotton
    int index = 0;
    std::string kind;  // ploughing, plaining, seeding, watering, harvesting, transport, drone
    double seconds = 0;  // game time from the level's scene to its complete panel
    long frames = 0;
    long wallMs = 0;
    int cash = 0;  // "Earning" after the level
};

struct AllLevelsRun {
    std::vector<LevelRow> rows;
    long frames = 0;         // the whole run
    double seconds = 0;      // game time of the whole run
    long wallMs = 0;
    bool finished = false;   // both series played to their last level
    std::string error;       // why not
    std::string note;        // what was left out, and why
    std::string store;       // every stored key and value at the end, one "key=value" a line
};

// Plays the game in `engine` (a fresh game just made) from the splash through both series.
// With `replay`, presses what it recorded instead of asking the built-in player; with
// `record`, writes every press the player makes into it, in the menus as in the levels.
// With `screenOnly`, the screen-only player (ScreenPlayer) plays instead of the built-in one.
// `levels` above 0 ends the run once that many levels are complete and their panel read.
AllLevelsRun PlayAllLevels(eng::Engine& engine, autopilot::InputReplay* replay, autopilot::InputRecord* record,
                           bool verbose, bool screenOnly = false, int levels = 0);

void PrintLevelTable(const AllLevelsRun& run, std::ostream& out);

}  // namespace app
