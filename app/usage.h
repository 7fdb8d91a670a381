// The program's help: what `farmsim --help` (or -h) prints, one paragraph for each thing
// the one command can do.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Whether the arguments (without the program name) ask for the help.
bool IsHelpCommand(const std::vector<std::string>& args);
void PrintHelp(std::ostream& out);

}  // namespace app
