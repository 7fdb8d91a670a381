// The preference store's maintenance command, so a player or tester can inspect or repair
// a save: farmsim [--data-dir DIR] prefs list | get KEY | set KEY VALUE | set-text KEY TEXT.
// It opens the same store file as the game, in the same data directory.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Whether the arguments (without the program name) ask for this command.
bool IsPrefsCommand(const std::vector<std::string>& args);

// Runs it with the arguments after the program name. 0 done; 1 the store could not be
// read or written, or the key is absent (get); 2 bad usage, with the usage printed.
int RunPrefsCommand(const std::vector<std::string>& args);
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
