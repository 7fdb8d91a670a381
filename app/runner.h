// The headless runner: farmsim --headless --scene FILE [--seconds N] [--data-dir DIR]
// [--content-dir DIR] [--autoplay]. Builds the game engine with null drawing and audio,
// loads any scene file, steps it at 1/60 s per frame without sleeping and prints the engine
// log as it goes, each line stamped with the game time. With --autoplay the autopilot plays.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Whether the arguments (without the program name) ask for a headless run.
bool IsHeadlessCommand(const std::vector<std::string>& args);

// 0 the scene ran for the time asked (with --autoplay: the level-complete panel came up);
// 1 the scene file has faults (each printed) or failed to load; 2 bad usage, with the usage
// printed; 3 with --autoplay, the level was not completed in the time given.
int RunHeadless(const std::vector<std::string>& args);
int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
